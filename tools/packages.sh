# The Debian packages the project needs, sourced by the set-up scripts.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev)
TEST_PACKAGES=(xvfb xauth ffmpeg imagemagick netpbm clang libclang-rt-14-dev)
