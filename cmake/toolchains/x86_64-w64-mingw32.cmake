# Cross build for 64-bit Windows with Debian's mingw-w64 (its POSIX thread
# model, which GoogleTest's threads need); the programs link statically, so
# that each .exe stands alone, and the tests run under Wine in a prefix of
# the build tree's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix) # GoogleTest's project enables C
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

include(${CMAKE_CURRENT_LIST_DIR}/cross_sysroot.cmake)
console_find_cross_sysroot(${CMAKE_CXX_COMPILER} x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH ${CONSOLE_CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No DLL beside the .exe: the C and C++ runtimes and winpthreads go in. No
# link time in its header: one commit gives the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

find_program(CONSOLE_WINE wine)
if(CONSOLE_WINE)
  # Test discovery at build time and ctest both run the tests through it
  # (wine-test, over wine-run).
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../tests/windows/wine-test
      ${CMAKE_BINARY_DIR}/wine-prefix)
endif()
