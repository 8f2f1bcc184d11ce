#!/usr/bin/env bash
# Writes the fuzz targets' seed corpus (tests/fuzz/corpus/) anew with the program's own
# writers. Run it when a file format changes, and commit the result.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build_fuzz.sh
rm -rf tests/fuzz/corpus
build-fuzz/tests/fuzz/make_seeds tests/fuzz/corpus
find tests/fuzz/corpus -type f | sort
