#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole program as a player meets it: the title's five screens in order over about 10 s, the
# menu, Space for a short game, Esc back to the menu (which must not take that Esc as a quit),
# Esc again to leave with status 0.
#   program.sh GAME_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup program.sh "${1-}"

# What the screen shows. The credit screens have a role line at y 160 and a name line at y 180.
screen_state() {
    local f=$work/state.png
    shot "$f"
    if shows_menu "$f"; then
        echo menu
    elif shows_game "$f"; then
        echo game
    elif [ "$(white_in "$f" 48x8+200+160)" -gt 0 ] && text_alone "$f" 512x28+0+160; then
        # "Graphics" is two characters longer than "Coding"
        if [ "$(white_in "$f" 16x8+248+160)" -gt 0 ]; then echo graphics; else echo coding; fi
    elif text_alone "$f" 64x8+200+180; then
        echo presents
    elif [ "$(lit_in "$f" 512x384+0+0)" -eq 0 ]; then
        echo black
    elif [ "$(lit_in "$f" 64x32+224+176)" -gt 0 ]; then
        echo image
    else
        echo other
    fi
}

xvfb_start
game_start
started=$SECONDS

# --- The title: record the screens it passes through until the menu comes.
seen=
end=$((SECONDS + 40))
while :; do
    running || fail "tessarin ended during the title: $(cat "$work/err")"
    [ $SECONDS -lt $end ] || fail "no menu within 40 s; title screens seen: $seen"
    state=$(screen_state)
    case $state in
        black | other) ;;   # between screens, or before the display is up
        *) [ "${seen##* }" = "$state" ] || seen="$seen $state" ;;
    esac
    [ "$state" != menu ] || break
done
title_seconds=$((SECONDS - started))
cp "$work/state.png" "$work/menu.png"
note "title screens:$seen ($title_seconds s to the menu)"
[ "$seen" = " image presents image coding graphics menu" ] \
    || fail "title screens in the wrong order:$seen"
[ "$title_seconds" -ge 9 ] || fail "the title took $title_seconds s, expected five screens of 2 s"
if grep -q "file failed" "$work/err"; then fail "a title image did not load: $(cat "$work/err")"; fi

# --- The menu: every help line has text where it belongs, and the logo is above them.
for line in 48x8+140+150 64x8+140+168 64x8+260+150 72x8+260+168 104x8+196+186 \
            176x8+160+204 72x8+140+240 80x8+260+240 160x8+160+276; do
    [ "$(white_in "$work/menu.png" "$line")" -gt 0 ] || fail "no menu text at $line"
done
[ "$(lit_in "$work/menu.png" 512x98+0+50)" -gt 1000 ] || fail "no logo above the menu's help lines"

# --- Space plays a short game: the room fills the playfield and the status line shows.
key_hold space
wait_state game 10
[ "$(lit_in "$work/game.png" 512x320+0+0)" -gt 50000 ] || fail "the game screen's playfield is empty"
key_hold Right 0.8
key_hold space
key_hold Up 0.5
running || fail "tessarin ended during the game: $(cat "$work/err")"

# --- Esc held well past the game's end: the menu comes and must wait for its release.
key_hold Escape 0.8
wait_state menu 10
sleep 1.5
running || fail "the Esc that ended the game also quit the program"
[ "$(screen_state)" = menu ] || fail "the menu did not stay after the game"

# --- Esc in the menu leaves the program with status 0.
key_hold Escape
wait_end 10
[ $rc -eq 0 ] || fail "exit status $rc after quitting from the menu, expected 0: $(cat "$work/err")"
grep -q ' game "frames" in ' "$work/out" || fail "no timing lines after the game: $(cat "$work/out")"
echo "program: ok"
