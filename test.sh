#!/usr/bin/env bash
# Builds everything and runs every test. On a fresh Debian machine it first
# installs the packages the build and the tests need.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
tools/install-packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_BUILD_PACKAGES[@]}" \
  "${WEB_TEST_PACKAGES[@]}"
tools/install-node-modules tests/web
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
