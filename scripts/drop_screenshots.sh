#!/usr/bin/env bash
# Screenshots of a script dragged over the script field, for docs/screenshots:
#   qt-drag-over-field.png      the Qt program on Xvfb
#   win32-drag-over-field.png   the Windows program under Wine on Xvfb
# The drag comes from another X client, x_peer (tests/support), by the XDND protocol, as from a
# file manager; the pointer shows the copy cursor because the window has accepted the drag.
# Builds nothing: run it after `cmake --workflow --preset linux` and `--preset win32`.
# Usage: scripts/drop_screenshots.sh [linux build directory] [win32 build directory]
# Needs Xvfb, xdotool, x11-utils (xwininfo) and imagemagick (convert).
set -euo pipefail

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
linux_build=$(realpath "${1:-$root_dir/build/linux}")
win32_build=$(realpath "${2:-$root_dir/build/win32}")
out_dir=$root_dir/docs/screenshots
for tool in Xvfb xdotool xwininfo convert; do
    command -v "$tool" >/dev/null || {
        echo "$0: $tool is needed" >&2
        exit 1
    }
done
mkdir -p "$out_dir"
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

start_display() {
    local display_file=$work/display.$1
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 200); do
        [[ -s $display_file ]] && break
        sleep 0.05
    done
    export DISPLAY=:$(head -n1 "$display_file")
}

wait_for_window() {
    local id
    for _ in $(seq 240); do
        id=$(xdotool search --name 'Python 转 EXE 打包器' 2>/dev/null | head -n1 || true)
        if [[ -n $id ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.25
    done
    echo "$0: the window did not appear" >&2
    return 1
}

# Drags the demo script from beside the window over the first label to (x, y) inside it,
# shoots the screen while it hovers there, and crops the window.
shoot_drag() { # x_peer window x y target
    local peer=$1 window=$2 x=$3 y=$4 target=$5
    local left top width height
    left=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
    top=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
    width=$(xwininfo -id "$window" | awk '/Width:/ {print $2}')
    height=$(xwininfo -id "$window" | awk '/Height:/ {print $2}')
    rm -f "$work/result" "$work/result.hovering" "$work/stop"
    XCURSOR_THEME=Adwaita XCURSOR_SIZE=32 "$peer" drop --result "$work/result" --hover "$work/stop" \
        --shot "$work/shot.ppm" \
        "$((left + width + 40)),$((top + 30))" "$((left + 40)),$((top + y))" \
        "$((left + x)),$((top + y))" -- "file://$(python3 -c \
            'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1]))' "$script")" &
    local peer_pid=$!
    for _ in $(seq 200); do
        [[ -f $work/result.hovering ]] && break
        sleep 0.05
    done
    cat "$work/result.hovering"
    touch "$work/stop"
    wait "$peer_pid"
    convert "$work/shot.ppm" -crop "${width}x${height}+${left}+${top}" \
        +repage "$target"
    echo "wrote $target"
}

mkdir -p "$work/项目"
script="$work/项目/演示 程序.py"
touch "$script"

# The Qt program.
start_display qt
QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$linux_build/src/window/qt/exe-packer" &
pids+=($!)
window=$(wait_for_window)
sleep 1
shoot_drag "$linux_build/tests/support/x_peer" "$window" 250 25 "$out_dir/qt-drag-over-field.png"
kill "${pids[-1]}" 2>/dev/null || true

# The Windows program under Wine, which draws its own window frame here.
start_display win32
"$root_dir/scripts/wine_run.sh" "$win32_build/src/window/win32/exe-packer.exe" >/dev/null 2>&1 &
pids+=($!)
window=$(wait_for_window)
sleep 3
shoot_drag "$win32_build/host/x_peer" "$window" 250 46 "$out_dir/win32-drag-over-field.png"
