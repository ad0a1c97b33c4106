#!/usr/bin/env bash
# The Debian package as a user installs it: apt-get installs it with what it depends on, the
# installed /usr/bin/exe-packer opens its window under C.UTF-8 and under zh_CN.UTF-8, and
# the package is removed again with every file it brought.
#
#   deb_install_test.sh <the .deb> <folder for screenshots>
set -euo pipefail

deb=$(realpath "$1")
shots=$2
title='Python 转 EXE 打包器'
mkdir -p "$shots"

as_root=()
if ((EUID != 0)); then
    if ! sudo -n true 2>/dev/null; then
        echo "deb_install: skipped: installing a package needs root, or sudo without a password"
        exit 77
    fi
    as_root=(sudo -n)
fi
# The package manager may be busy with another install on this machine: wait for it.
apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)

installed() {
    [[ $(dpkg-query -W -f='${db:Status-Status}' exe-packer 2>/dev/null || true) == installed ]]
}
if installed; then
    echo "deb_install: exe-packer is installed on this machine already; not replacing it" >&2
    exit 1
fi

xvfb_pid=
program_pid=
cleanup() {
    if [[ -n $program_pid ]]; then
        kill "$program_pid" 2>/dev/null || true
    fi
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    if installed; then
        "${apt_get[@]}" purge -y exe-packer >/dev/null 2>&1 || true
    fi
}
trap cleanup EXIT

"${apt_get[@]}" install -y "$deb"
installed || { echo "deb_install: apt-get did not install exe-packer" >&2; exit 1; }
files=$(dpkg-query -L exe-packer)
for file in /usr/bin/exe-packer /usr/share/applications/exe-packer.desktop \
    /usr/share/icons/hicolor/scalable/apps/exe-packer.svg; do
    if ! grep -qxF "$file" <<<"$files" || [[ ! -e $file ]]; then
        echo "deb_install: $file is not installed" >&2
        exit 1
    fi
done

# An X server of its own; -displayfd says when it is ready and which display it took.
display_fifo=$(mktemp -u)
mkfifo "$display_fifo"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_fifo" 2>/dev/null &
xvfb_pid=$!
display=
read -r -t 60 display <"$display_fifo" || true
rm -f "$display_fifo"
if [[ -z $display ]]; then
    echo "deb_install: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=:$display

for locale in C.UTF-8 zh_CN.UTF-8; do
    LC_ALL=$locale LANG=$locale /usr/bin/exe-packer &
    program_pid=$!
    # Waits until the program has mapped a window; the time limit is only for a failure.
    window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$program_pid" | head -n 1)
    if [[ -z $window ]]; then
        echo "deb_install: no window under $locale" >&2
        exit 1
    fi
    shown=$(xprop -id "$window" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
    if [[ $shown != "$title" ]]; then
        echo "deb_install: the window under $locale is titled '$shown'" >&2
        exit 1
    fi
    xprop -id "$window" WM_CLASS | grep -qF '"exe-packer"' ||
        echo "deb_install: WM_CLASS $(xprop -id "$window" WM_CLASS) does not match StartupWMClass" >&2
    import -window "$window" "$shots/installed-$locale.png" 2>/dev/null || true
    echo "deb_install: /usr/bin/exe-packer shows '$shown' under $locale"
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=
done

"${apt_get[@]}" purge -y exe-packer
if installed; then
    echo "deb_install: exe-packer is still installed" >&2
    exit 1
fi
left=0
while IFS= read -r file; do
    if [[ -f $file || -L $file ]]; then
        echo "deb_install: $file is left after removal" >&2
        left=$((left + 1))
    fi
done <<<"$files"
((left == 0))
echo "deb_install: installed, started under both locales and removed with all its files"
