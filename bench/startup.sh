#!/usr/bin/env bash
# The first window's time: ducton from its start until the main window has painted
# (DUCTON_STARTUP_TRACE ends it there) against a bare Qt window shown and painted
# (bench/startup/bare_window.cpp), in turn, on a virtual display of its own. Prints each run,
# the min and median of both, the median ratio, and one run's start-up steps.
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
display=$((300 + RANDOM % 600))
Xvfb ":$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb"' EXIT
export DISPLAY=":$display" XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

milliseconds() {  # command...
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN {printf "%.1f\n", ns / 1e6}'
}
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
summary() { sort -g | awk '{v[NR] = $1} END {m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
  printf "min %.1f ms, median %.1f ms", v[1], m}'; }

export DUCTON_STARTUP_TRACE=1
ducton=() bare=()
milliseconds "$build/app/ducton" >/dev/null  # the files in the page cache
milliseconds "$build/bench/bare_window" >/dev/null
for ((i = 0; i < runs; i++)); do
  ducton+=("$(milliseconds "$build/app/ducton")")
  bare+=("$(milliseconds "$build/bench/bare_window")")
done
echo "ducton, first window: $(printf '%s\n' "${ducton[@]}" | summary)"
echo "bare Qt window:       $(printf '%s\n' "${bare[@]}" | summary)"
awk -v a="$(printf '%s\n' "${ducton[@]}" | median)" -v b="$(printf '%s\n' "${bare[@]}" | median)" \
  'BEGIN {printf "ratio of the medians: %.2f\n", a / b}'
echo "one run's steps:"
"$build/app/ducton" 2>&1 | grep '^start-up'
