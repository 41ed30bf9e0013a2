# 64-bit Windows programs from Debian's mingw-w64 (g++-mingw-w64-x86-64-posix), run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything linked in, the C++ and threads runtimes included: a user copies the .exe files
# and nothing else, and wine finds no mingw DLLs either.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# The test programs run under wine, in a prefix of this build tree that cmake/wine_prefix.cmake
# makes. wine64 itself, not Debian's /usr/bin/wine, which tells on stderr of every run that
# wine32 is missing; no debug channels and no Mono or Gecko installer, so that nothing but the
# program reaches a test's standard error.
set(CMAKE_CROSSCOMPILING_EMULATOR
    env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml="
    /usr/lib/wine/wine64)
