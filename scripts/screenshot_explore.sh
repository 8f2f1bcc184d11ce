#!/usr/bin/env bash
# Takes the README's picture of the explorer: starts the built program on a virtual X display,
# draws the response and the impedance, opens Explore, types a longer pipe and saves the
# main window and the explorer side by side as a PNG. Needs xvfb, xdotool and imagemagick.
# Usage: scripts/screenshot_explore.sh OUT.png
set -euo pipefail
out=$1
cd "$(dirname "$0")/.."
source scripts/xvfb_app.sh :78 2600x900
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
