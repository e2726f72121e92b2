#!/usr/bin/env bash
# Builds the picture reader and stored document fuzz targets with clang (libFuzzer, address and undefined-behaviour sanitizers) in a
# build folder of their own and runs each for a number of executions, several at once.
#
#   bench/fuzz/run.sh [EXECUTIONS] [TARGET...]
#
# EXECUTIONS defaults to 1000000; TARGET names such as pcx or lookup (default: all). Prints the executions and
# speed of every target; inputs that crash, leak or hang go to build-fuzz/artifacts/<target>/, and the run ends
# with a non-zero status when there is any. Copy such an input into tests/platform/pictures/corpus/ (named
# <target>-<what>) once it is fixed: CorpusReplayTest replays that folder in every test run; a document finding
# goes into tests/platform/richtext/corpus/, replayed by DocumentFormatTest. The document target starts from
# bench/fuzz/seeds/document/, documents the format tests write (TAMBRIX_DOCUMENT_SEEDS=DIR DocumentFormatTest).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
runs=${1:-1000000}
shift || true
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S bench/fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build.log" 2>&1 ||
    { cat "$build.log"; exit 1; }
cmake --build "$build" -j "$(nproc)" >> "$build.log" 2>&1 || { tail -50 "$build.log"; exit 1; }
rm -f "$build.log"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(bmp icon targa pcx rla sgi psd pnm autodesk photocd paintshoppro halocut eps lookup gif png tiff jpeg
             document)
fi

[ -d "$build/seeds" ] || QT_QPA_PLATFORM=offscreen "$build/make_seeds" "$build/seeds"
mkdir -p "$build/logs"
run_one() {
    local target=$1 runs=$2 build=$3
    mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
    local seeds="$build/seeds/$target"
    [ "$target" = document ] && seeds="$build/../bench/fuzz/seeds/document"
    [ -d "$seeds" ] || seeds=""
    local max_len=8192
    ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 UBSAN_OPTIONS=print_stacktrace=1 \
        LSAN_OPTIONS=suppressions="$build/../bench/fuzz/lsan.supp" \
        "$build/fuzz_$target" -runs="$runs" -max_len=$max_len -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/artifacts/$target/" -print_final_stats=1 -close_fd_mask=3 \
        "$build/corpus/$target" $seeds > "$build/logs/$target.log" 2>&1 || true
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c "run_one {} $runs $build"

status=0
printf '%-14s %12s %10s %8s %s\n' target executions seconds exec/s findings
for target in "${targets[@]}"; do
    log="$build/logs/$target.log"
    done_line=$(grep -E '^Done [0-9]+ runs' "$log" | tail -1 || true)
    execs=$(echo "$done_line" | awk '{print $2}')
    secs=$(echo "$done_line" | awk '{print $5}')
    findings=$(find "$build/artifacts/$target" -type f | wc -l)
    speed=$(grep -E 'stat::average_exec_per_sec' "$log" | awk '{print $2}' || true)
    printf '%-14s %12s %10s %8s %s\n' "$target" "${execs:-?}" "${secs:-?}" "${speed:-?}" "$findings"
    if [ -z "$done_line" ] || [ "$findings" -ne 0 ]; then
        status=1
        grep -E 'ERROR|SUMMARY|runtime error' "$log" | head -5 || true
    fi
done
exit $status
