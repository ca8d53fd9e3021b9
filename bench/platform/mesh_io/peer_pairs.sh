#!/usr/bin/env bash
# Opens and analyses of the same files by our tools and by other programs on
# this machine, as whole processes, measured in one run: each pair runs its
# two processes in turn, RUNS times, on a warm cache, and takes the median of
# the pairs' ratios (and of each side's times, CPU times and peaks).
#
#   bench/platform/mesh_io/peer_pairs.sh <build dir> [triangles ...]   (default 2000000 8000000)
#   RUNS=5 (default) runs of each side.
#
# Ours are mvx_mesh_open, mvx_ygs_analysis_open (distances) and
# mvx_ygs_defects_open (defects). The pairs: binary PLY against CloudCompare,
# binary STL and OBJ against assimp's raw import, the package against cat of
# its file, signed distances of 2M points to 2M triangles with both loads
# against CloudCompare's C2M, the defect analysis of 200k damaged and 2M sound
# triangles against MeshLab's topological measures, and the peak memory of an
# open. CloudCompare and
# MeshLab run on one Xvfb started for the whole run. Nothing is installed:
# missing programs are named, with the Debian package that has them, and
# their pairs skipped.
set -u

build=${1:?usage: $0 <build dir> [triangles ...]}
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(2000000 8000000)
runs=${RUNS:-5}

open_tool=$build/bin/mvx_mesh_open
analysis_tool=$build/bin/mvx_ygs_analysis_open
defects_tool=$build/bin/mvx_ygs_defects_open

missing=0
need() { # program, Debian package
    if ! command -v "$1" >/dev/null 2>&1; then
        echo "MISSING $1 (Debian package $2): its pairs are skipped"
        missing=1
        return 1
    fi
}
have_time=1 have_cc=1 have_assimp=1 have_meshlab=1 have_x=1
need /usr/bin/time time || have_time=0
need assimp assimp-utils || have_assimp=0
need CloudCompare cloudcompare || have_cc=0
need meshlabserver meshlab || have_meshlab=0
need Xvfb xvfb || have_x=0
[ -x "$open_tool" ] || { echo "MISSING $open_tool: build the target mvx_mesh_open"; exit 2; }
[ -x "$analysis_tool" ] || { echo "MISSING $analysis_tool: build the target mvx_ygs_analysis_open (analysis pairs skipped)"; analysis_tool=; }
[ -x "$defects_tool" ] || { echo "MISSING $defects_tool: build the target mvx_ygs_defects_open (defect pairs skipped)"; defects_tool=; }
[ $have_time = 1 ] || { echo "peak memory needs /usr/bin/time"; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/mvx-peer-pairs-XXXXXX")
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

if [ $have_x = 1 ] && { [ $have_cc = 1 ] || [ $have_meshlab = 1 ]; }; then
    display=:$((200 + $$ % 500))
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    export DISPLAY=$display
else
    have_cc=0 have_meshlab=0
fi

# Runs a command once; prints "<wall seconds> <peak KiB> <CPU seconds>". Its
# output goes to /dev/null: cat of a file then costs the reading of the file alone.
measure() {
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f "%M %U %S" -o "$work/rss" "$@" >/dev/null 2>"$work/err"
    local rc=$?
    end=$(date +%s%N)
    if [ $rc != 0 ]; then
        echo "FAILED ($rc): $*" >&2
        tail -n 3 "$work/err" >&2
        echo "nan 0 nan"
        return
    fi
    tail -n 1 "$work/rss" | awk -v a="$start" -v b="$end" '{ printf "%.4f %d %.2f\n", (b - a) / 1e9, $1, $2 + $3 }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# pair <job> <target ratio> -- <our command> -- <peer command>
# Runs the two in turn, so that each pair of runs meets the same load, and
# takes the median of the pairs' ratios beside the medians of each side.
# Leaves our median peak KiB in $ours_kib, the peer's in $peer_kib.
pair() {
    local job=$1 target=$2
    shift 3
    local ours=() peer=()
    while [ "$1" != -- ]; do ours+=("$1"); shift; done
    shift
    peer=("$@")
    : >"$work/ours" && : >"$work/peer"
    measure "${ours[@]}" >/dev/null # warm-up of both: the files in the cache, the programs' pages loaded
    measure "${peer[@]}" >/dev/null
    for _ in $(seq "$runs"); do
        measure "${ours[@]}" >>"$work/ours"
        measure "${peer[@]}" >>"$work/peer"
    done
    local ours_s peer_s ours_cpu peer_cpu ratio
    ours_s=$(cut -d' ' -f1 "$work/ours" | median)
    peer_s=$(cut -d' ' -f1 "$work/peer" | median)
    ours_kib=$(cut -d' ' -f2 "$work/ours" | median)
    peer_kib=$(cut -d' ' -f2 "$work/peer" | median)
    ours_cpu=$(cut -d' ' -f3 "$work/ours" | median)
    peer_cpu=$(cut -d' ' -f3 "$work/peer" | median)
    ratio=$(paste -d' ' "$work/ours" "$work/peer" | awk '{ print ($4 > 0) ? $1 / $4 : "nan" }' | median)
    awk -v j="$job" -v o="$ours_s" -v p="$peer_s" -v r="$ratio" -v t="$target" -v om="$ours_kib" -v pm="$peer_kib" \
        -v oc="$ours_cpu" -v pc="$peer_cpu" 'BEGIN {
        printf "PAIR %-44s ours %7.3f s  peer %7.3f s  ratio %.2f (target <= %s: %s)  CPU %.2f / %.2f s  peak %d / %d MiB\n",
            j, o, p, r, t, (r > 0 && r <= t) ? "holds" : "MISSED", oc, pc, om / 1024, pm / 1024 }'
}

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
for n in "${sizes[@]}"; do
    "$open_tool" write "$work" "$n" >/dev/null || exit 1
done
cat "$work"/* >/dev/null

for n in "${sizes[@]}"; do
    if [ $have_cc = 1 ]; then
        pair "open binary PLY $n / CloudCompare" 0.5 -- "$open_tool" "$work/$n.ply" -- \
            CloudCompare -SILENT -NO_TIMESTAMP -AUTO_SAVE OFF -O "$work/$n.ply"
        "$open_tool" "$work/$n.ply" >"$work/line"
        awk -v n="$n" -v ours="$ours_kib" -v peer="$peer_kib" '{
            # "open <s> s, peak growth <bytes>, mesh <bytes>, ..."
            growth = $6; sub(",", "", growth); mesh = $8; sub(",", "", mesh)
            ratio = (mesh > 0) ? growth / mesh : 0
            printf "MEMORY PLY %d: process peak %.0f B/triangle, CloudCompare %.0f B/triangle; the mesh holds %.0f B/triangle; open peak growth %.2fx the mesh of %.0f MB (target <= 1.3: %s)\n",
                n, ours * 1024 / n, peer * 1024 / n, mesh / n, ratio, mesh / 1e6, (ratio > 0 && ratio <= 1.3) ? "holds" : "MISSED" }' "$work/line"
    fi
    if [ $have_assimp = 1 ]; then
        pair "open binary STL $n (welded) / assimp raw" 0.5 -- "$open_tool" "$work/$n.stl" -- \
            assimp info "$work/$n.stl" -r -s
        pair "open OBJ $n / assimp raw" 0.5 -- "$open_tool" "$work/$n.obj" -- assimp info "$work/$n.obj" -r -s
    fi
    pair "open package $n / cat of the file" 1.3 -- "$open_tool" "$work/$n.qvm" -- cat "$work/$n.qvm"
done

# 2M points: the vertices of the 4M-triangle sphere; 2M triangles: the 2M sphere.
if [ -n "$analysis_tool" ]; then
    "$open_tool" write "$work" 4000000 >/dev/null && [ -f "$work/2000000.ply" ] || "$open_tool" write "$work" 2000000 >/dev/null
    if [ $have_cc = 1 ]; then
        pair "signed distance 2M points to 2M triangles / CloudCompare C2M" 0.5 -- \
            "$analysis_tool" distance "$work/2000000.ply" "$work/4000000.ply" -- \
            CloudCompare -SILENT -NO_TIMESTAMP -AUTO_SAVE OFF -O "$work/4000000.ply" -O "$work/2000000.ply" -C2M_DIST
    fi
    if [ $have_meshlab = 1 ] && [ -n "$defects_tool" ]; then
        cat >"$work/topology.mlx" <<'EOF'
<!DOCTYPE FilterScript>
<FilterScript>
 <filter name="Compute Topological Measures"/>
</FilterScript>
EOF
        "$open_tool" damage "$work" 200000 >/dev/null
        pair "defect analysis 200k damaged / MeshLab topology" 0.5 -- \
            "$defects_tool" "$work/200000-damaged.ply" -- \
            meshlabserver -i "$work/200000-damaged.ply" -s "$work/topology.mlx"
        pair "defect analysis 2M sound / MeshLab topology" 0.5 -- \
            "$defects_tool" "$work/2000000.ply" -- meshlabserver -i "$work/2000000.ply" -s "$work/topology.mlx"
    fi
fi
exit $missing
