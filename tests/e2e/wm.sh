#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game under a window manager (Openbox), beside an xterm:
#   - Alt+Enter to the library's full screen and back puts the window where it stood;
#   - under --desktop, Alt+Enter makes the window the window manager's own full screen: the
#     picture centred at the largest whole scale, Alt+Tab shows the xterm and pauses the game,
#     Alt+Tab back goes on, and Alt+Enter comes back to the window where it stood;
#   - a full screen the window manager is asked for (wmctrl) is followed, the picture centred.
#   wm.sh GAME_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup wm.sh "${1-}"
game_tools wmclose
for tool in openbox wmctrl xterm xwininfo; do
    command -v $tool >/dev/null || fail "$tool is not installed (Debian packages openbox wmctrl xterm x11-utils)"
done
export HOME=$work/home
unset XDG_CONFIG_HOME
mkdir -p "$HOME"

corner() {   # corner WINDOW: "X Y" of its top-left corner on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }'
}
sized() {   # sized WINDOW WxH: true while the window has that size
    [ "$(window_size "$1")" = "$2" ]
}
active() {   # active WINDOW: true while it has the focus
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}
managed_full() {   # managed_full WINDOW: true while it is the window manager's full screen
    sized "$1" 1280x1024 && xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN
}
library_full() {   # library_full WINDOW: true while the library's own full screen stands in its place
    xwininfo -id "$1" | grep -q 'Map State: IsUnMapped' &&
        xwininfo -root -tree | grep -q '"Tessarin": ()  1280x1024+0+0'
}
geometry=512x384+0+0
# The picture's place on a full screen of 1280x1024: 2x, centred.
FULL_PICTURE=1024x768+128+128

xvfb_start 1280x1024
openbox --sm-disable >"$work/openbox.log" 2>&1 &
stop_on_exit $!
wait_for wmctrl -m --timeout 10 >/dev/null 2>&1 || fail "Openbox did not start: $(cat "$work/openbox.log")"

# --- The library's full screen and back: the window stands where it stood.
game_start -- --window --nosound --nopad
wait_for window_named --timeout 10 || fail "no window"
window=$(titled_window)
# Away from where Openbox places a new window, which is where it would come back by itself.
placed=$(corner "$window")
moved() {
    xdotool windowmove "$window" 300 200
    sleep 0.2
    [ "$(corner "$window")" != "$placed" ]
}
wait_for moved --timeout 5 || fail "the window cannot be moved from $placed"
before=$(corner "$window")
xdotool windowfocus "$window"
switch_key alt Return
wait_for library_full "$window" --timeout 5 \
    || fail "Alt+Enter: no full screen"
sleep 0.5
switch_key F11
wait_for sized "$window" 512x384 --timeout 5 || fail "F11: no 512x384 window"
sleep 0.5
after=$(corner "$window")
[ "$after" = "$before" ] || fail "back from the full screen the window is at $after, it stood at $before"
note "full screen and back: the window stands at $after, Openbox placed it at $placed"
"$wmclose" "$window" || fail "could not send the close request"
wait_end 10
[ "$rc" = 0 ] || fail "status $rc: $(cat "$work/err")"

# --- --desktop: the window manager's full screen, Alt+Tab to an xterm and back.
xterm -geometry 40x10+0+0 -title other &
stop_on_exit $!
wait_for window_named other --timeout 10 || fail "no xterm"
other=$(titled_window other)
game_start -- --desktop --nosound --nopad
wait_for window_named --timeout 10 || fail "--desktop: no window"
window=$(titled_window)
xdotool windowfocus "$window"
geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }')
before=$(corner "$window")
to_menu 10 "--desktop: Space did not skip the title"
key_hold space
wait_state game 5
switch_key alt Return
wait_for managed_full "$window" --timeout 5 \
    || fail "--desktop Alt+Enter: the window is $(window_size "$window"), $(xprop -id "$window" _NET_WM_STATE)"
geometry=$FULL_PICTURE
wait_state game 5
# Followed, the window opens anew, and its state is asked for again: it must hold.
sleep 0.5
managed_full "$window" || fail "--desktop Alt+Enter: the full screen did not hold"
lit_only_in "$FULL_PICTURE" \
    || fail "--desktop Alt+Enter: something is drawn outside the centred picture"
moving "$FULL_PICTURE" || fail "--desktop full screen: the game does not move"
note "--desktop Alt+Enter: the window manager's full screen, the picture centred"

# Alt+Tab: the xterm comes up with the focus, and the game pauses behind it.
switch_key alt Tab
wait_for active "$other" --timeout 5 || fail "Alt+Tab: the xterm has no focus"
sleep 0.3
import -window root -depth 8 -crop 200x100+10+30 +repage "$work/xterm.png"
[ "$(convert "$work/xterm.png" -format '%[fx:int(mean * 255 + 0.5)]' info:)" -gt 128 ] \
    || fail "Alt+Tab: the xterm is not shown over the full screen"
! moving 512x384+640+500 || fail "Alt+Tab: the game goes on in the background"
switch_key alt Tab
wait_for active "$window" --timeout 5 || fail "Alt+Tab back: the game has no focus"
sleep 0.3
moving "$FULL_PICTURE" || fail "Alt+Tab back: the game stays paused"
note "Alt+Tab: the xterm shown, the game paused; back: the game goes on"

switch_key alt Return
before_size=1024x768
wait_for sized "$window" "$before_size" --timeout 5 || fail "--desktop back: the window is $(window_size "$window")"
sleep 0.5
[ "$(corner "$window")" = "$before" ] || fail "--desktop back: the window is at $(corner "$window"), it stood at $before"

# --- A full screen asked of the window manager: followed, centred.
wmctrl -i -r "$window" -b add,fullscreen
wait_for sized "$window" 1280x1024 --timeout 5 || fail "wmctrl full screen: the window is $(window_size "$window")"
geometry=$FULL_PICTURE
wait_state game 5
lit_only_in "$FULL_PICTURE" || fail "wmctrl full screen: the picture is not centred"
note "a full screen asked with wmctrl: the picture centred"
wmctrl -i -r "$window" -b remove,fullscreen
geometry=${before_size}+${before// /+}
wait_for sized "$window" "$before_size" --timeout 5 \
    || fail "wmctrl full screen left: the window is $(window_size "$window"), expected $before_size"
sleep 0.5
[ "$(corner "$window")" = "$before" ] || fail "wmctrl full screen left: the window is at $(corner "$window"), it stood at $before"
wait_state game 5
note "the window manager's full screen left by wmctrl: the window as it was, where it stood"
key_hold Escape 0.3
key_hold Escape 0.3
wait_end 10
[ "$rc" = 0 ] || fail "--desktop: status $rc: $(cat "$work/err")"

# --- --desktop --fullscreen starts in the window manager's full screen, not the library's.
game_start -- --desktop --fullscreen --nosound --nopad
wait_for window_named --timeout 10 || fail "--desktop --fullscreen: no window"
window=$(titled_window)
# Followed, the window opens anew, and its state is asked for again: it must hold.
wait_for managed_full "$window" --timeout 5 \
    || fail "--desktop --fullscreen: the window is $(window_size "$window"), $(xprop -id "$window" _NET_WM_STATE)"
sleep 1
managed_full "$window" || fail "--desktop --fullscreen: the full screen did not hold"
! library_full "$window" || fail "--desktop --fullscreen: the library's full screen is up too"
"$wmclose" "$window" || fail "could not send the close request"
wait_end 10
[ "$rc" = 0 ] || fail "--desktop --fullscreen: status $rc: $(cat "$work/err")"
note "--desktop --fullscreen: the window manager's full screen from the start"
echo "wm: ok"
