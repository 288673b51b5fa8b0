#!/usr/bin/env bash
# Writes the game's four cues next to this script, with sox. Each cue's length and sample
# format are part of the game: a cue plays until its end or until the next cue cuts it off, so
# the silence after a short sound keeps its full length. Qt's sound effects drop the last
# 0.15-0.2 s of a cue on PulseAudio, so every sound ends at least a quarter second before its
# cue does.
#
# Each cue keeps its energy in a band of its own, so that a recording tells which cue sounds
# (tests/e2e/sound_pulse_test.sh relies on these bands):
#   wrong.wav    70-440 Hz     a low buzz: a 100 Hz sawtooth cut above its third harmonic
#   paddle.wav   450-800 Hz    a soft knock falling from 680 to 520 Hz
#   correct.wav  1050-2300 Hz  a rising chime of four notes, C#6 E6 A6 C#7
#   hit.wav      3000-4500 Hz  a bright ping at 3700 Hz
#
#   res/sounds/make-cues.sh
set -euo pipefail

cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Without dither the silence stays exact and no noise leaks into another cue's band.
sox_exact=(sox --no-show-progress -D)
rate_11k=(-r 11025 -c 2)
pcm_8bit=(-b 8 -e unsigned-integer)
rate_44k=(-r 44100 -c 2)
pcm_16bit=(-b 16 -e signed-integer)

# Pads the sound $work/$1.wav with silence to exactly $2 frames and writes it as $1.wav in
# the sample encoding given after.
write_cue() {
    local name=$1 frames=$2
    shift 2
    local sound
    sound=$(soxi -s "$work/$name.wav")
    if [ "$sound" -gt "$frames" ]; then
        echo "$name: the sound takes $sound frames, more than the cue's $frames" >&2
        exit 1
    fi
    "${sox_exact[@]}" "$work/$name.wav" "$@" "$name.wav" pad 0 "$((frames - sound))s"
}

"${sox_exact[@]}" "${rate_11k[@]}" -n "$work/hit.wav" \
    synth 0.05 sine 3700 fade l 0 0.05 0.046 gain -4
write_cue hit 43829 "${pcm_8bit[@]}"

"${sox_exact[@]}" "${rate_11k[@]}" -n "$work/paddle.wav" \
    synth 0.07 sine 680-520 fade h 0.004 0.07 0.06 gain -9
write_cue paddle 52472 "${pcm_8bit[@]}"

# Each note rings on under the next; the last one fades out over most of the rest.
notes=(1109 1319 1760 2217)
# Lengths in frames; the notes start 0.13 s apart.
attack=220
for i in "${!notes[@]}"; do
    ring=22050
    [ "$i" -eq $((${#notes[@]} - 1)) ] && ring=79380
    "${sox_exact[@]}" "${rate_44k[@]}" -n "$work/note$i.wav" \
        synth "${ring}s" sine "${notes[$i]}" fade l "${attack}s" "${ring}s" "$((ring - attack))s" \
        pad "$((i * 5733))s"
done
"${sox_exact[@]}" -m "$work"/note*.wav "$work/correct.wav" gain -n -3
write_cue correct 111472 "${pcm_16bit[@]}"

"${sox_exact[@]}" "${rate_44k[@]}" -n "$work/wrong.wav" \
    synth 0.6 sawtooth 100 sinc -350 -t 50 fade t 0.01 0.6 0.06 gain -n -4
write_cue wrong 37423 "${pcm_16bit[@]}"
