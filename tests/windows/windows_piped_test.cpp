// The Windows programs under Wine with standard input and output piped: each
// example run, input that ends after any key, output that cannot be
// written and the command line, byte for byte as this build's programs.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "end_of_input_cuts.hpp"
#include "support/child.hpp"
#include "support/files.hpp"
#include "support/trace_text.hpp"
#include "wine.hpp"

namespace {

using namespace windows_tests;
using faults::Cut;
using test_support::RunResult;
using test_support::Stream;

void expect_same_run(const RunResult& windows, const RunResult& linux) {
    ASSERT_FALSE(windows.timed_out);
    ASSERT_FALSE(linux.timed_out);
    EXPECT_EQ(windows.output, linux.output);
    EXPECT_EQ(windows.error, linux.error);
    EXPECT_EQ(windows.exit.code, linux.exit.code);
}

// Every cut of every example run, and each whole run but marquee's, which
// only a break ends.
class PipedKeys : public UnderWine<testing::TestWithParam<Cut>> {};

TEST_P(PipedKeys, GiveTheLinuxBuildsBytesAndReturnCode) {
    const auto& [example, kept] = GetParam();
    const std::string keys = example->keys.substr(0, kept);
    const RunResult windows = run(under_wine(example->executable), keys);
    expect_same_run(windows, run(native(example->executable), keys));
    if (kept == example->keys.size()) {
        EXPECT_EQ(windows.exit.code, 0);
    } else {
        EXPECT_EQ(windows.error, faults::input_ended(*example));
        EXPECT_EQ(windows.exit.code, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryExampleAfterEveryKey, PipedKeys,
                         testing::ValuesIn(faults::every_cut(true)), faults::cut_name);

class PipedFibonacci : public UnderWine<> {};

TEST_F(PipedFibonacci, WritesTheExamplesBytes) {
    const examples::ExampleProgram& example = examples::example_program("fibonacci");
    const RunResult windows = run(under_wine(example.executable), example.keys);
    EXPECT_EQ(windows.output, example.output);
    EXPECT_EQ(windows.exit.code, example.return_code);
}

// Streams that fail from the start: output that cannot be written, input
// closed.
struct StreamFault {
    const char* name;
    Stream output;
    Stream input;
};

class FailingStreams : public UnderWine<testing::TestWithParam<StreamFault>> {};

TEST_P(FailingStreams, AreReportedAsOnLinux) {
    const StreamFault& fault = GetParam();
    for (const examples::ExampleProgram& example : examples::example_programs()) {
        SCOPED_TRACE(example.name);
        const RunResult windows =
            run(under_wine(example.executable), "", fault.output, fault.input);
        expect_same_run(windows, run(native(example.executable), "", fault.output, fault.input));
        EXPECT_EQ(windows.exit.code, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FromTheStart, FailingStreams,
    testing::Values(StreamFault{"closed_pipe", Stream::broken_pipe(), Stream::pipe()},
                    StreamFault{"full_device", Stream::full_device(), Stream::pipe()},
                    StreamFault{"closed_output", Stream::closed(), Stream::pipe()},
                    StreamFault{"closed_input", Stream::pipe(), Stream::closed()}),
    [](const testing::TestParamInfo<StreamFault>& info) { return std::string(info.param.name); });

class CommandLine : public UnderWine<> {
  protected:
    // Both programs with one argument; Wine reads its own command line in
    // the locale's character set.
    static std::pair<RunResult, RunResult> both_with(const examples::ExampleProgram& example,
                                                     const std::string& argument) {
        std::vector<std::string> windows = {"env", "LC_ALL=C.UTF-8"};
        for (const std::string& word : under_wine(example.executable)) {
            windows.push_back(word);
        }
        auto linux = native(example.executable);
        windows.push_back(argument);
        linux.push_back(argument);
        return {run(windows, ""), run(linux, "")};
    }
};

// Every argument but --help, whatever its characters, as on Linux: UTF-8
// in, the same bytes out.
TEST_F(CommandLine, IsAnsweredAsOnLinux) {
    for (const char* argument : {"--version", "-x", "caffè", "привет", "漢字", "🙂"}) {
        for (const examples::ExampleProgram& example : examples::example_programs()) {
            SCOPED_TRACE(std::string(example.name) + " " + argument);
            const auto [windows, linux] = both_with(example, argument);
            expect_same_run(windows, linux);
        }
    }
}

// --help sends the reader to the zip's README, where Linux names the manual
// page, and marquee's names Ctrl-Break beside Ctrl-C.
TEST_F(CommandLine, HelpNamesTheReadmeAndEveryBreak) {
    for (const examples::ExampleProgram& example : examples::example_programs()) {
        SCOPED_TRACE(example.name);
        const auto [windows, linux] = both_with(example, "--help");
        ASSERT_EQ(windows.exit.code, 0);
        std::string expected = linux.output;
        const std::string manual = "See man " + std::string(example.name) + ".\n";
        ASSERT_TRUE(expected.ends_with(manual)) << expected;
        expected.replace(expected.size() - manual.size(), manual.size(),
                         "See README.txt, beside " + std::string(example.name) + ".exe.\n");
        if (const auto only = expected.find("Only Ctrl-C "); only != std::string::npos) {
            expected.insert(only + 11, " or Ctrl-Break");
        }
        EXPECT_EQ(windows.output, expected);
    }
}

class Trace : public UnderWine<testing::TestWithParam<examples::ExampleProgram>> {};

// CONSOLE_TRACE holds on Windows too: the same bytes, and the same trace,
// which replaces a longer file the path held.
TEST_P(Trace, IsTheLinuxBuildsAndLeavesTheRunAsItIs) {
    const examples::ExampleProgram& example = GetParam();
    const std::string windows_trace = testing::TempDir() + "windows_" + std::string(example.name);
    const std::string linux_trace = testing::TempDir() + "linux_" + std::string(example.name);
    for (const std::string& path : {windows_trace, linux_trace}) {
        std::ofstream(path, std::ios::binary) << std::string(64 * 1024, '#') << '\n';
    }
    std::vector<std::string> windows = {"env", "CONSOLE_TRACE=" + windows_path(windows_trace)};
    std::vector<std::string> linux = {"env", "CONSOLE_TRACE=" + linux_trace};
    for (const std::string& word : under_wine(example.executable)) {
        windows.push_back(word);
    }
    for (const std::string& word : native(example.executable)) {
        linux.push_back(word);
    }
    expect_same_run(run(windows, example.keys), run(linux, example.keys));
    const std::string trace = test_support::file_text(windows_trace);
    EXPECT_TRUE(trace.ends_with("ended with return code 0\n")) << trace;
    EXPECT_EQ(test_support::untimed_trace(trace),
              test_support::untimed_trace(test_support::file_text(linux_trace)));
}

INSTANTIATE_TEST_SUITE_P(ExampleRunsThatEnd, Trace,
                         testing::Values(examples::example_program("trail"),
                                         examples::example_program("average"),
                                         examples::example_program("fibonacci")),
                         [](const auto& info) { return std::string(info.param.name); });

// A program under Wine on pipes that the test holds.
test_support::Child piped(std::vector<std::string> argv) {
    return test_support::Child({.program = std::move(argv),
                                .input = Stream::pipe(),
                                .output = Stream::pipe(),
                                .error = Stream::pipe()});
}

// Appends to text what comes from fd within the time limit; false at its end.
bool read_more(int fd, std::string& text) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(time_limit.count() * 1000)) <= 0) {
        ADD_FAILURE() << "nothing read for " << time_limit.count() << " s";
        return false;
    }
    char block[4096];
    const ssize_t n = read(fd, block, sizeof block);
    text.append(block, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    return n > 0;
}

// Reads until text ends with what, or no more comes.
bool read_until(int fd, std::string& text, std::string_view what) {
    while (!text.ends_with(what)) {
        if (!read_more(fd, text)) {
            return false;
        }
    }
    return true;
}

// Each prompt is written before the read that waits behind it: the next key
// comes only once the prompt is there.
class KeysThatComeLater : public UnderWine<> {};

TEST_F(KeysThatComeLater, FindEachPromptWritten) {
    const examples::ExampleProgram& example = examples::example_program("fibonacci");
    test_support::Child child = piped(under_wine(example.executable));
    std::string output;
    ASSERT_TRUE(read_until(child.output(), output, "tra 3 e 9: ")) << output;
    ASSERT_EQ(write(child.input(), "8", 1), 1);
    ASSERT_TRUE(read_until(child.output(), output, "press any key...")) << output;
    ASSERT_EQ(write(child.input(), "x", 1), 1);
    while (read_more(child.output(), output)) {
    }
    EXPECT_EQ(output, example.output);
    const auto status = child.wait_exit(time_limit);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->code, 0);
}

// The reader goes once the first text is there, as `| head -c 5` does; the
// next write fails, and is reported.
TEST_F(KeysThatComeLater, AfterTheReaderWentEndWithABrokenPipe) {
    const examples::ExampleProgram& example = examples::example_program("average");
    for (const auto& argv : {under_wine(example.executable), native(example.executable)}) {
        SCOPED_TRACE(argv.back());
        test_support::Child child = piped(argv);
        std::string output;
        ASSERT_TRUE(read_more(child.output(), output));
        child.close_output();
        ASSERT_EQ(write(child.input(), example.keys.data(), example.keys.size()),
                  static_cast<ssize_t>(example.keys.size()));
        child.close_input();
        std::string error;
        while (read_more(child.error(), error)) {
        }
        EXPECT_EQ(error, "average: cannot write output: Broken pipe\n");
        const auto status = child.wait_exit(time_limit);
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(status->code, 1);
    }
}

// marquee runs until a break: one sent to Wine, which passes it to the
// program as the console's Ctrl-C event.
class MarqueeBreak : public UnderWine<> {};

TEST_F(MarqueeBreak, EndsWith130AfterTheSameBytes) {
    test_support::Child child = piped(under_wine(MARQUEE_PATH));
    ASSERT_EQ(write(child.input(), "b", 1), 1);
    std::string output;
    constexpr std::size_t enough = 4000; // the mark's whole row, many times
    while (output.size() < enough) {
        ASSERT_TRUE(read_more(child.output(), output)) << output;
    }
    kill(child.pid(), SIGINT);
    // Read to the end: what the program wrote before it saw the break.
    while (read_more(child.output(), output)) {
    }
    const auto status = child.wait_exit(time_limit);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->code, 130) << "signal " << status->signal << " after " << output.size();

    console::testing::Script script;
    script.keys = console::testing::keys("b");
    script.break_after_writes = output.size();
    const console::testing::Run linux = console::testing::run(marquee::run, script);
    EXPECT_EQ(output, linux.output);
}

} // namespace
