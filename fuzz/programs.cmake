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

# Each fuzzer's seeds, made from the example runs into corpus/NAME/ of the
# build tree.
if(NOT TARGET example_runs)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/examples ${CMAKE_BINARY_DIR}/tests/examples)
endif()
add_executable(example_seeds ${CMAKE_CURRENT_LIST_DIR}/example_seeds.cpp)
target_link_libraries(example_seeds PRIVATE example_runs)
file(GLOB example_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/examples/runs
  ${PROJECT_SOURCE_DIR}/tests/examples/*.keys)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/corpus.made
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/corpus
  COMMAND example_seeds ${CMAKE_BINARY_DIR}/corpus
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/corpus.made
  DEPENDS example_seeds ${example_files}
  COMMENT "Making the fuzzers' seeds from the example runs")
add_custom_target(fuzz_seeds ALL DEPENDS ${CMAKE_BINARY_DIR}/corpus.made)
