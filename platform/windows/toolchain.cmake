# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 toolchain. The
# POSIX thread model, because Qt's threads need std::thread and friends.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(tyrecalc_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${tyrecalc_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${tyrecalc_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${tyrecalc_mingw}-windres)
set(CMAKE_AR ${tyrecalc_mingw}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${tyrecalc_mingw}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and packages for Windows come from MinGW's folder or from the
# prefixes given (the static Qt); programs from the machine that builds.
set(CMAKE_FIND_ROOT_PATH /usr/${tyrecalc_mingw} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program, the tests too, with MinGW's C, C++ and thread runtimes linked
# in, as the static Qt has them: no MinGW DLL to ship.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
