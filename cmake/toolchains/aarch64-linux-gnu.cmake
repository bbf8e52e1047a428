# Cross build for arm64 Linux with a GNU cross toolchain (Debian's, on this
# project's machines); libraries of the target come from multiarch
# (libncurses-dev:arm64 and the like), and the tests run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

include(${CMAKE_CURRENT_LIST_DIR}/cross_sysroot.cmake)
console_find_cross_sysroot(${CMAKE_CXX_COMPILER} ${CMAKE_LIBRARY_ARCHITECTURE})

set(CMAKE_FIND_ROOT_PATH ${CONSOLE_CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config answers for the target's architecture: its multiarch modules
# and the ones of no architecture.
set(ENV{PKG_CONFIG_LIBDIR}
  ${CONSOLE_CROSS_PREFIX}/lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig:${CONSOLE_CROSS_PREFIX}/share/pkgconfig)

find_program(CONSOLE_QEMU_AARCH64 qemu-aarch64)
if(CONSOLE_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CONSOLE_QEMU_AARCH64} -L ${CONSOLE_CROSS_SYSROOT})
endif()
