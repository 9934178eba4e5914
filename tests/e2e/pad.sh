#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A whole run from a game controller, with no key pressed: a virtual pad plugged in while the
# title runs (through the --test-pad-script hook, a FIFO the game reads as it goes) begins a game
# with Start, flies, climbs, fires and steps the weapon, is ignored while another window has the
# focus, ends the game with Back, is pulled out and plugged in again on the menu, and quits with
# Back. The recording it made replays headless to the same state. Then a controller system that
# cannot start: one line, and the keyboard plays.
#   pad.sh GAME_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup pad.sh "${1-}"
game_tools replay

pad() {   # pad COMMAND...: one line to the game's pad script
    echo "$*" >&5 || fail "cannot write to the pad script"
}
pad_hold() {   # pad_hold INPUT VALUE SECS: pad 1 holds INPUT at VALUE for SECS
    pad set 1 "$1" "$2"
    sleep "$3"
    pad set 1 "$1" 0
}
said() {   # said LINE: the game printed LINE on standard output
    grep -qxF "$1" "$work/out"
}

xvfb_start

# --- The pad run. Read-write, so the FIFO never blocks this script or sees its end.
mkfifo "$work/pad"
exec 5<>"$work/pad"
game_start -- --nosound --record "$work/pad.demo" --test-pad-script "$work/pad"
sleep 2
running || fail "tessarin ended during the title: $(cat "$work/err")"
pad attach Test Pad One
wait_state menu 40
wait_for said "tessarin: game controller connected: Test Pad One" --timeout 5 \
    || fail "no connected line: $(cat "$work/out")"
pad_hold start 1 0.3
wait_state game 10
pad_hold leftx -32768 0.7          # over the way down out of room 0
sleep 1.2                          # sinking into room 1
pad_hold righttrigger 32767 0.2    # the gun
pad_hold rightshoulder 1 0.2       # Mines
pad_hold a 1 0.6                   # held on: a special
pad_hold b 1 0.4                   # climb
pad_hold dpup 1 0.3
# Another window takes the focus: Right on the pad counts for nothing, and the focus comes back.
xmessage -geometry +0+0 elsewhere &
xm=$!
wait_for xdotool search --onlyvisible --name xmessage --timeout 5 || fail "no xmessage window"
xdotool windowfocus --sync "$(xdotool search --onlyvisible --name xmessage | head -n 1)"
sleep 0.3
pad_hold dpright 1 0.6
kill "$xm"
wait "$xm" 2>/dev/null
sleep 0.3
pad_hold back 1 0.3
wait_state menu 10
running || fail "the Back that ended the game also quit"
pad detach 1
wait_for said "tessarin: game controller disconnected: Test Pad One" --timeout 5 \
    || fail "no disconnected line: $(cat "$work/out")"
pad attach Test Pad Two
wait_for said "tessarin: game controller connected: Test Pad Two" --timeout 5 \
    || fail "the pad plugged in again was not named: $(cat "$work/out")"
pad_hold back 1 0.3
wait_end 10
[ "$rc" = 0 ] || fail "the pad run ended with status $rc: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "the pad run said on stderr: $(cat "$work/err")"

demo=$(grep -v '^#' "$work/pad.demo")
note "recorded: $(grep -c '^[0-9]' "$work/pad.demo") runs"
for letters in L F U '2' Q; do
    grep -qE "^[0-9]+ [A-Z1-5]*$letters" <<<"$demo" || fail "no run with $letters in: $demo"
done
grep -qx '1 2' <<<"$demo" || fail "the weapon step is not Mines held for one step: $demo"
grep -qE '^[0-9]+ [A-Z1-5]*R' <<<"$demo" && fail "Right counted while the window was unfocused: $demo"
recorded=$(grep '^demo: ' "$work/out")
(cd "$work" && "$replay" pad.demo >replay.out 2>replay.err) \
    || fail "tessarin_replay failed: $(cat "$work/replay.err")"
headless=$(grep '^demo: ' "$work/replay.out")
[ -n "$recorded" ] && [ "$headless" = "$recorded" ] \
    || fail "tessarin_replay ended in '$headless', the recording in '$recorded'"
note "played from the pad, replayed headless: $recorded"

# --- No controller system: one line, and the keyboard plays as ever.
export TESSARIN_PAD_FAIL=1
game_start -- --nosound --record "$work/keys.demo"
unset TESSARIN_PAD_FAIL
wait_state menu 40
[ "$(cat "$work/err")" = "tessarin: no game controllers (TESSARIN_PAD_FAIL is set); the keyboard plays" ] \
    || fail "expected one line on stderr, got: $(cat "$work/err")"
xdotool mousemove 512 384
key_hold space
wait_state game 10
key_hold Right 0.5
game_quit 10 10 0.3
[ "$rc" = 0 ] || fail "the keyboard run ended with status $rc: $(cat "$work/err")"
grep -qE '^[0-9]+ R$' "$work/keys.demo" || fail "the keyboard did not fly: $(cat "$work/keys.demo")"
echo "pad: ok"
