# A program of programs/NAME: its body, NAME.cpp, as the library NAME_program
# that the tests and fuzzers link too, and the executable NAME, whose main.cpp
# runs it on this build's host. Outside the sanitizers and the fuzzers, the
# executable links its runtime in, unless it loads the library's shared one.
# The body is an archive in a shared build too: it goes into the program.
function(console_add_program name)
  set(folder ${PROJECT_SOURCE_DIR}/programs/${name})
  add_library(${name}_program STATIC ${folder}/${name}.cpp)
  target_include_directories(${name}_program PUBLIC ${folder})
  target_link_libraries(${name}_program PUBLIC console)
  if(CONSOLE_HOST STREQUAL "dos")
    console_dos_program(${name})
    return()
  endif()

  add_executable(${name} ${folder}/main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_program)
  # Each program's --version is the release's.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/programs)
  target_compile_definitions(${name} PRIVATE PROGRAMS_VERSION="${PROJECT_VERSION}")
  if(CONSOLE_HOST STREQUAL "windows")
    console_version_resource(${name})
  endif()
  if(NOT CONSOLE_SANITIZE AND NOT CONSOLE_FUZZ AND NOT BUILD_SHARED_LIBS)
    console_link_runtime_statically(${name})
  endif()
endfunction()
