#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, the way ctest does through
# CMAKE_CROSSCOMPILING_EMULATOR:  scripts/wine_run.sh program.exe [arguments...]
#
# The Wine prefix lives in the build tree (build/<preset>/wine/prefix.<caller>.<locale>). It is
# made afresh once for each ctest run and locale (all tests of one run in one locale share it,
# in parallel too) and once for each calling shell outside ctest; prefixes of callers that have
# ended are removed. Wine takes its locale, and with it the ANSI code page and the language of
# its own texts, from LC_ALL, LC_CTYPE or LANG (zh_CN.UTF-8: code page 936, Chinese); each
# locale gets a prefix of its own, made in that locale, as a machine of that language is.
# EXE_PACKER_WINE_DESKTOP=WIDTHxHEIGHT runs the program in a Wine virtual desktop of that size,
# where Wine draws the window frames itself (for screenshots without a window manager);
# EXE_PACKER_WINE_LOG_PIXELS=DPI sets the prefix's DPI (96 is 100 %). Without a DISPLAY the
# program gets an Xvfb server of its own. A CJK font is linked into the prefix so that the
# Chinese texts render.
#
#   scripts/wine_run.sh --windows-tool program.exe [arguments...]
# starts it with the Windows CPython and the Windows packaging tool that
# scripts/setup_windows_tool.sh made in .windows-tool/cp313 first on its search path, the
# Python's own folder and its Scripts folder, as an installed Python puts them: the Windows
# program then packs with the real Windows tool.
set -euo pipefail

windows_tool=0
if [[ ${1:-} == --windows-tool ]]; then
    windows_tool=1
    shift
fi
if [[ $# -lt 1 ]]; then
    echo "usage: $0 [--windows-tool] program.exe [arguments...]" >&2
    exit 2
fi

program=$(realpath "$1")
shift

# The build tree: the nearest directory above the program that holds a CMakeCache.txt.
build_dir=$(dirname "$program")
while [[ $build_dir != / && ! -f $build_dir/CMakeCache.txt ]]; do
    build_dir=$(dirname "$build_dir")
done
if [[ $build_dir == / ]]; then
    build_dir=$(dirname "$program")
fi

wine_dir=${EXE_PACKER_WINE_DIR:-$build_dir/wine}
mkdir -p "$wine_dir"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64

if ((windows_tool)); then
    python_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/.windows-tool/cp313
    if [[ ! -f $python_dir/Scripts/pyinstaller.exe ]]; then
        echo "$0: no Windows packaging tool in $python_dir; make it with scripts/setup_windows_tool.sh" >&2
        exit 1
    fi
    windows_python="Z:${python_dir//\//\\}"
    export WINEPATH="$windows_python;$windows_python\\Scripts${WINEPATH:+;$WINEPATH}"
fi

# shellcheck source=wine_programs.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_programs.sh"

# Who asked: the parent process and its start time, so that a new ctest run (or a new shell)
# gets a new prefix while the tests of one run share theirs.
start_time_of() {
    awk '{print $22}' "/proc/$1/stat" 2>/dev/null || echo 0
}
caller="$PPID.$(start_time_of "$PPID")"
locale_name=${LC_ALL:-${LC_CTYPE:-${LANG:-C}}}
export WINEPREFIX=$wine_dir/prefix.$caller.${locale_name//[^A-Za-z0-9]/_}

font_file=""
for candidate in /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc \
    /usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc; do
    if [[ -f $candidate ]]; then
        font_file=$candidate
        break
    fi
done

# Prefixes whose caller is gone (a process id alone may have been reused: its start time too).
remove_stale_prefixes() {
    local prefix owner pid started
    for prefix in "$wine_dir"/prefix.*; do
        [[ -d $prefix ]] || continue
        owner=${prefix##*/prefix.}
        pid=${owner%%.*}
        started=${owner#*.}
        owner=$pid.${started%%.*}
        if [[ $owner != "$caller" && "$pid.$(start_time_of "$pid")" != "$owner" ]]; then
            WINEPREFIX=$prefix "$wineserver" -k >/dev/null 2>&1 || true
            rm -rf "$prefix"
        fi
    done
}

make_prefix() {
    remove_stale_prefixes
    "$wine" wineboot -i >/dev/null 2>&1
    # Wine's own fonts (Tahoma, Marlett for the caption buttons, ...) where it looks for them,
    # and the CJK font as the face of dialogs and message boxes.
    local fonts_dir=$WINEPREFIX/drive_c/windows/Fonts
    local font
    for font in /usr/share/wine/fonts/*.ttf; do
        [[ -e $font ]] && ln -sf "$font" "$fonts_dir/"
    done
    if [[ -n $font_file ]]; then
        ln -sf "$font_file" "$fonts_dir/$(basename "$font_file")"
        local substitutes="HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes"
        local face
        for face in "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma"; do
            "$wine" reg add "$substitutes" /v "$face" /t REG_SZ /d "Noto Sans CJK SC" /f \
                >/dev/null 2>&1
        done
    fi
    # Windows of their own to X, not handed to a window manager: without one (Xvfb) Wine would
    # wait for it on every window that closes.
    "$wine" reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    # A program that crashes just ends, with no crash dialog waiting for someone to close it.
    "$wine" reg add "HKCU\\Software\\Wine\\WineDbg" /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        >/dev/null 2>&1
    "$wineserver" -w
    touch "$WINEPREFIX/.ready"
}

(
    flock 9
    if [[ ! -f $WINEPREFIX/.ready ]]; then
        rm -rf "$WINEPREFIX"
        make_prefix
    fi
) 9>"$wine_dir/prefix.lock"

if [[ -n ${EXE_PACKER_WINE_LOG_PIXELS:-} ]]; then
    "$wine" reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD \
        /d "$EXE_PACKER_WINE_LOG_PIXELS" /f >/dev/null 2>&1
fi

# The program's output goes through files, handed on once it has ended: Wine's console host
# (conhost.exe) can outlive the program it served, and holding the caller's pipe it made ctest
# wait for that pipe until the test's time limit, long after the program had ended.
run_program() {
    local status=0 output errors
    output=$(mktemp)
    errors=$(mktemp)
    if [[ -n ${EXE_PACKER_WINE_DESKTOP:-} ]]; then
        "$wine" explorer "/desktop=exe-packer,$EXE_PACKER_WINE_DESKTOP" "$program" "$@" \
            >"$output" 2>"$errors" || status=$?
    else
        "$wine" "$program" "$@" >"$output" 2>"$errors" || status=$?
    fi
    cat "$output"
    cat "$errors" >&2
    rm -f "$output" "$errors"
    return "$status"
}

if [[ -n ${DISPLAY:-} ]]; then
    run_program "$@"
    exit $?
fi

# An X server of our own; -displayfd picks a free display number, so parallel runs do not clash.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 200); do
    [[ -s $display_file ]] && break
    sleep 0.05
done
if [[ ! -s $display_file ]]; then
    echo "$0: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=:$(head -n1 "$display_file")
status=0
run_program "$@" || status=$?
exit "$status"
