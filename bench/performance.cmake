# The programs' start-up, key latency, terminal traffic, redirected throughput,
# a long paste and memory against baselines in the same run, on
# pseudo-terminals read raw.
add_executable(performance_prompt_writer ${CMAKE_CURRENT_LIST_DIR}/performance/prompt_writer.cpp)
add_executable(performance_bench
  ${CMAKE_CURRENT_LIST_DIR}/performance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/performance/example_runs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/performance/key_to_echo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/performance/paste.cpp
  ${CMAKE_CURRENT_LIST_DIR}/performance/peak_memory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/performance/print_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/performance/pty_child.cpp
  ${CMAKE_CURRENT_LIST_DIR}/performance/redirected_throughput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/performance/start_up.cpp
  ${CMAKE_CURRENT_LIST_DIR}/performance/terminal_traffic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/performance/visible_text.cpp)
target_include_directories(performance_bench PRIVATE
  ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/performance)
target_link_libraries(performance_bench PRIVATE example_runs test_support)
target_compile_definitions(performance_bench PRIVATE
  PROGRAMS_DIR="$<TARGET_FILE_DIR:fibonacci>"
  PROMPT_WRITER="$<TARGET_FILE:performance_prompt_writer>")
add_dependencies(performance_bench ${CONSOLE_PROGRAMS} performance_prompt_writer)
