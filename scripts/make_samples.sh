#!/usr/bin/env bash
# Writes the made-up measurements in docs/samples/ that the README's fit and overlay pictures
# use: a 6.5" woofer's impedance in free air and with 10 g on its cone (1 % and 1 degree of
# noise), the line of the start-up design with that woofer fitted in, and that line's response
# and impedance as a measurement of the built line might show them (room ripple, noise, and
# measured at 2.83 V, 3 dB under the 1 W the graph reads). Needs the built ducton-batch.
# Usage: scripts/make_samples.sh
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/samples
batch=build/tools/ducton-batch
mkdir -p "$out"

# Re 6 ohms, Le 0.6 mH, Sd 132 sq cm, Mms 16 g, fs 38 Hz, Qms 2.5, Qes 0.38; ADDED grams more.
woofer() {
  awk -v added="$1" -v seed="$2" 'function gauss() { return sqrt(-2 * log(1 - rand())) * cos(6.283185307 * rand()) }
  BEGIN {
    srand(seed); pi = 3.141592653589793
    re = 6.0; le = 0.6e-3; mms = 0.016; fs = 38; qms = 2.5; qes = 0.38
    w0 = 2 * pi * fs; cms = 1 / (w0 * w0 * mms); rms = w0 * mms / qms; bl2 = w0 * mms * re / qes
    m = mms + added / 1000
    print "* Woofer impedance, made up for the Ducton README" (added ? ", " added " g added" : ", free air")
    print "Freq(Hz)\tZ(ohm)\tPhase(deg)"
    for (i = 0; i <= 264; i++) {
      f = 10 * 2 ^ (i / 24); w = 2 * pi * f
      # mechanical impedance rms + j(w m - 1/(w cms)); motional = bl2 / it
      x = w * m - 1 / (w * cms); d = rms * rms + x * x
      zr = re + bl2 * rms / d; zi = w * le - bl2 * x / d
      mag = sqrt(zr * zr + zi * zi) * (1 + 0.01 * gauss())
      ph = atan2(zi, zr) * 180 / pi + gauss()
      printf "%.4f\t%.4f\t%.3f\n", f, mag, ph
    }
  }'
}
woofer 0 1 >"$out/woofer-free-air.zma"
woofer 10 2 >"$out/woofer-added-10g.zma"

"$batch" --fit-zma "$out/woofer-free-air.zma" --added-mass 10 \
  --fit-zma2 "$out/woofer-added-10g.zma" --save-job "$out/woofer-line.dcn" >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$batch" --job "$out/woofer-line.dcn" --re 6 --frd "$tmp/line.frd" --zma "$tmp/line.zma"

# The built line as measured: the simulation's own curves, with what a room and a microphone add.
measured() {
  awk -v seed="$2" -v kind="$1" 'function gauss() { return sqrt(-2 * log(1 - rand())) * cos(6.283185307 * rand()) }
  BEGIN { srand(seed); print "* The woofer line as measured, made up for the Ducton README" }
  /^\*/ { next }
  {
    f = $1
    if (kind == "frd") printf "%.2f\t%.2f\t%.1f\n", f, $2 - 3 + 1.5 * sin(f / 23) * (f > 150) + 0.3 * gauss(), $3
    else printf "%.2f\t%.3f\t%.1f\n", f, $2 * (1.06 + 0.01 * gauss()), $3
  }' "$3"
}
measured frd 3 "$tmp/line.frd" >"$out/woofer-line-measured.frd"
measured zma 4 "$tmp/line.zma" >"$out/woofer-line-measured.zma"
ls -l "$out"
