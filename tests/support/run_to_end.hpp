// A child run from start to end: its input written, its piped output and
// error read back, its terminal drained, and killed at a time limit.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "child.hpp"

namespace test_support {

struct RunResult {
    bool timed_out = false; // killed, or its pipes still open, at the time limit
    ExitStatus exit;
    std::string output; // when standard output is a pipe
    std::string error;  // when standard error is a pipe
};

// Appends what the non-blocking fd holds now to into (when given); false at
// its end.
bool read_available(int fd, std::string* into);

// Writes input to the child's standard input, which must be a pipe unless
// input is empty, and then closes it; reads what the terminal receives
// meanwhile, so that the child never blocks on it.
RunResult run_to_end(const ChildOptions& options, std::string_view input,
                     std::chrono::milliseconds time_limit);

} // namespace test_support
