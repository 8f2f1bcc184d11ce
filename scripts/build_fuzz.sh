#!/usr/bin/env bash
# Configures and builds the libFuzzer targets and the seed writer in build-fuzz/: clang with
# the address and undefined-behaviour sanitizers, the libraries instrumented for coverage.
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUCTON_WERROR=ON -DDUCTON_FUZZ=ON \
  -DDUCTON_TESTS=OFF -DDUCTON_BENCHMARKS=OFF \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target ducton_fuzz
