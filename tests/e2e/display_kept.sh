#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The display mode kept between runs, with the real program on a 1280x1024 server:
#   - under --desktop, Alt+Enter into the full screen is written to the player's settings file
#     (which had comments, a line the game does not know and a bad line): the file comes back
#     with one line more, "display = fullscreen", and every other byte as it was;
#   - started again with --desktop the game opens on the full screen, and writes nothing;
#   - the plain program after that opens as the library chooses (as with no file at all) and
#     reads nothing: the settings file made a pipe, which a reader would hang on, holds it up not.
#   display_kept.sh GAME_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup display_kept.sh "${1-}"
command -v xwininfo >/dev/null || fail "xwininfo is not installed (Debian package x11-utils)"

SCREEN=1280x1024
unset XDG_CONFIG_HOME
export HOME=$work/home
conf=$HOME/.config/tessarin/tessarin.conf
mkdir -p "$(dirname "$conf")"
printf '# my settings\n\nvolume = 80   # loud enough\nshoes = red\nscale = twelve\n' >"$conf"
cp "$conf" "$work/before.conf"

# --desktop's auto scale is 2 on this screen: the window at the top left, or the full screen's
# picture centred.
screen_state() {
    geometry=1024x768+0+0
    ! full_screen || geometry=1024x768+128+128
    grab "$work/state.png"
    state_of "$work/state.png"
}

# The top-level windows shown, as "WxH" each: what the display shows of the game.
windows_shown() {
    local id
    for id in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
        xwininfo -id "$id" 2>/dev/null | awk '
            /Width:/ { w = $2 } /Height:/ { h = $2 } /Map State: IsViewable/ { shown = 1 }
            END { if (shown) print w "x" h }'
    done | sort | paste -sd' '
}

full_screen() {
    [[ " $(windows_shown) " == *" $SCREEN "* ]]
}

start() {   # start NAME [OPTION...]: the game as $pid, its output in $work/NAME.out and .err
    game_run "$1" --nosound "${@:2}"
    game_window "$1" 0.5
}

quit() {   # quit NAME: Esc on the menu ends the game with status 0
    key_hold Escape 0.3
    wait_end 5
    [ "$rc" = 0 ] || fail "$1 ended with status $rc: $(cat "$work/$1.err")"
}

xvfb_start "$SCREEN"

# --- The first run: a window, then Alt+Enter.
start first --desktop
full_screen && fail "--desktop opened on the full screen before any switch: $(windows_shown)"
to_menu 8 "first: no menu"
switch_key alt Return
wait_for full_screen --timeout 5 || fail "Alt+Enter: no full screen ($(windows_shown))"
xdotool mousemove 100 100
quit first
printf 'display = fullscreen\n' | cat "$work/before.conf" - | cmp -s - "$conf" \
    || fail "the file after Alt+Enter: $(diff "$work/before.conf" "$conf")"
grep -q "bad value 'twelve' for scale" "$work/first.err" || fail "the bad line was not warned about: $(cat "$work/first.err")"
note "Alt+Enter under --desktop: the file gained 'display = fullscreen', the rest byte for byte"

# --- The second run opens on the full screen and changes nothing.
cp "$conf" "$work/after.conf"
start second --desktop
wait_for full_screen --timeout 5 || fail "--desktop after Alt+Enter: no full screen ($(windows_shown))"
to_menu 8 "second: no menu"
quit second
cmp -s "$work/after.conf" "$conf" || fail "the second run changed the file: $(diff "$work/after.conf" "$conf")"
note "--desktop again: the full screen, the file untouched"

# --- The plain program: the library's choice, as with no settings at all, and nothing read.
HOME=$work/empty start empty
shown_empty=$(windows_shown)
proc_stop "$pid"
start plain
shown_plain=$(windows_shown)
[ "$shown_plain" = "$shown_empty" ] \
    || fail "the plain program shows '$shown_plain' with the file, '$shown_empty' without one"
proc_stop "$pid"
cmp -s "$work/after.conf" "$conf" || fail "the plain program changed the file"
rm "$conf"
mkfifo "$conf"
start piped
running || fail "the plain program ended with the settings file a pipe: $(cat "$work/piped.err")"
proc_stop "$pid"
[ -p "$conf" ] || fail "the plain program replaced the pipe"
note "the plain program: '$shown_plain' as with no file, the file never opened"
