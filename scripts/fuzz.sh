#!/usr/bin/env bash
# Builds the libFuzzer targets (scripts/build_fuzz.sh) and runs each over its seed corpus,
# then for SECONDS more (default 20), nproc targets at a time. New inputs go to build-fuzz/corpus/, failing ones to
# build-fuzz/artifacts/; the committed seeds stay as they are.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (targets: job_file speaker_database ...)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(job_file speaker_database wdr_import measurement impedance_fit numbers cp1252 bitmap batch_options search_bounds)
bash scripts/build_fuzz.sh
source scripts/sanitizer_env.sh
export QT_QPA_PLATFORM=offscreen
mkdir -p build-fuzz/artifacts build-fuzz/logs
run_one() {
  local t=$1 seconds=$2
  mkdir -p "build-fuzz/corpus/$t"
  if build-fuzz/tests/fuzz/fuzz_"$t" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="build-fuzz/artifacts/$t-" \
      "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" >"build-fuzz/logs/$t.log" 2>&1; then
    echo "fuzz_$t: $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "build-fuzz/logs/$t.log")"
  else
    echo "fuzz_$t FAILED (build-fuzz/logs/$t.log):"
    grep -E 'property broken|ERROR|SUMMARY|runtime error|Test unit written' "build-fuzz/logs/$t.log" | head -20
    return 1
  fi
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P"$(nproc)" -I{} bash -c 'run_one "$1" "$2"' _ {} "$seconds"
