#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program from start to exit: start-up failures, then a game played through the menu
# with the arrow keys, a pause and the quit key, checked by its timing lines and exit status.
#   startup.sh GAME_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup startup.sh "${1-}"

# Runs the program in folder $1 with a time limit; sets rc, and leaves its output in $work.
# In the background, so that a signal to the script acts at once rather than after the run.
run_to_end() {
    local dir=$1
    (cd "$dir" && exec timeout 30 ./tessarin >"$work/out" 2>"$work/err") &
    wait $!
    rc=$?
    [ $rc -ne 124 ] || fail "tessarin in $dir did not end within 30 s"
}

# The first line on standard error must start with $1; it must be the only line.
expect_error_line() {
    local prefix=$1 first lines
    first=$(head -n 1 "$work/err")
    lines=$(wc -l <"$work/err")
    [ "${first#"$prefix"}" != "$first" ] \
        || fail "standard error should start with '$prefix', got: $(cat "$work/err")"
    [ "$lines" -eq 1 ] || fail "expected one line on standard error, got $lines: $(cat "$work/err")"
    [ $rc -eq 1 ] || fail "exit status $rc after '$prefix', expected 1"
}

# --- No display: the library cannot start, which is reported as the graphics failure.
note "no display"
(unset DISPLAY; run_to_end "$game"; expect_error_line "Could not set gfx mode: ") || exit 1

xvfb_start

# --- Each of the three sheets missing in turn; nothing after it is loaded or shown.
for sheet in blocks.bmp sprites.bmp back.bmp; do
    note "$sheet missing"
    copy=$work/no-$sheet
    cp -r "$game" "$copy" || fail "could not copy $game"
    rm -f "$copy/$sheet"
    run_to_end "$copy"
    expect_error_line "Couldn't load $sheet: "
    [ ! -s "$work/out" ] || fail "$sheet missing, yet standard output got: $(cat "$work/out")"
done

# --- A damaged sheet whose header claims a huge picture: refused, not a crash.
note "damaged blocks.bmp"
copy=$work/bad-blocks
cp -r "$game" "$copy" || fail "could not copy $game"
printf 'BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x70\x11\x01\0\x70\x11\x01\0\x01\0\x18\0' \
    >"$copy/blocks.bmp"
head -c 4096 /dev/zero >>"$copy/blocks.bmp"
run_to_end "$copy"
expect_error_line "Couldn't load blocks.bmp: "

# --- A real game.
# What the screen shows: "menu" (its last help line), "game" (the weapon status line) or "other".
screen_state() {
    local file=$work/state.png
    shot "$file"
    if shows_menu "$file" && [ "$(white_in "$file" 512x64+0+320)" -eq 0 ]; then
        echo menu
    elif shows_game "$file"; then
        echo game
    else
        echo other
    fi
}

note "playing"
game_start

# The title runs about 10 s and reads no key; then the menu (Space plays) or, without one, the game.
state=other
end=$((SECONDS + 40))
while [ "$state" != game ]; do
    running || fail "tessarin ended before a game started: $(cat "$work/err")"
    [ $SECONDS -lt $end ] || fail "neither the menu nor a game appeared within 40 s (screen: $state)"
    state=$(screen_state)
    if [ "$state" = menu ]; then
        note "menu shown; Space starts a game"
        key_hold space
        sleep 0.3
    else
        sleep 0.2
    fi
done
note "game running"

key_hold Right 1.0
key_hold Up 0.8

# Paused, nothing is drawn: two screenshots half a second apart are the same picture.
pause_start=$(now)
key_hold h
sleep 0.5
shot "$work/paused1.png"
sleep 0.5
shot "$work/paused2.png"
key_hold h
pause_end=$(now)
running || fail "tessarin ended during the pause: $(cat "$work/err")"
diff=$(compare -metric AE "$work/paused1.png" "$work/paused2.png" null: 2>&1)
[ "$diff" = 0 ] || fail "the screen changed while paused ($diff pixels differ)"

key_hold Right 1.0

# Esc ends the game; a menu shown afterwards wants Esc once more.
key_hold Escape
end=$((SECONDS + 15))
while running; do
    [ $SECONDS -lt $end ] || fail "tessarin did not end within 15 s of Esc"
    if [ "$(screen_state)" = menu ]; then
        note "menu shown again; Esc quits"
        key_hold Escape
    fi
    sleep 0.3
done
wait "$pid"
rc=$?
[ $rc -eq 0 ] || fail "exit status $rc after quitting, expected 0; standard error: $(cat "$work/err")"

# Standard output reaches the file only at exit, so the timing lines are read now.
steps_re='^([0-9]+) game "frames" in ([0-9]+)\.([0-9]{2}) seconds: ([0-9]+) fps$'
frames_re='^([0-9]+) frames in ([0-9]+)\.([0-9]{2}) seconds: ([0-9]+) fps$'
line1=$(grep -m1 -E "$steps_re" "$work/out") \
    || fail "no steps timing line on standard output: $(cat "$work/out")"
line2=$(grep -A1 -m1 -E "$steps_re" "$work/out" | tail -n 1)
[[ $line1 =~ $steps_re ]]
steps=${BASH_REMATCH[1]} seconds=${BASH_REMATCH[2]}.${BASH_REMATCH[3]} steps_fps=${BASH_REMATCH[4]}
[[ $line2 =~ $frames_re ]] || fail "the frames line does not follow the steps line: '$line2'"
frames=${BASH_REMATCH[1]} frames_seconds=${BASH_REMATCH[2]}.${BASH_REMATCH[3]}
frames_fps=${BASH_REMATCH[4]}
note "$line1"
note "$line2"

[ "$seconds" = "$frames_seconds" ] || fail "the two lines disagree on the time: $seconds, $frames_seconds"
[ "$frames" -ge 1 ] && [ "$frames" -le "$steps" ] \
    || fail "$frames frames for $steps steps: at least one and never more than the steps"

# The printed rates are count * 100 / ticks; the game time excludes the pause, which it includes.
awk -v s="$steps" -v f="$frames" -v t="$seconds" -v sf="$steps_fps" -v ff="$frames_fps" \
    -v p0="$pause_start" -v p1="$pause_end" 'BEGIN {
    ticks = int(t * 100 + 0.5)
    if (int(s * 100 / ticks) != sf || int(f * 100 / ticks) != ff) {
        printf "FAIL: printed rates %d, %d do not match %d, %d over %d ticks\n", sf, ff, s, f, ticks
        exit 1
    }
    paused = p1 - p0
    rate = s / (t - paused)
    printf "-- %.1f steps per second over %.2f s of play (%.2f s paused)\n", rate, t - paused, paused
    if (rate < 45 || rate > 55) {
        printf "FAIL: %.1f steps per second, expected about 50\n", rate
        exit 1
    }
}' >&2 || exit 1

echo "startup: ok"
