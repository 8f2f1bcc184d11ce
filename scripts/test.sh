#!/usr/bin/env bash
# Set-up, build, the whole test suite; then the format check, the sanitizer suite built by
# the second compiler, and a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)")
bash scripts/check_format.sh
bash scripts/sanitize.sh
bash scripts/fuzz.sh 20
