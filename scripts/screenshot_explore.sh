#!/usr/bin/env bash
# Takes the README's picture of the explorer: starts the built program on a virtual X display,
# draws the response and the impedance, opens Explore, types a longer pipe and saves the
# main window and the explorer side by side as a PNG. Needs xvfb, xdotool and imagemagick.
# Usage: scripts/screenshot_explore.sh OUT.png
set -euo pipefail
out=$1
cd "$(dirname "$0")/.."
export DISPLAY=:78
Xvfb "$DISPLAY" -screen 0 2600x900x24 >/dev/null 2>&1 & xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
./build/app/ducton >/dev/null 2>&1 & app=$!
trap 'kill $app $xvfb 2>/dev/null' EXIT
sleep 2
win=$(xdotool search --name "Transmission Line Analog" | head -1)
xdotool windowmove "$win" 0 0
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$win")"
menu=18
xdotool mousemove $((X + 45)) $((Y + menu + 300)) click 1
xdotool mousemove $((X + 45)) $((Y + menu + 88 + 12)) click 1
sleep 0.3
xdotool mousemove $((X + 45)) $((Y + menu + 152 + 12)) click 1
sleep 0.3
xdotool key --window "$win" alt+x
sleep 2.5
ex=$(xdotool search --name "^Explore$" | head -1)
eval "$(xdotool getwindowgeometry --shell "$ex")"
# the pipe length field: select it, type a longer line
xdotool mousemove $((X + 400)) $((Y + 49)) click --repeat 3 1
sleep 0.6
xdotool type --delay 50 "2.4"
xdotool key Tab
sleep 1
import -window root -crop "$((X + WIDTH))x${HEIGHT}+0+0" "$out"
