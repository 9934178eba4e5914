#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Continue, with the real program:
#   - a kept demo's game played into room 3 leaves the game kept there in the player's state
#     folder, as --desktop keeps it;
#   - started again with --desktop, the menu's C continues it: recorded, the continued game starts
#     in room 3 and plays back to the same end;
#   - a continue file of another program is named in one line at the start, the game runs on
#     without continue, and the file stays as it was.
#   continue.sh GAME_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup continue.sh "${1-}"
game_tools replay
demos=$here/../../demos

export HOME=$work/home
export XDG_STATE_HOME=$work/state
unset XDG_CONFIG_HOME
kept=$XDG_STATE_HOME/tessarin/continue
mkdir -p "$HOME"

geometry=512x384+0+0   # the window at the top left
start() {   # start NAME [OPTION...]: the game as $pid, its output in $work/NAME.out and .err
    game_run "$1" --nosound --window --scale 1 "${@:2}"
    game_window "$1" 0.5
}

xvfb_start

"$replay" --keep 3 "$kept" "$demos/tour.demo" || fail "the tour was not kept at room 3"
[ -s "$kept" ] || fail "no continue file at $kept"
cp "$kept" "$work/kept-before"

start continued --desktop --record "$work/continued.demo"
to_menu 8 "continued: no menu"
key_hold c 0.3
wait_state game 5
sleep 1
game_quit 5 5 0.3
[ "$rc" = 0 ] || fail "the continued game ended with status $rc: $(cat "$work/continued.err")"
[ ! -s "$work/continued.err" ] || fail "the continued game said: $(cat "$work/continued.err")"
head -n 1 "$work/continued.demo" | grep -qx 'tessarin-demo 2' || fail "the recording is not version 2"
tables=$("$replay" --tables "$work/continued.demo") || fail "the recording does not replay"
game_line=$(grep '^game 1: ' <<<"$tables")
[[ "$game_line" == *", room 3" ]] || fail "the continued game is not in room 3: $game_line"
recorded=$(grep '^demo: ' "$work/continued.out")
[ "$(grep '^demo: ' <<<"$tables")" = "$recorded" ] || fail "the recording plays back otherwise: $tables"
cmp -s "$kept" "$work/kept-before" || fail "the continue file changed though no room was entered"
note "continued in room 3: $recorded"

printf 'GIF89a not a kept game\n' >"$kept"
cp "$kept" "$work/foreign"
start foreign --desktop
to_menu 8 "foreign: no menu"
key_hold Escape 0.3
wait_end 5
[ "$rc" = 0 ] || fail "with a foreign file the game ended with status $rc"
[ "$(cat "$work/foreign.err")" = "tessarin: no game to continue: $kept: not a game kept by Tessarin" ] \
    || fail "the foreign file was told as: $(cat "$work/foreign.err")"
cmp -s "$kept" "$work/foreign" || fail "the foreign file was changed"

echo "continue: ok"
