#!/usr/bin/env bash
# Takes screenshots of the built Qt program on a virtual X display (Xvfb):
#   docs/screenshots/qt-window.png        the main window as it starts
#   docs/screenshots/qt-warning-box.png   the warning after pressing the start button at once
#   docs/screenshots/qt-failure-box.png   the failure box with a long report from the tool
# Builds nothing. Usage: scripts/screenshot_qt.sh [path/to/exe-packer] [stand-in directory]
# The stand-in directory holds the test stand-in named pyinstaller (default: beside the build).
# Needs xvfb-run, xdotool and imagemagick (import); fonts-noto-cjk for the Chinese texts.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
exe="$(realpath "${1:-$repo/build/linux/src/window/qt/exe-packer}")"
stand_in_dir="${2:-$(dirname "$exe")/../../../stand_in}"
out_dir="$repo/docs/screenshots"
mkdir -p "$out_dir"

for tool in xvfb-run xdotool import; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
[[ -x "$exe" ]] || { echo "not built: $exe" >&2; exit 1; }

if [[ "${EXE_PACKER_ON_DISPLAY:-}" != 1 ]]; then
    export EXE_PACKER_ON_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$exe" "$stand_in_dir"
fi

export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

wait_for_window() { # name
    for _ in $(seq 100); do
        if id="$(xdotool search --name "$1" 2>/dev/null | head -1)" && [[ -n "$id" ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "no window named $1" >&2
    return 1
}

# The main window as it starts.
"$exe" &
pids+=($!)
window="$(wait_for_window "Python 转 EXE 打包器")"
sleep 1
import -window "$window" "$out_dir/qt-window.png"

# The start button pressed with every field empty: the warning box over the window.
xdotool windowfocus --sync "$window"
xdotool key Tab Tab Tab Tab Tab Tab space
box="$(wait_for_window "警告")"
sleep 1
import -window root -crop 560x260+0+0 +repage "$out_dir/qt-warning-box.png"
xdotool windowfocus "$box" key Return || true
kill "${pids[0]}"
wait "${pids[0]}" 2>/dev/null || true
pids=()

# The failure box: the stand-in tool writes a long report and fails.
if [[ -x "$stand_in_dir/pyinstaller" ]]; then
    for line in $(seq 1 120); do
        printf 'INFO: 第 %d 步: building part %d of the program\r\n' "$line" "$line"
    done >"$work/report.txt"
    printf 'ERROR: Script file "missing.py" does not exist.\r\n' >>"$work/report.txt"
    PATH="$(realpath "$stand_in_dir"):$PATH" STAND_IN_STDERR="$work/report.txt" STAND_IN_EXIT=1 \
        "$exe" &
    pids+=($!)
    window="$(wait_for_window "Python 转 EXE 打包器")"
    sleep 0.5
    # Fill the two required fields and press the start button with the keyboard.
    xdotool windowfocus --sync "$window"
    xdotool type --delay 20 "/tmp/demo.py"
    xdotool key Tab Tab Tab Tab
    xdotool type --delay 20 "/tmp/out"
    xdotool key Tab Tab space
    box="$(wait_for_window "错误")"
    sleep 1
    import -window "$box" "$out_dir/qt-failure-box.png"
    xdotool windowfocus "$box" key Return || true
fi
echo "saved in $out_dir"
