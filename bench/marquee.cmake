# marquee's step rate on the real host, with output to /dev/null and with a
# pseudo-terminal attached, against the bare step in the same run.
add_executable(marquee_throughput_bench ${CMAKE_CURRENT_LIST_DIR}/marquee_throughput.cpp)
target_link_libraries(marquee_throughput_bench PRIVATE marquee_program console_testing test_support)
