#!/usr/bin/env bash
# Draws the program's icon images from dist-files/icons/exe-packer.svg: the PNG sizes of the
# desktop's icon theme and the Windows icon file with the sizes Explorer asks for.
#
# The images are committed, and the release takes them as they are: a rasterizer of another
# version draws its edges a shade differently, and the release's bytes are to depend on the
# commit alone. Run this after changing the SVG, and commit what it writes.
set -euo pipefail

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
icons_dir="$root_dir/dist-files/icons"

for tool in rsvg-convert:librsvg2-bin icotool:icoutils; do
    if ! command -v "${tool%%:*}" >/dev/null; then
        echo "make_icons: ${tool%%:*} is missing; install the Debian package ${tool#*:}" >&2
        exit 1
    fi
done

theme_sizes=(16 24 32 48 64 128 256)
for size in "${theme_sizes[@]}"; do
    rsvg-convert --width "$size" --height "$size" --output "$icons_dir/exe-packer-$size.png" \
        "$icons_dir/exe-packer.svg"
done

# Windows draws 16, 24, 32 and 48 from bitmaps, and the 256 (the large views of Explorer)
# from a PNG kept as it is.
icotool --create --output "$icons_dir/exe-packer.ico" \
    "$icons_dir/exe-packer-16.png" "$icons_dir/exe-packer-24.png" \
    "$icons_dir/exe-packer-32.png" "$icons_dir/exe-packer-48.png" \
    --raw="$icons_dir/exe-packer-256.png"
echo "make_icons: wrote ${theme_sizes[*]} pixel PNGs and exe-packer.ico in ${icons_dir#"$root_dir"/}"
