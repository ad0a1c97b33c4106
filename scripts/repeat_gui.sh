#!/usr/bin/env bash
# Runs the window suites of both front ends again and again while half the machine's cores are
# kept busy, to show that they wait on what they need and not on time:
#
#   scripts/repeat_gui.sh [times]        (default 10)
#
# It uses the build trees of the linux and win32 presets, so run scripts/test.sh (or those two
# workflow presets) first. Each ctest run stops at its first failure; the script fails when one
# did. The Wine suites share one Wine desktop per run, so they run one after another there.
set -euo pipefail

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root_dir"

times=${1:-10}
for build in build/linux build/win32; do
    if [[ ! -f $build/CTestTestfile.cmake ]]; then
        echo "$build is not built: run scripts/test.sh first" >&2
        exit 2
    fi
done

busy_pids=()
stop_busy() {
    if ((${#busy_pids[@]} > 0)); then
        kill "${busy_pids[@]}" 2>/dev/null || true
    fi
}
trap stop_busy EXIT
busy=$(($(nproc) / 2))
for ((i = 0; i < busy; i++)); do
    bash -c 'while :; do :; done' &
    busy_pids+=($!)
done
echo "$busy of $(nproc) cores busy; each suite $times times"

status=0
ctest --test-dir build/linux -L 'qt|faults' -j2 --repeat "until-fail:$times" \
    --output-on-failure || status=1
ctest --test-dir build/win32 -L 'win32|faults' --repeat "until-fail:$times" \
    --output-on-failure || status=1
exit $status
