# SPDX-License-Identifier: MIT
# Shared helpers for the end-to-end scripts: a private X server, held keys, screenshots, and the
# game run, watched and quit.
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
# For a script that runs the game (it sets game, work and pid; geometry, where the game's picture
# stands on the root window as WxH+X+Y, is the plain game's 512x384+256+192 until it sets one):
#   game_setup NAME FOLDER   checks the game folder, sets game to it and work to a scratch folder
#   game_tools TOOL...    sets replay and/or wmclose to the build's tools, checked
#   running               true while the game process $pid lives
#   game_start [DIR] [-- ARG...]   starts ./tessarin in DIR (default: the game folder) under
#                         $work, output in $work/out and $work/err; sets pid
#   game_run NAME [ARG...]   the same in the game folder, output in $work/NAME.out and .err
#   game_window NAME [SETTLE]   waits for the game's window, then puts the pointer on it
#   grab FILE [WxH+X+Y]   the game's picture (at $geometry by default) brought back to 512x384
#   screen_state          prints menu, game or other (state_of FILE), leaving the picture in
#                         $work/state.png; a script whose game shows more screens defines its own
#   wait_state STATE SECS   polls screen_state until it says STATE, keeping $work/STATE.png
#   to_menu SECS MESSAGE  presses Space until the menu shows (--desktop's title skipped)
#   game_quit MENU_SECS END_SECS [HOLD]   Esc to the menu, Esc to quit; sets rc
#   wait_end SECS         waits for the game to end by itself; sets rc to its exit status
#   moving [WxH+X+Y]      true when two pictures half a second apart differ
#   lit_only_in WxH+X+Y   true when nothing on the root window is lit outside the region
#   same_pixels, near_pixels, text_alone, shows_menu, shows_game: pictures compared and read
#   f12_picture OUTPUT MESSAGE   F12, then sets picture to the PNG the game names in OUTPUT
#   titled_window, window_named, window_size, other_window, switch_key: windows and keys
#   timings, held_controls, cpu_mark, cpu_share, now: what a run printed, recorded and used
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

# One text line alone on a black screen: white in its cells, nothing lit anywhere else.
text_alone() {   # text_alone FILE WxH+X+Y
    [ "$(white_in "$1" "$2")" -gt 0 ] && [ "$(lit_in "$1" 512x384+0+0)" -eq "$(lit_in "$1" "$2")" ]
}

# The game's picture brought back to 512x384 from where it stands on the root window (by default
# $geometry, else the plain game's place), nearest neighbour: an exact enlargement comes back
# pixel for pixel.
grab() {   # grab FILE [WxH+X+Y]
    local region=${2:-${geometry:-512x384+256+192}}
    command -v import >/dev/null || fail "import is not installed (Debian package imagemagick)"
    if [ "${region%%+*}" = 512x384 ]; then
        import -window root -depth 8 -crop "$region" +repage "$1" || fail "screenshot failed"
        return
    fi
    import -window root -depth 8 -crop "$region" +repage "$work/grab-big.png" || fail "screenshot failed"
    convert "$work/grab-big.png" -sample 512x384\! "$1" || fail "could not shrink the screenshot"
}

# What a picture of the game shows: menu, game or other.
state_of() {   # state_of FILE
    if shows_menu "$1"; then echo menu; elif shows_game "$1"; then echo game; else echo other; fi
}

# What the screen shows, the picture left in $work/state.png. A script whose game shows more
# screens, or moves its picture about, defines its own after sourcing this.
screen_state() {
    grab "$work/state.png"
    state_of "$work/state.png"
}

# True when two pictures hold the same pixels in the region (by default the whole 512x384).
same_pixels() {   # same_pixels FILE FILE [WxH+X+Y]
    local region=${3:-512x384+0+0}
    cmp -s <(convert "$1" -crop "$region" +repage rgb:-) <(convert "$2" -crop "$region" +repage rgb:-)
}

# The same picture but for one level in a channel: a PNG the game saves widens its 16-bit colours
# as the library's getr/getg/getb do, the window as its blitter to a 24-bit display does.
near_pixels() {   # near_pixels FILE FILE
    local most
    most=$(convert "$1" "$2" -compose difference -composite -format '%[fx:int(maxima * 255 + 0.5)]' info:) \
        || return 1
    [ "$most" -le 1 ]
}

# True when nothing on the root window is lit outside the region: a full screen's picture centred
# on black. The root window's picture stays in $work/root.png.
lit_only_in() {   # lit_only_in WxH+X+Y
    local whole
    import -window root -depth 8 "$work/root.png" || fail "screenshot failed"
    whole=$(identify -format '%wx%h+0+0' "$work/root.png") || fail "identify failed"
    [ "$(lit_in "$work/root.png" "$whole")" -eq "$(lit_in "$work/root.png" "$1")" ]
}

# True when two pictures of the game half a second apart differ.
moving() {   # moving [WxH+X+Y]
    grab "$work/m1.png" "${1-}"
    sleep 0.5
    grab "$work/m2.png" "${1-}"
    ! same_pixels "$work/m1.png" "$work/m2.png"
}

# Room 0 moves (its fountain's drops fly anywhere below y 60, two tiles animate below y 64), but
# its status lines and the top strip hold still while the ship waits there.
# shellcheck disable=SC2034  # for the scripts
STILL_REGIONS=(512x64+0+320 512x56+0+0)

# The first window of that title (by default the game's); false while there is none.
titled_window() {   # titled_window [NAME]
    local found
    found=$(xdotool search --name "^${1:-Tessarin}\$" 2>/dev/null | head -n 1)
    [ -n "$found" ] && echo "$found"
}
window_named() {   # window_named [NAME]: true once a window of that title is on the display
    titled_window "${1-}" >/dev/null
}
window_size() {   # window_size [WINDOW]: "WxH" of the window (by default the game's)
    xwininfo -id "${1:-$(titled_window)}" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}

# Another window to give the focus to: xev's, titled "other", near the bottom right of a 1024x768
# screen. Sets other to it.
other_window() {   # other_window SECS
    xev -geometry 200x150+700+500 -name other >/dev/null 2>&1 &
    stop_on_exit $!
    wait_for window_named other --timeout "$1" || fail "no other window"
    # shellcheck disable=SC2034  # for the script
    other=$(titled_window other)
}

switch_key() {   # switch_key KEY...: held together, let go in the opposite order
    local k up=()
    for k in "$@"; do xdotool keydown "$k"; up=("$k" "${up[@]}"); done
    sleep 0.1
    for k in "${up[@]}"; do xdotool keyup "$k"; done
}

# The build's tools beside the game folder, each set in a variable of its name: replay (the
# headless tessarin_replay), wmclose (sends the close button's request to a window).
game_tools() {   # game_tools replay|wmclose...
    local tool
    for tool in "$@"; do
        case $tool in
            replay)
                replay=$game/../tools/replay/tessarin_replay
                [ -x "$replay" ] || fail "no headless replay tool at $replay" ;;
            wmclose)
                wmclose=$game/../tools/wmclose/tessarin_wmclose
                [ -x "$wmclose" ] || fail "no close-button tool at $wmclose" ;;
            *) fail "game_tools: no tool called $tool" ;;
        esac
    done
}

# Starts ./tessarin in the game folder under $work like game_start, but with its output in
# $work/NAME.out and $work/NAME.err, so that the runs of a script keep theirs apart.
game_run() {   # game_run NAME [OPTION...]
    local name=$1
    shift
    (cd "$game" && exec ./tessarin "$@" >"$work/$name.out" 2>"$work/$name.err") &
    pid=$!
    stop_on_exit "$pid"
}

# Waits up to 10 s for the game's window, then SETTLE seconds, and puts the pointer on it: with no
# window manager the keyboard follows the pointer.
game_window() {   # game_window NAME [SETTLE]
    wait_for window_named --timeout 10 || fail "$1: no window"
    [ -z "${2-}" ] || sleep "$2"
    xdotool mousemove 100 100
}

# --desktop's title skipped: Space until the menu shows (a press before the game reads the
# keyboard is lost; the next one skips). Fails with MESSAGE after SECS seconds.
to_menu() {   # to_menu SECS MESSAGE
    local end=$((SECONDS + $1))
    until [ "$(screen_state)" = menu ]; do
        [ $SECONDS -lt $end ] || fail "$2"
        key_hold space
        sleep 0.3
    done
}

# Esc ends the game, and Esc on the menu quits: the menu within MENU_SECS, the end within END_SECS,
# each Esc held HOLD seconds (key_hold's own by default). Sets rc.
game_quit() {   # game_quit MENU_SECS END_SECS [HOLD]
    key_hold Escape "${3-}"
    wait_state menu "$1"
    key_hold Escape "${3-}"
    wait_end "$2"
}

# F12 saves the game's picture, and the game names it on standard output (the file OUTPUT); sets
# picture to it, and fails with MESSAGE when none is named within 5 s.
f12_picture() {   # f12_picture OUTPUT MESSAGE
    key_hold F12
    wait_for grep -q '^picture: ' "$1" --timeout 5 || fail "$2"
    # shellcheck disable=SC2034  # for the script
    picture=$(sed -n 's/^picture: //p' "$1")
}

# The game's first timing lines: "STEPS STEPS_FPS FRAMES FRAMES_FPS", nothing without them.
timings() {   # timings OUTPUT_FILE
    grep -A1 -m1 'game "frames" in' "$1" | awk '{ print $1, $(NF - 1) }' | paste -sd' '
}

# The controls a demo holds, run after run, repeats merged and then the empty runs dropped (so
# that two holds apart stay two).
held_controls() {   # held_controls DEMO
    awk '/^game /{ on = 1; next } /^end/{ on = 0 } on { print $2 }' "$1" | uniq | grep -vx -- - | paste -sd' '
}

# Processor time used so far by $pid (or by the task whose stat file is given), in clock ticks,
# and the time now.
cpu_mark() {   # cpu_mark [STAT_FILE]
    echo "$(awk '{ print $14 + $15 }' "${1:-/proc/$pid/stat}") $(now)"
}
cpu_share() {   # cpu_share MARK MARK: percent of one core between them
    awk -v a="$1" -v b="$2" -v hz="$(getconf CLK_TCK)" 'BEGIN {
        split(a, x, " "); split(b, y, " ")
        printf "%.1f", 100 * (y[1] - x[1]) / hz / (y[2] - x[2])
    }'
}

now() {   # seconds since the epoch, to the nanosecond
    date +%s.%N
}

# Run directly (ctest runs it as e2e_lib_xvfb), the helper checks itself:
# a server comes up, a held key reaches it, a screenshot has the game picture's size, the
# picture helpers read small pictures and files right, and the server goes away.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -u
    xvfb_start
    xdpyinfo >/dev/null 2>&1 || fail "no X server answers on $DISPLAY"
    key_hold Right
    out=$(mktemp -d)
    xvfb_on_exit "rm -rf '$out'"
    shot "$out/shot.png"
    size=$(identify -format '%wx%h' "$out/shot.png") || fail "identify failed"
    [ "$size" = 512x384 ] || fail "screenshot is $size, expected 512x384"
    # One white pixel and one dark red one on black: the region counters see exactly those.
    convert -size 16x8 xc:black -fill white -draw 'point 3,3' -fill '#400000' -draw 'point 9,5' \
        "$out/dots.png" || fail "convert failed"
    [ "$(white_in "$out/dots.png" 16x8+0+0)" = 1 ] || fail "white_in does not count one white pixel"
    [ "$(lit_in "$out/dots.png" 16x8+0+0)" = 2 ] || fail "lit_in does not count two lit pixels"
    [ "$(lit_in "$out/dots.png" 8x8+0+0)" = 1 ] || fail "lit_in does not keep to its region"
    text_alone "$out/dots.png" 16x8+0+0 || fail "text_alone does not see text alone"
    ! text_alone "$out/dots.png" 8x8+0+0 || fail "text_alone does not see the lit pixel outside its region"
    # grab brings a region of any size back to the game picture's, and at 1x it is the shot.
    work=$out
    for region in 512x384+256+192 1024x768+0+0; do
        grab "$out/grab.png" "$region"
        size=$(identify -format '%wx%h' "$out/grab.png") || fail "identify failed"
        [ "$size" = 512x384 ] || fail "grab of $region is $size, expected 512x384"
    done
    grab "$out/grab.png"
    same_pixels "$out/grab.png" "$out/shot.png" || fail "grab at its default place is not the shot"
    # xev's white window, partly outside the middle of the black root window.
    other_window 10
    [ "$(window_size "$other")" = 200x150 ] || fail "other_window: a $(window_size "$other") window"
    lit_only_in 1024x768+0+0 || fail "lit_only_in: something is lit outside the whole screen"
    ! lit_only_in 512x384+256+192 || fail "lit_only_in does not see a window outside its region"
    # One pixel one level off is near but not the same, except in a region without it; two levels
    # off is not near.
    convert -size 512x384 xc:'#101010' "$out/grey.png" || fail "convert failed"
    convert "$out/grey.png" -fill '#111010' -draw 'point 300,200' "$out/grey1.png" || fail "convert failed"
    convert "$out/grey.png" -fill '#121010' -draw 'point 300,200' "$out/grey2.png" || fail "convert failed"
    near_pixels "$out/grey.png" "$out/grey1.png" || fail "near_pixels: one level apart is not near"
    ! near_pixels "$out/grey.png" "$out/grey2.png" || fail "near_pixels: two levels apart is near"
    ! same_pixels "$out/grey.png" "$out/grey1.png" || fail "same_pixels misses one level in one pixel"
    same_pixels "$out/grey.png" "$out/grey1.png" 512x200+0+0 || fail "same_pixels does not keep to its region"
    # A demo's held controls: repeats merged, two holds apart kept two, the empty run dropped.
    printf 'tessarin-demo 2\nseed 1\ngame 12\n3 F\n2 F\n2 -\n4 F\n1 R\nend\n' >"$out/held.demo"
    [ "$(held_controls "$out/held.demo")" = "F F R" ] \
        || fail "held_controls gives '$(held_controls "$out/held.demo")', expected 'F F R'"
    printf 'demo: x\n250 game "frames" in 5.00 seconds: 50 fps\n245 frames in 5.00 seconds: 49 fps\n' \
        >"$out/timed.out"
    [ "$(timings "$out/timed.out")" = "250 50 245 49" ] || fail "timings gives '$(timings "$out/timed.out")'"
    pid=$XVFB_PID
    xvfb_stop
    ! kill -0 "$pid" 2>/dev/null || fail "Xvfb $pid still running after xvfb_stop"
    echo "lib_xvfb: ok"
fi
