#!/usr/bin/env bash
# Takes screenshots of the built Qt program on a virtual X display (Xvfb):
#   qt-window.png        the main window as it starts
#   qt-warning-box.png   the warning after pressing the start button at once
#   qt-picker.png        the script picker, Qt's own file dialog
#   qt-failure-box.png   the failure box with a long report from the tool: the heading above,
#                        the report scrolled to its last line
#   qt-running.png       the window during a run: the status line with the clock and the
#                        tool's latest line, elided
#   qt-success-box.png   the success box with 打开所在文件夹, the start button pressed with Enter
#   qt-missing-modules-box.png  the warning of a program that cannot start: the tool's warnings
#                        file names modules the script imports and that are not there
#   qt-wide-window.png   the window made wider: the fields take the width, a long path shows
# Builds nothing. Usage:
#   scripts/screenshot_qt.sh [path/to/exe-packer] [stand-in directory] [output directory]
# The stand-in directory holds the test stand-in named pyinstaller (default: beside the build);
# the output directory is docs/screenshots by default.
# The program runs in the users' locale, zh_CN.UTF-8, unless EXE_PACKER_LOCALE names another;
# QT_SCALE_FACTOR (1.5, 2) scales it as a high-DPI screen does.
# Needs xvfb-run, xdotool and imagemagick (import, convert); fonts-noto-cjk for the Chinese.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
exe="$(realpath "${1:-$repo/build/linux/src/window/qt/exe-packer}")"
stand_in_dir="${2:-$(dirname "$exe")/../../../stand_in}"
out_dir="$(mkdir -p "${3:-$repo/docs/screenshots}" && realpath "${3:-$repo/docs/screenshots}")"

for tool in xvfb-run xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
[[ -x "$exe" ]] || { echo "not built: $exe" >&2; exit 1; }

if [[ "${EXE_PACKER_ON_DISPLAY:-}" != 1 ]]; then
    export EXE_PACKER_ON_DISPLAY=1
    # Room for the boxes at any scale.
    scale=${QT_SCALE_FACTOR:-1}
    width=$(awk -v s="$scale" 'BEGIN { printf "%d", 1024 * s }')
    height=$(awk -v s="$scale" 'BEGIN { printf "%d", 768 * s }')
    exec xvfb-run -a -s "-screen 0 ${width}x${height}x24" "$0" "$exe" "$stand_in_dir" "$out_dir"
fi

export QT_QPA_PLATFORM=xcb LC_ALL="${EXE_PACKER_LOCALE:-zh_CN.UTF-8}"
unset LANGUAGE
work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# The first visible window of a process, other than the ones given.
wait_for_window() { # pid [window to leave out...]
    local pid=$1 id
    shift
    for _ in $(seq 200); do
        for id in $(xdotool search --onlyvisible --pid "$pid" --name '.+' 2>/dev/null || true); do
            if [[ " $* " != *" $id "* ]]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.05
    done
    echo "no new window of process $pid" >&2
    return 1
}

# What the screen shows, cut to the windows on it (the screen is black elsewhere).
shoot_screen() { # file
    import -window root png:- | convert - -trim +repage "$1"
}

# Painting settles a moment after a window is mapped.
settle() { sleep 0.5; }

start_program() {
    "$@" &
    pids+=($!)
    program=$!
    window="$(wait_for_window "$program")"
    settle
}

stop_program() {
    kill "$program"
    wait "$program" 2>/dev/null || true
    pids=()
}

# Each picture from a program of its own, started afresh: the first field has the focus, and Tab
# goes through the row's browse button to the next field, from the last to the start button.

# The main window as it starts.
start_program "$exe"
import -window "$window" "$out_dir/qt-window.png"
stop_program

# The start button pressed with every field empty: the warning box over the window.
start_program "$exe"
xdotool windowfocus --sync "$window"
xdotool key Tab Tab Tab Tab Tab Tab space
box="$(wait_for_window "$program" "$window")"
settle
shoot_screen "$out_dir/qt-warning-box.png"
xdotool windowfocus --sync "$box" key Return
stop_program

# The script picker: the first row's browse button.
start_program "$exe"
xdotool windowfocus --sync "$window"
xdotool key Tab space
picker="$(wait_for_window "$program" "$window")"
settle
import -window "$picker" "$out_dir/qt-picker.png"
xdotool windowfocus --sync "$picker" key Escape
stop_program

# The failure box: the stand-in tool writes a long report and fails.
if [[ -x "$stand_in_dir/pyinstaller" ]]; then
    for line in $(seq 1 120); do
        printf 'INFO: 第 %d 步: building part %d of the program\r\n' "$line" "$line"
    done >"$work/report.txt"
    # A syntax error: its caret stands under the character it points at, after Chinese ones.
    printf '  File "/tmp/脚本.py", line 1\r\n    x = '"'"'中文，字'"'"' + )\r\n%21s^\r\nSyntaxError: invalid syntax\r\n' '' \
        >>"$work/report.txt"
    start_program env PATH="$(realpath "$stand_in_dir"):$PATH" \
        STAND_IN_STDERR="$work/report.txt" STAND_IN_EXIT=1 "$exe"
    # Fill the two required fields and press the start button with the keyboard.
    xdotool windowfocus --sync "$window"
    xdotool type --delay 20 "/tmp/demo.py"
    xdotool key Tab Tab Tab Tab
    xdotool type --delay 20 "/tmp/out"
    xdotool key Tab Tab space
    box="$(wait_for_window "$program" "$window")"
    settle
    import -window "$box" "$out_dir/qt-failure-box.png"
    xdotool windowfocus --sync "$box" key Return
    stop_program

    # During a run: the stand-in writes one step of a build, then waits for the go-ahead of a
    # second, empty piece, and succeeds.
    printf '%s\n' "4100 INFO: checking PYZ" \
        "4123 INFO: Building PYZ (ZlibArchive) /tmp/out/build/demo/PYZ-00.pyz" >"$work/piece0"
    : >"$work/piece1"
    start_program env PATH="$(realpath "$stand_in_dir"):$PATH" STAND_IN_STEPS="$work/piece" "$exe"
    xdotool windowfocus --sync "$window"
    xdotool type --delay 20 "/tmp/demo.py"
    xdotool key Tab Tab Tab Tab
    xdotool type --delay 20 "/tmp/out"
    xdotool key Tab Tab space
    touch "$work/piece0.go"
    # Long enough for the clock to have counted.
    sleep 2.5
    import -window "$window" "$out_dir/qt-running.png"
    touch "$work/piece1.go"
    box="$(wait_for_window "$program" "$window")"
    settle
    xdotool windowfocus --sync "$box" key Return
    stop_program
fi
# The success box: the stand-in exits 0; Enter on the focused start button.
if [[ -x "$stand_in_dir/pyinstaller" ]]; then
    start_program env PATH="$(realpath "$stand_in_dir"):$PATH" "$exe"
    xdotool windowfocus --sync "$window"
    xdotool type --delay 20 "/tmp/demo.py"
    xdotool key Tab Tab Tab Tab
    xdotool type --delay 20 "/tmp/out"
    xdotool key Tab Tab Return
    box="$(wait_for_window "$program" "$window")"
    settle
    shoot_screen "$out_dir/qt-success-box.png"
    xdotool windowfocus --sync "$box" key Return
    stop_program

    # The warnings file names twelve modules the script imports at its top level.
    {
        printf 'missing module named pwd - imported by posixpath (delayed, conditional)\n'
        for name in requests numpy pandas yaml PIL lxml serial usb bs4 dateutil pytz six; do
            printf 'missing module named %s - imported by /tmp/demo.py (top-level)\n' "$name"
        done
    } >"$work/warnings.txt"
    start_program env PATH="$(realpath "$stand_in_dir"):$PATH" \
        STAND_IN_WARNINGS="$work/warnings.txt" STAND_IN_WARNINGS_TO="$work/warn-demo.txt" "$exe"
    xdotool windowfocus --sync "$window"
    xdotool type --delay 20 "/tmp/demo.py"
    xdotool key Tab Tab Tab Tab
    xdotool type --delay 20 "/tmp/out"
    xdotool key Tab Tab space
    box="$(wait_for_window "$program" "$window")"
    settle
    shoot_screen "$out_dir/qt-missing-modules-box.png"
    xdotool windowfocus --sync "$box" key Return
    stop_program
fi

# Wider by half: the fields grow, the labels and buttons keep their size and the rows their place.
start_program "$exe"
xdotool windowfocus --sync "$window"
xdotool type --delay 5 "/home/user/projects/a-rather-long-project-folder/tools/packaging/scripts/main_window_script.pyw"
read -r width height < <(xdotool getwindowgeometry "$window" | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }')
xdotool windowsize --sync "$window" $((width * 3 / 2)) $((height + 60))
settle
import -window "$window" "$out_dir/qt-wide-window.png"
stop_program
echo "saved in $out_dir"
