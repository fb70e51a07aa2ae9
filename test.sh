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
# the tests that only compute run beside them at a lower priority. With few
# (measured on two), anything beside the window's whole show shifts its fires
# off the show's: the four whole-show runs go first, by themselves, then the
# other real-time tests, then the rest.
cores=$(nproc)
clock_slots=$((cores > 4 ? cores : 4))
on_the_clock() {
  ctest --test-dir build --output-on-failure -j "$clock_slots" "$@"
}
computing() {
  nice -n 19 ctest --test-dir build --output-on-failure -j "$cores" -LE 'real-time|whole-show'
}
status=0
if [ "$cores" -lt 8 ]; then
  on_the_clock -L whole-show || status=$?
  on_the_clock -L real-time -LE whole-show || status=$?
  computing || status=$?
  exit "$status"
fi
clock_log=build/real-time-tests.log
on_the_clock -L 'real-time|whole-show' >"$clock_log" 2>&1 &
clock_run=$!
trap 'kill "$clock_run" 2>/dev/null || true' EXIT
computing || status=$?
echo "=== The tests on the host's clock"
wait "$clock_run" || status=$?
trap - EXIT
cat "$clock_log"
exit "$status"
