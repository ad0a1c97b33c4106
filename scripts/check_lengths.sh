#!/usr/bin/env bash
# Keeps every function of the program's sources small enough to read at once and every file to
# one job: no function in src/ longer than 60 lines, as lizard counts a function's length, and no
# file in src/ longer than 500 lines. Prints every function and file over its limit and fails
# when there is one.
#
#   scripts/check_lengths.sh         lizard from .venv (scripts/setup.sh test installs it)
#   EXE_PACKER_LIZARD=path scripts/check_lengths.sh
set -euo pipefail

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root_dir"

most_function_lines=60
most_file_lines=500
lizard=${EXE_PACKER_LIZARD:-$root_dir/.venv/bin/lizard}

if [[ ! -x $lizard ]]; then
    echo "check_lengths: $lizard is not there; scripts/setup.sh test installs it" >&2
    exit 1
fi

# Only the length limit: lizard's other thresholds (branches, parameters) are set out of reach.
status=0
long_functions=$("$lizard" --warnings_only --length "$most_function_lines" \
    --CCN 1000000 --arguments 1000000 src) || status=$?
# lizard exits 1 when it warned, and with another status when it failed.
if ((status > 1)); then
    echo "check_lengths: lizard failed with status $status" >&2
    exit 1
fi

long_files=""
while IFS= read -r -d '' file; do
    lines=$(wc -l <"$file")
    if ((lines > most_file_lines)); then
        long_files+="$file: $lines lines"$'\n'
    fi
done < <(find src -type f -print0 | sort -z)
long_files=${long_files%$'\n'}

functions_over=0
files_over=0
if [[ -n $long_functions ]]; then
    functions_over=$(wc -l <<<"$long_functions")
    echo "Functions over $most_function_lines lines:"
    echo "$long_functions"
fi
if [[ -n $long_files ]]; then
    files_over=$(wc -l <<<"$long_files")
    echo "Files over $most_file_lines lines:"
    echo "$long_files"
fi
echo "check_lengths: $functions_over functions over $most_function_lines lines," \
    "$files_over files over $most_file_lines lines in src/"
((functions_over == 0 && files_over == 0))
