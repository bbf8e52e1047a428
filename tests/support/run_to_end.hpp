// A child run from start to end: its input written, its piped output and
// error read back, its terminal drained, and killed at a time limit.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "child.hpp"
#include "run_result.hpp"

namespace test_support {

// Appends what the non-blocking fd holds now to into (when given); false at
// its end.
bool read_available(int fd, std::string* into);

// Writes input to the child's standard input, which must be a pipe unless
// input is empty, and then closes it; reads what the terminal receives
// meanwhile, so that the child never blocks on it. Given break_after, the
// child gets one SIGINT once its piped output holds that many bytes: the
// break that ends an endless program.
RunResult run_to_end(const ChildOptions& options, std::string_view input,
                     std::chrono::milliseconds time_limit,
                     std::optional<std::size_t> break_after = std::nullopt);

// An executable with no controlling terminal, its keys from input (a pipe
// unless keys is empty), its standard output to output and its standard
// error read back.
RunResult run_program(std::vector<std::string> argv, std::string_view keys,
                      std::chrono::milliseconds time_limit, Stream output = Stream::pipe(),
                      Stream input = Stream::pipe());

} // namespace test_support
