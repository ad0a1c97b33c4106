#!/usr/bin/env bash
# Installs what the tests need, then builds and runs every suite, one preset after another:
#
#   linux  the core, the Qt window and the end-to-end packs with the real packaging tool
#   win32  the Windows program, cross-built with mingw-w64, and its tests under Wine
#   win32-real-tool  the real exe-packer.exe with the real Windows packaging tool (the Windows
#          CPython with PyInstaller that scripts/setup_windows_tool.sh makes), under Wine as a
#          Chinese Windows: real scripts packed through the window, the programs made run
#   asan   the core and the Qt window under AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz   short bounded libFuzzer runs
#   release  scripts/release.sh, made again from a copy of the sources elsewhere and compared
#          byte for byte; the .deb installed, started and removed; the zip's exe under Wine
#   path   scripts/test_unusual_path.sh: the Qt packing suite and the Windows suite built and
#          run from a copy in a folder whose path has spaces and Chinese characters
#
# The linux preset also runs the length check of the sources (scripts/check_lengths.sh).
#
# Every suite runs even when an earlier one failed; the script fails when any did.
set -euo pipefail

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root_dir"

bash scripts/setup.sh test

jobs=$(nproc)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}
# The end-to-end packs and the Wine tests are heavy; a few tests at once keep a small machine
# from swapping between them.
if [[ -z ${CTEST_PARALLEL_LEVEL:-} ]]; then
    CTEST_PARALLEL_LEVEL=$((jobs < 4 ? jobs : 4))
fi
export CTEST_PARALLEL_LEVEL

log_dir="$root_dir/build/test-logs"
mkdir -p "$log_dir"

names=()
states=()
counts=()
durations=()
total_passed=0
total_failed=0

# Runs one step, a command whose output holds one or more ctest runs, and notes its result.
run_step() {
    local name=$1 log start status summary line passed failed
    shift
    names+=("$name")
    log="$log_dir/$name.log"
    echo "== $name: $* (log: ${log#"$root_dir"/})"
    start=$SECONDS
    status=0
    "$@" 2>&1 | tee "$log" || status=$?
    durations+=("$((SECONDS - start))s")

    # Each ctest run closes with "NN% tests passed, F tests failed out of N".
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" || true)
    if [[ -n $summary ]]; then
        passed=0
        failed=0
        while IFS= read -r line; do
            local run_failed run_all
            run_failed=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$line")
            run_all=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
            failed=$((failed + run_failed))
            passed=$((passed + run_all - run_failed))
        done <<<"$summary"
        counts+=("$passed/$((passed + failed))")
    else
        passed=0
        failed=0
        counts+=(-)
    fi

    if ((status == 0)) && [[ -n $summary ]] && ((failed == 0)); then
        states+=(passed)
    elif ((status == 0)) && [[ -z $summary ]]; then
        # A workflow whose filter matched no test: nothing ran, which is no pass.
        states+=("FAILED (no tests ran)")
        failed=1
    else
        states+=(FAILED)
        # A suite that did not get as far as its tests counts as one failure.
        ((failed > 0)) || failed=1
    fi
    total_passed=$((total_passed + passed))
    total_failed=$((total_failed + failed))
}

started=$SECONDS
for preset in linux win32 win32-real-tool asan fuzz release; do
    run_step "$preset" cmake --workflow --preset "$preset"
done
run_step path bash scripts/test_unusual_path.sh

echo
echo "== summary (${jobs} cores, $((SECONDS - started))s in all)"
printf '%-16s %-22s %-10s %s\n' preset result tests time
for i in "${!names[@]}"; do
    printf '%-16s %-22s %-10s %s\n' "${names[$i]}" "${states[$i]}" "${counts[$i]}" "${durations[$i]}"
done
echo "total: $total_passed passed, $total_failed failed"
((total_failed == 0))
