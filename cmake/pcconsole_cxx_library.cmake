# Which C++ library this build's C++ compiler compiles against, as its
# headers say: libc++ or libstdc++ (or another's, as "other"). A program
# links the console library only with the one the library was built with:
# their names differ (libc++'s are in std::__1), and a mix ends in undefined
# references that say nothing of why.

function(pcconsole_cxx_library variable)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_QUIET ON)
  foreach(candidate IN ITEMS libc++:_LIBCPP_VERSION libstdc++:__GLIBCXX__)
    string(REPLACE ":" ";" candidate "${candidate}")
    list(GET candidate 0 name)
    list(GET candidate 1 macro)
    string(MAKE_C_IDENTIFIER "PCCONSOLE_CXX_LIBRARY_${name}" result)
    check_cxx_source_compiles("#include <version>
#ifndef ${macro}
#error not ${name}
#endif
int main() { return 0; }" ${result})
    if(${result})
      set(${variable} ${name} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${variable} other PARENT_SCOPE)
endfunction()
