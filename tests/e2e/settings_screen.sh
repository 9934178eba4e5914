#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The settings screen with the real program under --desktop, driven by held keys:
#   - the user's settings file, with comments, blank, unknown and bad lines, changed on the screen
#     (the volume, the pause in the background, a second fire key) comes back with only those
#     values different, byte for byte;
#   - the scale changes the window at once, and the screen is drawn the same at 1x and 2x; F12
#     saves it as the window shows it;
#   - a key rebound on the screen (right on D alone) flies the ship in a recorded game, paused
#     once (the pause says so, and the note goes when the game goes on); the recording plays back
#     to the same state headless, with the default keys, and in the window with the rebound file
#     in force.
#   settings_screen.sh GAME_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup settings_screen.sh "${1-}"
game_tools replay

# Where the game's picture stands: the window's corner, at its scale.
geometry=1024x768+0+0
shows_settings() {   # the title "Settings" at the top
    [ "$(white_in "$1" 64x8+224+12)" -gt 0 ]
}
screen_state() {
    local f=$work/state.png
    grab "$f"
    # Before the game's test: the screen's help lines stand where the status line does.
    if shows_menu "$f"; then echo menu
    elif shows_settings "$f"; then echo settings
    elif shows_game "$f"; then echo game
    else echo other; fi
}

start() {   # start NAME [OPTION...]: the game as $pid, output in $work/NAME.out and .err
    game_run "$1" --desktop --nosound "${@:2}"
    game_window "$1"
    to_menu 8 "$1: Space did not skip the title"
}
press() {   # press KEY [TIMES]: one held press each, taken apart by the screen
    local i
    for ((i = 0; i < ${2:-1}; i++)); do
        key_hold "$1"
        sleep 0.1
    done
}
ended() {   # ended NAME: the game ended by itself with status 0
    wait_end 10
    [ "$rc" = 0 ] || fail "$1 ended with status $rc: $(cat "$work/$1.err")"
}

export HOME=$work/home
unset XDG_CONFIG_HOME
config=$work/home/.config/tessarin/tessarin.conf
mkdir -p "${config%/*}"
# The rows from the top: display, scale, volume, pause unfocused, game controller, dead zone,
# then the controls from left: left, right, up, fire ...
cat >"$config" <<'EOF'
# My settings, by hand.

volume = 70
  # an indented comment, and a line the game does not know
colour = blue
scale = 9
key.fire = SPACE

key.up=UP # climb
EOF
cp "$config" "$work/before.conf"

xvfb_start 1280x1024

# --- The round trip, the scale and the picture.
start trip
press s
wait_state settings 5
press Down    # the scale
grab "$work/auto.png"
f12_picture "$work/trip.out" "F12 on the settings screen named no picture"
near_pixels "$picture" "$work/auto.png" || fail "F12: the PNG is not the settings screen the window shows"
[ "$(window_size)" = 1024x768 ] || fail "--desktop on 1280x1024: a $(window_size) window"
press Right   # auto to 1x
wait_for eval '[ "$(window_size)" = 512x384 ]' --timeout 5 || fail "scale 1x: the window stays $(window_size)"
sleep 0.3     # the screen drawn again after the new mode
geometry=512x384+0+0
grab "$work/one.png"
# The same picture at 1x as at 2x, but for the scale's own value.
same_pixels "$work/auto.png" "$work/one.png" 512x48+0+0 \
    && same_pixels "$work/auto.png" "$work/one.png" 512x320+0+64 \
    || fail "the settings screen is drawn otherwise at 1x than at 2x"
! same_pixels "$work/auto.png" "$work/one.png" || fail "the scale row still says auto at 1x"
press Left    # back to auto: unchanged in the file
wait_for eval '[ "$(window_size)" = 1024x768 ]' --timeout 5 || fail "scale auto: the window stays $(window_size)"
geometry=1024x768+0+0
note "scale auto, 1x and auto again: the window at once, the screen the same"
press Down
press Right   # volume 70 to 80
press Down
press Right   # pause unfocused: yes to no
press Down 6  # fire
press Return
press Control_L
grab "$work/bound.png"
press Escape
wait_state menu 5
press Escape
ended trip
[ -s "$work/trip.err" ] || fail "the bad lines gave no warnings"
grep -q 'bad value' "$work/trip.err" || fail "the bad scale line was not warned about: $(cat "$work/trip.err")"

expected=$work/expected.conf
sed -e 's/^volume = 70$/volume = 80/' -e 's/^key.fire = SPACE$/key.fire = LCONTROL, SPACE/' \
    "$work/before.conf" >"$expected"
echo "pause-unfocused = no" >>"$expected"
diff -u "$expected" "$config" >"$work/trip.diff" || fail "the file came back otherwise: $(cat "$work/trip.diff")"
note "the file came back with the three values changed, all else byte for byte"

# --- Rebound on the screen, then played and recorded.
demo=$work/rebound.demo
start rebound --record "$demo"
press s
wait_state settings 5
press Down 7  # right
press Return
press d
press Delete  # right on D alone
press Escape
wait_state menu 5
key_hold space 0.3
wait_state game 10
sleep 0.5
# The pause says so in the playfield's middle (text is pure white, the rooms have none), and the
# note is gone when the game goes on.
band=240x40+136+140
key_hold h
sleep 0.3
grab "$work/paused.png"
[ "$(white_in "$work/paused.png" "$band")" -gt 0 ] || fail "--desktop: the pause shows nothing"
key_hold h
sleep 0.3
grab "$work/going.png"
[ "$(white_in "$work/going.png" "$band")" -eq 0 ] || fail "--desktop: the pause's note stays"
key_hold Right 0.5
sleep 0.3
key_hold d 0.5
sleep 0.3
press Escape
wait_state menu 10
press Escape
ended rebound
grep -qx 'key.right = D' "$config" || fail "the rebound key is not in the file: $(cat "$config")"
# The controls held: the fire that began the game, then D's R alone (Right did nothing) and the
# quit.
held=$(held_controls "$demo")
note "controls recorded: $held"
[[ "$held" =~ ^(F )?R\ Q$ ]] || fail "recorded '$held', expected R and Q (Right doing nothing)"
recorded=$(grep '^demo: ' "$work/rebound.out")
headless=$(cd "$work" && "$replay" "$demo" | grep '^demo: ') || fail "tessarin_replay failed"
[ -n "$recorded" ] && [ "$headless" = "$recorded" ] \
    || fail "the recording replays to '$headless', the game ended in '$recorded'"
# And in the window with the rebound file in force: a playback reads controls, not keys.
game_run played --desktop --nosound --playdemo "$demo"
ended played
played=$(grep '^demo: ' "$work/played.out")
[ "$played" = "$recorded" ] || fail "--desktop --playdemo ended in '$played', the recording in '$recorded'"
note "the rebound game replays headless and under the rebound settings: $recorded"
echo "settings_screen: ok"
