#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in a build folder of its own and runs each one
# briefly over its seed corpus. Exit status 0 when every target built and no
# run found anything; a finding leaves its input (crash-*, leak-*, timeout-*)
# in the run's folder, named in the output.
# usage: scripts/fuzz.sh [seconds per target (default 10)] [target ...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KVL_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-10}
shift || true

all_targets=(kvl_pelx_parser_fuzzer mvx_qvm_package_fuzzer mvx_obj_reader_fuzzer mvx_off_reader_fuzzer
  mvx_ply_reader_fuzzer mvx_stl_reader_fuzzer mvx_fbx_reader_fuzzer mvx_damaged_mesh_fuzzer)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")

# The seed corpus each target's CMake list copies into the build folder.
seeds_of() {
  case "$1" in
    kvl_pelx_parser_fuzzer) echo "$build/fuzz/pelx-seed-corpus" ;;
    mvx_qvm_package_fuzzer) echo "$build/fuzz/mesh_io/qvm-seed-corpus" ;;
    mvx_damaged_mesh_fuzzer) echo "$build/fuzz/ygs/damaged-seed-corpus" ;;
    mvx_*_reader_fuzzer)
      local format=${1#mvx_}
      echo "$build/fuzz/mesh_io/formats/${format%_reader_fuzzer}-seed-corpus"
      ;;
  esac
}

bash "$root/scripts/deps.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DKVL_FUZZ=ON -DKVL_BUILD_TESTS=OFF \
  -DKVL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "${KVL_JOBS:-$(nproc)}" --target "${targets[@]}"

failed=()
for target in "${targets[@]}"; do
  # Each run grows a corpus of its own from a copy of the seeds; its findings land beside it.
  run="$build/fuzz-runs/$target"
  rm -rf "$run"
  mkdir -p "$run/corpus"
  seeds=$(seeds_of "$target")
  [ -d "$seeds" ] && cp -r "$seeds"/. "$run/corpus/"
  arguments=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1
    -artifact_prefix="$run/")
  # A fixed seed repeats a run's mutations (KVL_FUZZ_SEED, as the test command sets it).
  [ -n "${KVL_FUZZ_SEED:-}" ] && arguments+=(-seed="$KVL_FUZZ_SEED")
  arguments+=("$run/corpus")
  echo "== $target: $seconds s over $(find "$run/corpus" -type f | wc -l) seeds"
  if [ "$target" = mvx_fbx_reader_fuzzer ]; then
    command=(sh "$root/fuzz/mesh_io/formats/run_fbx_reader_fuzzer.sh" "$build" "${arguments[@]}")
  else
    command=("$build/bin/$target" "${arguments[@]}")
  fi
  if ! "${command[@]}" >"$run/log" 2>&1; then
    failed+=("$target")
    tail -40 "$run/log"
    echo "== $target found something: $run"
  else
    grep -E '^stat::number_of_executed_units' "$run/log" || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in ${failed[*]}" >&2
  exit 1
fi
echo "fuzz.sh: ${#targets[@]} targets ran ${seconds} s each without a finding"
