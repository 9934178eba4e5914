# SPDX-License-Identifier: MIT
# Shared helpers for the end-to-end scripts: a private X server, held keys and screenshots.
# Source it from bash:  . "$(dirname "$0")/lib_xvfb.sh"
#
#   xvfb_start [WxH [DEPTH]]   starts Xvfb (1024x768, 24 bits unless given) on a free display,
#                         exports DISPLAY, stops it on exit
#   xvfb_stop             stops it early (also runs from the EXIT trap)
#   key_hold KEY [SECS]   holds an X key (keysym name: Right, Up, space, Escape, h, 1 ...)
#   shot FILE             saves the 512x384 game picture as a PNG
#   wait_for CMD... [--timeout SECS]   polls a command until it succeeds
#   fail MESSAGE          prints "FAIL: MESSAGE" on standard error and exits 1
#   white_in FILE GEOM    pure white pixels in region WxH+X+Y of a picture (text is white)
#   lit_in FILE GEOM      pixels of the region that are not black at all
#
# For a script that runs the game (it sets game, work and pid, and defines screen_state, which
# prints the name of what the screen shows and leaves the screenshot in $work/state.png):
#   game_setup NAME FOLDER   checks the game folder, sets game to it and work to a scratch folder
#   running               true while the game process $pid lives
#   wait_state STATE SECS   polls screen_state until it says STATE, keeping $work/STATE.png
#   game_start [DIR] [-- ARG...]   starts ./tessarin in DIR (default: the game folder) under
#                         $work, output in $work/out and $work/err; sets pid
#   wait_end SECS         waits for the game to end by itself; sets rc to its exit status
#
# However a script ends (a passed run, a failed check, SIGTERM, SIGINT or SIGHUP), the exit trap
# stops every process it started: the game and anything else still running under the script get
# SIGTERM, then SIGKILL after E2E_GRACE whole seconds (3), and Xvfb goes last. Use xvfb_on_exit for
# extra clean-up, never a trap of your own, which would replace this one.
#   stop_on_exit PID...   stops these first at exit, even if they are not the script's children
#   xvfb_on_exit CMD      runs CMD at exit once the processes are stopped (latest first)
#
# Taps ("xdotool key") are too short for a game that reads the key array every 20 ms; hold keys
# with key_hold instead.

XVFB_PID=
XVFB_TRAPS=
E2E_PIDS=
E2E_GRACE=${E2E_GRACE:-3}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Prints a note on standard error so that the ctest log shows how far a script got.
note() {
    echo "-- $*" >&2
}

# True while process $1 runs; a zombie has ended and only waits to be reaped.
proc_alive() {
    local line state
    { read -r line <"/proc/$1/stat"; } 2>/dev/null || return 1
    state=${line##*) }
    state=${state%% *}
    [ "$state" != Z ] && [ "$state" != X ]
}

# Stops processes: SIGTERM, then SIGKILL for any still running after the grace period.
proc_stop() {   # proc_stop PID...
    local p i left=("$@")
    [ $# -gt 0 ] || return 0
    for p in "$@"; do kill -TERM "$p" 2>/dev/null || :; done
    for ((i = 0; i < E2E_GRACE * 10; i++)); do
        left=()
        for p in "$@"; do proc_alive "$p" && left+=("$p"); done
        [ ${#left[@]} -gt 0 ] || break
        sleep 0.1
    done
    for p in "${left[@]}"; do
        proc_alive "$p" || continue
        note "pid $p still running $E2E_GRACE s after SIGTERM: SIGKILL"
        kill -KILL "$p" 2>/dev/null || :
    done
    # Reaps the script's own children; for any other pid wait returns at once.
    for p in "$@"; do wait "$p" 2>/dev/null || :; done
}

# Sets E2E_FOUND to every living descendant of process $1. Pure bash: a helper process would
# find itself.
proc_descendants() {
    local -A kids=()
    local f line pid ppid
    for f in /proc/[0-9]*/stat; do
        { read -r line <"$f"; } 2>/dev/null || continue
        pid=${line%% *}
        ppid=${line##*) }
        ppid=${ppid#* }
        ppid=${ppid%% *}
        kids[$ppid]+=" $pid"
    done
    E2E_FOUND=()
    # shellcheck disable=SC2206
    local queue=(${kids[$1]-}) i=0
    while [ $i -lt ${#queue[@]} ]; do
        pid=${queue[i]}
        i=$((i + 1))
        proc_alive "$pid" && E2E_FOUND+=("$pid")
        # shellcheck disable=SC2206
        queue+=(${kids[$pid]-})
    done
}

stop_on_exit() {
    E2E_PIDS="$E2E_PIDS $*"
}

xvfb_stop() {
    if [ -n "$XVFB_PID" ]; then
        proc_stop "$XVFB_PID"
        XVFB_PID=
    fi
}

# The exit trap: the registered processes, then whatever else still runs under the script, then
# the registered commands, then the X server that the game drew on.
e2e_cleanup() {
    local rc=$? p others=()
    # A second interrupt must not cut the clean-up short.
    trap - EXIT
    trap '' HUP INT TERM
    # shellcheck disable=SC2086
    proc_stop $E2E_PIDS
    proc_descendants "$BASHPID"
    for p in "${E2E_FOUND[@]}"; do [ "$p" = "$XVFB_PID" ] || others+=("$p"); done
    proc_stop "${others[@]}"
    eval "$XVFB_TRAPS"
    xvfb_stop
    exit "$rc"
}

# Registers a command to run at exit after the others (later registrations run first).
xvfb_on_exit() {
    XVFB_TRAPS="$1; $XVFB_TRAPS"
    trap e2e_cleanup EXIT
}

trap e2e_cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

xvfb_start() {
    command -v Xvfb >/dev/null || fail "Xvfb is not installed (Debian package xvfb)"
    command -v xdotool >/dev/null || fail "xdotool is not installed (Debian package xdotool)"
    local fifo dir
    dir=$(mktemp -d)
    fifo=$dir/displayfd
    mkfifo "$fifo"
    # -displayfd picks a free display number and writes it once the server accepts clients.
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x${2:-24}" -nolisten tcp -noreset \
        3>"$fifo" 2>"$dir/xvfb.log" &
    XVFB_PID=$!
    local number=
    if ! read -r -t 20 number <"$fifo" || [ -z "$number" ]; then
        cat "$dir/xvfb.log" >&2
        rm -rf "$dir"
        fail "Xvfb did not report a display within 20 s"
    fi
    rm -rf "$dir"
    export DISPLAY=:$number
    note "Xvfb running on $DISPLAY (pid $XVFB_PID)"
}

key_hold() {
    local k=$1 secs=${2:-0.15}
    xdotool keydown "$k" || fail "xdotool keydown $k failed"
    sleep "$secs"
    xdotool keyup "$k" || fail "xdotool keyup $k failed"
}

# GFX_AUTODETECT under X opens a fullscreen-sized mode centred in the 1024x768 root window.
shot() {
    command -v import >/dev/null || fail "import is not installed (Debian package imagemagick)"
    import -window root -depth 8 -crop 512x384+256+192 +repage "$1" \
        || fail "screenshot to $1 failed"
}

# Number of distinct colours in a screenshot: 1 means a blank (all one colour) picture.
shot_colours() {
    convert "$1" -format '%k' info:
}

wait_for() {
    local timeout=20 args=()
    while [ $# -gt 0 ]; do
        if [ "$1" = --timeout ]; then timeout=$2; shift 2; else args+=("$1"); shift; fi
    done
    local end=$((SECONDS + timeout))
    until "${args[@]}"; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.1
    done
}

white_in() {
    convert "$1" -crop "$2" +repage -format %c histogram:info:- \
        | awk '/#FFFFFF/ { n += $1 } END { print n + 0 }'
}

lit_in() {
    convert "$1" -crop "$2" +repage -colorspace gray -threshold 0 -format '%[fx:int(mean*w*h+0.5)]' info:
}

game_setup() {
    local name=$1
    game=${2:?usage: $name GAME_FOLDER}
    game=$(cd "$game" && pwd) || fail "no game folder $2"
    [ -x "$game/tessarin" ] || fail "no executable $game/tessarin"
    work=$(mktemp -d)
    xvfb_on_exit "rm -rf '$work'"
}

game_start() {
    local dir=$game
    if [ $# -gt 0 ] && [ "$1" != -- ]; then dir=$1; shift; fi
    [ "${1-}" != -- ] || shift
    (cd "$dir" && exec ./tessarin "$@" >"$work/out" 2>"$work/err") &
    pid=$!
    stop_on_exit "$pid"
}

running() {
    kill -0 "$pid" 2>/dev/null
}

wait_state() {
    local want=$1 end=$((SECONDS + $2)) state=
    while :; do
        running || fail "tessarin ended while waiting for the $want screen: $(cat "$work/err")"
        [ $SECONDS -lt $end ] || fail "no $want screen within $2 s (last: $state)"
        state=$(screen_state)
        [ "$state" != "$want" ] || break
        sleep 0.1
    done
    cp "$work/state.png" "$work/$want.png"
}

wait_end() {
    local end=$((SECONDS + $1))
    while running; do
        [ $SECONDS -lt $end ] || fail "tessarin did not end within $1 s"
        sleep 0.2
    done
    wait "$pid"
    rc=$?
}

# The menu shows its last help lines; a game shows the weapon status line under the playfield.
shows_menu() {   # shows_menu FILE
    [ "$(white_in "$1" 160x8+160+276)" -gt 0 ] && [ "$(white_in "$1" 80x8+260+240)" -gt 0 ]
}
shows_game() {   # shows_game FILE
    [ "$(white_in "$1" 512x8+0+330)" -gt 0 ]
}

# Run directly by hand (ctest registers only the scripts that test), the helper checks itself:
# a server comes up, a held key reaches it, a screenshot has the game picture's size, and the
# server goes away.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -u
    xvfb_start
    xdpyinfo >/dev/null 2>&1 || fail "no X server answers on $DISPLAY"
    key_hold Right
    out=$(mktemp -d)
    xvfb_on_exit "rm -rf '$out'"
    shot "$out/root.png"
    size=$(identify -format '%wx%h' "$out/root.png") || fail "identify failed"
    [ "$size" = 512x384 ] || fail "screenshot is $size, expected 512x384"
    # One white pixel and one dark red one on black: the region counters see exactly those.
    convert -size 16x8 xc:black -fill white -draw 'point 3,3' -fill '#400000' -draw 'point 9,5' \
        "$out/dots.png" || fail "convert failed"
    [ "$(white_in "$out/dots.png" 16x8+0+0)" = 1 ] || fail "white_in does not count one white pixel"
    [ "$(lit_in "$out/dots.png" 16x8+0+0)" = 2 ] || fail "lit_in does not count two lit pixels"
    [ "$(lit_in "$out/dots.png" 8x8+0+0)" = 1 ] || fail "lit_in does not keep to its region"
    pid=$XVFB_PID
    xvfb_stop
    ! kill -0 "$pid" 2>/dev/null || fail "Xvfb $pid still running after xvfb_stop"
    echo "lib_xvfb: ok"
fi
