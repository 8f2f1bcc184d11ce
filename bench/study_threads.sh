#!/usr/bin/env bash
# A 100 000-design study through ducton-batch on one core and on five, in turn, several times:
# prints each run's seconds, then the min and median of both and the ratio of the medians; and
# the CPU time the runs took (user and system), which a machine shared with other work does not
# stretch as it does the wall: 5 times the one thread's CPU time over the five threads' is the
# speed-up the threads' work allows when no core is taken from them.
# Usage: bench/study_threads.sh [BUILD_DIR] [RUNS] [FIRST_CORE]
set -euo pipefail
build=${1:-build}
runs=${2:-7}
core=${3:-0}
batch="$build/tools/ducton-batch"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
study=(--vary length=1:3:50,throat=100:800:40,exit=50:800:50)

seconds() {  # cores threads: the wall's seconds; the CPU's go to $out/cpu
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f '%U %S' -o "$out/time" \
    taskset -c "$1" "$batch" "${study[@]}" --figures "$out/study.csv" --threads "$2"
  end=$(date +%s.%N)
  awk '{printf "%.3f\n", $1 + $2}' "$out/time" >"$out/cpu"
  awk -v a="$start" -v b="$end" 'BEGIN {printf "%.3f\n", b - a}'
}

stats() {  # min and median of the numbers on standard input
  sort -g | awk '{v[NR] = $1} END {m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
    printf "min %.3f s, median %.3f s", v[1], m}'
}

one=() five=() cpu1=() cpu5=()
for ((i = 0; i < runs; i++)); do
  one+=("$(seconds "$core" 1)")
  cpu1+=("$(cat "$out/cpu")")
  five+=("$(seconds "$core-$((core + 4))" 5)")
  cpu5+=("$(cat "$out/cpu")")
  echo "run $i: 1 thread ${one[-1]} s (CPU ${cpu1[-1]} s), 5 threads ${five[-1]} s (CPU ${cpu5[-1]} s)"
done
m1=$(printf '%s\n' "${one[@]}" | stats)
m5=$(printf '%s\n' "${five[@]}" | stats)
echo "1 thread:  $m1"
echo "5 threads: $m5"
med() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
awk -v a="$(med "${one[@]}")" -v b="$(med "${five[@]}")" \
  'BEGIN {printf "speed-up (median over median): %.2f\n", a / b}'
awk -v a="$(med "${cpu1[@]}")" -v b="$(med "${cpu5[@]}")" \
  'BEGIN {printf "CPU time, median: 1 thread %.3f s, 5 threads %.3f s; 5 x 1-thread CPU over 5-thread CPU: %.2f\n", a, b, 5 * a / b}'
