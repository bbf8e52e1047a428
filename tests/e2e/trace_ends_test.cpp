// How a kept trace ends: its last line gives the end the process really
// has, however the run ends; a trace file that would hold the program in
// open(), or whose writes fail, is given up with one message and leaves
// the run as it is untraced.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "example_programs.hpp"
#include "session_waits.hpp"
#include "support/child.hpp"
#include "support/environment.hpp"
#include "support/files.hpp"
#include "support/run_to_end.hpp"
#include "support/trace_text.hpp"
#include "terminal_session.hpp"

namespace {

using namespace std::chrono_literals;
using examples::example_programs;
using examples::ExampleProgram;
using test_support::file_text;
using test_support::TemporaryFolder;

using e2e::startup;
// A whole run from a pipe, under the sanitizers too; only a hang exceeds it.
constexpr auto time_limit = 5s;

std::string trace_variable(const std::string& path) {
    return "CONSOLE_TRACE=" + path;
}

// What is wrong with the trace's end: one last line, and it is last_line
// (its milliseconds aside). Empty when right.
std::string end_fault(const std::string& trace, const std::string& last_line) {
    std::vector<std::string> lines = test_support::untimed_trace(trace);
    std::size_t ends = 0;
    for (std::string& line : lines) {
        line.erase(0, line.find_first_not_of(' '));
        ends += line.starts_with("ended ") ? 1 : 0;
    }
    if (lines.empty() || lines.back() != last_line || ends != 1) {
        return "not one last line \"" + last_line + "\", " + std::to_string(ends) +
               " end lines, the last line: \"" + (lines.empty() ? "" : lines.back()) + "\"";
    }
    return "";
}

// ---- a signal that ends the process by its default ----

struct SignalEnd {
    const char* name;
    int (*number)(); // the real-time range is the C library's choice, at run time
};

const SignalEnd signal_ends[] = {
    {"SIGQUIT", [] { return SIGQUIT; }},
    {"SIGSEGV", [] { return SIGSEGV; }},
    {"SIGABRT", [] { return SIGABRT; }},
    {"SIGUSR1", [] { return SIGUSR1; }},
    {"SIGRTMIN", [] { return static_cast<int>(SIGRTMIN); }},
};

struct Running {
    const char* name;
    const char* program;
    const char* keys; // typed once it shows its first screen
    bool (*reached)(const e2e::TerminalSession&);
};

// Waiting for a key, its trace written up to the wait; writing without pause.
const Running runnings[] = {
    {"fibonacci_waiting", "fibonacci", "",
     [](const e2e::TerminalSession& session) { return !session.row_text(0).empty(); }},
    {"marquee_running", "marquee", "b",
     [](const e2e::TerminalSession& session) { return !session.row_text(0).empty(); }},
};

void PrintTo(const SignalEnd& end, std::ostream* out) {
    *out << end.name;
}

void PrintTo(const Running& running, std::ostream* out) {
    *out << running.name;
}

class TraceEndedBySignal : public testing::TestWithParam<std::tuple<Running, SignalEnd>> {};

TEST_P(TraceEndedBySignal, SaysSoOnItsLastLine) {
    const Running& running = std::get<0>(GetParam());
    const int signal = std::get<1>(GetParam()).number();
    const TemporaryFolder folder;
    const std::string path = (folder.path() / "trace.txt").string();
    e2e::SessionOptions options;
    options.argv = {std::string(examples::example_program(running.program).executable)};
    options.env = {trace_variable(path)};
    e2e::TerminalSession session(options);
    ASSERT_TRUE(
        session.wait_for_text(running.program == std::string_view("marquee") ? "$" : ":", startup))
        << session.screen_text();
    session.type(running.keys);
    ASSERT_TRUE(session.wait_until([&] { return running.reached(session); }))
        << session.screen_text();

    session.send_signal(signal);
    const auto status = session.wait_exit(3s);
    ASSERT_TRUE(status.has_value()) << "still running after signal " << signal;
    EXPECT_EQ(status->signal, signal) << "code " << status->code;
    const std::string trace = file_text(path);
    EXPECT_TRUE(trace.starts_with("# console operations of " + std::string(running.program)))
        << trace.substr(0, 200);
    EXPECT_EQ(end_fault(trace, "ended by signal " + std::to_string(signal)), "");
}

INSTANTIATE_TEST_SUITE_P(RunsSignals, TraceEndedBySignal,
                         testing::Combine(testing::ValuesIn(runnings),
                                          testing::ValuesIn(signal_ends)),
                         [](const testing::TestParamInfo<TraceEndedBySignal::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// ---- runs from a pipe, traced into a file ----

// The example's keys from a pipe, standard error to a pipe, standard output
// where given; the trace to trace_path when it is not empty.
test_support::RunResult run_example(const ExampleProgram& example, test_support::Stream output,
                                    const std::string& trace_path) {
    std::vector<std::string> changes = test_support::terminal_variables();
    changes.emplace_back(trace_path.empty() ? "CONSOLE_TRACE" : trace_variable(trace_path));
    return test_support::run_to_end(
        {.program = std::vector<std::string>{std::string(example.executable)},
         .environment = test_support::environment_with(changes),
         .input = test_support::Stream::pipe(),
         .output = std::move(output),
         .error = test_support::Stream::pipe()},
        example.keys, time_limit);
}

class TraceOfAFailedWrite : public testing::TestWithParam<ExampleProgram> {};

// The write that fails is the last one, at the end: the code changes there.
TEST_P(TraceOfAFailedWrite, EndsWithTheCodeTheProcessEndsWith) {
    const ExampleProgram& example = GetParam();
    const TemporaryFolder folder;
    const std::string path = (folder.path() / "trace.txt").string();
    const test_support::RunResult run =
        run_example(example, test_support::Stream::full_device(), path);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit.code, 1) << run.error;
    EXPECT_EQ(end_fault(file_text(path), "ended with return code 1"), "");
}

std::vector<ExampleProgram> runs_that_end() {
    std::vector<ExampleProgram> runs;
    for (const ExampleProgram& example : example_programs()) {
        if (!example.break_after_writes) {
            runs.push_back(example);
        }
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(ExampleRunsToAFullDevice, TraceOfAFailedWrite,
                         testing::ValuesIn(runs_that_end()),
                         [](const testing::TestParamInfo<ExampleProgram>& info) {
                             return std::string(info.param.name);
                         });

struct GivenUp {
    const char* name;
    std::string (*path)(const std::filesystem::path& folder); // made ready for the run
    const char* reason;
};

const GivenUp given_ups[] = {
    // Its open() would wait for a reader that never comes.
    {"fifo_without_reader",
     [](const std::filesystem::path& folder) {
         const std::string path = (folder / "fifo").string();
         if (::mkfifo(path.c_str(), 0600) != 0) {
             throw std::runtime_error("cannot make a FIFO");
         }
         return path;
     },
     "it is a pipe no process reads"},
    // Opens, then every write fails.
    {"full_device", [](const std::filesystem::path&) { return std::string("/dev/full"); },
     "No space left on device"},
};

void PrintTo(const GivenUp& given_up, std::ostream* out) {
    *out << given_up.name;
}

class GivenUpTrace : public testing::TestWithParam<std::tuple<ExampleProgram, GivenUp>> {};

TEST_P(GivenUpTrace, OneMessageAndTheRunUnchanged) {
    const ExampleProgram& example = std::get<0>(GetParam());
    const GivenUp& given_up = std::get<1>(GetParam());
    const TemporaryFolder folder;
    const std::string path = given_up.path(folder.path());
    const test_support::RunResult plain = run_example(example, test_support::Stream::pipe(), "");
    const test_support::RunResult traced = run_example(example, test_support::Stream::pipe(), path);

    ASSERT_FALSE(traced.timed_out) << "held up by its trace file";
    EXPECT_EQ(traced.exit.code, plain.exit.code);
    EXPECT_EQ(traced.output, plain.output);
    EXPECT_EQ(traced.error, std::string(example.name) + ": no trace: cannot write to " + path +
                                ": " + given_up.reason + "\n" + plain.error);
}

INSTANTIATE_TEST_SUITE_P(ExampleProgramsFiles, GivenUpTrace,
                         testing::Combine(testing::Values(examples::example_program("fibonacci"),
                                                          examples::example_program("trail")),
                                          testing::ValuesIn(given_ups)),
                         [](const testing::TestParamInfo<GivenUpTrace::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
