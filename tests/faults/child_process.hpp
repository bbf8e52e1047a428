// Runs an executable with no controlling terminal, its standard input a pipe
// that holds the given bytes and then ends, and a chosen standard output.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace faults {

enum class OutputTo {
    pipe,        // read back into ProcessResult::output
    full_device, // /dev/full: every write fails with ENOSPC
    closed_pipe, // a pipe whose read end is closed before the program starts
};

struct ProcessResult {
    bool timed_out = false; // killed at the time limit
    int exit_code = -1;     // -1 unless it exited
    int signal = 0;         // the signal that ended it, if one did
    std::string output;
    std::string error;
};

// A run that outlasts time_limit is killed, so a hang fails fast.
ProcessResult run_process(std::string_view executable, std::string_view input, OutputTo output_to,
                          std::chrono::milliseconds time_limit = std::chrono::seconds(5));

} // namespace faults
