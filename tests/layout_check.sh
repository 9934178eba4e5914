#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every include runs down the one order of the folders below, and no files include each other in a
# loop. The demo file's reader and writer (what the fuzzer builds alone) include nothing of the game.
#   layout_check.sh SOURCE_FOLDER           check the tree, naming file:line of each include refused
#   layout_check.sh SOURCE_FOLDER --order   print the order, one floor a line, from the ground up
set -u
cd "${1:?usage: layout_check.sh SOURCE_FOLDER [--order]}" || exit 1

# The floors from the ground up. A file may include headers of its own folder and of the floors
# under it. Folders on one floor stand side by side and include nothing of each other.
#   platform  the library, the system and the pad: no game header
#   sprite    the sprite table, drawing and the collision tests that need no map
#   ship      where the ship is and which room it is in (its state; the ship's code is in shell)
#   effects   explosions and debris, which the rooms and the weapons both set off
#   rooms     maps, scripts, features, aliens and their bullets: the world, which knows no weapon
#   weapons   the ship's weapons, their trails, and combat: what joins the weapons and the world
#   shell     the game: the ship's controls, a game's loop and state, the title and the menu
#   demo      recording, playback and the digest
#   app       the program: options, settings and main; dist the window icon the library shows
LAYERS=(
    "platform"
    "sprite"
    "ship effects"
    "rooms"
    "weapons"
    "shell"
    "demo"
    "app dist"
)
# data/ holds the built-in tables only, each filling the tables that one header declares: a data
# file stands on the floor of the folder its first include names, and nothing includes data/.
DATA=data

if [ "${2:-}" = "--order" ]; then
    printf '%s\n' "${LAYERS[@]}"
    echo "$DATA: on the floor of its first include"
    exit 0
fi

declare -A floor
for i in "${!LAYERS[@]}"; do
    for folder in ${LAYERS[$i]}; do
        floor[$folder]=$i
    done
done

status=0
refuse() {   # refuse FILE:LINE WHY
    echo "layout: $1: $2"
    status=1
}

# The quoted includes of a file, one "line folder/path" a line.
includes() {
    grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$1" |
        sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1 \2/'
}

check_file() {   # check_file PATH FLOOR FOLDER
    local path=$1 own=$2 folder=$3 line target to
    while read -r line target; do
        to=${target%%/*}
        [ "$to" = "$target" ] && continue   # beside the file: generated, not a folder's header
        [ "$to" = "$folder" ] && continue
        if [ "$to" = "$DATA" ]; then
            refuse "$path:$line" "includes $target: nothing includes the built-in tables"
        elif [ -z "${floor[$to]+set}" ]; then
            refuse "$path:$line" "includes $target: $to/ is not a folder of the game"
        elif [ "${floor[$to]}" -gt "$own" ]; then
            refuse "$path:$line" "includes $target, a floor above its own ($folder/ under $to/)"
        elif [ "${floor[$to]}" -eq "$own" ]; then
            refuse "$path:$line" "includes $target sideways ($folder/ and $to/ stand side by side)"
        fi
    done < <(includes "$path")
}

for folder in "${!floor[@]}"; do
    for path in "$folder"/*.cpp "$folder"/*.h; do
        [ -e "$path" ] && check_file "$path" "${floor[$folder]}" "$folder"
    done
done
for path in "$DATA"/*.cpp "$DATA"/*.h; do
    [ -e "$path" ] || continue
    first=$(includes "$path" | head -n 1 | cut -d' ' -f2)
    owner=${first%%/*}
    if [ -z "$first" ] || [ -z "${floor[$owner]+set}" ]; then
        refuse "$path:1" "a table file's first include names the folder whose header declares its tables"
        continue
    fi
    check_file "$path" "${floor[$owner]}" "$owner"
done

# What the fuzzer builds alone: the demo file may use the platform's types, nothing of the game.
for path in demo/demofile.cpp demo/demofile.h demo/demoletters.cpp; do
    while read -r line target; do
        case $target in
            platform/*|demo/demofile.h) ;;
            *) refuse "$path:$line" "includes $target: the demo file stands alone over the platform" ;;
        esac
    done < <(includes "$path")
done

# No loop of includes between files: an arrow from each file to each header it includes.
# tsort refuses a graph that holds a loop and names the files in it. (The floors above already
# keep any loop inside one folder.)
loops=$(for folder in "${!floor[@]}" "$DATA"; do
            for path in "$folder"/*.cpp "$folder"/*.h; do
                [ -e "$path" ] || continue
                echo "$path $path"
                includes "$path" | while read -r _ target; do echo "$path $target"; done
            done
        done | tsort 2>&1 >/dev/null)
if [ -n "$loops" ]; then
    echo "layout: files that include each other in a loop:"
    echo "$loops"
    status=1
fi

[ "$status" -eq 0 ] && echo "layout: every include runs down, and no files include each other in a loop"
exit "$status"
