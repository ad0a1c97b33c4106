#!/usr/bin/env bash
# Builds the benchmarks and prints their table: each figure measured beside its reference in
# the same run, the median of repeated runs, absolute numbers beside the ratio. Not part of the
# test run, and nothing here fails on a slow figure.
#
#   scripts/bench.sh                  the Qt front end (all its figures), then Win32 under Wine
#   scripts/bench.sh --quick          fewer repetitions, no real build (a smoke run)
#   scripts/bench.sh --qt | --win32   one front end only
#   scripts/bench.sh --no-real-build  leave out the build with the real packaging tool
#
# The Qt figures run on an X server of their own (Xvfb), the Win32 ones under Wine on another.
# Build trees: build/bench (Linux) and build/bench-win32 (cross build).
set -euo pipefail

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root_dir"

quick=0
real_build=1
front_ends=(qt win32)
for argument in "$@"; do
    case "$argument" in
    --quick) quick=1 real_build=0 ;;
    --no-real-build) real_build=0 ;;
    --qt) front_ends=(qt) ;;
    --win32) front_ends=(win32) ;;
    *)
        echo "usage: scripts/bench.sh [--quick] [--no-real-build] [--qt|--win32]" >&2
        exit 2
        ;;
    esac
done

if ((quick)); then
    startup_runs=3 press_runs=10 drain_runs=2 box_runs=2 build_runs=1 status_lines=20 latency_runs=1
    memory_runs=1
else
    startup_runs=15 press_runs=50 drain_runs=5 box_runs=5 build_runs=7 status_lines=100 latency_runs=3
    memory_runs=3
fi

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export LC_ALL=C.UTF-8
log_dir="$root_dir/build/bench-logs"
mkdir -p "$log_dir"

echo "# exe-packer benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores," \
    "$(uname -sr), $(awk '/MemTotal/ {printf "%.0f GiB RAM", $2 / 1048576}' /proc/meminfo)"
# Other work on the machine moves the figures; the load at the start says how busy it was.
echo
echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)."
echo
echo "| figure | what | ours | reference | ratio | goal | verdict |"
echo "|---|---|---|---|---|---|---|"

# Runs one benchmark and passes its table rows on; its other output goes to the log.
rows_of() { # log-name command...
    local log="$log_dir/$1.log"
    shift
    if "$@" >"$log" 2>&1; then
        grep '^|' "$log" || true
    else
        echo "| - | $(basename "$log" .log) did not finish (see ${log#"$root_dir"/}) | - | - | - | - | - |"
    fi
}

on_display() { # command...
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
}

bench_qt() {
    cmake --preset linux -B build/bench -DEXE_PACKER_BUILD_BENCH=ON \
        -DEXE_PACKER_BUILD_END_TO_END=OFF >"$log_dir/configure-qt.log" 2>&1
    cmake --build build/bench --target bench_qt bench_tracker stand_in_tool \
        >"$log_dir/build-qt.log" 2>&1
    local bench=$root_dir/build/bench/bench/bench_qt
    export QT_QPA_PLATFORM=xcb
    rows_of qt-startup on_display "$bench" startup "$startup_runs"
    # The program's own start against the same widgets in plain Qt, in the users' locale (where
    # Qt's translation exists) and in C.
    rows_of qt-floor-zh on_display env LC_ALL=zh_CN.UTF-8 "$bench" floor "$startup_runs"
    rows_of qt-floor-c on_display "$bench" floor "$startup_runs"
    rows_of qt-press on_display "$bench" press "$press_runs"
    if ((real_build)); then
        if [[ -x .venv/bin/pyinstaller ]]; then
            rows_of qt-real-build on_display "$bench" real-build "$root_dir/.venv/bin" "$build_runs"
        else
            echo "| 3b | real build: .venv/bin/pyinstaller is missing (scripts/setup.sh run) | - | - | - | - | - |"
        fi
    fi
    rows_of qt-drain on_display "$bench" drain "$drain_runs"
    rows_of tracker "$root_dir/build/bench/bench/bench_tracker" "$((drain_runs * 3))"
    rows_of qt-long-box on_display "$bench" long-box "$box_runs"
    rows_of qt-status on_display "$bench" status "$status_lines"
    rows_of qt-report-memory on_display "$bench" report-memory "$memory_runs"
    unset QT_QPA_PLATFORM
}

bench_win32() {
    if ! cmake --preset win32 -B build/bench-win32 -DEXE_PACKER_BUILD_BENCH=ON \
        >"$log_dir/configure-win32.log" 2>&1 ||
        ! cmake --build build/bench-win32 --target bench_win32 stand_in_tool \
            >"$log_dir/build-win32.log" 2>&1; then
        echo "| - | Win32: the cross build failed (see build/bench-logs/build-win32.log) | - | - | - | - | - |"
        return
    fi
    local bench=$root_dir/build/bench-win32/bench/bench_win32.exe
    local run=(bash "$root_dir/scripts/wine_run.sh" "$bench")
    rows_of win32-startup "${run[@]}" startup "$startup_runs"
    rows_of win32-press "${run[@]}" press "$press_runs"
    rows_of win32-drain "${run[@]}" drain "$drain_runs"
    rows_of win32-long-box "${run[@]}" long-box "$box_runs"
    rows_of win32-latency "${run[@]}" latency "$latency_runs"
    rows_of win32-report-memory "${run[@]}" report-memory "$memory_runs"
    if ((real_build)); then
        local python_dir=$root_dir/.windows-tool/cp313
        if [[ -x $python_dir/Scripts/pyinstaller.exe ]]; then
            rows_of win32-real-build "${run[@]}" real-build "Z:${python_dir//\//\\}" "$build_runs"
        else
            echo "| 3v | Win32 real build: .windows-tool/cp313 is missing (scripts/setup.sh test) | - | - | - | - | - |"
        fi
    fi
}

for front_end in "${front_ends[@]}"; do
    "bench_$front_end"
done
