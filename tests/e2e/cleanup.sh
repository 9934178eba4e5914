#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A script that runs the game must leave nothing behind however it ends: each case below runs a
# small script on the shared helper, lets it start Xvfb and the game, ends it in its own way, and
# then looks for any process that still carries that run's mark in its environment.
#   cleanup.sh GAME_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup cleanup.sh "${1-}"
# A display with no session bus, as a bare X session has: with dbus-x11 installed, libdbus would
# autolaunch one for the game's controllers, and it would be left running.
unset DBUS_SESSION_BUS_ADDRESS
command -v dbus-launch >/dev/null || fail "dbus-launch is not installed (Debian package dbus-x11)"

# The script under test: starts Xvfb and the game (through game_start, or by hand in a shell that
# stays), waits for the go (file $4.go), then fails a check or idles until a signal ends it.
# A hung game is stopped: SIGTERM waits on it and only SIGKILL acts, and losing the X server
# does not end it either. (Once the script is gone the kernel would wake a stopped process of an
# orphaned group with SIGHUP, so the forced kill is checked for itself.)
cat >"$work/child.sh" <<'EOF'
set -u
. "$1/lib_xvfb.sh"
game_setup child "$2"
xvfb_start
read -r start game_state ending <<<"$3"
if [ "$start" = game_start ]; then
    game_start
else
    (cd "$game" && { ./tessarin >"$work/out" 2>"$work/err" & echo $! >"$work/pid"; wait; }) &
    wait_for test -s "$work/pid" || fail "no game pid"
    pid=$(cat "$work/pid")
fi
runs_game() { [[ $(readlink "/proc/$pid/exe") == */tessarin ]]; }
wait_for runs_game || fail "pid $pid does not run the game"
[ "$game_state" = running ] || kill -STOP "$pid"
echo ready >"$4"
wait_for test -e "$4.go" --timeout 30
[ "$ending" = idle ] || fail "a check fails on purpose"
while :; do sleep 0.1; done
EOF

# Prints the pids of processes whose environment holds $1 (zombies have none left to read).
marked() {
    grep -lzxF -- "$1" /proc/[0-9]*/environ 2>/dev/null | sed 's,^/proc/\([0-9]*\)/.*,\1,'
}

# What the processes $@ run, for a failure message.
commands_of() {
    local p
    for p in "$@"; do printf '%s: %s; ' "$p" "$(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null)"; done
}

# True once a process with mark $1 runs the game.
game_marked() {
    local p
    for p in $(marked "$1"); do
        [[ $(readlink "/proc/$p/exe" 2>/dev/null) == */tessarin ]] && return 0
    done
    return 1
}

# Fails case $name, first killing its whole process group (its own since job control is on), so
# that a broken helper cannot leave this test hanging or the run's processes behind.
run_fail() {
    kill -KILL -- -"$child" 2>/dev/null
    fail "$name: $*"
}

# case    started by   game     script    signal  exit status
cases="
fails     game_start   running  fail      -       1
term      game_start   running  idle      TERM    143
int       game_start   running  idle      INT     130
hup       game_start   running  idle      HUP     129
hung      game_start   hung     fail      -       1
by-hand   by-hand      hung     idle      TERM    143
"

# Job control gives the runs their own signal dispositions: a plain background job ignores SIGINT.
set -m
while read -r name start game_state ending signal want; do
    [ -n "$name" ] || continue
    mark=TESSARIN_CLEANUP_RUN=$$-$name
    ready=$work/$name.ready
    started=$SECONDS
    env "$mark" bash "$work/child.sh" "$here" "$game" \
        "$start $game_state $ending" "$ready" 2>"$work/$name.err" &
    child=$!
    wait_for test -e "$ready" --timeout 20 || run_fail "the script did not start the game"
    wait_for game_marked "$mark" --timeout 10 || run_fail "no game process of the run"
    : >"$ready.go"
    [ "$signal" = - ] || kill -"$signal" "$child"
    end=$((SECONDS + E2E_GRACE + 10))
    while kill -0 "$child" 2>/dev/null && [ $SECONDS -lt $end ]; do sleep 0.1; done
    kill -0 "$child" 2>/dev/null && run_fail "the script did not end: $(cat "$work/$name.err")"
    wait "$child"
    rc=$?
    left=$(marked "$mark")
    # shellcheck disable=SC2086
    [ -z "$left" ] || run_fail "still running after the script ended: $(commands_of $left)"
    [ "$rc" = "$want" ] || fail "$name: exit status $rc, expected $want: $(cat "$work/$name.err")"
    # Only a hung game needs the forced kill; a game that answers SIGTERM is not made to wait.
    forced=running
    grep -q "SIGKILL" "$work/$name.err" && forced=hung
    [ "$forced" = "$game_state" ] || fail "$name: a $game_state game, yet the forced kill was" \
        "$([ $forced = hung ] || echo "not ")used: $(cat "$work/$name.err")"
    note "$name: exit status $rc in $((SECONDS - started)) s, nothing left running"
done <<<"$cases"
echo "cleanup: ok"
