#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Key to picture and key to sound, as a player's hand feels it, for bench/figures.sh.
#   bash bench/latency.sh BUILD [GAME_FOLDER...]
# Each game folder (default BUILD/game; another build's for a before-and-after in one run) plays
# the real game on Xvfb 1920x1080x24 in four modes. tessarin_latency presses Up at random phases
# with XTest (the ship climbs while it is held, then sinks back onto the floor); the hook preloaded into the game stamps every put of the picture and
# every send to the X server, and watches the ship's rows, so a press's latency is the send that
# first carries the ship's move. The floor beside it is what the game's rules leave: the wait for
# the next step to read the keys, one step more (the ship is drawn where the step before put it),
# then the present up to the ship's rows, worked out from the same run's puts. Then a shot's sound:
# Space presses while a private PulseAudio's null sink is recorded, idle and with every other core
# busy.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
shift
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=("$build/game")
tool=$build/bench/latency/tessarin_latency
hook=$build/bench/latency/libtessarin_latency_hook.so
PRESSES=${LATENCY_PRESSES:-48}
cmake --build "$build" --target tessarin_latency tessarin_latency_hook >/dev/null
. "$root/tests/e2e/lib_xvfb.sh"
scratch=$(mktemp -d)
xvfb_on_exit "rm -rf '$scratch'"

# The region the hook watches: about the ship where it lands, and the 6 pixels it climbs, in
# window pixels, for a picture at SCALE with its corner at (X, Y).
region() {   # region SCALE X Y
    echo "$(($2 + 104 * $1)) $(($3 + 200 * $1)) $((96 * $1)) $((56 * $1))"
}

# play FOLDER LOG REGION OPTION...: starts the game, past the title and the menu into a game.
play() {
    local folder=$1 log=$2 area=$3
    shift 3
    mkdir -p "$scratch/home"
    (cd "$folder" && HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config \
        XDG_STATE_HOME=$scratch/home/.state TESSARIN_LATENCY_LOG=$log \
        TESSARIN_LATENCY_REGION=$area LD_PRELOAD=$hook exec ./tessarin "$@" \
        >"$scratch/out" 2>"$scratch/err") &
    pid=$!
    stop_on_exit "$pid"
    sleep 1
    xdotool mousemove 100 100   # onto the window: the keyboard follows the pointer
    # The title holds 8 s unless a key skips it, then the menu waits for Space: Space until the
    # game's frames come, then the ship lands.
    # A title's or the menu's picture is one burst of puts; a game's are 50 frames a second.
    local i lines steady=0
    for ((i = 0; i < 30 && steady < 2; i++)); do
        [ $steady -gt 0 ] || { xdotool keydown space; sleep 0.2; xdotool keyup space; }
        lines=$(wc -l <"$log" 2>/dev/null || echo 0)
        sleep 1
        if [ "$(wc -l <"$log" 2>/dev/null || echo 0)" -gt $((lines + 500)) ]; then
            steady=$((steady + 1))
        else
            steady=0
        fi
    done
    sleep 2
}

stop_game() {
    kill -TERM "$pid" 2>/dev/null || :
    wait "$pid" 2>/dev/null || :
}

# LATENCY_PARTS="picture sound" by default; either alone runs only that part.
parts=${LATENCY_PARTS:-picture sound}
if [[ $parts == *picture* ]]; then
    echo "key to picture at the X server, p50 / p90 / max ms; the floor; frame intervals over 20 s"
    echo "(median / p99 / max ms, and how many exceed 1.5x the median), $PRESSES presses a mode:"
    for folder in "${folders[@]}"; do
        echo "  $folder:"
        xvfb_start 1920x1080 24 2>/dev/null
        while read -r label scale x y options; do
            # shellcheck disable=SC2086
            play "$folder" "$scratch/hook.log" "$(region "$scale" "$x" "$y")" --nosound $options
            printf "    %-28s %s\n" "${label//_/ }" "$(TESSARIN_LATENCY_PRESSES=$scratch/presses \
                "$tool" picture "$scratch/hook.log" "$PRESSES" "$scale" || :)"
            stop_game
            # LATENCY_KEEP=DIR keeps each run's logs, for tessarin_latency figures HOOKLOG PRESSES.
            if [ -n "${LATENCY_KEEP:-}" ]; then
                mkdir -p "$LATENCY_KEEP"
                n=$(find "$LATENCY_KEEP" -name '*.hook' | wc -l)
                cp "$scratch/hook.log" "$LATENCY_KEEP/$n.hook"
                cp "$scratch/presses" "$LATENCY_KEEP/$n.presses"
                echo "$folder $label $scale" >"$LATENCY_KEEP/$n.mode"
            fi
        done <<'MODES'
--window                     1 0 0 --window
--window_--low-cpu           1 0 0 --window --low-cpu
--desktop_(2x)               2 0 0 --desktop
--fullscreen_--scale_auto    2 448 156 --fullscreen --scale auto
MODES
        xvfb_stop
    done
fi
[[ $parts == *sound* ]] || exit 0

# The shot's sound: a private PulseAudio with a null sink, whose monitor tessarin_latency records.
if ! command -v pulseaudio >/dev/null || ! command -v parec >/dev/null; then
    echo "key to sound: skipped (no pulseaudio or parec: Debian packages pulseaudio, pulseaudio-utils)"
    exit 0
fi
# The game, the server and the recorder share the scratch home: its cookie and its .asoundrc.
pulse=$scratch/pulse
mkdir -p "$pulse/run" "$scratch/home"
chmod 700 "$pulse/run"
printf 'pcm.!default pulse\nctl.!default pulse\n' >"$scratch/home/.asoundrc"
export XDG_RUNTIME_DIR=$pulse/run
HOME=$scratch/home pulseaudio --daemonize=no --exit-idle-time=-1 -n --load=module-null-sink \
    --load=module-native-protocol-unix >"$pulse/log" 2>&1 &
stop_on_exit $!
for ((i = 0; i < 50; i++)); do
    HOME=$scratch/home pactl info >/dev/null 2>&1 && break
    sleep 0.1
done

# With LATENCY_SOUND_QUEUES="3x512 2x256 ...", the library's ALSA queue (periods x frames) is set
# by an allegro.cfg for each run instead of the game's own choice ("game").
queues=${LATENCY_SOUND_QUEUES:-game}
# The game sleeps between steps as --desktop does: a busy loop would itself take a core from the
# load.
sound_options=${LATENCY_SOUND_OPTIONS:---window --low-cpu}
# sound_run FOLDER QUEUE LOAD: one measurement; LOAD 1 keeps every other core busy meanwhile.
sound_run() {
    local folder=$1 queue=$2 load=$3 busy=() cfg=$scratch/cfg
    rm -rf "$cfg"
    mkdir -p "$cfg"
    if [ "$queue" != game ]; then
        printf '[sound]\nalsa_numfrags = %s\nalsa_fragsize = %s\n' "${queue%x*}" "${queue#*x}" \
            >"$cfg/allegro.cfg"
    fi
    # shellcheck disable=SC2086
    ALLEGRO=$cfg play "$folder" "$scratch/hook.log" "$(region 1 0 0)" $sound_options
    if [ "$load" = 1 ]; then
        for ((i = 1; i < $(nproc); i++)); do
            (while :; do :; done) &
            busy+=($!)
        done
    fi
    local a b t0 t1 figures
    a=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0) t0=$(date +%s.%N)
    figures=$(HOME=$scratch/home "$tool" sound null.monitor "$PRESSES" || :)
    b=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0) t1=$(date +%s.%N)
    [ ${#busy[@]} -eq 0 ] || kill "${busy[@]}"
    stop_game
    # The game's share of one core meanwhile: the mixer's thread is in it.
    awk -v f="$figures" -v a="$a" -v b="$b" -v t0="$t0" -v t1="$t1" -v hz="$(getconf CLK_TCK)" \
        'BEGIN { printf "%s | game %.1f%% of a core\n", f, 100 * (b - a) / hz / (t1 - t0) }'
}

echo "key to sound on a PulseAudio null sink ($sound_options), p50 / p90 / max ms, $PRESSES presses of Space:"
for folder in "${folders[@]}"; do
    echo "  $folder:"
    xvfb_start 1920x1080 24 2>/dev/null
    for queue in $queues; do
        printf '    %-28s %s\n' "queue $queue, idle" "$(sound_run "$folder" "$queue" 0)"
        printf '    %-28s %s\n' "queue $queue, cores busy" "$(sound_run "$folder" "$queue" 1)"
    done
    xvfb_stop
done
