#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The pause while another window has the focus follows the pause-unfocused setting, not the way
# the game was started: --desktop with "pause-unfocused = no" in the player's file keeps playing
# in the background, and --config with "pause-unfocused = yes" pauses there.
#   focus.sh GAME_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup focus.sh "${1-}"
command -v xev >/dev/null || fail "xev is not installed (Debian package x11-utils)"
export HOME=$work/home
unset XDG_CONFIG_HOME
mkdir -p "$HOME/.config/tessarin"

geometry=512x384+0+0   # the window at the top-left corner with no window manager

xvfb_start
other_window 10

printf 'pause-unfocused = no\n' >"$HOME/.config/tessarin/tessarin.conf"
printf 'pause-unfocused = yes\n' >"$work/pausing.conf"
while read -r name pauses options; do
    # shellcheck disable=SC2086
    game_start -- $options --window --scale 1 --nosound --nopad
    wait_for window_named --timeout 10 || fail "$name: no window"
    window=$(titled_window)
    xdotool mousemove 100 100
    xdotool windowfocus "$window"
    # The title: a key skips it under --desktop; else it ends by itself.
    end=$((SECONDS + 30))
    until [ "$(screen_state)" = menu ]; do
        [ $SECONDS -lt $end ] || fail "$name: no menu"
        [ "$name" != desktop ] || key_hold space
        sleep 0.3
    done
    key_hold space
    wait_state game 10
    moving || fail "$name: the game does not move with the focus"
    xdotool windowfocus "$other"
    sleep 0.3
    if moving; then away=plays; else away=pauses; fi
    [ "$away" = "$pauses" ] || fail "$name: the game $away in the background, expected it $pauses"
    xdotool windowfocus "$window"
    sleep 0.3
    moving || fail "$name: the game does not go on with the focus back"
    note "$name ($options): $away in the background"
    game_quit 5 5 0.3
    [ "$rc" = 0 ] || fail "$name: status $rc: $(cat "$work/err")"
done <<CASES
desktop plays  --desktop
config  pauses --config $work/pausing.conf
CASES
echo "focus: ok"
