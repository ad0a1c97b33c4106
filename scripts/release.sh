#!/usr/bin/env bash
# Makes a release of exe-packer in dist/:
#
#   exe-packer-<version>-windows-x64.zip   exe-packer.exe, 使用说明.txt, README.txt (both from
#                                          dist-files/windows/read-mes.txt), LICENSE, NOTICES.txt
#   exe-packer_<version>_<arch>.deb        /usr/bin/exe-packer, its desktop entry and icons
#   SHA256SUMS                             of both, and of the exe in the zip
#
# Installs what it needs first, as scripts/setup.sh does. The version is the one of
# project(... VERSION) in CMakeLists.txt. The same commit gives the same bytes in any folder:
# every time stamp is the commit's (SOURCE_DATE_EPOCH, which may also be given from outside,
# for sources without .git), members are stored in sorted order with fixed owners and modes.
set -euo pipefail

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root_dir"

bash scripts/setup.sh release

if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    if ! SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null); then
        echo "release: no git history here; set SOURCE_DATE_EPOCH to the time of the sources" >&2
        exit 1
    fi
fi
export SOURCE_DATE_EPOCH
if [[ -d .git || -f .git ]] && [[ -n $(git status --porcelain --untracked-files=no) ]]; then
    echo "release: the tree has changes that are not committed; dist/ will not be the commit's"
fi
export TZ=UTC LC_ALL=C.UTF-8
umask 022

cmake --preset release-linux >/dev/null
cmake --build --preset release-linux
cmake --preset release-win32 >/dev/null
cmake --build --preset release-win32

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/linux/CMakeCache.txt)
architecture=$(dpkg --print-architecture)
maintainer=${EXE_PACKER_MAINTAINER:-"the exe-packer developers <developers@exe-packer.invalid>"}
linux_program=build/release/linux/src/window/qt/exe-packer
windows_program=build/release/win32/src/window/win32/exe-packer.exe
zip_name=exe-packer-$version-windows-x64.zip
deb_name=exe-packer_${version}_$architecture.deb

stage=build/release/stage
rm -rf "$stage" dist
mkdir -p "$stage" dist

# The texts with the version filled in.
fill_in() {
    sed "s/@VERSION@/$version/g" "$1"
}

# A text, from standard input, as Notepad shows it on any Windows: UTF-8 with a byte order
# mark, CR LF line ends.
windows_text() {
    printf '\xEF\xBB\xBF'
    sed 's/$/\r/'
}

# --- The Windows zip -----------------------------------------------------------------------
windows_stage=$stage/windows
mkdir -p "$windows_stage"
cp "$windows_program" "$windows_stage/exe-packer.exe"
# The two read-mes, each from its half of their one source, which refuses to give either
# when a paragraph's halves disagree.
read_mes=dist-files/windows/read-mes.txt
python3 scripts/windows_read_mes.py "$read_mes" zh "$version" | windows_text >"$windows_stage/使用说明.txt"
python3 scripts/windows_read_mes.py "$read_mes" en "$version" | windows_text >"$windows_stage/README.txt"
fill_in dist-files/windows/NOTICES.txt | windows_text >"$windows_stage/NOTICES.txt"
fill_in LICENSE | windows_text >"$windows_stage/LICENSE"

# zip(1) would store the local time and the file system's owners; these members carry the
# commit's time, fixed modes and UTF-8 names, in sorted order.
python3 - "$windows_stage" "dist/$zip_name" <<'PY'
import os
import sys
import time
import zipfile

stage, archive = sys.argv[1], sys.argv[2]
stamp = time.gmtime(max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800))[:6]
with zipfile.ZipFile(archive, "w") as out:
    for name in sorted(os.listdir(stage), key=lambda n: n.encode("utf-8")):
        member = zipfile.ZipInfo(name, date_time=stamp)
        member.create_system = 3
        member.external_attr = (0o100755 if name.endswith(".exe") else 0o100644) << 16
        member.compress_type = zipfile.ZIP_DEFLATED
        with open(os.path.join(stage, name), "rb") as source:
            out.writestr(member, source.read(), compresslevel=9)
PY

# --- The Debian package --------------------------------------------------------------------
deb_root=$stage/deb
install -D -m 0755 "$linux_program" "$deb_root/usr/bin/exe-packer"
# The compilers' names and versions, which the link left in; as Debian's own packages strip.
strip --remove-section=.comment --remove-section=.note "$deb_root/usr/bin/exe-packer"
install -D -m 0644 dist-files/linux/exe-packer.desktop \
    "$deb_root/usr/share/applications/exe-packer.desktop"
for png in dist-files/icons/exe-packer-*.png; do
    size=${png##*-}
    size=${size%.png}
    install -D -m 0644 "$png" "$deb_root/usr/share/icons/hicolor/${size}x$size/apps/exe-packer.png"
done
install -D -m 0644 dist-files/icons/exe-packer.svg \
    "$deb_root/usr/share/icons/hicolor/scalable/apps/exe-packer.svg"
install -D -m 0644 dist-files/linux/copyright "$deb_root/usr/share/doc/exe-packer/copyright"
mkdir -p "$deb_root/usr/share/man/man1"
fill_in dist-files/linux/exe-packer.1 | gzip -9n >"$deb_root/usr/share/man/man1/exe-packer.1.gz"
release_date=$(date -R -d "@$SOURCE_DATE_EPOCH")
{
    printf 'exe-packer (%s) stable; urgency=medium\n\n' "$version"
    printf '  * Release %s: the Windows program and the Linux program from one commit.\n\n' \
        "$version"
    printf ' -- %s  %s\n' "$maintainer" "$release_date"
} | gzip -9n >"$deb_root/usr/share/doc/exe-packer/changelog.gz"

# The libraries the program needs, with the versions that provide what it uses.
shlibdeps_dir=$stage/shlibdeps
mkdir -p "$shlibdeps_dir/debian"
printf 'Source: exe-packer\n\nPackage: exe-packer\nArchitecture: any\n' \
    >"$shlibdeps_dir/debian/control"
depends=$(cd "$shlibdeps_dir" &&
    dpkg-shlibdeps -O "-e$root_dir/$deb_root/usr/bin/exe-packer" 2>/dev/null |
    sed -n 's/^shlibs:Depends=//p')
if [[ -z $depends ]]; then
    echo "release: dpkg-shlibdeps found no libraries for the program" >&2
    exit 1
fi

# Installed-Size as dpkg-gencontrol counts it: KiB per file, rounded up, one per directory.
installed_size=$(find "$deb_root" -mindepth 1 \( -type f -printf '%s\n' \) -o -printf '0\n' |
    awk '{ total += ($1 == 0) ? 1 : int(($1 + 1023) / 1024) } END { print total }')

mkdir -p "$deb_root/DEBIAN"
sed -e "s/@VERSION@/$version/" -e "s/@ARCHITECTURE@/$architecture/" \
    -e "s/@MAINTAINER@/$maintainer/" -e "s/@INSTALLED_SIZE@/$installed_size/" \
    -e "s/@DEPENDS@/$depends/" dist-files/linux/control >"$deb_root/DEBIAN/control"
(cd "$deb_root" && find usr -type f | sort | xargs md5sum) >"$deb_root/DEBIAN/md5sums"
chmod 0644 "$deb_root/DEBIAN/control" "$deb_root/DEBIAN/md5sums"
find "$deb_root" -type d -exec chmod 0755 {} +
find "$deb_root" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
# One compressor thread: xz splits its output into blocks when it runs several.
dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$deb_root" "dist/$deb_name" >/dev/null

# --- Checksums ------------------------------------------------------------------------------
(
    cd dist
    sha256sum "$zip_name" "$deb_name"
    (cd "$root_dir/$windows_stage" && sha256sum exe-packer.exe)
) | sort -k 2 >dist/SHA256SUMS

echo "release: exe-packer $version in dist/ (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
for file in "$zip_name" "$deb_name" SHA256SUMS; do
    printf '  %-40s %9d bytes\n' "$file" "$(stat -c %s "dist/$file")"
done
