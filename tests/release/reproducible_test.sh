#!/usr/bin/env bash
# Makes the release a second time, from a copy of the same sources in another folder (its name
# has spaces and Chinese characters) under another locale, time zone and umask, and compares
# the two byte for byte. On a difference it names the first member of the archives that
# differs.
#
#   reproducible_test.sh <source tree whose dist/ is made> <folder for the second build>
set -euo pipefail

source_dir=$1
second_dir=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The time of the first build's sources: its commit's, or what it was given.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH

# The sources as they are in the first tree, committed or not, without what is ignored
# (build trees, dist/, the virtual environment).
rm -rf -- "$second_dir"
mkdir -p -- "$second_dir"
(
    cd "$source_dir"
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do
            [[ -e $file ]] && printf '%s\0' "$file"
        done |
        tar --create --file=- --no-recursion --null --files-from=-
) | tar --extract --file=- --directory="$second_dir"

# The second build on a machine set up otherwise: a Chinese locale, the time zone of Beijing
# and a stricter umask, none of which may reach the bytes.
start=$SECONDS
(
    cd "$second_dir"
    umask 077
    TZ=Asia/Shanghai LC_ALL=zh_CN.UTF-8 LANG=zh_CN.UTF-8 bash scripts/release.sh
)
echo "reproducible: the second release took $((SECONDS - start)) s"

status=0
for file in $(cd "$source_dir/dist" && ls); do
    if [[ ! -f $second_dir/dist/$file ]]; then
        echo "reproducible: the second build made no $file" >&2
        status=1
    elif cmp --quiet "$source_dir/dist/$file" "$second_dir/dist/$file"; then
        echo "reproducible: $file is the same ($(stat -c %s "$source_dir/dist/$file") bytes)"
    else
        echo "reproducible: $file differs: $(python3 "$here/first_difference.py" \
            "$source_dir/dist/$file" "$second_dir/dist/$file")" >&2
        status=1
    fi
done
if [[ $(cd "$source_dir/dist" && ls) != $(cd "$second_dir/dist" && ls) ]]; then
    echo "reproducible: the two dist/ folders hold different files" >&2
    status=1
fi
exit "$status"
