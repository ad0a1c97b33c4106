#!/usr/bin/env bash
# Builds exe-packer and starts it.
#
# The program looks the packaging tool up by its bare name on the search path, and nowhere
# else. When no pyinstaller is on the search path, the one that scripts/setup.sh installs in
# .venv is put first on it for this start.
#
# Without a display (no DISPLAY or WAYLAND_DISPLAY) the program cannot show its window; set
# EXE_PACKER_XVFB=1 to start it on a virtual X server instead.
set -euo pipefail

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The program starts in the directory this script was started from: the tool writes its work
# files there, and relative paths typed into the fields mean paths from there.
(
    cd "$root_dir"
    bash scripts/setup.sh run
    cmake --preset linux >/dev/null
    cmake --build --preset linux --target exe-packer
)

program="$root_dir/build/linux/src/window/qt/exe-packer"

# The same lookup as the program's: absolute directories of PATH only, in order.
tool_on_search_path() {
    local entry
    local IFS=:
    for entry in $PATH; do
        if [[ $entry == /* && -f $entry/pyinstaller && -x $entry/pyinstaller ]]; then
            echo "$entry/pyinstaller"
            return 0
        fi
    done
    return 1
}

if tool=$(tool_on_search_path); then
    echo "run: using the packaging tool on the search path: $tool"
else
    export PATH="$root_dir/.venv/bin${PATH:+:$PATH}"
    echo "run: no pyinstaller on the search path; using $root_dir/.venv/bin/pyinstaller"
fi

if [[ ${EXE_PACKER_XVFB:-0} == 1 ]]; then
    exec xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24" "$program"
fi
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
    echo "run: there is no display to show the window on (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
    echo "run: start it from a desktop session, or set EXE_PACKER_XVFB=1 for a virtual X server." >&2
    exit 1
fi
exec "$program"
