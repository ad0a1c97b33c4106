#!/usr/bin/env bash
# Installs what exe-packer needs on Debian or Ubuntu, then the packaging tool in a virtual
# environment at .venv. Does only what is missing, so a second run takes a second or two.
#
#   scripts/setup.sh run    build and start the program
#   scripts/setup.sh test   also every test suite: Windows cross build and Wine, sanitizers,
#                           fuzzers, the GUI tests' X server and screenshots, the checks of a
#                           release, lizard in .venv for the length check of the sources, and
#                           the Windows CPython with the Windows packaging tool in .windows-tool
#   scripts/setup.sh release  what scripts/release.sh needs: both builds and the packing of
#                           the zip and the Debian package (no virtual environment)
set -euo pipefail

mode=${1:-run}
case "$mode" in
run | test | release) ;;
*)
    echo "usage: scripts/setup.sh [run|test|release]" >&2
    exit 2
    ;;
esac

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
venv_dir="$root_dir/.venv"
requirements="$root_dir/requirements-tool.txt"
# What the test run's source checks need beside the tool (scripts/check_lengths.sh).
check_requirements="$root_dir/requirements-checks.txt"

# Building needs GoogleTest even for the program alone: the build tree always holds the tests.
# binutils and the shared libpython are what the packaging tool itself needs on Linux.
# libc-l10n holds the C library's own messages in Chinese (没有那个文件或目录), which the error
# box shows when the tool cannot be started.
run_packages=(
    cmake ninja-build g++ binutils pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    googletest libgtest-dev
    xvfb xauth fonts-noto-cjk qt6-translations-l10n locales libc-l10n
    python3 python3-venv python3-dev
)
# libxcb1-dev: the Qt test that closes the built program as a window manager does sends the
# close message itself. dbus-daemon: the Qt tests of opening the result run on a session bus of
# their own (dbus-run-session).
test_packages=(
    g++-mingw-w64-x86-64-posix wine wine64
    clang libclang-rt-14-dev
    valgrind dbus-daemon
    # the status line read over the accessibility bus, as a screen reader reads it
    at-spi2-core python3-dbus
    imagemagick x11-utils xdotool libxcb1-dev
    # x_peer, the other X client of the window suites, and the drag cursor it shows
    libx11-dev libxfixes-dev libxcursor-dev adwaita-icon-theme
)
# The Windows build, the program's library dependencies for the Debian package, and the
# checks of what a release holds.
release_packages=(
    g++-mingw-w64-x86-64-posix dpkg-dev
    lintian desktop-file-utils
)

packages=("${run_packages[@]}")
case "$mode" in
test) packages+=("${test_packages[@]}" "${release_packages[@]}") ;;
release) packages+=("${release_packages[@]}") ;;
esac

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "setup: this is no Debian or Ubuntu system; install the equivalents of these yourself:" >&2
    echo "setup:   ${packages[*]}" >&2
    exit 1
fi

# One query for all of them; a package dpkg has never heard of is left out of its answer.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
    awk '$NF == "installed" && $(NF-1) == "ok" { sub(/:.*/, "", $1); print $1 }' || true)
missing=()
for package in "${packages[@]}"; do
    if ! grep -qxF -- "$package" <<<"$installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    echo "setup: installing ${missing[*]}"
    as_root=()
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            echo "setup: these packages are missing and sudo is not available: ${missing[*]}" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update
    "${as_root[@]}" apt-get install -y "${missing[@]}"
else
    echo "setup: system packages for '$mode' are installed"
fi

# A release needs neither the test locales nor the packaging tool.
if [[ $mode == release ]]; then
    exit 0
fi

# The locales of the program's users, which the window suites run under besides C.UTF-8.
user_locales=(zh_CN.UTF-8:UTF-8 zh_CN.GB18030:GB18030)
for entry in "${user_locales[@]}"; do
    name=${entry%%:*}
    charmap=${entry#*:}
    if ! locale -a 2>/dev/null | grep -qixF -- "${name/UTF-8/utf8}"; then
        echo "setup: generating the locale $name"
        as_root=()
        ((EUID == 0)) || as_root=(sudo)
        "${as_root[@]}" localedef -i "${name%%.*}" -c -f "$charmap" "$name"
    fi
done

# The system's Python, which comes with the shared libpython that the packaging tool bundles.
system_python=/usr/bin/python3
if [[ -x $venv_dir/bin/python ]] && ! "$venv_dir/bin/python" -c '' 2>/dev/null; then
    echo "setup: $venv_dir does not run any more; making it anew"
    rm -rf -- "$venv_dir"
fi
if [[ ! -x $venv_dir/bin/python ]]; then
    echo "setup: making the virtual environment $venv_dir"
    "$system_python" -m venv "$venv_dir"
fi

# Every "name==version" line of a pin file, checked against what the environment holds.
pins_installed() {
    "$venv_dir/bin/python" - "$1" <<'PY'
import sys
from importlib import metadata

for line in open(sys.argv[1], encoding="utf-8"):
    line = line.split("#", 1)[0].strip()
    if not line:
        continue
    name, _, version = line.partition("==")
    try:
        if metadata.version(name.strip()) != version.strip():
            sys.exit(1)
    except metadata.PackageNotFoundError:
        sys.exit(1)
PY
}

if pins_installed "$requirements" && [[ -x $venv_dir/bin/pyinstaller ]]; then
    echo "setup: $(basename "$venv_dir")/bin/pyinstaller $("$venv_dir/bin/pyinstaller" --version) is installed"
else
    echo "setup: installing the packaging tool into $venv_dir"
    "$venv_dir/bin/python" -m pip install --disable-pip-version-check --quiet -r "$requirements"
    echo "setup: $(basename "$venv_dir")/bin/pyinstaller $("$venv_dir/bin/pyinstaller" --version) is installed"
fi

if [[ $mode == test ]]; then
    if pins_installed "$check_requirements" && [[ -x $venv_dir/bin/lizard ]]; then
        echo "setup: $(basename "$venv_dir")/bin/lizard $("$venv_dir/bin/lizard" --version) is installed"
    else
        echo "setup: installing the source checks into $venv_dir"
        "$venv_dir/bin/python" -m pip install --disable-pip-version-check --quiet \
            -r "$check_requirements"
        echo "setup: $(basename "$venv_dir")/bin/lizard $("$venv_dir/bin/lizard" --version) is installed"
    fi
    # The Windows CPython with the Windows packaging tool, for the Windows end-to-end suite.
    bash "$root_dir/scripts/setup_windows_tool.sh"
fi
