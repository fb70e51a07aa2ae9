#!/usr/bin/env bash
# Builds the show's web page into build-web/ and serves it on this machine
# only, at http://127.0.0.1:8000/. On a fresh Debian machine it first installs
# the packages the build needs.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
tools/install-packages "${BUILD_PACKAGES[@]}" "${WEB_BUILD_PACKAGES[@]}"
# Debian's Emscripten runs its JS optimizer with Debian's acorn.
export NODE_PATH=/usr/share/nodejs
# The site is the files at the top of build-web/; CMake's own tree is below it.
emcmake cmake -S . -B build-web/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DDEMO_WEB_SITE_DIR="$PWD/build-web" >/dev/null
cmake --build build-web/cmake --target page
echo "The show plays at http://127.0.0.1:8000/ (Ctrl+C stops the server)."
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web
