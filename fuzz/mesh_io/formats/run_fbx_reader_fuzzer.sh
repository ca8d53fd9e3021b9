#!/bin/sh
# Runs the FBX fuzz target with leak detection on, suppressing only the
# importer library's own leaks (fbx-importer-leaks.supp beside this script).
# usage: run_fbx_reader_fuzzer.sh <fuzz build folder> [libFuzzer arguments]
# Without arguments after the folder it runs on the seed corpus.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 1 ]; then
    echo "usage: $0 <fuzz build folder> [libFuzzer arguments]" >&2
    exit 2
fi
build=$1
shift
fuzzer="$build/bin/mvx_fbx_reader_fuzzer"
if [ ! -x "$fuzzer" ]; then
    echo "$0: $fuzzer is not built (cmake --build $build --target mvx_fbx_reader_fuzzer)" >&2
    exit 2
fi
export ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$here/fbx-importer-leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
if [ $# -eq 0 ]; then
    set -- "$build/fuzz/mesh_io/formats/fbx-seed-corpus"
fi
exec "$fuzzer" "$@"
