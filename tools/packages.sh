# The Debian packages the project needs, sourced by the set-up scripts. Where
# releases name a package differently, "a|b" lists the names; the first one
# the machine knows is installed.
# libxdamage-dev: the window's tests see when the program draws into its window.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev
  libxdamage-dev)
TEST_PACKAGES=(xvfb xauth ffmpeg imagemagick netpbm clang "libclang-rt-dev|libclang-rt-14-dev")
# tmux: a real terminal, whose screen the window's tests read after Ctrl+C.
TEST_PACKAGES+=(tmux)
# The installation's tests: the Debian package made (dpkg-dev works out its
# library dependencies) and checked, the manual pages read and checked
# (mandoc), the menu entry and the metainfo validated, and the completions
# tried as bash-completion loads them.
TEST_PACKAGES+=(dpkg-dev lintian groff-base mandoc desktop-file-utils appstream bash-completion)
# The browser's page: Emscripten, and python3 to serve it.
WEB_BUILD_PACKAGES=(emscripten python3)
# Its tests: node runs them and drives Chromium. Debian's npm is left out
# where another npm came with node.
WEB_TEST_PACKAGES=(nodejs chromium)
command -v npm >/dev/null 2>&1 || WEB_TEST_PACKAGES+=(npm)
# The Windows build (tools/windows/build): MinGW-w64, dpkg-source for
# Debian's source packages of its libraries, and Wine to run its tools and
# tests; xdotool types into its window under Xvfb, and icoutils reads the
# icon out of demo.exe (tools/windows/test).
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 mingw-w64-tools dpkg-dev wine64 wine)
WINDOWS_TEST_PACKAGES=(xvfb xauth xdotool icoutils)
