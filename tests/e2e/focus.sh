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

grab() {   # grab FILE: the window's picture, at the top-left corner with no window manager
    import -window root -depth 8 -crop 512x384+0+0 +repage "$1" || fail "screenshot failed"
}
screen_state() {
    local f=$work/state.png
    grab "$f"
    if shows_menu "$f"; then echo menu; elif shows_game "$f"; then echo game; else echo other; fi
}
named() {   # named NAME: true once a window of that title is on the display
    [ -n "$(xdotool search --name "^$1\$" 2>/dev/null)" ]
}
moving() {   # moving: true when two pictures half a second apart differ
    grab "$work/m1.png"
    sleep 0.5
    grab "$work/m2.png"
    ! cmp -s <(convert "$work/m1.png" rgb:-) <(convert "$work/m2.png" rgb:-)
}

xvfb_start
xev -geometry 200x150+700+500 -name other >/dev/null 2>&1 &
stop_on_exit $!
wait_for named other --timeout 10 || fail "no other window"
other=$(xdotool search --name '^other$' | head -n 1)

printf 'pause-unfocused = no\n' >"$HOME/.config/tessarin/tessarin.conf"
printf 'pause-unfocused = yes\n' >"$work/pausing.conf"
while read -r name pauses options; do
    # shellcheck disable=SC2086
    game_start -- $options --window --scale 1 --nosound --nopad
    wait_for named Tessarin --timeout 10 || fail "$name: no window"
    window=$(xdotool search --name '^Tessarin$' | head -n 1)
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
    key_hold Escape 0.3
    wait_state menu 5
    key_hold Escape 0.3
    wait_end 5
    [ "$rc" = 0 ] || fail "$name: status $rc: $(cat "$work/err")"
done <<CASES
desktop plays  --desktop
config  pauses --config $work/pausing.conf
CASES
echo "focus: ok"
