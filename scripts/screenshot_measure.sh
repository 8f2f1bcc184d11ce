#!/usr/bin/env bash
# Takes the README's pictures of the measurements, with the made-up files of docs/samples/
# (scripts/make_samples.sh): the fit window after a free-air and an added-mass impedance, and
# the main window with the woofer's line measured over its response and impedance and the
# cursor readout listing them. Starts the built program on a virtual X display and works it
# as a user would (menus, the file dialog, typing). Needs xvfb, xdotool and imagemagick.
# Usage: scripts/screenshot_measure.sh FIT.png OVERLAY.png
set -euo pipefail
fit=$1 overlay=$2
cd "$(dirname "$0")/.."
samples=$PWD/docs/samples
source scripts/xvfb_app.sh :79 1366x768
xdotool windowmove "$win" 0 0
sleep 0.3
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.4}"; }
open_file() {  # the file dialog the click opens: type the path
  click "$1" "$2" 1.5
  xdotool type --delay 10 "$3"
  xdotool key Return
  sleep 1.5
}
file_item() { click 19 8 0.5; click 98 "$1" 1; }  # an item of the File menu, by its row
click 45 318  # a first click only focuses

file_item 182  # Fit From Impedance...
open_file 508 97 "$samples/woofer-free-air.zma"
click 132 245  # Added mass
click 426 245
xdotool type "10"
open_file 426 376 "$samples/woofer-added-10g.zma"
fitWin=$(xdotool search --name "Fit From Impedance" | head -1)
eval "$(xdotool getwindowgeometry --shell "$fitWin")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$fit"
click 360 512 1  # Use these values: the driver window opens on them
click 224 448  # Entries OK

file_item 138  # Overlay Measurement...
open_file 175 200 "$samples/woofer-line-measured.frd"
open_file 175 200 "$samples/woofer-line-measured.zma"
xdotool mousemove 448 89 click --repeat 3 1  # the response's level shift
xdotool type "3"
xdotool key Tab
click 438 200  # Return
click 45 118  # Response
click 45 182  # Impedance
xdotool mousemove 460 150
sleep 0.3
xdotool mousemove 461 150
sleep 0.6
eval "$(xdotool getwindowgeometry --shell "$win")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$overlay"
