#!/usr/bin/env bash
# Builds the show and plays it in a window. On a fresh Debian machine it first
# installs the packages the build needs.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
tools/install-packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target demo demo-capture pictures
cd build && exec ./demo
