// A program run with its keys from a pipe and its standard output and error
// to files, inside an 80x25 pseudo-terminal so that its page has a terminal
// of its own.
#pragma once

#include <string>
#include <string_view>

namespace e2e {

struct PipedRun {
    int code = -1; // exit code, -1 when it did not end in time
    std::string output;
    std::string error;
};

PipedRun run_piped(const std::string& program, std::string_view keys);

} // namespace e2e
