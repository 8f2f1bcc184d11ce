#!/usr/bin/env bash
# Set-up, build, then start the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # A machine without a desktop still gets a running program, on a virtual X display.
  echo "No display found: starting Ducton on a virtual X display (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1024x768x24" ./build/app/ducton
fi
exec ./build/app/ducton
