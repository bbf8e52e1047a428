/*
 * Runs one executable through the shared test runner, with pipes for its input and error and a
 * chosen stream for its output, and repacks what the runner reports as a ProcessResult.
 */
#include "child_process.hpp"

#include <string>
#include <vector>

#include "support/run_to_end.hpp"

namespace faults {

namespace {

test_support::Stream standard_output(OutputTo output_to) {
    switch (output_to) {
    case OutputTo::full_device:
        return test_support::Stream::full_device();
    case OutputTo::closed_pipe:
        return test_support::Stream::broken_pipe();
    case OutputTo::pipe:
        break;
    }
    // Placed after the switch, so a value outside the enumerators also gets a pipe.
    return test_support::Stream::pipe();
}

} // namespace

ProcessResult run_process(std::string_view executable, std::string_view input, OutputTo output_to,
                          std::chrono::milliseconds time_limit) {
    const test_support::RunResult run =
        test_support::run_to_end({.program = std::vector<std::string>{std::string(executable)},
                                  .input = test_support::Stream::pipe(),
                                  .output = standard_output(output_to),
                                  .error = test_support::Stream::pipe()},
                                 input, time_limit);
    // Filled by position: code and signal are both int, so swapping them would still compile.
    return {run.timed_out, run.exit.code, run.exit.signal, run.output, run.error};
}

} // namespace faults
