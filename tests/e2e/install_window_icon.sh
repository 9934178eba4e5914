#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game's own window carries the ship icon that the desktop shows, in every display mode:
# the icon pixmap in its WM_HINTS must equal, pixel for pixel, the 48-pixel icon the asset
# generator drew (and so is not the graphics library's default icon), and its WM_CLASS must be
# the StartupWMClass of the desktop entry, so that a taskbar puts the two together.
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

# True once the last game's window is gone, so that its icon is not taken for the next one's.
no_icon_window() {
    "$wmicon" "$work/none.ppm" 2>/dev/null
    [ $? -eq 1 ]
}

xvfb_start
for mode in "" "--window" "--fullscreen" "--window --scale 2" "--fullscreen --scale auto"; do
    # shellcheck disable=SC2086  # the mode is a list of words
    (cd "$game" && exec ./tessarin $mode >"$work/out" 2>"$work/err") &
    pid=$!
    stop_on_exit "$pid"
    wait_for "$wmicon" "$work/window.ppm" --timeout 20 2>"$work/wmicon.err" \
        || fail "mode '$mode': no window with an icon: $(cat "$work/wmicon.err") $(cat "$work/err")"
    diff=$(compare -metric AE "$work/drawn.ppm" "$work/window.ppm" null: 2>&1)
    [ "$diff" = 0 ] || fail "mode '$mode': the window's icon differs from the ship icon ($diff)"
    xdotool search --class "^$wmclass\$" >/dev/null \
        || fail "mode '$mode': no window of class $wmclass: $(xprop -root | grep -i class)"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    wait_for no_icon_window --timeout 10 || fail "mode '$mode': its window stayed after the game ended"
    note "mode '${mode:-none}': the window carries the ship icon and class $wmclass"
done
echo "install_window_icon: ok"
