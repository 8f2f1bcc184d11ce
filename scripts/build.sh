#!/usr/bin/env bash
# Configures and builds into build/ (the "release" preset: Release, warnings are errors).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
