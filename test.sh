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

# The tests labelled real-time or whole-show keep time on the host's clock
# (the window, the page, the whole show played as long as it lasts) and
# mostly wait: they run together, in slots of their own. With cores to spare,
# the tests that only compute run beside them at a lower priority; with few
# (measured on two), those would still shift the window's fires off the
# show's, so they run after them.
on_the_clock='real-time|whole-show'
cores=$(nproc)
clock_slots=$((cores > 4 ? cores : 4))
clock_tests=(ctest --test-dir build --output-on-failure -L "$on_the_clock" -j "$clock_slots")
computing_tests=(nice -n 19 ctest --test-dir build --output-on-failure -j "$cores"
  -LE "$on_the_clock")
status=0
if [ "$cores" -lt 8 ]; then
  "${clock_tests[@]}" || status=$?
  "${computing_tests[@]}" || status=$?
  exit "$status"
fi
clock_log=build/real-time-tests.log
"${clock_tests[@]}" >"$clock_log" 2>&1 &
clock_run=$!
trap 'kill "$clock_run" 2>/dev/null || true' EXIT
"${computing_tests[@]}" || status=$?
echo "=== The tests on the host's clock"
wait "$clock_run" || status=$?
trap - EXIT
cat "$clock_log"
exit "$status"
