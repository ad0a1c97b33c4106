#!/usr/bin/env bash
# What the Debian package holds: lintian finds no error in it, desktop-file-validate accepts
# its desktop entry, each icon of the theme is as large as its folder says, and the control
# file names the release's version and the libraries the program links.
#
#   deb_contents_test.sh <the .deb> <version>
set -euo pipefail

deb=$1
version=$2
failures=0
fail() {
    echo "deb_contents: $*" >&2
    failures=$((failures + 1))
}

# Errors fail the check, warnings are shown; pedantic tags too, so that they are seen.
if ! lintian --fail-on error --display-level ">=pedantic" "$deb"; then
    fail "lintian reports errors"
fi

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$deb" "$unpacked"
dpkg-deb --control "$deb" "$unpacked/DEBIAN"

entry=$unpacked/usr/share/applications/exe-packer.desktop
if [[ ! -f $entry ]]; then
    fail "no desktop entry"
else
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
    grep -qxF 'Name=Python 转 EXE 打包器' "$entry" || fail "the entry's name is not the window's title"
    grep -qxF 'Exec=exe-packer' "$entry" || fail "the entry does not start /usr/bin/exe-packer"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [[ -f $unpacked/usr/share/icons/hicolor/scalable/apps/$icon.svg ]] ||
        fail "no scalable icon named $icon"
fi
[[ -x $unpacked/usr/bin/exe-packer ]] || fail "no /usr/bin/exe-packer"

# The width and height in each PNG's header against the folder it lies in.
png_sizes=0
for png in "$unpacked"/usr/share/icons/hicolor/*x*/apps/exe-packer.png; do
    folder=$(basename "$(dirname "$(dirname "$png")")")
    actual=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png")
    [[ $actual == "$folder" ]] || fail "the icon in $folder is $actual"
    png_sizes=$((png_sizes + 1))
done
((png_sizes >= 4)) || fail "only $png_sizes PNG sizes of the icon"

field() {
    sed -n "s/^$1: //p" "$unpacked/DEBIAN/control"
}
[[ $(field Package) == exe-packer ]] || fail "package name $(field Package)"
[[ $(field Version) == "$version" ]] || fail "version $(field Version), the release is $version"
[[ $(basename "$deb") == "exe-packer_${version}_$(field Architecture).deb" ]] ||
    fail "file name $(basename "$deb")"
for library in libqt6widgets6 libqt6core6 libc6 libstdc++6; do
    [[ ,$(field Depends), == *", $library "* || ,$(field Depends), == *",$library "* ]] ||
        fail "Depends does not name $library: $(field Depends)"
done
[[ -f $unpacked/usr/share/doc/exe-packer/copyright ]] || fail "no copyright file"

echo "deb_contents: $png_sizes icon sizes, Depends: $(field Depends)"
((failures == 0))
