#!/usr/bin/env bash
# The README's build-sheet pictures: the start-up design's side view and the report's last
# page, from ducton-batch's files (needs poppler-utils and imagemagick).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
build/tools/ducton-batch --build-sheet "$out"
convert -density 250 "$out/design.svg" -resize 600x docs/build-side-view.png
pdftoppm -f 3 -l 3 -r 90 -png "$out/design-report.pdf" "$out/page"
cp "$out"/page-3.png docs/build-report-page.png
