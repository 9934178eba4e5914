#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Hears the game: ALSA's file plugin records the library's mixed output in real time, and the shot
# fired in a game must show up there as sound, with silence before it and during the title.
# Then one short demo of two shots is played back at the settings file's volume 100, 50 and 0:
# the mixer's full level at 100, half of it at 50, by the mixer's 127/255, and silence at 0.
#   sound.sh GAME_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup sound.sh "${1-}"
for tool in od awk; do command -v $tool >/dev/null || fail "$tool is not installed"; done
raw=$work/mixed.raw

# The default PCM writes everything played into $raw and throws it away (null slave), so no
# sound card is needed. ALSA_CONFIG_PATH replaces the system's configuration entirely.
cat >"$work/asound.conf" <<EOF
pcm.!default {
    type file
    slave.pcm { type null }
    file "$raw"
    format "raw"
}
EOF
# The library reads allegro.cfg from the folder named by ALLEGRO. One fragment of 441 frames
# (10 ms) makes the file follow the game closely. Stereo stays on: mono crashes it at exit.
cat >"$work/allegro.cfg" <<EOF
[sound]
digi_card = ALSA
midi_card = 0
sound_freq = 44100
alsa_numfrags = 1
alsa_fragsize = 441
EOF

# Output is unsigned 16-bit stereo, silence 0x8000. Prints how many 16-bit values from byte
# $1 for $2 bytes stray from silence by more than a whisper.
loud_in() {
    od -An -v -tu2 -j "$1" -N "$2" "$raw" \
        | awk '{ for (i = 1; i <= NF; i++) if ($i > 32768 + 64 || $i < 32768 - 64) n++ } END { print n + 0 }'
}
raw_size() {   # whole frames only
    local n
    n=$(stat -c %s "$raw" 2>/dev/null || echo 0)
    echo $((n / 4 * 4))
}

# A copy of the game with the shot as its only sound, so what is heard after pressing fire is the
# shot and not the Rocket that held fire also launches (whose missing sample must stay silent).
copy=$work/game
cp -r "$game" "$copy" || fail "could not copy $game"
rm -f "$copy/audio/launch.wav" "$copy/audio/explode.wav"
[ -f "$copy/audio/shoot.wav" ] || fail "no audio/shoot.wav in $game"

xvfb_start
ALSA_CONFIG_PATH="$work/asound.conf" ALLEGRO="$work" game_start "$copy"

wait_state menu 40
grep -q "Sound init failed" "$work/out" \
    && fail "the sound system did not start with ALSA's file plugin: $(cat "$work/err")"
size=$(raw_size)
[ "$size" -gt $((44100 * 4 * 5)) ] \
    || fail "only $size bytes mixed during the title; the output is not following in real time"
loud=$(loud_in 0 "$size")
[ "$loud" -eq 0 ] || fail "$loud loud values during the title and menu, which play nothing"
note "title and menu: $size bytes mixed, all silent"

key_hold space
wait_state game 10
sleep 1.0   # lets anything set off by the menu's Space die away

before=$(raw_size)
sleep 0.5
quiet_end=$(raw_size)
loud=$(loud_in "$before" $((quiet_end - before)))
[ "$loud" -eq 0 ] || fail "$loud loud values in a game before any shot"

key_hold space
sleep 0.6
after=$(raw_size)
loud=$(loud_in "$quiet_end" $((after - quiet_end)))
note "after the shot: $loud loud values in $(( (after - quiet_end) / 4 )) frames"
# The shot sound lasts tens of milliseconds: well over a thousand loud values.
[ "$loud" -ge 1000 ] || fail "the shot was not heard ($loud loud values after pressing fire)"

game_quit 10 10
[ $rc -eq 0 ] || fail "exit status $rc with sound running, expected 0: $(cat "$work/err")"

# --- The volume setting. The three playbacks run side by side, each mixing into its own file.
printf 'tessarin-demo 1\nseed 1\ngame 100\n10 -\n3 F\n10 -\n3 F\n74 -\nend\n' >"$work/shots.demo"
volumes=(100 50 0)
pids=()
for v in "${volumes[@]}"; do
    sed "s|$raw|$work/volume$v.raw|" "$work/asound.conf" >"$work/asound$v.conf"
    printf 'volume = %s\n' "$v" >"$work/volume$v.conf"
    (cd "$copy" && ALSA_CONFIG_PATH="$work/asound$v.conf" ALLEGRO="$work" exec ./tessarin \
        --config "$work/volume$v.conf" --playdemo "$work/shots.demo" \
        >"$work/volume$v.out" 2>"$work/volume$v.err") &
    pids+=($!)
    stop_on_exit $!
done
for i in "${!volumes[@]}"; do
    wait "${pids[i]}" || fail "the playback at volume ${volumes[i]} failed: $(cat "$work/volume${volumes[i]}.err")"
done
# The sum of every value's distance from silence: the mixer scales each sample linearly.
loudness() {
    od -An -v -tu2 "$work/volume$1.raw" \
        | awk '{ for (i = 1; i <= NF; i++) { d = $i - 32768; s += d < 0 ? -d : d } } END { print s + 0 }'
}
full=$(loudness 100)
half=$(loudness 50)
none=$(loudness 0)
note "loudness of the two shots: $full at volume 100, $half at 50, $none at 0"
[ "$full" -gt 1000000 ] || fail "the shots were not heard at volume 100 ($full)"
# Volume 100 is the mixer's full level: each shot's 22050 Hz mono sample, doubled in rate and
# played on both sides at the centre pan's 127/255, comes out at that part of its own loudness.
[ "$(head -c 44 "$copy/audio/shoot.wav" | tail -c 8 | head -c 4)" = data ] \
    || fail "audio/shoot.wav is not a plain 44-byte-header WAV"
source=$(od -An -v -td2 -j 44 "$copy/audio/shoot.wav" \
    | awk '{ for (i = 1; i <= NF; i++) s += $i < 0 ? -$i : $i } END { print s + 0 }')
awk -v f="$full" -v s="$source" 'BEGIN { r = f / (2 * 2 * 2 * s); exit !(r > 0.478 && r < 0.518) }' \
    || fail "volume 100 is $full, expected 127/255 of the two shots' doubled stereo $source"
awk -v f="$full" -v h="$half" 'BEGIN { r = h / f; exit !(r > 0.478 && r < 0.518) }' \
    || fail "volume 50 is $half against $full at 100, expected 127/255 of it"
[ "$none" -eq 0 ] || fail "volume 0 is not silent ($none)"
echo "sound: ok"
