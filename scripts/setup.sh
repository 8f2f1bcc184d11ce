#!/usr/bin/env bash
# Installs what Ducton needs to build, test and run on Debian 12; skips what is there.
set -euo pipefail
packages=(
  build-essential
  cmake
  qt6-base-dev
  qt6-qpa-plugins
  libgl-dev
  libgtest-dev
  googletest
  libbenchmark-dev
  libnlopt-cxx-dev
  qt6-charts-dev
  libqt6opengl6-dev
  fonts-dejavu-core
  xvfb
  xauth
  git
  clang-format
  clang-14
  libclang-rt-14-dev
  llvm-14
  desktop-file-utils
  appstream
  shared-mime-info
  man-db
  dpkg-dev
  lintian
  openscad
  poppler-utils
  libxml2-utils
  w3c-sgml-lib
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
