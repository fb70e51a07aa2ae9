# Windows programs from Debian's MinGW-w64, with the POSIX thread model (the
# win32 one of GCC 12 has no std::thread or std::mutex). The libraries the
# programs link (SDL2, zlib, libpng, GoogleTest) are static ones built into
# DEMO_WINDOWS_PREFIX by tools/windows/build-dependencies; nothing of the Linux
# system's is looked at.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT DEMO_WINDOWS_PREFIX AND DEFINED ENV{DEMO_WINDOWS_PREFIX})
  set(DEMO_WINDOWS_PREFIX "$ENV{DEMO_WINDOWS_PREFIX}")
endif()
# The dependencies' own builds and the project's both read this file.
set(ENV{DEMO_WINDOWS_PREFIX} "${DEMO_WINDOWS_PREFIX}")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${DEMO_WINDOWS_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static libraries only: the programs then import nothing but Windows' own
# DLLs (a runtime DLL missing beside them would end them with no message).
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# The build's own tools (the picture generator) and the tests run under Wine,
# in a Wine prefix of the build's own.
set(DEMO_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH "The Wine prefix of the build")
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run;${DEMO_WINE_PREFIX}")
