#!/usr/bin/env bash
# Runs the libFuzzer targets for longer than the short runs of the test suite.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS   how long each target runs (default 600, ten minutes)
# TARGET    which targets, by name (default all): windows_command_line_fuzzer,
#           text_decoding_fuzzer, build_cmd_fuzzer, outcome_fuzzer
#
# The targets run side by side, one process each. Each keeps what it learns in a corpus in the
# build tree (tests/fuzz/corpus/<target> under the build directory), so a later run starts
# where this one stopped; the seeds in tests/fuzz/corpus are read, never written. An input that
# breaks an invariant or trips a sanitizer is saved as
# <build>/tests/fuzz/artifacts/<target>/crash-<sha1>; run the target on that file to see the
# failure again. The exit status is 0 only when every target ran its full time without one.
#
# EXE_PACKER_FUZZ_BUILD_DIR chooses another build directory (default build/fuzz, the fuzz
# preset's).
set -euo pipefail

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root_dir"

seconds=${1:-600}
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds == 0)); then
    echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
    exit 2
fi
shift || true

all_targets=(windows_command_line_fuzzer text_decoding_fuzzer build_cmd_fuzzer outcome_fuzzer)
targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=("${all_targets[@]}")
fi
for target in "${targets[@]}"; do
    if [[ " ${all_targets[*]} " != *" $target "* ]]; then
        echo "fuzz: no target named $target (known: ${all_targets[*]})" >&2
        exit 2
    fi
done

build_dir=${EXE_PACKER_FUZZ_BUILD_DIR:-$root_dir/build/fuzz}
cmake --preset fuzz -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target "${targets[@]}"

fuzz_dir=$build_dir/tests/fuzz
log_dir=$fuzz_dir/logs
mkdir -p "$log_dir"

declare -A pids
for target in "${targets[@]}"; do
    mkdir -p "$fuzz_dir/corpus/$target" "$fuzz_dir/artifacts/$target"
    echo "fuzz: $target for $seconds s, log in $log_dir/$target.log"
    "$fuzz_dir/$target" \
        -max_total_time="$seconds" \
        -timeout=10 \
        -rss_limit_mb=2048 \
        -max_len=4096 \
        -print_final_stats=1 \
        -artifact_prefix="$fuzz_dir/artifacts/$target/" \
        "$fuzz_dir/corpus/$target" "$root_dir/tests/fuzz/corpus/$target" \
        >"$log_dir/$target.log" 2>&1 &
    pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
    status=0
    wait "${pids[$target]}" || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log_dir/$target.log")
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log_dir/$target.log")
    corpus=$(find "$fuzz_dir/corpus/$target" -type f | wc -l)
    if ((status == 0)); then
        echo "fuzz: $target passed: ${runs:-?} runs, ${speed:-?} exec/s, corpus of $corpus inputs"
    else
        failed=1
        echo "fuzz: $target FAILED (exit status $status); the end of its log:"
        tail -n 40 "$log_dir/$target.log"
        find "$fuzz_dir/artifacts/$target" -type f -printf 'fuzz:   input saved as %p\n'
    fi
done
exit "$failed"
