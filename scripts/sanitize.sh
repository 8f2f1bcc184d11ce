#!/usr/bin/env bash
# The second-compiler build (the "sanitize" preset): clang, Debug, AddressSanitizer (with leak
# checks) and UndefinedBehaviorSanitizer, warnings as errors, in build-sanitize/; then the whole
# suite under it. Any sanitizer report ends the test that made it, and so fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j"$(nproc)"
source scripts/sanitizer_env.sh
cd build-sanitize
ctest --output-on-failure -j"$(nproc)"
