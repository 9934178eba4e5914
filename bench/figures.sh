#!/usr/bin/env bash
# The performance figures, printed, and the draw-cost plot, written into the build folder:
#   - the tour demo replayed headless (every frame drawn into memory bitmaps): steps per second
#   - the same demo with --timedemo in the game's window under a private Xvfb
#   - its instructions per step under valgrind --tool=callgrind (stable from run to run)
#   - the instructions of one game-controller poll with none, one and two virtual pads
#   - BUILD/drawcost.png: the draw pass against the number of live sprites, beside the library's
#     own blit floor (BUILD/drawcost.csv holds the numbers)
# Usage: bash bench/figures.sh [BUILD]   (BUILD defaults to build/, made by bash run.sh test)
# Times vary from run to run on a shared machine; the best of a few runs is shown.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
demo=$root/demos/tour.demo
replay=$build/tools/replay/tessarin_replay
game=$build/game/tessarin
drawcost=$build/bench/drawcost/tessarin_drawcost

cmake --build "$build" --target tessarin tessarin_replay tessarin_drawcost tessarin_bench >/dev/null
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
