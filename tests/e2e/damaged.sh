#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Damaged pictures and sounds: for every image and sound file and every kind of damage, the real
# program gives its answer at once, with no crash, no freeze and no stall. Each case runs in its
# own copy of the game folder with the one file damaged; the cases run side by side on a few
# private X servers and each ends as soon as its answer is seen.
#   damaged.sh GAME_FOLDER        (DAMAGED_SLOTS=n sets how many run at once, default 6)
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup damaged.sh "${1-}"
command -v perl >/dev/null || fail "perl is not installed"
slots=${DAMAGED_SLOTS:-6}

# A sound device that plays into nothing, so the mixer runs and plays the samples that loaded.
# ALSA_CONFIG_PATH replaces the system's configuration; the library reads allegro.cfg from the
# folder named by ALLEGRO. Stereo stays on: mono crashes the library at exit.
echo 'pcm.!default { type null }' >"$work/asound.conf"
printf '[sound]\ndigi_card = ALSA\nmidi_card = 0\n' >"$work/allegro.cfg"
export ALSA_CONFIG_PATH=$work/asound.conf ALLEGRO=$work

# One row per file: each damage tried on it, with the answer the program must give.
# Damages: missing, empty, half (cut to half), random (random bytes, same length), one (a valid
# 1x1 picture or one-frame sound), huge (a header claiming 100000x100000), rle (run-length
# compressed with a short stream), offset (pixels said to start at 2 GB), data3gb (a data
# chunk claiming 3 GB). Answers:
#   refused     "Couldn't load FILE: ..." on standard error and exit status 1, nothing shown
#   black       "Loading FILE file failed" on standard error with the screen black
#   shown       the 1x1 picture is drawn in the middle of the title screen, nothing printed
#   no_logo     the message on the title, then a menu without a logo; Esc quits with status 0
#   logo        the menu shows the 1x1 logo at its corner; Esc quits with status 0
#   title       the title starts and nothing is printed: sound loading neither crashed nor stalled
#   plays       the menu, a game with the gun fired and a Rocket launched, and quitting work:
#               the tiny picture is drawn, the sound is played or silent
table="
blocks.bmp        missing=refused empty=refused half=refused random=refused huge=refused rle=refused offset=refused one=plays
sprites.bmp       missing=refused empty=refused half=refused random=refused huge=refused rle=refused offset=refused one=plays
back.bmp          missing=refused empty=refused half=refused random=refused huge=refused rle=refused offset=refused one=plays
calyxlogo.bmp     missing=black   empty=black   half=black   random=black   huge=black   rle=black   offset=black   one=shown
tessarinlogo.bmp  missing=no_logo empty=no_logo half=no_logo random=no_logo huge=no_logo rle=no_logo offset=no_logo one=logo
audio/shoot.wav   missing=title   empty=title   half=title   random=title   data3gb=plays one=plays
audio/explode.wav missing=title   empty=title   half=title   random=title   data3gb=title one=title
audio/launch.wav  missing=title   empty=title   half=title   random=title   data3gb=plays one=plays
"

# --- Writing the damaged files.
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 0xFFFF)); le16 $(($1 >> 16 & 0xFFFF)); }

bmp_header() {   # WIDTH HEIGHT BITS COMPRESSION PIXEL_OFFSET PIXEL_BYTES
    printf BM; le32 $(($5 + $6)); le32 0; le32 "$5"
    le32 40; le32 "$1"; le32 "$2"; le16 1; le16 "$3"; le32 "$4"; le32 "$6"
    le32 2835; le32 2835; le32 0; le32 0
}
# One light yellow pixel (blue, green, red, pad), so it shows on black.
one_pixel() { bmp_header 1 1 24 0 "${1:-54}" 4; printf '\x28\xc8\xc8\x00'; }
# 16x16 at 8 bits: two runs, then the stream stops without an end of line or of picture.
rle_short() { bmp_header 16 16 8 1 $((54 + 1024)) 4; head -c 1024 /dev/zero; printf '\x04\x09\x04\x11'; }
wav_header() {   # DATA_LENGTH: 16-bit mono 22050 Hz PCM
    printf RIFF; le32 $((36 + $1)); printf 'WAVEfmt '; le32 16
    le16 1; le16 1; le32 22050; le32 44100; le16 2; le16 16; printf data; le32 "$1"
}

damage() {   # damage KIND GOOD_FILE TARGET
    local kind=$1 good=$2 target=$3 size
    size=$(stat -c %s "$good")
    rm -f "$target"
    case $kind in
        missing) ;;
        empty) : >"$target" ;;
        half) head -c $((size / 2)) "$good" >"$target" ;;
        random) perl -e 'srand($ARGV[1]); print map { chr int rand 256 } 1 .. $ARGV[0]' \
                    "$size" 7 >"$target" ;;
        one) case $target in
                 *.bmp) one_pixel ;;
                 *.wav) wav_header 2; printf '\x00\x10' ;;
             esac >"$target" ;;
        huge) { bmp_header 100000 100000 24 0 54 4; printf '\x28\xc8\xc8\x00'; } >"$target" ;;
        rle) rle_short >"$target" ;;
        offset) one_pixel $((0x80000000)) >"$target" ;;
        data3gb) { wav_header 3000000000; head -c 4000 /dev/zero; } >"$target" ;;
        *) return 1 ;;
    esac
}

# --- Watching one run of the game in $dir: its process is $pid, its output in $dir/out, err.
shot_to() { shot "$dir/screen.png"; }
# Standard error without the sound library's own notes about the machine's devices.
err_text() { grep -v '^ALSA lib ' "$dir/err"; }
lit() { lit_in "$dir/screen.png" "$1"; }

# Polls CONDITION (a command) every EVERY seconds for up to SECS seconds while the game lives.
# Screenshots cost time on a small machine: what comes late is polled slowly.
until_seen() {   # until_seen SECS EVERY WHAT CONDITION...
    local secs=$1 every=$2 what=$3
    shift 3
    local end
    end=$(awk -v t="$(now)" -v s="$secs" 'BEGIN { printf "%.2f", t + s }')
    until "$@"; do
        if ! proc_alive "$pid"; then
            wait "$pid"
            fail "ended with status $? before $what: $(err_text)"
        fi
        awk -v t="$(now)" -v e="$end" 'BEGIN { exit !(t < e) }' || fail "$what not seen within $secs s"
        sleep "$every"
    done
}

ended_within() {   # ended_within SECS: sets rc
    local end=$((SECONDS + $1))
    while proc_alive "$pid"; do
        [ $SECONDS -lt $end ] || fail "did not end within $1 s"
        sleep 0.05
    done
    wait "$pid"
    rc=$?
}

has_message() { err_text | grep -qxF "$1"; }
screen_black() { shot_to; [ "$(lit 512x384+0+0)" -eq 0 ]; }
menu_up() { shot_to; shows_menu "$dir/screen.png"; }
game_up() { shot_to; shows_game "$dir/screen.png"; }
# The title's first picture: lit in the middle, black at the corners (the root window behind the
# game is not black).
title_up() { shot_to; [ "$(lit 16x16+0+0)" -eq 0 ] && [ "$(lit 64x16+224+184)" -gt 0 ]; }
centre_pixel() { shot_to; [ "$(lit 1x1+255+191)" -eq 1 ]; }
no_error() { [ -z "$(err_text)" ] || fail "printed on standard error: $(err_text)"; }

answer_refused() {
    ended_within 5
    local first lines
    first=$(err_text | head -n 1)
    lines=$(err_text | wc -l)
    [ "${first#"Couldn't load $file: "}" != "$first" ] && [ "$lines" -eq 1 ] \
        || fail "standard error should be one \"Couldn't load $file: \" line: $(err_text)"
    [ $rc -eq 1 ] || fail "exit status $rc, expected 1"
    [ ! -s "$dir/out" ] || fail "standard output got: $(cat "$dir/out")"
    seen="message, status 1"
}

answer_black() {
    until_seen 5 0.1 "the message" has_message "Loading $file file failed"
    screen_black || fail "the screen is not black after the message"
    [ "$(err_text)" = "Loading $file file failed" ] || fail "standard error: $(err_text)"
    seen="message, black screen"
}

answer_shown() {
    until_seen 5 0.1 "the 1x1 picture in the middle" centre_pixel
    no_error
    seen="1x1 shown"
}

menu_then_quit() {
    key_hold Escape
    ended_within 5
    [ $rc -eq 0 ] || fail "exit status $rc after Esc on the menu, expected 0"
}

answer_no_logo() {
    until_seen 8 0.3 "the message" has_message "Loading $file file failed"
    screen_black || fail "the screen is not black after the message"
    until_seen 12 0.4 "the menu" menu_up
    [ "$(lit 300x100+106+50)" -eq 0 ] || fail "the menu shows a logo"
    menu_then_quit
    [ "$(err_text)" = "Loading $file file failed" ] || fail "standard error: $(err_text)"
    seen="message, menu without logo, status 0"
}

answer_logo() {
    until_seen 14 0.4 "the menu" menu_up
    [ "$(lit 1x1+106+50)" -eq 1 ] && [ "$(lit 300x100+106+50)" -eq 1 ] \
        || fail "the menu does not show the 1x1 logo at (106, 50)"
    menu_then_quit
    no_error
    seen="menu with 1x1 logo, status 0"
}

answer_plays() {
    until_seen 14 0.4 "the menu" menu_up
    key_hold space
    until_seen 5 0.2 "a game" game_up
    key_hold space 0.6   # the gun fires at once, the Rocket follows while fire is held
    game_up || fail "the game is gone after firing"
    key_hold Escape
    until_seen 5 0.2 "the menu after the game" menu_up
    menu_then_quit
    no_error
    seen="menu, game, status 0"
}

answer_title() {
    until_seen 5 0.1 "the title" title_up
    no_error
    seen="title shown"
}

# --- One case, in a subshell of its own so that a failure ends only it. Its exit trap (the
# shared helper's) stops its game and removes its folder; the slot's X server is not its own.
run_case() {   # run_case INDEX FILE DAMAGE ANSWER
    local index=$1 damage_kind=$3 answer=$4
    file=$2
    dir=$work/case$index
    work=$dir XVFB_PID= XVFB_TRAPS= E2E_PIDS=
    xvfb_on_exit "rm -rf '$dir'"
    mkdir "$dir" && cp -r "$game/." "$dir" || fail "could not copy $game"
    damage "$damage_kind" "$game/$file" "$dir/$file" || fail "no damage called $damage_kind"
    game_start "$dir"
    "answer_$answer"
}

# The row of one finished case: file, damage, answer, what was seen (or why it failed), seconds.
case_row() {   # case_row INDEX FILE DAMAGE ANSWER
    local log=$work/row$1 status t0
    t0=$(now)
    (
        seen=
        fail() { echo "FAIL: $*" >"$log.why"; exit 1; }
        run_case "$@"
        echo "$seen" >"$log.why"
    ) 2>>"$work/row$1.log"
    status=$?
    printf '%-18s %-8s %-8s %-6s %5s  %s\n' "$2" "$3" "$4" "$([ $status -eq 0 ] && echo ok || echo FAIL)" \
        "$(awk -v a="$t0" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }')" \
        "$(cat "$log.why" 2>/dev/null)" >"$log"
    return $status
}

# --- The table, expanded into cases; the long ones first so the slots finish together.
cases=()
while read -r file entries; do
    [ -n "$file" ] || continue
    for entry in $entries; do
        case ${entry#*=} in
            plays | no_logo | logo) cases=("$file ${entry%=*} ${entry#*=}" "${cases[@]}") ;;
            *) cases+=("$file ${entry%=*} ${entry#*=}") ;;
        esac
    done
done <<<"$table"
note "${#cases[@]} cases on $slots displays"

# A slot takes the next case no other slot has claimed (mkdir is atomic) until none is left.
# Each slot ends its own cases and X server however it ends (a subshell starts without traps).
slot() {
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    XVFB_TRAPS= E2E_PIDS=
    xvfb_on_exit :
    xvfb_start 2>>"$work/slots.log"
    local i failed=0
    for i in "${!cases[@]}"; do
        mkdir "$work/claim$i" 2>/dev/null || continue
        # shellcheck disable=SC2086
        case_row "$i" ${cases[$i]} || failed=1
    done
    return $failed
}

begin=$SECONDS
slot_pids=()
for ((s = 0; s < slots; s++)); do
    slot &
    slot_pids+=($!)
done
failed=0
for p in "${slot_pids[@]}"; do
    wait "$p" || failed=1
done

printf '%-18s %-8s %-8s %-6s %5s  %s\n' file damage answer result time seen >&2
for i in "${!cases[@]}"; do
    cat "$work/row$i" >&2 2>/dev/null || echo "${cases[$i]}: not run" >&2
done
note "the whole table took $((SECONDS - begin)) s"
for i in "${!cases[@]}"; do
    if [ -s "$work/row$i.log" ] && grep -q FAIL "$work/row$i" 2>/dev/null; then
        note "log of ${cases[$i]}:"
        cat "$work/row$i.log" >&2
    fi
done
[ $failed -eq 0 ] || fail "some damaged files were not answered as documented"
echo "damaged: ok"
