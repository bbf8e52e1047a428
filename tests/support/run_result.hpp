// How a child process ended, and what a run of one gave back: the one result
// of every test that starts a child, on a terminal, pipes or files.
#pragma once

#include <string>

namespace test_support {

struct ExitStatus {
    int code = -1;              // exit code, or -1 when ended by a signal
    int signal = 0;             // the signal that ended it, or 0
    long peak_resident_kib = 0; // its peak resident set
};

struct RunResult {
    bool timed_out = false; // killed, or its streams still open, at the time limit
    ExitStatus exit;
    std::string output; // standard output's bytes, where the run reads them back
    std::string error;  // standard error's
};

} // namespace test_support
