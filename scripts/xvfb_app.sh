# Sourced by the screenshot scripts: starts a virtual X display and the built program on it,
# both ended when the script exits, and sets `win` to the main window.
# Usage: source scripts/xvfb_app.sh DISPLAY WIDTHxHEIGHT
export DISPLAY=$1
Xvfb "$DISPLAY" -screen 0 "$2x24" >/dev/null 2>&1 & xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
./build/app/ducton >/dev/null 2>&1 & app=$!
trap 'kill $app $xvfb 2>/dev/null' EXIT
sleep 2
win=$(xdotool search --name "Transmission Line Analog" | head -1)
