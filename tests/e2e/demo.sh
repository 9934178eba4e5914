#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Demos end to end. Bad demo files are refused with one line and status 2 before any window opens.
# A game played with --record and held keys, then played back with --playdemo in the window and
# with the headless tessarin_replay, ends in one state digest in all three; Esc stops a playback,
# and so does the close button. A recording killed with SIGTERM in the middle of a game holds
# every step up to the kill and replays, and no half file is left; one that cannot be saved at
# the end says so, with status 2.
#   demo.sh GAME_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup demo.sh "${1-}"
game_tools replay wmclose

digests() {   # digests FILE: the state lines, one per game
    grep '^demo: ' "$1"
}

# --- Refused files, with no display at all: the check comes before the library starts.
printf 'tessarin-demo 1\nseed 9\ngame 10\n4 L\n' >"$work/cut.demo"
printf 'tessarin-demo 3\nseed 9\nend\n' >"$work/v3.demo"
check_refused() {   # check_refused EXPECTED-LINE COMMAND...
    local want=$1 err rc
    shift
    err=$(cd "$game" && DISPLAY= "$@" 2>&1 >/dev/null)
    rc=$?
    [ "$rc" = 2 ] || fail "$* ended with status $rc, expected 2 ($err)"
    [ "$err" = "$want" ] || fail "$* said '$err', expected '$want'"
}
check_refused "tessarin: $work/cut.demo: truncated: game 1 ends after 4 of its 10 steps" \
    ./tessarin --playdemo "$work/cut.demo"
check_refused "tessarin: $work/v3.demo: demo format version 3 is not known (this game reads versions 1 and 2)" \
    ./tessarin --timedemo "$work/v3.demo"
check_refused "tessarin: $work/none/game.demo: cannot record: No such file or directory" \
    ./tessarin --record "$work/none/game.demo"
check_refused "tessarin_replay: $work/cut.demo: truncated: game 1 ends after 4 of its 10 steps" \
    "$replay" "$work/cut.demo"
note "bad demo files refused"

xvfb_start

# --- Record: the title, the menu, one game of held keys, back to the menu, quit.
game_start -- --record "$work/game.demo"
wait_state menu 40
key_hold space
wait_state game 10
key_hold Left 0.7            # over the way down out of room 0
sleep 1.2                    # sinking into room 1
xdotool keydown Right keydown space
sleep 0.8
xdotool keyup space keydown 4
sleep 0.3
xdotool keyup 4 keydown space
sleep 0.9
xdotool keydown Up
sleep 0.4
xdotool keyup Up keyup space keyup Right
key_hold 5 0.3
key_hold space 0.5
game_quit 10 15 0.3
[ "$rc" = 0 ] || fail "the recording run ended with status $rc: $(cat "$work/err")"
[ -s "$work/game.demo" ] || fail "no demo file was written"
ls "$work" | grep -q '^game\.demo\.' && fail "a temporary file stayed beside the demo"
recorded=$(digests "$work/out")
[ "$(echo "$recorded" | wc -l)" = 1 ] || fail "expected one state line, got: $recorded"
note "recorded: $recorded ($(grep -c '^[0-9]' "$work/game.demo") runs)"
steps=${recorded#demo: }
steps=${steps%% *}
[ "$steps" -gt 200 ] || fail "the recorded game has only $steps steps"

# --- Play back in the window, in real time.
game_start -- --playdemo "$work/game.demo"
wait_end $((steps / 50 + 20))
[ "$rc" = 0 ] || fail "--playdemo ended with status $rc: $(cat "$work/err")"
played=$(digests "$work/out")
[ "$played" = "$recorded" ] || fail "--playdemo ended in '$played', the recording in '$recorded'"
grep -q '^[0-9]* game "frames" in ' "$work/out" || fail "--playdemo printed no timing lines"

# --- Headless.
(cd "$work" && "$replay" game.demo >replay.out 2>replay.err) || fail "tessarin_replay failed: $(cat "$work/replay.err")"
headless=$(digests "$work/replay.out")
[ "$headless" = "$recorded" ] || fail "tessarin_replay ended in '$headless', the recording in '$recorded'"
note "one state in all three: $recorded"

# --- Esc on the keyboard stops a playback: what ran is reported, and the status is still 0.
game_start -- --playdemo "$work/game.demo"
wait_state game 10
key_hold Escape 0.3
wait_end 10
[ "$rc" = 0 ] || fail "--playdemo stopped by Esc ended with status $rc"
grep -q 'demo stopped by Esc in game 1 after [0-9]* of its '"$steps"' steps' "$work/err" \
    || fail "no note of the stop on standard error: $(cat "$work/err")"
stopped=$(digests "$work/out")
[ -n "$stopped" ] && [ "$stopped" != "$recorded" ] || fail "a stopped playback reported '$stopped'"
note "Esc stopped the playback: $stopped"

# --- The close button stops a playback too, with status 0.
game_start -- --playdemo "$work/game.demo"
wait_state game 10
"$wmclose" "$(titled_window)" || fail "could not send the close request"
wait_end 10
[ "$rc" = 0 ] || fail "--playdemo stopped by the close button ended with status $rc"
grep -q 'demo stopped by the close button in game 1 after [0-9]* of its '"$steps"' steps' "$work/err" \
    || fail "no note of the close on standard error: $(cat "$work/err")"
note "the close button stopped the playback: $(digests "$work/out")"

# --- Killed mid-game: the file holds what was played up to the kill, and replays; nothing half
# written is left beside it.
game_start -- --record "$work/game.demo"
wait_state menu 40
key_hold space
wait_state game 10
key_hold Right 0.5
xdotool keydown space
sleep 0.5
kill -TERM "$pid"
xdotool keyup space
wait_end 10
[ "$rc" = 143 ] || fail "the killed recording ended with status $rc: $(cat "$work/err")"
ls "$work" | grep -q '^game\.demo\.' && fail "the killed recording left a temporary file: $(ls "$work")"
(cd "$work" && "$replay" game.demo >killed.out 2>&1) || fail "the killed recording: $(cat "$work/killed.out")"
killed=$(digests "$work/killed.out")
killed_steps=${killed#demo: }
killed_steps=${killed_steps%% *}
[ "${killed_steps:-0}" -gt 25 ] || fail "the killed recording replays to '$killed'"
note "a kill keeps what was recorded: $killed"

# --- A recording that cannot be saved at the end (a folder now stands where the file goes): one
# line says so, and the status is 2, not the 0 that would tell a script the demo was saved.
game_start -- --record "$work/lost.demo"
wait_for window_named --timeout 10 || fail "no window for the lost recording"
mkdir -p "$work/lost.demo/in-the-way"
"$wmclose" "$(titled_window)" || fail "could not send the close request"
wait_end 10
[ "$rc" = 2 ] || fail "a recording that could not be saved ended with status $rc: $(cat "$work/err")"
[ "$(grep -v '^ALSA lib ' "$work/err")" = "tessarin: $work/lost.demo: cannot record: Is a directory" ] \
    || fail "a recording that could not be saved said: $(cat "$work/err")"
note "a recording not saved at the end: status 2"
echo "demo: ok"
