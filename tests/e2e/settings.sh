#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Settings with the real program:
#   - a missing --config file is one line and status 2; --desktop --print-settings prints the
#     user's file as a file that --config reads back to the same text;
#   - three games side by side, each on its own server: the plain game, one with an empty
#     settings file (the default keys named) and one with fire on Left Control and right on D,
#     none of them reading the user's file that --desktop would read.
#     Their menus: the plain one keeps its lines, the named ones say which key does what, glyph
#     for glyph where the same words stand;
#   - the rebound game, recorded: Space and Right do nothing, D and Left Control fly and fire.
#   settings.sh GAME_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup settings.sh "${1-}"

# --- Without a display: the command line alone.
err=$(cd "$game" && DISPLAY= ./tessarin --config "$work/none.conf" 2>&1 >/dev/null)
rc=$?
[ "$rc" = 2 ] || fail "--config of a missing file: status $rc, expected 2"
[ "$err" = "tessarin: cannot read $work/none.conf: No such file or directory" ] \
    || fail "--config of a missing file said '$err'"

mkdir -p "$work/home/.config/tessarin"
printf 'key.fire = LCONTROL\nvolume = 70\n' >"$work/home/.config/tessarin/tessarin.conf"
printed=$work/printed.conf
(cd "$game" && DISPLAY= HOME=$work/home XDG_CONFIG_HOME= ./tessarin --desktop --print-settings) \
    >"$printed" || fail "--desktop --print-settings failed"
for line in "display = window" "scale = auto" "low-cpu = yes" "key.fire = LCONTROL" "volume = 70"; do
    grep -qx "$line" "$printed" || fail "--desktop --print-settings has no line '$line'"
done
again=$(cd "$game" && DISPLAY= ./tessarin --config "$printed" --print-settings) \
    || fail "--config of the printed settings failed"
[ "$again" = "$(cat "$printed")" ] || fail "the printed settings read back to other settings"
note "--config and --print-settings without a display"

start() {   # start NAME [OPTION...]: the game on the current server as $pid
    game_run "$1" --nosound "${@:2}"
}

: >"$work/empty.conf"
printf '# fire on the left Ctrl, right on D\nkey.fire = LCONTROL\nkey.right = d\n' >"$work/rebound.conf"

servers=()
for name in plain named rebound; do
    xvfb_start
    eval "${name}_display=\$DISPLAY"
    servers+=("$XVFB_PID")
    XVFB_PID=   # stopped at exit with the script's other processes
done
# The user's file (fire on Left Control) is there for all three: only --desktop may read it.
export HOME=$work/home XDG_CONFIG_HOME=
DISPLAY=$plain_display start plain
plain_pid=$pid
DISPLAY=$named_display start named --config "$work/empty.conf"
named_pid=$pid
DISPLAY=$rebound_display start rebound --config "$work/rebound.conf" --record "$work/rebound.demo"
rebound_pid=$pid

for name in plain named rebound; do
    eval "DISPLAY=\$${name}_display pid=\$${name}_pid"
    wait_state menu 40
    cp "$work/menu.png" "$work/$name-menu.png"
done
[ -s "$work/rebound.err" ] && fail "the rebound settings gave warnings: $(cat "$work/rebound.err")"

# --- The menus, compared region by region (WxH+X+Y) in the 512x384 picture.
same() {   # same FILE GEOMETRY FILE GEOMETRY: the two regions hold the same pixels
    cmp -s <(convert "$1" -crop "$2" +repage rgb:-) <(convert "$3" -crop "$4" +repage rgb:-)
}
row() {   # row Y: the whole width of the text row at Y
    echo "512x8+0+$1"
}
plain=$work/plain-menu.png named=$work/named-menu.png rebound=$work/rebound-menu.png

# With the keys named the lines below the flying keys are the plain ones, word for word.
for y in 186 204 240 276; do
    same "$plain" "$(row $y)" "$named" "$(row $y)" || fail "named default keys: row $y differs from the plain menu"
done
for y in 150 168; do
    same "$plain" "$(row $y)" "$named" "$(row $y)" && fail "named default keys: row $y is the plain one"
done
# The plain menu still has its right-hand lines (A - Down, P - Right); the named ones have none.
[ "$(white_in "$plain" 80x26+260+150)" -gt 0 ] || fail "the plain menu lost its right-hand lines"
[ "$(lit_in "$named" 252x8+260+150)" -eq 0 ] && [ "$(lit_in "$named" 240x8+272+168)" -eq 0 ] \
    || fail "the named menu has text right of the flying keys"

# Rebound: "Up - Climb", "1 to 5 ...", "H - Pause  Esc - Quit" unchanged; the rest names the keys.
for y in 150 204 240; do
    same "$named" "$(row $y)" "$rebound" "$(row $y)" || fail "rebound: row $y changed"
done
for y in 168 186 276; do
    same "$named" "$(row $y)" "$rebound" "$(row $y)" && fail "rebound: row $y names the old keys"
done
# "Press L Ctrl to begin" against "Press Space to begin": the same words around the key, and the
# key's label as "L Ctrl - Shoot" draws it.
same "$plain" 48x8+160+276 "$rebound" 48x8+160+276 || fail "rebound: no 'Press ' before the key"
same "$plain" 72x8+248+276 "$rebound" 72x8+256+276 || fail "rebound: no ' to begin' after 'L Ctrl'"
same "$rebound" 48x8+196+186 "$rebound" 48x8+208+276 || fail "rebound: the last line names another key"
same "$plain" 64x8+236+186 "$rebound" 64x8+244+186 || fail "rebound: no ' - Shoot' after 'L Ctrl'"
# "Left/D - Fly": the plain menu's "Left" (of "O - Left") and "D" (of "A - Down").
same "$plain" 32x8+172+168 "$rebound" 32x8+140+168 || fail "rebound: no 'Left' for flying left"
same "$plain" 8x8+292+150 "$rebound" 8x8+180+168 || fail "rebound: no 'D' for flying right"
note "the menus name the keys bound"

for name in plain named; do
    eval "pid=\$${name}_pid"
    proc_stop "$pid"
done

# --- The rebound game: the old keys do nothing, the new ones fly and fire.
DISPLAY=$rebound_display pid=$rebound_pid
xdotool mousemove 512 384
key_hold space 0.5
sleep 0.3
[ "$(screen_state)" = menu ] || fail "Space still starts a game with fire on Left Control"
key_hold Control_L
wait_state game 10
sleep 0.5
key_hold Right 0.5
key_hold space 0.5
key_hold d 0.5
sleep 0.3
key_hold Control_L 0.3
sleep 0.3
game_quit 10 10
[ "$rc" = 0 ] || fail "the rebound game ended with status $rc: $(cat "$work/err")"
# The controls held: a first F from the Left Control that started the game, then D's R, Left
# Control's F and the quit.
held=$(held_controls "$work/rebound.demo")
note "controls recorded: $held"
[[ "$held" =~ ^(F )?R\ F\ Q$ ]] || fail "recorded '$held', expected R, F and Q (Space and Right doing nothing)"

for p in "${servers[@]}"; do proc_stop "$p"; done
echo "settings: ok"
