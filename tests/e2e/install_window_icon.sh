#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game's own window carries the ship icon that the desktop shows, in every display mode:
# the icon pixmap in its WM_HINTS must equal, pixel for pixel, the 48-pixel icon the asset
# generator drew (and so is not the graphics library's default icon), and its WM_CLASS must be
# the StartupWMClass of the desktop entry, so that a taskbar puts the two together. What current
# desktops read is there too: _NET_WM_ICON at every size the build draws, pixel for pixel, a UTF-8
# _NET_WM_NAME, _NET_WM_PID and WM_CLIENT_MACHINE.
#   install_window_icon.sh GAME_FOLDER   (the build tree is the folder above it)
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup install_window_icon.sh "${1-}"
build=$(dirname "$game")
wmicon=$build/tools/wmicon/tessarin_wmicon
icon=$build/icons/tessarin-48.png
[ -x "$wmicon" ] || fail "no $wmicon"
[ -f "$icon" ] || fail "no $icon"

wmclass=$(sed -n 's/^StartupWMClass=//p' "$here/../../dist/tessarin.desktop.in")
[ -n "$wmclass" ] || fail "the desktop entry names no StartupWMClass"

# The drawn icon as the tool writes a window icon: transparent pixels in magenta.
convert "$icon" -background magenta -flatten "$work/drawn.ppm" || fail "convert $icon failed"

# _NET_WM_ICON as the game should set it: each size the build draws, its width and height, then
# its pixels as 0xAARRGGBB, a clear pixel 0; one word a line.
for size in 32 48 64 128 256; do
    [ -f "$build/icons/tessarin-$size.png" ] || fail "no $build/icons/tessarin-$size.png"
    printf '0x%x\n0x%x\n' "$size" "$size"
    convert "$build/icons/tessarin-$size.png" -depth 8 rgba:- | od -An -v -tu1 -w4 \
        | awk '{ if ($4 == 0) print "0x0"; else printf "0x%x\n", (($4 * 256 + $1) * 256 + $2) * 256 + $3 }'
done >"$work/icon-want.txt"

# The desktop's own properties of window $1: a UTF-8 title, the game's pid, the machine's name
# and the icon at every size.
check_net_wm() {   # check_net_wm WINDOW MODE
    local name
    name=$(xprop -id "$1" _NET_WM_NAME)
    [ "$name" = '_NET_WM_NAME(UTF8_STRING) = "Tessarin"' ] || fail "mode '$2': $name"
    [ "$(xprop -id "$1" -notype _NET_WM_PID)" = "_NET_WM_PID = $pid" ] \
        || fail "mode '$2': $(xprop -id "$1" _NET_WM_PID), the game is $pid"
    [ "$(xprop -id "$1" -notype WM_CLIENT_MACHINE)" = "WM_CLIENT_MACHINE = \"$(hostname)\"" ] \
        || fail "mode '$2': $(xprop -id "$1" WM_CLIENT_MACHINE) on $(hostname)"
    xprop -id "$1" -len 100000000 -notype 32x _NET_WM_ICON | sed 's/^[^=]*= //' | tr -d ' ' \
        | tr ',' '\n' >"$work/icon-got.txt"
    cmp -s "$work/icon-want.txt" "$work/icon-got.txt" \
        || fail "mode '$2': _NET_WM_ICON is not the icons the build drew ($(wc -l <"$work/icon-got.txt") words)"
}

# True once the last game's window is gone, so that its icon is not taken for the next one's.
no_icon_window() {
    "$wmicon" "$work/none.ppm" 2>/dev/null
    [ $? -eq 1 ]
}

xvfb_start
for mode in "" "--window" "--fullscreen" "--window --scale 2" "--fullscreen --scale auto"; do
    # shellcheck disable=SC2086  # the mode is a list of words
    game_start -- $mode
    wait_for "$wmicon" "$work/window.ppm" --timeout 20 2>"$work/wmicon.err" \
        || fail "mode '$mode': no window with an icon: $(cat "$work/wmicon.err") $(cat "$work/err")"
    diff=$(compare -metric AE "$work/drawn.ppm" "$work/window.ppm" null: 2>&1)
    [ "$diff" = 0 ] || fail "mode '$mode': the window's icon differs from the ship icon ($diff)"
    xdotool search --class "^$wmclass\$" >/dev/null \
        || fail "mode '$mode': no window of class $wmclass: $(xprop -root | grep -i class)"
    check_net_wm "$(titled_window)" "$mode"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    wait_for no_icon_window --timeout 10 || fail "mode '$mode': its window stayed after the game ended"
    note "mode '${mode:-none}': the window carries the ship icon and class $wmclass"
done
echo "install_window_icon: ok"
