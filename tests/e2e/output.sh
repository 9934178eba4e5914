#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Standard output that is lost is a failure: a full disk under --help, --version and
# --print-settings (with and without --desktop), and under the lines a timedemo prints, is one
# line "tessarin: write error: REASON" and status 1. A reader that closed the pipe before the
# program wrote is no error: nothing is said and the status is what it would have been.
#   output.sh GAME_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup output.sh "${1-}"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"

full_disk() {   # full_disk WANT-STATUS ARG...: the output goes to /dev/full
    local want=$1 err rc
    shift
    err=$(cd "$game" && ./tessarin "$@" 2>&1 >/dev/full)
    rc=$?
    [ "$rc" = "$want" ] || fail "tessarin $* >/dev/full ended with status $rc, expected $want ($err)"
    [ "$err" = "tessarin: write error: No space left on device" ] \
        || fail "tessarin $* >/dev/full said '$err'"
}

# The reader is gone before the first write: with SIGPIPE's default action the program would end
# by it (status 141).
closed_pipe() {   # closed_pipe WANT-STATUS ARG...
    local want=$1 rc
    shift
    { sleep 0.5; (cd "$game" && ./tessarin "$@" 2>"$work/err"); echo $? >"$work/rc"; } | true
    rc=$(cat "$work/rc")
    [ "$rc" = "$want" ] || fail "tessarin $* | (closed) ended with status $rc, expected $want"
    [ ! -s "$work/err" ] || fail "tessarin $* | (closed) said: $(cat "$work/err")"
}

for args in --help -h --version -V --print-settings "--desktop --print-settings"; do
    # shellcheck disable=SC2086
    full_disk 1 $args
    # shellcheck disable=SC2086
    closed_pipe 0 $args
done
# A usage error keeps its own status; only its message goes to standard error.
err=$(cd "$game" && ./tessarin --bogus 2>&1 >/dev/full)
[ $? = 2 ] && [ "$err" = "tessarin: unknown option '--bogus'; try 'tessarin --help'" ] \
    || fail "a usage error with standard output on a full disk: '$err'"
# What the reader got before it left is whole: the first line of the usage.
first=$(cd "$game" && ./tessarin --help | head -n 1)
[ "$first" = "Usage: tessarin [OPTION]..." ] || fail "--help | head -n 1 gave '$first'"
note "--help, --version, --print-settings"

# --- The lines printed while playing: a timedemo's state and speed lines.
xvfb_start
demo=$here/../../demos/tour.demo
full_disk 1 --nosound --nopad --timedemo "$demo"
closed_pipe 0 --nosound --nopad --timedemo "$demo"
echo "output: ok"
