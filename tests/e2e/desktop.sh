#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game as a desktop treats it, with the real program on two X servers side by side:
#   - the close button (WM_DELETE_WINDOW, sent by a small X client; no window manager needed)
#     during the title quits with status 0; a --scale too large for the desktop says so once;
#   - a recorded game: Alt+Enter moves the picture from the window into a centred full-screen
#     picture, F11 brings it back, each time whole (room and status lines); the close button ends
#     the game (timing lines, 50 steps and 50 frames a second, no menu) and the recording replays
#     headless to its own end;
#   - --desktop: Space skips the title; with another window focused the picture stops and the
#     game sleeps, and with the focus back it moves again; F12 while paused saves the window's
#     picture as a PNG, and into a folder that cannot be written it says so in one line while the
#     game goes on;
#   - SIGHUP in a windowed game and SIGTERM in a full-screen one end it by that signal within a
#     second, saying nothing;
#   - the X server killed while recording: status 1 within a second with one line, and the
#     recording replays.
#   desktop.sh GAME_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup desktop.sh "${1-}"
# A slowed build (ThreadSanitizer's) stretches the limits on time; its frame rate is not held.
slower=${TESSARIN_E2E_SLOWER:-1}
game_tools replay wmclose
command -v xev >/dev/null || fail "xev is not installed (Debian package x11-utils)"

# The same in the parts of room 0 that hold still.
same_still() {   # same_still FILE FILE
    local region
    for region in "${STILL_REGIONS[@]}"; do same_pixels "$1" "$2" "$region" || return 1; done
}

geometry=512x384+0+0   # the window at the top left, at 1x

start() {   # start NAME [OPTION...]: the game as $pid, output in $work/NAME.out and .err
    HOME=$work/home game_run "$@"
    game_window "$1"
    note "$1: tessarin ${*:2} (pid $pid)"
}

unset XDG_CONFIG_HOME
mkdir -p "$work/home"

# Server A is large enough for a full screen that shows its 2x picture centred on black.
xvfb_start 1280x1024
display_a=$DISPLAY
server_a=$XVFB_PID
XVFB_PID=   # stopped by the exit trap with the other processes
xvfb_start 1024x768
display_b=$DISPLAY

# --- A: the recorded game starts first; its title runs while B is busy.
DISPLAY=$display_a
start switched --window --nosound --record "$work/switched.demo"
switched_pid=$pid

# --- B: too large a scale is named; the close button quits from the title.
DISPLAY=$display_b
start large --window --scale 3 --nosound
sleep 1
"$wmclose" "$(titled_window)" || fail "could not send the close request"
wait_end 5
[ "$rc" = 0 ] || fail "the close button in the title: status $rc: $(cat "$work/large.err")"
[ "$(cat "$work/large.err")" = "tessarin: a 1536x1152 window is larger than the 1024x768 desktop; --scale 1 is the largest that fits" ] \
    || fail "--scale 3 on 1024x768 said: $(cat "$work/large.err")"
[ ! -s "$work/large.out" ] || fail "the close button in the title printed: $(cat "$work/large.out")"
note "the close button quits the title; --scale 3 is named too large"

# --- B: --desktop skips the title on Space and pauses in the background; pictures while paused.
# A press before the game reads the keyboard is lost; the next one skips.
skip_title() {
    local started=$SECONDS
    to_menu 5 "--desktop: Space did not skip the title"
    note "--desktop: the menu $((SECONDS - started)) s after the start"
}
start desktop --desktop --nosound
skip_title
key_hold space
wait_state game 5
moving || fail "--desktop: the game's picture does not move"
desktop_window=$(titled_window)
other_window 20
xdotool windowfocus "$other"
sleep 0.5
grab "$work/away1.png"
# The game's own thread: the library's X thread polls on its own, some 4% of a core, at any time.
thread=/proc/$pid/task/$pid/stat
mark=$(cpu_mark "$thread")
sleep 1.5
away_cpu=$(cpu_share "$mark" "$(cpu_mark "$thread")")
grab "$work/away2.png"
same_pixels "$work/away1.png" "$work/away2.png" || fail "--desktop: the picture moves in the background"
awk -v c="$away_cpu" 'BEGIN { exit !(c <= 2) }' \
    || fail "--desktop: the game used $away_cpu% of a core in the background, expected to sleep"
xdotool windowfocus "$desktop_window"
sleep 0.5
moving || fail "--desktop: the game stays paused with the focus back"
note "--desktop: paused in the background at $away_cpu% of a core, going again with the focus"
xdotool mousemove 100 100
key_hold h
sleep 0.3
grab "$work/paused.png"
f12_picture "$work/desktop.out" "F12 named no picture"
[[ $picture == "$work/home/Pictures/Tessarin/tessarin-"*.png ]] || fail "F12 saved $picture"
near_pixels "$picture" "$work/paused.png" || fail "F12: the PNG is not the window's picture"
rm -r "$work/home/Pictures/Tessarin"
: >"$work/home/Pictures/Tessarin"   # a file where the folder would be
key_hold F12
wait_for grep -q 'cannot save the picture' "$work/desktop.err" --timeout 5 || fail "F12 into a file said nothing"
[ "$(wc -l <"$work/desktop.err")" = 1 ] || fail "F12 into a file: $(cat "$work/desktop.err")"
running || fail "the game ended after a picture it could not save"
key_hold h
note "F12 while paused: $picture; into a file: $(cat "$work/desktop.err")"
game_quit 5 5 0.3
[ "$rc" = 0 ] || fail "--desktop ended with status $rc: $(cat "$work/desktop.err")"

# --- B: a logout (SIGHUP) in a windowed game and a kill (SIGTERM) in a full-screen one: each
# ends by its own signal within a second, and says nothing (the library's handler, which shut
# the display down inside the signal, crashed now and then).
while read -r sig want where options; do
    geometry=$where
    # shellcheck disable=SC2086
    start "sig$sig" --desktop --nosound $options
    skip_title
    key_hold space
    wait_state game 5
    xdotool keydown Right
    sleep 0.3
    kill -"$sig" "$pid"
    sent_at=$(now)
    wait_end 5
    xdotool keyup Right
    took=$(awk -v a="$sent_at" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }')
    [ "$rc" = "$want" ] || fail "SIG$sig in a game: status $rc, expected $want: $(cat "$work/sig$sig.err")"
    [ ! -s "$work/sig$sig.err" ] || fail "SIG$sig in a game said: $(cat "$work/sig$sig.err")"
    awk -v s="$took" -v most="$slower" 'BEGIN { exit !(s <= most) }' || fail "SIG$sig in a game: ended after $took s"
    note "SIG$sig in a game ($options): status $rc after $took s"
done <<'CASES'
HUP  129 512x384+0+0   --window
TERM 143 1024x768+0+0  --fullscreen --scale auto
CASES
geometry=512x384+0+0

# --- A: a game with switches both ways, ended by the close button.
DISPLAY=$display_a pid=$switched_pid
xdotool mousemove 100 100
wait_state menu 30
key_hold space
wait_state game 10
sleep 0.5
grab "$work/window1.png"
switch_key alt Return
geometry=1024x768+128+128
wait_state game 5
lit_only_in "$geometry" || fail "Alt+Enter: something is drawn outside the centred picture"
same_still "$work/window1.png" "$work/game.png" \
    || fail "Alt+Enter: the full-screen picture is not the window's enlarged"
key_hold Right 0.3
switch_key F11
geometry=512x384+0+0
xdotool mousemove 100 100
wait_state game 5
size=$(window_size)
[ "$size" = 512x384 ] || fail "F11: back in a $size window, expected 512x384"
same_still "$work/window1.png" "$work/game.png" || fail "F11: the window's picture is not whole"
note "Alt+Enter and F11 switched to the full screen and back"

sleep 0.5
"$wmclose" "$(titled_window)" || fail "could not send the close request"
wait_end 5
[ "$rc" = 0 ] || fail "the close button in a game: status $rc: $(cat "$work/switched.err")"
read -r steps steps_fps frames frames_fps <<<"$(timings "$work/switched.out")"
note "$steps steps ($steps_fps per second), $frames frames ($frames_fps per second)"
[ "$slower" != 1 ] || { [ "${steps_fps:-0}" -ge 49 ] && [ "${frames_fps:-0}" -ge 49 ]; } \
    || fail "with two switches: $(cat "$work/switched.out")"
recorded=$(grep '^demo: ' "$work/switched.out") || fail "the recording printed no state line"
(cd "$work" && "$replay" switched.demo >replay.out 2>&1) || fail "replay: $(cat "$work/replay.out")"
[ "$(grep '^demo: ' "$work/replay.out")" = "$recorded" ] \
    || fail "the replay ended in '$(grep '^demo: ' "$work/replay.out")', the recording in '$recorded'"
note "the closed recording replays to $recorded"

# --- B: the X server goes away in the middle of a recorded game.
DISPLAY=$display_b
geometry=1024x768+0+0
start lost --desktop --scale 2 --nosound --record "$work/lost.demo"
# The focus was given to a window now gone: give it to the game's, as a window manager would.
xdotool windowfocus "$(titled_window)"
skip_title
key_hold space
wait_state game 5
key_hold Right 0.5
kill -KILL "$XVFB_PID"
lost_at=$(now)
wait "$XVFB_PID" 2>/dev/null   # reaped quietly
while running; do sleep 0.02; done
lost_after=$(awk -v a="$lost_at" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }')
wait "$pid"
rc=$?
XVFB_PID=
[ "$rc" = 1 ] || fail "the display lost: status $rc: $(cat "$work/lost.err")"
[ "$(cat "$work/lost.err")" = "tessarin: lost the connection to the display" ] \
    || fail "the display lost: $(cat "$work/lost.err")"
awk -v s="$lost_after" -v most="$slower" 'BEGIN { exit !(s <= most) }' || fail "the display lost: ended after $lost_after s"
(cd "$work" && "$replay" lost.demo >lost-replay.out 2>&1) || fail "replay: $(cat "$work/lost-replay.out")"
lost_steps=$(sed -n 's/^demo: \([0-9]*\) steps.*/\1/p' "$work/lost-replay.out")
[ "${lost_steps:-0}" -gt 20 ] || fail "the lost display's recording: $(cat "$work/lost-replay.out")"
note "the display lost: status 1 after $lost_after s; the recording replays $lost_steps steps"

proc_stop "$server_a"
echo "desktop: ok"
