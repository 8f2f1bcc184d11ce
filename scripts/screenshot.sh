#!/usr/bin/env bash
# Takes the README's picture of the main window: starts the built program on a virtual X
# display, clicks the named graph buttons and saves the window as a PNG.
# Needs xvfb, xdotool and imagemagick (apt-get install xvfb xdotool imagemagick).
# Usage: scripts/screenshot.sh OUT.png [Response|Excursion|Impedance|...]...
set -euo pipefail
out=$1; shift
cd "$(dirname "$0")/.."
source scripts/xvfb_app.sh :77 1024x768
eval "$(xdotool getwindowgeometry --shell "$win")"
menu=18  # the menu bar above the client area
declare -A buttonTop=([Response]=88 [Excursion]=120 [Impedance]=152 ["Group Delay"]=184
                      ["Cone - Pipe"]=232 ["Throat  Z"]=264 [Bold]=311 [Wipe]=344)
xdotool mousemove $((X + 45)) $((Y + menu + 300)) click 1  # a first click only focuses
for name in "$@"; do
  xdotool mousemove $((X + 45)) $((Y + menu + ${buttonTop[$name]} + 12)) click 1
  sleep 0.4
done
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$out"
