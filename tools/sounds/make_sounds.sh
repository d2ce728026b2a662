#!/usr/bin/env bash
# Synthesises every sound clip of the game with SoX, from nothing but this
# script, into content/resources/Sounds/ (or the folder given as $1).
# The output is byte-for-byte the same on every run: SoX runs repeatable (-R:
# fixed seeds for the noise generators and the Ogg stream serial) and without
# dither (-D). Effects are 16-bit mono WAV at 22.05 kHz; music is mono Ogg
# Vorbis at 22.05 kHz. Everything is made at 44.1 kHz first (the plucked-string
# generator needs it) and resampled once at the end.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=${1:-"$here/../../content/resources/Sounds"}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v sox >/dev/null || { echo "make_sounds: sox is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

readonly synth_rate=44100
readonly final_rate=22050

sx() { sox -R -D -V1 "$@"; }

# synthesise NAME EFFECT...: a piece generated from silence into $work/NAME.wav.
synthesise() {
  local name=$1
  shift
  sx -r "$synth_rate" -c 1 -n -e floating-point -b 32 "$work/$name.wav" "$@"
}

# concat NAME PART...: the parts one after the other.
concat() {
  local name=$1
  shift
  local parts=()
  for p in "$@"; do parts+=("$work/$p.wav"); done
  sx "${parts[@]}" -e floating-point -b 32 "$work/$name.wav"
}

# mixdown NAME VOLUME PART [VOLUME PART]...: the parts played together.
mixdown() {
  local name=$1
  shift
  local args=()
  while [ $# -gt 0 ]; do
    args+=(-v "$1" "$work/$2.wav")
    shift 2
  done
  sx -m "${args[@]}" -e floating-point -b 32 "$work/$name.wav"
}

# effect NAME FILE: a finished effect, peak at -1 dBFS.
effect() {
  sx "$work/$1.wav" -r "$final_rate" -e signed-integer -b 16 "$out/$2.wav" gain -n -1
}

# ---------------------------------------------------------------------------
# Effects. Short percussive envelopes (fade ... l) so nothing rings past 1.5 s.

# Coin: a bright two-note chime, B5 then a ringing E6, square with an octave on top.
synthesise coin_a synth 0.07 square 987.77 synth 0.07 sine mix 1975.5 lowpass 7000 fade q 0.002 0.07 0.01
synthesise coin_b synth 0.42 square 1318.5 synth 0.42 sine mix 2637 lowpass 7000 fade q 0.002 0.42 0.4 gain -2
concat coin coin_a coin_b
effect coin Coin

# Pop: a quick upward blip.
synthesise pop synth 0.09 sine 260:950 synth 0.09 sine mix 520:1900 fade h 0.002 0.09 0.07
effect pop Pop

# Deflate: a hiss whose pitch falls as the air runs out, with a faint whistle.
synthesise deflate_hiss synth 0.85 whitenoise bandpass 3200 1.2q
synthesise deflate_whistle synth 0.85 sine 1900:700 gain -14
mixdown deflate_raw 0.7 deflate_hiss 1 deflate_whistle
sx "$work/deflate_raw.wav" "$work/deflate.wav" bend 0.05,-1600,0.7 fade q 0.03 0.85 0.3
effect deflate DeflateHead

# Needle: a tiny click, then a short high tone.
synthesise needle_click synth 0.006 whitenoise highpass 2500 fade t 0 0.006 0.004
synthesise needle_tone synth 0.2 sine 3150:2900 synth 0.2 sine mix 6300:5800 fade l 0.002 0.2 0.19 gain -3
concat needle needle_click needle_tone
effect needle Needle

# Hulk 1: a low falling growl, throbbing, saturated.
synthesise hulk1 synth 0.75 sawtooth 95:68 synth 0.75 sine mix 47:34 tremolo 16 70 overdrive 14 lowpass 900 \
  fade q 0.03 0.75 0.3
effect hulk1 Hulk1
# Hulk 2: a rising square "hrr-AH", slower throb.
synthesise hulk2 synth 0.65 square 62:105 synth 0.65 sawtooth mix 63:107 tremolo 10 60 overdrive 20 lowpass 700 \
  fade q 0.05 0.65 0.22
effect hulk2 Hulk2
# Hulk 3: a breathy roar falling a long way, with noise in it.
synthesise hulk3_voice synth 0.9 sawtooth 125:55 tremolo 23 50 overdrive 10 lowpass 1200
synthesise hulk3_breath synth 0.9 pinknoise lowpass 1500 tremolo 23 80
mixdown hulk3_raw 0.8 hulk3_voice 0.35 hulk3_breath
sx "$work/hulk3_raw.wav" "$work/hulk3.wav" fade q 0.02 0.9 0.35
effect hulk3 Hulk3

# Zap machine: a charging mains buzz with crackle.
synthesise zap_buzz synth 0.9 square 90:140 synth 0.9 sawtooth mix 92:143 tremolo 30 80 overdrive 18 highpass 150 \
  lowpass 5000
synthesise zap_crackle synth 0.9 whitenoise highpass 2000 tremolo 47 100
mixdown zap_raw 0.8 zap_buzz 0.25 zap_crackle
sx "$work/zap_raw.wav" "$work/zap.wav" fade q 0.01 0.9 0.12
effect zap ZapMachine

# Button click (every press): a dry tick.
synthesise click_tick synth 0.003 whitenoise highpass 3000
synthesise click_body synth 0.03 sine 2000:1100 fade l 0 0.03 0.028
concat click click_tick click_body
effect click ButtonClick

# Button positive: two rising notes, G5 then C6.
synthesise pos_a synth 0.08 triangle 783.99 synth 0.08 sine mix 1567.98 fade q 0.003 0.08 0.02
synthesise pos_b synth 0.14 triangle 1046.5 synth 0.14 sine mix 2093 fade l 0.003 0.14 0.13
concat positive pos_a pos_b
effect positive ButtonPositive

# Button negative: two falling notes, G4 then E-flat 4, softened square.
synthesise neg_a synth 0.1 square 392 lowpass 2000 fade q 0.003 0.1 0.02
synthesise neg_b synth 0.16 square 311.13 lowpass 1600 fade l 0.003 0.16 0.15
concat negative neg_a neg_b
effect negative ButtonNegative

# New record: a rising C major arpeggio that rings out, with a quiet echo.
synthesise rec_1 synth 0.085 square 523.25 synth 0.085 sine mix 1046.5 lowpass 5000 fade q 0.002 0.085 0.02
synthesise rec_2 synth 0.085 square 659.25 synth 0.085 sine mix 1318.5 lowpass 5000 fade q 0.002 0.085 0.02
synthesise rec_3 synth 0.085 square 783.99 synth 0.085 sine mix 1567.98 lowpass 5000 fade q 0.002 0.085 0.02
synthesise rec_4 synth 0.45 square 1046.5 synth 0.45 sine mix 2093 lowpass 5000 fade l 0.002 0.45 0.43
concat rec_raw rec_1 rec_2 rec_3 rec_4
sx "$work/rec_raw.wav" "$work/record.wav" pad 0 0.15 echo 0.8 0.7 90 0.3 fade q 0 0.855 0.15
effect record NewRecord

# Talk (one per typed letter): a tiny soft blip.
synthesise talk synth 0.045 square 620 lowpass 2200 fade q 0.004 0.045 0.025
effect talk Talk

# ---------------------------------------------------------------------------
# Music. Notes are numbered in semitones from A4 (SoX's %N); a slot is one
# eighth note at 150 beats a minute. Every note dies away inside its slot, and
# the reverb tail at the end of the loop is folded back onto its start (the
# loop is rendered twice through the reverb and the second pass kept), so the
# loop point is seamless.

readonly eighth=8820  # samples at 44.1 kHz: 0.2 s

# note VOICE SEMITONE EIGHTHS: one note (or a rest for "-") into the voice's cache.
note() {
  local voice=$1 pitch=$2 eighths=$3
  local length=$((eighths * eighth))
  local name="n_${voice}_${pitch}_${eighths}"
  if [ ! -e "$work/$name.wav" ]; then
    local seconds
    seconds=$(awk -v n="$length" -v r="$synth_rate" 'BEGIN { printf "%.6f", n / r }')
    case "$voice:$pitch" in
      *:-) synthesise "$name" trim 0 "${length}s" ;;
      lead:*) synthesise "$name" synth "${length}s" pluck "%$pitch" fade q 0.004 "${length}s" 0.05 ;;
      arp:*) synthesise "$name" synth "${length}s" sine "%$pitch" synth "${length}s" triangle mix "%$((pitch + 12))" \
        fade l 0.003 "${length}s" "$(awk -v s="$seconds" 'BEGIN { printf "%.6f", s - 0.003 }')" gain -9 ;;
      bass:*) synthesise "$name" synth "${length}s" triangle "%$pitch" synth "${length}s" sine mix "%$((pitch - 12))" \
        lowpass 600 fade q 0.004 "${length}s" "$(awk -v s="$seconds" 'BEGIN { printf "%.6f", s * 0.7 }')" ;;
    esac
  fi
  printf '%s\n' "$name"
}

# voice NAME VOICE "PITCH:EIGHTHS ...": a whole line of notes.
voice() {
  local name=$1 kind=$2 notes=$3 parts=()
  for n in $notes; do parts+=("$(note "$kind" "${n%%:*}" "${n##*:}")"); done
  concat "$name" "${parts[@]}"
}

# arp_bar ROOT THIRD FIFTH: eight eighths climbing and falling through a chord.
arp_bar() {
  local r=$1 t=$2 f=$3
  printf '%s:1 %s:1 %s:1 %s:1 %s:1 %s:1 %s:1 %s:1 ' "$r" "$t" "$f" "$((r + 12))" "$f" "$t" "$r" "$t"
}

# bass_bar ROOT FIFTH: root and fifth on the beats.
bass_bar() { printf '%s:2 %s:2 %s:2 %s:2 ' "$1" "$2" "$1" "$2"; }

# music NAME FILE LENGTH_SAMPLES: folds the reverb tail round and finishes as Ogg.
music() {
  local name=$1 file=$2 length=$3
  sx "$work/$name.wav" -e floating-point -b 32 "$work/${name}_twice.wav" repeat 1 reverb 35 50 70
  sx "$work/${name}_twice.wav" -e floating-point -b 32 "$work/${name}_loop.wav" trim "${length}s" "${length}s"
  sx "$work/${name}_loop.wav" -r "$final_rate" -C 0 --comment "" "$out/$file.ogg" gain -n -3
}

# Main music: eight bars, C G Am F two bars each, 12.8 s.
voice main_lead lead "7:2 10:2 15:4  12:2 10:2 7:4  5:2 10:2 14:4  12:2 14:1 12:1 10:4 \
  15:2 14:2 12:4  7:2 10:2 12:4  8:2 12:2 15:3 17:1  15:2 12:2 10:2 -:2"
voice main_arp arp "$(arp_bar -9 -5 -2)$(arp_bar -9 -5 -2)$(arp_bar -14 -10 -7)$(arp_bar -14 -10 -7)\
$(arp_bar -12 -9 -5)$(arp_bar -12 -9 -5)$(arp_bar -16 -12 -9)$(arp_bar -16 -12 -9)"
voice main_bass bass "$(bass_bar -21 -14)$(bass_bar -21 -14)$(bass_bar -26 -19)$(bass_bar -26 -19)\
$(bass_bar -24 -17)$(bass_bar -24 -17)$(bass_bar -28 -21)$(bass_bar -28 -21)"
mixdown main 0.55 main_lead 0.35 main_arp 0.6 main_bass
music main MusicMain $((64 * eighth))

# Menu music: four calmer bars, F C G C, arpeggio and bass only, 6.4 s.
voice menu_arp arp "$(arp_bar -16 -12 -9)$(arp_bar -9 -5 -2)$(arp_bar -14 -10 -7)$(arp_bar -9 -5 -2)"
voice menu_bass bass "-28:8 -21:8 -26:8 -21:8"
mixdown menu 0.5 menu_arp 0.6 menu_bass
music menu MusicMenu $((32 * eighth))

echo "make_sounds: wrote $(ls "$out" | wc -l) clips to $out"
