#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them side by side for the given number of seconds
# each (default 60). Fails when a target finds an input that breaks a property; the input is kept
# under <build-dir>/findings. Usage: tests/fuzz/run_fuzzers.sh [seconds] [build-dir]
# (the build dir is taken from the repository root, default build-fuzz). A longer hunt: give it
# 600 or more seconds; the working corpus in the build dir carries over from run to run.
set -euo pipefail
cd "$(dirname "$0")/../.."
fuzz_dir=$PWD/tests/fuzz
seconds=${1:-60}
build=$(realpath -m "${2:-build-fuzz}")

scripts/ensure-packages.sh cmake make clang libclang-rt-14-dev qtbase5-dev
CXX=clang++ cmake -S "$fuzz_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"

mkdir -p "$build/findings"
# Qt has no frame pointers: allocation stacks unwound through it are garbage that piles up in
# ASan's stack store until the run slows to a crawl and runs out of memory. Run a finding again
# without this setting to see where its memory came from.
export ASAN_OPTIONS="malloc_context_size=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
targets=(key_code key_list)
pids=()
for target in "${targets[@]}"; do
    # New inputs go to a working corpus in the build dir; the committed seeds are only read.
    mkdir -p "$build/corpus/$target"
    "$build/${target}_fuzzer" "$build/corpus/$target" "$fuzz_dir/corpus/$target" \
        -dict="$fuzz_dir/key_words.dict" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" >"$build/$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        echo "$target: $(grep -E '^stat::number_of_executed_units' "$build/$target.log" | awk '{print $2}') runs," \
            "corpus $(ls "$build/corpus/$target" | wc -l) inputs, no finding"
    else
        failed=1
        echo "$target: FINDING (log: $build/$target.log)"
        tail -n 40 "$build/$target.log"
    fi
done
exit "$failed"
