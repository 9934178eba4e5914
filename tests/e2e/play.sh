#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The first command of the README, with the build already done, on a 1920x1080 server:
#   - "bash run.sh play" starts the game as the desktop entry does: a 1024x768 window (--desktop's
#     auto scale) that the close button ends;
#   - options after "play" go to the game instead: "--window --scale 1" is a 512x384 window, and a
#     relative --config file is the caller's;
#   - "play --" is the plain game, whose display the library chooses.
# run.sh runs from a scratch copy beside a link to the tested build, so the tree's own build
# folder (and its test configuration) is never touched, and the build is checked up to date.
#   play.sh GAME_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup play.sh "${1-}"
source_dir=$(cd "$here/../.." && pwd)
wmclose=$game/../tools/wmclose/tessarin_wmclose
[ -x "$wmclose" ] || fail "no close-button tool at $wmclose"
command -v xwininfo >/dev/null || fail "xwininfo is not installed (Debian package x11-utils)"

clone=$work/clone
mkdir -p "$clone"
cp "$source_dir/run.sh" "$clone/run.sh"
ln -s "$(cd "$game/.." && pwd)" "$clone/build"
export HOME=$work/home
unset XDG_CONFIG_HOME
mkdir -p "$HOME" "$work/caller"

play() {   # play NAME [OPTION...]: bash run.sh play OPTION... from the caller folder, as $pid
    local name=$1
    shift
    (cd "$work/caller" && exec bash "$clone/run.sh" play "$@" >"$work/$name.out" 2>"$work/$name.err") &
    pid=$!
    stop_on_exit "$pid"
    wait_for window_named --timeout 60 || fail "run.sh play $*: no window: $(tail -n 5 "$work/$name.err")"
    sleep 1
}

close() {   # close NAME: the close button ends the game with status 0
    "$wmclose" "$(titled_window)" || fail "could not send the close request"
    wait_end 10
    [ "$rc" = 0 ] || fail "run.sh play ($1): status $rc: $(cat "$work/$1.err")"
}

xvfb_start 1920x1080

play desktop
size=$(window_size)
[ "$size" = 1024x768 ] || fail "run.sh play opened a $size window, expected 1024x768"
grep -q "Built target tessarin" "$work/desktop.out" || fail "run.sh play built nothing: $(cat "$work/desktop.out")"
grep -q "Building\|Linking" "$work/desktop.out" && fail "the tested build was not up to date: $(cat "$work/desktop.out")"
close desktop
note "run.sh play: a $size window, the build up to date"

printf 'scale = 3\n' >"$work/caller/mine.conf"
play options --window --config mine.conf --scale 1
size=$(window_size)
[ "$size" = 512x384 ] || fail "run.sh play --window --config mine.conf --scale 1: a $size window"
close options
note "run.sh play OPTION...: the options are the game's"

play plain --
plain_size=$(window_size)
close plain
game_run direct
wait_for window_named --timeout 10 || fail "the plain game: no window"
sleep 1
direct_size=$(window_size)
close direct
[ "$plain_size" = "$direct_size" ] || fail "run.sh play -- shows $plain_size, the plain game $direct_size"
note "run.sh play --: the plain game ($plain_size)"
