#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The C++ sources are laid out as .clang-format says (data/ keeps its hand-laid tables: its own
# .clang-format turns formatting off). Only clang-format 14 is asked: other versions break some
# lines elsewhere, and the tree would never settle.
#   format_check.sh SOURCE_FOLDER [FOLDER...]           check (by default the game's folders, as
#                                                       tests/layout_check.sh --order lists them)
#   format_check.sh --apply SOURCE_FOLDER [FOLDER...]   reformat those files in place
set -u
apply=0
if [ "${1-}" = --apply ]; then
    apply=1
    shift
fi
cd "${1:?usage: format_check.sh [--apply] SOURCE_FOLDER [FOLDER...]}" || exit 1
shift
folders=("$@")
if [ ${#folders[@]} -eq 0 ]; then
    read -r -a folders <<<"$(bash tests/layout_check.sh . --order | sed 's/:.*//' | tr '\n' ' ')"
fi

tool=
for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null &&
        "$candidate" --version | grep -qE 'clang-format version 14\.'; then
        tool=$candidate
        break
    fi
done
if [ -z "$tool" ]; then
    echo "format: clang-format 14 is not installed (Debian's package clang-format)"
    exit 1
fi

for folder in "${folders[@]}"; do
    [ -d "$folder" ] || { echo "format: no folder $folder"; exit 1; }
done
mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if [ ${#files[@]} -eq 0 ]; then
    echo "format: no C++ sources in ${folders[*]}"
    exit 1
fi

if [ "$apply" -eq 1 ]; then
    "$tool" -i "${files[@]}" || exit 1
    echo "format: ${#files[@]} files in ${folders[*]} laid out as .clang-format says"
    exit 0
fi

# clang-format names every line it would change; one line per file is what a reader needs.
report=$("$tool" --dry-run -Werror "${files[@]}" 2>&1)
status=$?
if [ "$status" -ne 0 ]; then
    faults=$(grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | uniq -c)
    if [ -z "$faults" ]; then
        echo "format: clang-format failed:"
        echo "$report"
        exit 1
    fi
    echo "format: these files are not laid out as .clang-format says (places to change, file):"
    echo "$faults"
    echo "format: to see the changes:  $tool --dry-run FILE"
    echo "format: to apply them:       bash tests/format_check.sh --apply . ${folders[*]}"
    exit 1
fi
echo "format: ${#files[@]} files in ${folders[*]} are laid out as .clang-format says"
