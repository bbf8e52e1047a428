// The trace of the console operations through the built programs: keeping it
// changes nothing a program does, its file holds it up to the end however the
// run ends, and a file the trace cannot go to is refused with one message.
#include <signal.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/testing.hpp"
#include "example_programs.hpp"
#include "session_waits.hpp"
#include "support/environment.hpp"
#include "support/files.hpp"
#include "support/pseudo_terminal.hpp"
#include "support/run_to_end.hpp"
#include "support/trace_text.hpp"
#include "terminal_session.hpp"

namespace {

using namespace std::chrono_literals;
using e2e::startup;
using examples::example_programs;
using examples::ExampleProgram;
using test_support::file_text;
using test_support::lines_of;
using test_support::RunResult;
using test_support::TemporaryFolder;
using test_support::untimed_trace;

constexpr std::string_view variable = "CONSOLE_TRACE";
// A whole run from a pipe, under the sanitizers too.
constexpr auto time_limit = 5s;
// marquee runs until it is interrupted: after so many bytes of its output.
// Its trace grows by a line for every byte, and more.
constexpr std::size_t marquee_bytes_before_break = 2000;
constexpr int broken = 130; // an interrupt's return code

std::size_t count(std::string_view text, std::string_view part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++found;
    }
    return found;
}

std::string set(std::string_view value) {
    return std::string(variable) + "=" + std::string(value);
}

// The example's keys from a pipe, standard output and error to pipes, and
// terminal its controlling terminal, with the environment changes; marquee
// gets a SIGINT once it wrote marquee_bytes_before_break bytes. Untraced
// unless the changes set the variable.
RunResult run_example(const ExampleProgram& example, const test_support::PseudoTerminal& terminal,
                      const std::vector<std::string>& changes) {
    std::vector<std::string> environment = test_support::terminal_variables();
    environment.emplace_back(variable);
    environment.insert(environment.end(), changes.begin(), changes.end());
    return test_support::run_to_end(
        {.program = std::vector<std::string>{std::string(example.executable)},
         .environment = test_support::environment_with(environment),
         .terminal = &terminal,
         .input = test_support::Stream::pipe(),
         .output = test_support::Stream::pipe(),
         .error = test_support::Stream::pipe()},
        example.keys, time_limit,
        example.break_after_writes ? std::optional(marquee_bytes_before_break) : std::nullopt);
}

std::string refusal_message(std::string_view program, std::string_view path,
                            std::string_view reason) {
    return std::string(program) + ": no trace: cannot write to " + std::string(path) + ": " +
           std::string(reason) + "\n";
}

// What is wrong with a trace file's first and last lines; empty when right.
std::string ends_fault(const std::string& trace, std::string_view program, int code) {
    const std::string heading = "# console operations of " + std::string(program) + ":";
    const std::string ended = "ended with return code " + std::to_string(code) + "\n";
    if (!trace.starts_with(heading)) {
        return "no heading \"" + heading + "\"";
    }
    if (!trace.ends_with(ended) || count(trace, "ended with return code") != 1) {
        const std::vector<std::string> lines = lines_of(trace);
        return "not one last line \"" + ended + "\", the last: \"" +
               (lines.empty() ? "" : lines.back()) + "\"";
    }
    return "";
}

class TracedExample : public testing::TestWithParam<ExampleProgram> {};

TEST_P(TracedExample, WritesTheSameAndHoldsTheWholeTrace) {
    const ExampleProgram& example = GetParam();
    const TemporaryFolder folder;
    const std::string path = (folder.path() / "trace.txt").string();
    const test_support::PseudoTerminal terminal(25, 80);
    const RunResult plain = run_example(example, terminal, {});
    const RunResult traced = run_example(example, terminal, {set(path)});

    ASSERT_FALSE(plain.timed_out);
    ASSERT_FALSE(traced.timed_out);
    EXPECT_EQ(traced.exit.signal, 0);
    EXPECT_EQ(plain.exit.code, example.return_code);
    EXPECT_EQ(traced.exit.code, plain.exit.code);
    EXPECT_EQ(traced.error, plain.error);
    const std::string trace = file_text(path);
    EXPECT_EQ(ends_fault(trace, example.name, traced.exit.code), "");

    if (!example.break_after_writes) {
        EXPECT_EQ(traced.output, plain.output);
        // Keys from a pipe, output to one: the scripted machine with its
        // output redirected makes the same operations.
        console::testing::Script script;
        script.keys = console::testing::keys(example.keys);
        script.output_redirected = true;
        script.program_name = std::string(example.name);
        script.traced = true;
        EXPECT_EQ(untimed_trace(trace),
                  untimed_trace(console::testing::run(example.program, script).trace));
        return;
    }
    // The break falls elsewhere in each run of an endless program.
    ASSERT_GE(plain.output.size(), marquee_bytes_before_break);
    ASSERT_GE(traced.output.size(), marquee_bytes_before_break);
    const std::size_t shorter = std::min(plain.output.size(), traced.output.size());
    EXPECT_EQ(traced.output.substr(0, shorter), plain.output.substr(0, shorter));
    // Every byte written is on file: a write_char line each, and one more
    // for the write the break cut.
    EXPECT_EQ(count(trace, "write_char("), traced.output.size() + 1);
    EXPECT_EQ(count(trace, "TAKEN"), 1U);
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, TracedExample, testing::ValuesIn(example_programs()),
                         [](const testing::TestParamInfo<ExampleProgram>& info) {
                             return std::string(info.param.name);
                         });

struct Refusal {
    std::string_view name;
    std::string_view program;
    // The variable's value, given the test's folder and the path of the
    // program's terminal.
    std::string (*value)(const std::string& folder, const std::string& terminal);
    std::string_view reason; // empty: no message at all
    // How the message shows the value, given the folder; nullptr: as it is.
    std::string (*shown)(const std::string& folder) = nullptr;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

const std::array<Refusal, 6> refusals{{
    {"folder_missing", "fibonacci",
     [](const std::string& folder, const std::string&) { return folder + "/missing/trace.txt"; },
     "No such file or directory"},
    {"control_bytes_in_the_path", "fibonacci",
     [](const std::string& folder, const std::string&) {
         return folder + "/missing\x1b[2J\n/trace.txt";
     },
     "No such file or directory",
     [](const std::string& folder) { return folder + "/missing\\x1b[2J\\n/trace.txt"; }},
    {"a_folder", "average", [](const std::string& folder, const std::string&) { return folder; },
     "Is a directory"},
    {"controlling_terminal", "pairsum",
     [](const std::string&, const std::string&) { return std::string("/dev/tty"); },
     "it is the terminal the program uses"},
    {"the_terminals_own_path", "complement",
     [](const std::string&, const std::string& terminal) { return terminal; },
     "it is the terminal the program uses"},
    {"empty", "trail", [](const std::string&, const std::string&) { return std::string(); }, ""},
}};

// Runs from folder, so that a file the empty variable made would show.
class WorkingFolder {
  public:
    explicit WorkingFolder(const std::filesystem::path& folder)
        : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(before_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

  private:
    std::filesystem::path before_;
};

class RefusedTrace : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedTrace, OneMessageAndTheRunUnchanged) {
    const Refusal& refusal = GetParam();
    const ExampleProgram& example = examples::example_program(refusal.program);
    const TemporaryFolder folder;
    const test_support::PseudoTerminal terminal(25, 80);
    const std::string value = refusal.value(folder.path().string(), ::ptsname(terminal.master()));
    const RunResult plain = run_example(example, terminal, {});
    RunResult refused;
    {
        const WorkingFolder inside(folder.path());
        refused = run_example(example, terminal, {set(value)});
    }

    ASSERT_FALSE(refused.timed_out);
    EXPECT_EQ(refused.exit.code, plain.exit.code);
    EXPECT_EQ(refused.output, plain.output);
    EXPECT_EQ(refused.error,
              refusal.reason.empty()
                  ? plain.error
                  : refusal_message(example.name,
                                    refusal.shown != nullptr ? refusal.shown(folder.path().string())
                                                             : value,
                                    refusal.reason) +
                        plain.error);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "a file was made";
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedTrace, testing::ValuesIn(refusals),
                         [](const testing::TestParamInfo<Refusal>& info) {
                             return std::string(info.param.name);
                         });

e2e::SessionOptions session_of(std::string_view program, std::vector<std::string> env) {
    e2e::SessionOptions options;
    options.argv = {std::string(examples::example_program(program).executable)};
    env.insert(env.begin(), std::string(variable));
    options.env = std::move(env);
    return options;
}

// Each screen of trail's example run, a key typed once the last settled.
std::vector<std::string> trail_screens(std::vector<std::string> env) {
    e2e::TerminalSession session(session_of("trail", std::move(env)));
    std::vector<std::string> screens;
    if (!session.wait_for_text("*", startup)) {
        return {"never started\n" + session.screen_text()};
    }
    session.settle();
    screens.push_back(session.screen_text());
    for (const char key : examples::example_program("trail").keys) {
        session.type(std::string(1, key));
        session.settle();
        screens.push_back(session.screen_text());
    }
    const auto status = session.wait_exit();
    screens.push_back(status ? "return code " + std::to_string(status->code) : "still running");
    return screens;
}

TEST(TraceOnTerminal, TrailShowsTheSameScreens) {
    const TemporaryFolder folder;
    const std::string path = (folder.path() / "trace.txt").string();
    const std::vector<std::string> plain = trail_screens({});
    EXPECT_EQ(plain.back(), "return code 0");
    EXPECT_EQ(trail_screens({set(path)}), plain);
    EXPECT_EQ(ends_fault(file_text(path), "trail", 0), "");
}

struct MarqueeEnd {
    std::string_view name;
    void (*end)(e2e::TerminalSession&);
    int code;
};

void PrintTo(const MarqueeEnd& end, std::ostream* out) {
    *out << end.name;
}

class TracedMarqueeEnd : public testing::TestWithParam<MarqueeEnd> {};

// The trace is on file up to the end when a break or a signal ends the run.
TEST_P(TracedMarqueeEnd, LeavesTheTraceToItsEnd) {
    const TemporaryFolder folder;
    const std::string path = (folder.path() / "trace.txt").string();
    e2e::TerminalSession session(session_of("marquee", {set(path)}));
    ASSERT_TRUE(session.wait_for_text("$", startup)) << session.screen_text();
    session.type("b");
    ASSERT_TRUE(session.wait_until([&] { return !session.row_text(0).empty(); }))
        << "the corner shows the mark's column once it runs\n"
        << session.screen_text();
    GetParam().end(session);
    ASSERT_NO_FATAL_FAILURE(e2e::expect_exit_code(session, GetParam().code));
    EXPECT_EQ(ends_fault(file_text(path), "marquee", GetParam().code), "");
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TracedMarqueeEnd,
    testing::Values(
        MarqueeEnd{"ctrl_c", [](e2e::TerminalSession& session) { session.type("\x03"); }, broken},
        MarqueeEnd{"sigint", [](e2e::TerminalSession& session) { session.send_signal(SIGINT); },
                   broken},
        MarqueeEnd{"sigterm", [](e2e::TerminalSession& session) { session.send_signal(SIGTERM); },
                   143},
        MarqueeEnd{"hang_up", [](e2e::TerminalSession& session) { session.close_master(); },
                   128 + SIGHUP}),
    [](const testing::TestParamInfo<MarqueeEnd>& info) { return std::string(info.param.name); });

// Everything the terminal receives from fibonacci's example run, typed key by key.
std::string fibonacci_on_terminal(std::vector<std::string> env) {
    e2e::TerminalSession session(session_of("fibonacci", std::move(env)));
    if (!session.wait_for_text("Inserisci", startup)) {
        return "never asked\n" + session.screen_text();
    }
    session.type("8");
    if (!session.wait_for_text("press any key...")) {
        return "never ended its answer\n" + session.screen_text();
    }
    session.type("x");
    const auto status = session.wait_exit();
    session.settle();
    return session.received() +
           (status ? "\nreturn code " + std::to_string(status->code) : "\nstill running");
}

// Standard error is the terminal here: the message shows on it, the trace not.
TEST(TraceOnTerminal, TheSessionsOwnTerminalIsRefused) {
    const std::string plain = fibonacci_on_terminal({});
    EXPECT_TRUE(plain.ends_with("\nreturn code 0")) << plain;
    const std::string message =
        "fibonacci: no trace: cannot write to /dev/tty: it is the terminal the program uses\r\n";
    EXPECT_EQ(fibonacci_on_terminal({set("/dev/tty")}), message + plain);
}

} // namespace
