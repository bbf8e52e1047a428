// A program run with its keys from a pipe and its standard output and error
// to files, inside an 80x25 pseudo-terminal so that its page has a terminal
// of its own.
#pragma once

#include <string>
#include <string_view>

#include "support/run_result.hpp"

namespace e2e {

// The files' bytes are the run's output and error.
test_support::RunResult run_piped(const std::string& program, std::string_view keys);

} // namespace e2e
