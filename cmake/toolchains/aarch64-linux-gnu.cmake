# Cross build for arm64 Linux with Debian's cross toolchain; libraries of the
# target come from multiarch (libncurses-dev:arm64 and the like), and the
# tests run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config answers for the target's architecture.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

find_program(CONSOLE_QEMU_AARCH64 qemu-aarch64)
if(CONSOLE_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CONSOLE_QEMU_AARCH64} -L /usr/aarch64-linux-gnu)
endif()
