#!/usr/bin/env bash
# Builds and runs two suites from a copy of this working tree in a folder whose path has spaces
# and Chinese characters, as a user's checkout may be: the Qt packing suite (every platform and
# locale it runs in) and the Windows suite under Wine in the C locale, where the ANSI code page
# (1252) has no Chinese characters, so a path that went through it would come out wrong. The
# build trees lie in that folder too, so every path the suites meet has those characters: the
# stand-in tool, the built programs, the Wine prefix.
#
#   scripts/test_unusual_path.sh    the copy in "build/路径 with spaces/exe-packer"
#
# The copy holds the tracked and the new files as they are in the working tree, changes not yet
# committed included; its build trees are kept from one run to the next. It lies in this tree's
# own build directory, so that runs from two checkouts on one machine do not meet.
set -euo pipefail

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
copy_dir="$root_dir/build/路径 with spaces/exe-packer"

mkdir -p "$copy_dir"
find "$copy_dir" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
cd "$root_dir"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # A tracked file deleted in the working tree is not copied.
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do
            if [[ -e $file || -L $file ]]; then
                printf '%s\0' "$file"
            fi
        done |
        tar --create --file=- --no-recursion --null --files-from=- |
        tar --extract --file=- --directory="$copy_dir"
else
    tar --exclude=./build --exclude=./.venv --exclude=./dist -cf - . | tar -C "$copy_dir" -xf -
fi
echo "test_unusual_path: the sources copied to $copy_dir"

cd "$copy_dir"
status=0

# The end-to-end packs need the real packaging tool of .venv, which the copy has not.
cmake --preset linux -DEXE_PACKER_BUILD_END_TO_END=OFF >/dev/null
cmake --build build/linux --target qt_packing_test
ctest --test-dir build/linux --output-on-failure --no-tests=error -R '^qt_packing_test_' || status=1

cmake --preset win32 >/dev/null
cmake --build build/win32 --target win32_tests
ctest --test-dir build/win32 --output-on-failure --no-tests=error -R '^win32_tests$' || status=1

exit "$status"
