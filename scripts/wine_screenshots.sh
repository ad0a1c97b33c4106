#!/usr/bin/env bash
# Screenshots of the Windows build under Wine and Xvfb, as a Chinese user sees it (zh_CN, code
# page 936, Wine's own texts in Chinese):
#   win32-window.png        the main window as it starts
#   win32-filled.png        the window with a script and an output directory typed in
#   win32-long-failure.png  the scrolling box of a failed run with a long report
#   win32-picker.png        the script picker with its type filter
#   win32-running.png       the window during a run, its status line showing the tool's latest
#                           line (a second start of the program, with a tool that takes its time)
# Usage: scripts/wine_screenshots.sh [build directory] [DPI]
#   build directory  default build/win32
#   DPI              96 (100 %, the default) writes docs/screenshots; 144 (150 %), 192 (200 %)
#                    or any other writes <build directory>/screenshots-<DPI>, to look at
# The window is driven from the keyboard alone, so that the same keys reach the same controls
# at any DPI. EXE_PACKER_SCREENSHOT_LOCALE picks another locale (default zh_CN.UTF-8).
set -euo pipefail

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath "${1:-$root_dir/build/win32}")
dpi=${2:-96}
program=$build_dir/src/window/win32/exe-packer.exe
stand_in_dir=$build_dir/stand_in
if ((dpi == 96)); then
    out_dir=$root_dir/docs/screenshots
else
    out_dir=$build_dir/screenshots-$dpi
fi
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || {
        echo "$0: $tool is needed (xvfb, xdotool, imagemagick)" >&2
        exit 1
    }
done
[[ -x $program ]] || {
    echo "$0: build $program first" >&2
    exit 1
}
mkdir -p "$out_dir"
work=$(mktemp -d)

# The virtual desktop grows with the DPI, so that the window and its boxes fit on it.
desktop_width=$((1000 * dpi / 96))
desktop_height=$((720 * dpi / 96))

display_file=$work/display
Xvfb -displayfd 3 -screen 0 "$((desktop_width + 64))x$((desktop_height + 64))x24" -nolisten tcp \
    3>"$display_file" 2>/dev/null &
xvfb_pid=$!
cleanup() {
    [[ -n ${app_pid:-} ]] && kill "$app_pid" 2>/dev/null
    kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 200); do
    [[ -s $display_file ]] && break
    sleep 0.05
done
export DISPLAY=:$(head -n1 "$display_file")
export EXE_PACKER_WINE_DESKTOP=${desktop_width}x${desktop_height}
export EXE_PACKER_WINE_LOG_PIXELS=$dpi
export LANG=${EXE_PACKER_SCREENSHOT_LOCALE:-zh_CN.UTF-8}
export LC_ALL=$LANG

# The failure the stand-in tool reports, long enough for the scrolling box.
for line in $(seq 1 120); do
    printf '%d INFO: building step %d of the bundle, writing build\\app\\part-%03d.toc\r\n' \
        "$((line * 37))" "$line" "$line"
done >"$work/report.txt"
# A syntax error: its caret stands under the character it points at, after Chinese ones.
printf '  File "app.py", line 1\r\n    x = '"'"'中文，字'"'"' + )\r\n%21s^\r\nSyntaxError: invalid syntax\r\n' '' \
    >>"$work/report.txt"
export STAND_IN_STDERR=Z:${work//\//\\}\\report.txt
export STAND_IN_EXIT=1
export WINEPATH=Z:${stand_in_dir//\//\\}

# The desktop window of Wine, once the program's window is up.
desktop_window() {
    xdotool search --name 'exe-packer' 2>/dev/null | head -n1
}

shoot() {
    local target=$1
    import -window root "$work/full.png"
    # The virtual desktop's plain background is trimmed away.
    convert "$work/full.png" -crop "${desktop_width}x${desktop_height}+0+0" +repage \
        -bordercolor '#2a6f99' -border 1 -fuzz 8% -trim +repage "$target"
    echo "wrote $target"
}

# Wine takes a moment to draw what a key changed; these pauses are for the pictures only.
keys() {
    xdotool key --delay 120 "$@"
    sleep 1
}

"$root_dir/scripts/wine_run.sh" "$program" >/dev/null 2>&1 &
app_pid=$!
for _ in $(seq 120); do
    [[ -n $(desktop_window) ]] && break
    sleep 0.5
done
sleep 4
shoot "$out_dir/win32-window.png"

# The first field has the focus; Tab goes on through the browse buttons and the fields in
# creation order, to the start button.
xdotool type --delay 30 'C:\work\app.py'
keys Tab Tab Tab Tab
xdotool type --delay 30 'C:\work\dist'
sleep 1
shoot "$out_dir/win32-filled.png"
keys Tab Tab space
sleep 3
shoot "$out_dir/win32-long-failure.png"

# Close the box with Enter and go back from the start button to the script's browse button,
# which opens the script picker with its one type filter.
keys Return
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
sleep 3
shoot "$out_dir/win32-picker.png"

# The picker is cancelled and the window closed, as a user closes them.
keys Escape
keys alt+F4
for _ in $(seq 120); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.5
done
kill "$app_pid" 2>/dev/null || true
app_pid=""

# A second start, with a tool that writes the first steps of a build and then waits, as a real
# build does between its steps (it ends when the script does, or after a minute).
unset STAND_IN_STDERR STAND_IN_EXIT
{
    printf '312 INFO: PyInstaller: 6.22.3, contrib hooks: 2026.10\r\n'
    printf '1046 INFO: Analyzing C:\\work\\app.py\r\n'
    printf '3871 INFO: Building PYZ (ZlibArchive) C:\\work\\build\\app\\PYZ-00.pyz\r\n'
} >"$work/piece0"
: >"$work/piece0.go"
: >"$work/piece1"
export STAND_IN_STEPS=Z:${work//\//\\}\\piece
"$root_dir/scripts/wine_run.sh" "$program" >/dev/null 2>&1 &
app_pid=$!
for _ in $(seq 120); do
    [[ -n $(desktop_window) ]] && break
    sleep 0.5
done
sleep 4
xdotool type --delay 30 'C:\work\app.py'
keys Tab Tab Tab Tab
xdotool type --delay 30 'C:\work\dist'
keys Tab Tab space
# Long enough for the clock to have counted a few seconds.
sleep 4
shoot "$out_dir/win32-running.png"
