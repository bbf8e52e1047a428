# DOS .COM programs with the system's own g++: 16-bit code for a 386 or later
# (-m16; its 32-bit headers come with g++-12-multilib), freestanding, with no
# C or C++ runtime. The console library's DOS edition is the platform's own
# requests; cmake/dos_program.cmake makes each program a flat .COM.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CONSOLE_DOS ON)
if(NOT CMAKE_CXX_COMPILER)
  set(CMAKE_CXX_COMPILER g++)
endif()

set(CMAKE_CXX_FLAGS_INIT
  "-m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-pic -fno-stack-protector \
-fno-asynchronous-unwind-tables -fno-unwind-tables -fomit-frame-pointer -fno-threadsafe-statics \
-ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "-m16 -nostdlib -static -Wl,--gc-sections -Wl,--build-id=none -Wl,-z,noexecstack")
# No runtime to link a test program against.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
