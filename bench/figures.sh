#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The performance figures, printed, and the draw-cost plot, written into the build folder:
#   - the tour demo replayed headless (every frame drawn into memory bitmaps): steps per second
#   - the same demo with --timedemo in the game's window under a private Xvfb
#   - the time Alt+Enter's switch between a window and the full screen takes there
#   - its instructions per step under valgrind --tool=callgrind (stable from run to run)
#   - the instructions of one game-controller poll with none, one and two virtual pads
#   - BUILD/drawcost.png: the draw pass against the number of live sprites, beside the library's
#     own blit floor (BUILD/drawcost.csv holds the numbers)
#   - the enlarged present into a memory bitmap against its blit floor, and the whole present to an
#     X11 window at 2x and 5x on 16- and 24-bit Xvfb displays, as a share of the 20 ms step
#   - the share of one core the game takes with --low-cpu while a short demo plays, on Xvfb screens
#     of 1920x1080 and 3840x2160 at 16 and 24 bits, and playing --desktop, on the menu and in the
#     background, from /proc/PID/stat; with FIGURES_BEFORE=DIR (another build's game folder) the
#     same for that game alongside, in the same run
#   - key to picture and key to sound in four modes, with the floor beside each (bench/latency.sh),
#     for the FIGURES_BEFORE game too
# Usage: bash bench/figures.sh [BUILD]   (BUILD defaults to build/, made by bash run.sh test)
# Times vary from run to run on a shared machine; the best of a few runs is shown.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
demo=$root/demos/tour.demo
replay=$build/tools/replay/tessarin_replay
game=$build/game/tessarin
drawcost=$build/bench/drawcost/tessarin_drawcost

switchcost=$build/bench/switchcost/tessarin_switchcost
bench=$build/bench/tessarin_bench

cmake --build "$build" --target tessarin tessarin_replay tessarin_drawcost tessarin_switchcost \
    tessarin_bench >/dev/null
steps=$(awk '/^game /{print $2}' "$demo")
echo "tour demo: $steps steps ($((steps / 50)) seconds of play at 50 steps a second)"

# The speed line of a replay: "timedemo: N steps in S seconds: R steps per second".
best_rate() {
    local best=0 rate
    for _ in 1 2 3; do
        rate=$("$@" | awk '/^timedemo:/{print $(NF-3)}')
        [ "${rate:-0}" -gt "$best" ] && best=$rate
    done
    echo "$best"
}

rate=$(best_rate "$replay" "$demo")
echo "headless replay: $rate steps per second, $((rate / 50))x real time"

if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    (
        . "$root/tests/e2e/lib_xvfb.sh"
        xvfb_start
        cd "$build/game"
        rate=$(best_rate ./tessarin --nosound --timedemo "$demo" 2>/dev/null)
        echo "--timedemo under Xvfb: $rate steps per second, $((rate / 50))x real time"
        xvfb_stop
        xvfb_start 1920x1080
        "$switchcost" 20
    )
else
    echo "--timedemo under Xvfb: skipped (no Xvfb or xdotool)"
fi

if command -v valgrind >/dev/null; then
    out=$(mktemp)
    # Only the game's own work counts: its steps and the frames drawn after them.
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='GameStep()' \
        --toggle-collect='SpriteDrawAll()' "$replay" "$demo" >/dev/null 2>&1
    ir=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/{gsub(",", "", $1); print $1}')
    rm -f "$out"
    echo "callgrind: $ir instructions in the steps and frames, $((ir / steps)) per step and frame"
    # BM_PadPoll polls a fixed 10,000 times, and once more on each side to plug and unplug.
    for pads in 0 1 2; do
        valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='PadPoll()' \
            "$build/bench/tessarin_bench" --benchmark_filter="PadPoll/$pads/" >/dev/null 2>&1
        ir=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/{gsub(",", "", $1); print $1}')
        rm -f "$out"
        echo "callgrind: $((ir / 10002)) instructions per pad poll with $pads virtual pads"
    done
else
    echo "callgrind: skipped (no valgrind)"
fi

"$drawcost" "$build/game" 8 >"$build/drawcost.csv"
awk -F, 'NR > 1 && ($1 == 0 || $1 == 64 || $1 == 128 || $1 == 256) {
    printf "draw pass, %3d sprites: %6.1f us, floor %6.1f us", $1, $2, $3
    if ($1 > 0) printf ", %.2fx the floor", $4
    printf "\n" }' \
    "$build/drawcost.csv"
if command -v gnuplot >/dev/null; then
    gnuplot <<EOF
set terminal png size 800,500 noenhanced
set output "$build/drawcost.png"
set datafile separator ","
set title "Draw pass (SpriteDrawAll) against live sprites"
set xlabel "live sprites"
set ylabel "microseconds per frame"
set key top left
set grid
set xrange [0:256]
plot "$build/drawcost.csv" using 1:2 skip 1 with linespoints title "SpriteDrawAll", \
     "$build/drawcost.csv" using 1:3 skip 1 with linespoints title "floor: blit + masked_blit of the same rectangles"
EOF
    echo "plot: $build/drawcost.png"
else
    echo "plot: skipped (no gnuplot; the numbers are in $build/drawcost.csv)"
fi

# The enlarged present into a memory bitmap against the library's plain blit of a picture of the
# enlarged size and the same depth: the best of five runs of each.
"$bench" --benchmark_filter='PresentVsFloor/./../40$' --benchmark_repetitions=5 2>/dev/null | awk '
    function ns(v) { return v ~ /k$/ ? v * 1e3 : v ~ /M$/ ? v * 1e6 : v + 0 }
    /^BM_PresentVsFloor\/[^ ]*\/40 / {
        for (i = 2; i <= NF; i++) if (split($i, kv, "=") == 2) c[kv[1]] = ns(kv[2])
        k = $1; if (!(k in p)) order[++n] = k
        if (!(k in p) || c["present_ns"] < p[k]) p[k] = c["present_ns"]
        if (!(k in f) || c["floor_ns"] < f[k]) f[k] = c["floor_ns"]
    }
    END { for (i = 1; i <= n; i++) { split(order[i], a, "/")
        printf "present into memory, %sx, %s-bit: %4.0f us, floor %4.0f us, %.2fx the floor\n",
            a[2], a[3], p[order[i]] / 1e3, f[order[i]] / 1e3, p[order[i]] / f[order[i]] } }'

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "present to a window and CPU shares: skipped (no Xvfb or xdotool)"
    exit 0
fi

# The whole present to the game's window, opened as the game opens it, on a 4K display.
for depth in 16 24; do
    (
        . "$root/tests/e2e/lib_xvfb.sh"
        xvfb_start 3840x2160 "$depth" 2>/dev/null
        for scale in 2 5; do
            TESSARIN_BENCH_WINDOW=$scale "$bench" --benchmark_filter=PresentWindow \
                --benchmark_repetitions=3 2>/dev/null | awk -v d="$depth" -v s="$scale" '
                /^BM_PresentWindow / {
                    for (i = 2; i <= NF; i++) if (split($i, kv, "=") == 2) c[kv[1]] = kv[2]
                    ns = c["present_ns"] + 0; u = c["present_ns"]
                    if (u ~ /k$/) ns *= 1e3; else if (u ~ /M$/) ns *= 1e6
                    if (!best || ns < best) { best = ns; share = c["step_share_pct"]; sd = c["screen_depth"] }
                }
                END { printf "present to a %sx window on a %s-bit display (%s-bit screen): %.2f ms, %.1f%% of a step\n",
                      s, d, sd, best / 1e6, share }'
        done
    )
done

# A short game for the CPU shares: 12 s in which the ship sits, flies and fires in room 0.
figures_work=$(mktemp -d)
trap 'rm -rf "$figures_work"' EXIT
cat >"$figures_work/sit.demo" <<'DEMO'
tessarin-demo 1
seed 1
game 600
100 -
150 R
100 UF
150 L
100 F
end
DEMO

# cpu_share GAME SIZE DEPTH OPTION...: the share of one core over 8 s of the demo's play, then the
# steps and frames per second the game reports at its end.
cpu_share() {
    local folder=$1 size=$2 depth=$3
    shift 3
    (
        . "$root/tests/e2e/lib_xvfb.sh"
        xvfb_start "$size" "$depth" 2>/dev/null
        cd "$folder"
        ./tessarin --nosound --low-cpu "$@" --playdemo "$figures_work/sit.demo" \
            >"$figures_work/out" 2>&1 &
        pid=$!
        stop_on_exit "$pid"
        sleep 2
        a=$(awk '{ print $14 + $15 }' "/proc/$pid/stat") t0=$(date +%s.%N)
        sleep 8
        b=$(awk '{ print $14 + $15 }' "/proc/$pid/stat") t1=$(date +%s.%N)
        wait "$pid"
        # "600 game "frames" in 12.00 seconds: 50 fps", then the same for the frames drawn.
        counts=$(grep -A1 -m1 'game "frames" in' "$figures_work/out" | awk '{ print $1, $(NF - 1) }' | paste -sd' ')
        awk -v a="$a" -v b="$b" -v t0="$t0" -v t1="$t1" -v hz="$(getconf CLK_TCK)" -v c="$counts" \
            'BEGIN { split(c, n, " ")
                     printf "%5.1f%%, frames/steps %s/%s (%s/%s a second)", 100 * (b - a) / hz / (t1 - t0),
                         n[3], n[1], n[4], n[2] }'
    )
}

before=${FIGURES_BEFORE:-}
echo "CPU with --low-cpu while playing, share of one core over 8 s${before:+ (before: $before)}:"
while read -r size depth scale options; do
    # shellcheck disable=SC2086
    now=$(cpu_share "$build/game" "$size" "$depth" $options)
    printf '  %s %s-bit, %-30s %s\n' "$size" "$depth" "$options ($scale):" "$now"
    # shellcheck disable=SC2086
    [ -z "$before" ] || printf '  %38s before: %s\n' "" "$(cpu_share "$before" "$size" "$depth" $options)"
done <<'TABLE'
1920x1080 24 1x --window
1920x1080 24 2x --fullscreen --scale auto
3840x2160 16 5x --fullscreen --scale auto
3840x2160 24 5x --fullscreen --scale auto
TABLE

# --desktop itself (2x on a 1080p screen, --low-cpu): playing, on the menu, and in the background.
# desktop_share GAME STATE: the share of one core over 8 s in that state.
desktop_share() {
    local folder=$1 state=$2
    (
        . "$root/tests/e2e/lib_xvfb.sh"
        xvfb_start 1920x1080 24 2>/dev/null
        mkdir -p "$figures_work/home"
        cd "$folder"
        HOME=$figures_work/home XDG_CONFIG_HOME=$figures_work/home/.config \
            XDG_STATE_HOME=$figures_work/home/.state ./tessarin --desktop --nosound \
            >"$figures_work/out" 2>&1 &
        pid=$!
        stop_on_exit "$pid"
        sleep 1
        xdotool mousemove 100 100
        for _ in 1 2 3 4 5 6; do
            xdotool keydown space; sleep 0.2; xdotool keyup space; sleep 0.5
        done   # past the title onto the menu, and into a game when a press lands there
        case $state in
            menu) xdotool keydown Escape; sleep 0.2; xdotool keyup Escape; sleep 1 ;;
            unfocused)
                xev -geometry 200x150+1200+500 -name other >/dev/null 2>&1 &
                stop_on_exit $!
                wait_for xdotool search --name '^other$' >/dev/null
                xdotool windowfocus "$(xdotool search --name '^other$' | head -n 1)"
                ;;
        esac
        sleep 1
        a=$(awk '{ print $14 + $15 }' "/proc/$pid/stat") t0=$(date +%s.%N)
        sleep 8
        b=$(awk '{ print $14 + $15 }' "/proc/$pid/stat") t1=$(date +%s.%N)
        awk -v a="$a" -v b="$b" -v t0="$t0" -v t1="$t1" -v hz="$(getconf CLK_TCK)" \
            'BEGIN { printf "%5.1f%%", 100 * (b - a) / hz / (t1 - t0) }'
    )
}
echo "CPU with --desktop (2x on 1920x1080), share of one core over 8 s${before:+ (before: $before)}:"
for state in playing menu unfocused; do
    printf '  %-10s %s' "$state:" "$(desktop_share "$build/game" "$state")"
    [ -z "$before" ] || printf ', before: %s' "$(desktop_share "$before" "$state")"
    printf '\n'
done

bash "$root/bench/latency.sh" "$build" ${before:+"$before"} "$build/game"
