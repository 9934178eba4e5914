#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The picture and the processor under the display options, with the real program:
#   - with no options: the "Presents" screen and a frame of room 0 as the plain game draws them,
#     and how much of a core its busy loop takes;
#   - --window --scale 2 --nosound and --window --scale 3: the same two pictures, each pixel a
#     square block, and no sound; on a 24-bit display (where the enlarged picture is written at 32
#     bits) and on a 16-bit one, each against the plain game on the same display;
#   - --low-cpu, on a second server meanwhile: a 20 s game that keeps 50 steps and 50 frames per
#     second in at most 10% of one core;
#   - on a 1920x1080 screen, --scale auto opens a 1024x768 window and --fullscreen --scale auto
#     fills the screen with the 2x picture centred on black;
#   - in every mode the window is titled "Tessarin".
#   options_screen.sh GAME_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup options_screen.sh "${1-}"

# Where the game's picture is on the root window, and its scale; set before each run.
geometry=512x384+256+192
scale=1

screen_state() {
    local f=$work/state.png
    grab "$f"
    if shows_menu "$f"; then
        echo menu
    elif shows_game "$f"; then
        echo game
    elif text_alone "$f" 64x8+200+180; then
        echo presents
    else
        echo other
    fi
}

start() {   # start NAME [OPTION...]: the game in the background as $pid, output in $work/NAME.*
    game_run "$@"
    note "started tessarin ${*:2} (pid $pid)"
}

# From the menu into a game: Space, then the game's status line.
play() {
    wait_state menu 30
    key_hold space
    wait_state game 10
}

# Esc ends the game, Esc on the menu quits.
quit() {   # quit NAME
    game_quit 10 10
    [ "$rc" -eq 0 ] || fail "exit status $rc after quitting: $(cat "$work/$1.err")"
}

# The first timing line's steps and rate, then the second's frames and rate.
counts() {   # counts NAME -> "STEPS STEPS_FPS FRAMES FRAMES_FPS"
    local out=$work/$1.out
    grep -q 'game "frames" in' "$out" || fail "no timing lines from $1: $(cat "$out")"
    timings "$out"
}

# The plain game on the current display: the reference pictures, its busy loop's share of a core.
plain_reference() {
    geometry=512x384+$(((main_width - 512) / 2))+$(((main_height - 384) / 2))
    scale=1
    start plain
    wait_state presents 10
    cp "$work/presents.png" "$work/plain-presents.png"
    [ -n "$(titled_window)" ] || fail "no window titled Tessarin without options"
    wait_state menu 20
    play
    sleep 0.3
    grab "$work/plain-game.png"
    local mark
    mark=$(cpu_mark)
    sleep 4
    plain_cpu=$(cpu_share "$mark" "$(cpu_mark)")
    note "without --low-cpu the game uses $plain_cpu% of one core"
    quit plain
}

# The same two pictures in a window at each scale, on the current display, each pixel a block.
scaled_pictures() {   # scaled_pictures DEPTH
    local s region
    for s in 2 3; do
        geometry=$((512 * s))x$((384 * s))+0+0
        scale=$s
        start "scaled$s" --window --scale "$s" --nosound
        wait_state presents 10
        same_pixels "$work/plain-presents.png" "$work/presents.png" \
            || fail "--window --scale $s at $1 bits: the Presents screen is not the plain one enlarged"
        play
        sleep 0.3
        grab "$work/scaled-game.png"
        for region in "${STILL_REGIONS[@]}"; do
            same_pixels "$work/plain-game.png" "$work/scaled-game.png" "$region" \
                || fail "--window --scale $s at $1 bits: region $region of room 0 is not the plain one enlarged"
        done
        quit "scaled$s"
        ! grep -q "Sound init failed!" "$work/scaled$s.out" \
            || fail "--nosound: the sound system was started: $(cat "$work/scaled$s.out")"
    done
}

# Two servers run side by side: the --low-cpu game on one, the plain and scaled games on the
# other, large enough for a 3x window. Each use of one sets DISPLAY and pid for it.
main_width=1600
main_height=1200
xvfb_start
low_display=$DISPLAY
low_server=$XVFB_PID
XVFB_PID=   # the exit trap stops it with the script's other processes
xvfb_start ${main_width}x$main_height 24
main_display=$DISPLAY

DISPLAY=$low_display
start low --low-cpu
low_pid=$pid
low_start=
wait_state menu 30
play
low_start=$(cpu_mark)
low_started=$SECONDS

DISPLAY=$main_display
plain_reference
scaled_pictures 24

# --- The --low-cpu game, 20 s after it started.
DISPLAY=$low_display pid=$low_pid
geometry=512x384+256+192
scale=1
sleep $((low_started + 20 - SECONDS > 0 ? low_started + 20 - SECONDS : 0))
low_cpu=$(cpu_share "$low_start" "$(cpu_mark)")
note "with --low-cpu the game uses $low_cpu% of one core (without: $plain_cpu%)"
quit low
read -r steps steps_fps frames frames_fps <<<"$(counts low)"
note "with --low-cpu: $steps steps ($steps_fps per second) and $frames frames ($frames_fps per second)"
[ "$steps_fps" = 50 ] || fail "--low-cpu: $steps_fps steps per second, expected 50"
# The rate is truncated, so one frame lost to a busy machine prints 49, as it does without the
# option; sleeps that overslept by a step would lose frames by the hundred.
[ "$frames_fps" -ge 49 ] && [ $((100 * frames)) -ge $((99 * steps)) ] \
    || fail "--low-cpu: $frames frames for $steps steps ($frames_fps per second)"
awk -v c="$low_cpu" 'BEGIN { exit !(c <= 10) }' \
    || fail "--low-cpu: the game used $low_cpu% of one core, at most 10% expected"
DISPLAY=$main_display
xvfb_stop
proc_stop "$low_server"

# --- The same on a 16-bit display, where the enlarged picture stays 16-bit.
xvfb_start ${main_width}x$main_height 16
plain_reference
scaled_pictures 16
xvfb_stop

# --- A desktop of 1920x1080: the largest scale whose window fits is 2.
xvfb_start 1920x1080
start auto --window --scale auto --nosound
geometry=1024x768+0+0
wait_state presents 10
window=$(titled_window)
[ -n "$window" ] || fail "--scale auto: no window titled Tessarin"
size=$(window_size "$window")
[ "$size" = 1024x768 ] || fail "--scale auto on 1920x1080: a $size window, expected 1024x768"
same_pixels "$work/plain-presents.png" "$work/presents.png" \
    || fail "--scale auto: the Presents screen is not the plain one enlarged"
proc_stop "$pid"

# Full screen keeps the desktop's size; the 1024x768 picture sits in its middle, black around it.
start full --fullscreen --scale auto --nosound
geometry=1024x768+448+156
wait_state presents 10
lit_only_in "$geometry" \
    || fail "--fullscreen --scale auto: something is drawn outside the centred picture"
same_pixels "$work/plain-presents.png" "$work/presents.png" \
    || fail "--fullscreen --scale auto: the centred picture is not the plain one enlarged"
covering=$(xwininfo -root -tree | grep -c ' 1920x1080+0+0 ')
[ "$covering" -gt 0 ] || fail "--fullscreen --scale auto: no window covers the 1920x1080 screen"
[ -n "$(titled_window)" ] || fail "--fullscreen: no window titled Tessarin"
proc_stop "$pid"

echo "options_screen: ok"
