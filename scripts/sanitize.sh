#!/usr/bin/env bash
# The second-compiler build: clang, Debug, AddressSanitizer (with leak checks) and
# UndefinedBehaviorSanitizer, warnings as errors, in build-sanitize/; then the whole suite
# under it. Any sanitizer report ends the test that made it, and so fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DDUCTON_WERROR=ON \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build build-sanitize -j"$(nproc)"
source scripts/sanitizer_env.sh
cd build-sanitize
ctest --output-on-failure -j"$(nproc)"
