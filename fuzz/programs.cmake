# One target per program, keys from the fuzz input, over the scripted machine.
add_library(program_fuzz STATIC ${CMAKE_CURRENT_LIST_DIR}/program_fuzz.cpp)
target_link_libraries(program_fuzz PUBLIC console_testing)
target_compile_options(program_fuzz PRIVATE -fsanitize=fuzzer-no-link)
target_compile_options(console_testing PRIVATE -fsanitize=fuzzer-no-link)

foreach(program IN LISTS CONSOLE_PROGRAMS)
  add_executable(${program}_fuzz ${CMAKE_CURRENT_LIST_DIR}/${program}_fuzz.cpp)
  target_compile_options(${program}_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(${program}_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${program}_fuzz PRIVATE ${program}_program program_fuzz)
  target_compile_options(${program}_program PRIVATE -fsanitize=fuzzer-no-link)
endforeach()
