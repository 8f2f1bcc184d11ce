#!/usr/bin/env bash
# Configures and builds the libFuzzer targets and the seed writer in build-fuzz/ (the "fuzz"
# preset): clang with the address and undefined-behaviour sanitizers, the libraries
# instrumented for coverage.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
