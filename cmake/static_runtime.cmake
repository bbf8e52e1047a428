# The C++ runtime and the terminal libraries linked into a program: most of a
# start-up went to loading and relocating them. Only where the toolchain can:
# -static-libstdc++ is GCC's and clang's with libstdc++, and macOS links its
# C++ library from the system alone.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_LINK_OPTIONS -static-libstdc++ -static-libgcc)
check_cxx_source_compiles("
#include <string>
int main(int argc, char**) { return static_cast<int>(std::to_string(argc).size()); }"
  CONSOLE_CAN_LINK_STATIC_LIBSTDCXX
  FAIL_REGEX "unused|ignored|not supported|unsupported")
unset(CMAKE_REQUIRED_LINK_OPTIONS)

function(console_link_runtime_statically program)
  if(CONSOLE_CAN_LINK_STATIC_LIBSTDCXX)
    target_link_options(${program} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  set_property(TARGET ${program} PROPERTY CONSOLE_STATIC_CURSES ON)
endfunction()
