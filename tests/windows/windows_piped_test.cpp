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
#include <vector>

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

// A Windows program under Wine, after prefix (a limit it runs under) and with
// the environment's changes. Wine reads its command line and environment in
// the locale's character set, UTF-8 here, and gives them to the program in
// wide characters.
std::vector<std::string> with_environment(const std::vector<std::string>& changes,
                                          std::string_view executable,
                                          std::vector<std::string> prefix = {}) {
    prefix.insert(prefix.end(), {"env", "LC_ALL=C.UTF-8"});
    prefix.insert(prefix.end(), changes.begin(), changes.end());
    for (const std::string& word : under_wine(executable)) {
        prefix.push_back(word);
    }
    return prefix;
}

class CommandLine : public UnderWine<> {
  protected:
    // Both programs with one argument, the Windows one's as Windows users
    // give it.
    static std::pair<RunResult, RunResult> both_with(const examples::ExampleProgram& example,
                                                     const std::string& argument,
                                                     const std::string& windows_argument = "") {
        auto windows = with_environment({}, example.executable);
        auto linux = native(example.executable);
        windows.push_back(windows_argument.empty() ? argument : windows_argument);
        linux.push_back(argument);
        return {run(windows, ""), run(linux, "")};
    }

    // An answer's text as Windows writes text for people: CR LF line ends.
    static std::string with_crlf(std::string_view text) {
        std::string crlf;
        for (const char c : text) {
            crlf += c == '\n' ? "\r\n" : std::string(1, c);
        }
        return crlf;
    }
};

// Every argument but --help, whatever its characters, as on Linux: UTF-8
// in, the same bytes out, the answer's lines ending in CR LF.
TEST_F(CommandLine, IsAnsweredAsOnLinux) {
    for (const char* argument : {"--version", "-x", "caffè", "привет", "漢字", "🙂"}) {
        for (const examples::ExampleProgram& example : examples::example_programs()) {
            SCOPED_TRACE(std::string(example.name) + " " + argument);
            const auto [windows, linux] = both_with(example, argument);
            EXPECT_EQ(windows.output, with_crlf(linux.output));
            EXPECT_EQ(windows.error, linux.error);
            EXPECT_EQ(windows.exit.code, linux.exit.code);
        }
    }
}

// --help, or /? as Windows's commands take it, sends the reader to the
// zip's README, where Linux names the manual page, and marquee's names
// Ctrl-Break beside Ctrl-C.
TEST_F(CommandLine, HelpNamesTheReadmeAndEveryBreak) {
    for (const char* asked : {"--help", "/?"}) {
        for (const examples::ExampleProgram& example : examples::example_programs()) {
            SCOPED_TRACE(std::string(example.name) + " " + asked);
            const auto [windows, linux] = both_with(example, "--help", asked);
            ASSERT_EQ(windows.exit.code, 0);
            std::string expected = linux.output;
            const std::string manual = "See man " + std::string(example.name) + ".\n";
            ASSERT_TRUE(expected.ends_with(manual)) << expected;
            expected.replace(expected.size() - manual.size(), manual.size(),
                             "See README.txt, beside " + std::string(example.name) + ".exe.\n");
            if (const auto only = expected.find("Only Ctrl-C "); only != std::string::npos) {
                expected.insert(only + 11, " or Ctrl-Break");
            }
            EXPECT_EQ(windows.output, with_crlf(expected));
        }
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

// What is wrong with a run's standard error, which is to say, as the only
// message, that the trace cannot be written to path (the reason is
// Windows's own text, which differs from Linux's); empty when right.
std::string trace_message_fault(const std::string& error, std::string_view program,
                                const std::string& path) {
    const std::string head = std::string(program) + ": no trace: cannot write to " + path + ": ";
    if (!error.starts_with(head) || !error.ends_with("\n") || error.size() < head.size() + 2 ||
        std::count(error.begin(), error.end(), '\n') != 1) {
        return "not one message \"" + head + "REASON\": " + error;
    }
    return "";
}

// The trace's name in any characters: the file gets that name, and a name
// that cannot be written is said as given, in UTF-8 as every other byte the
// program writes to a pipe.
class TraceName : public UnderWine<> {};

TEST_F(TraceName, HoldsAnyCharacters) {
    const examples::ExampleProgram& example = examples::example_program("fibonacci");
    for (const char* name : {"caffè.txt", "Привет.txt", "日本.txt"}) {
        SCOPED_TRACE(name);
        const test_support::TemporaryFolder folder;
        const std::string path = (folder.path() / name).string();
        const RunResult traced =
            run(with_environment({"CONSOLE_TRACE=" + windows_path(path)}, example.executable),
                example.keys);
        EXPECT_EQ(traced.exit.code, 0);
        EXPECT_EQ(traced.error, "");
        EXPECT_TRUE(test_support::file_text(path).starts_with("# console operations of fibonacci:"))
            << "no trace in " << path;

        const std::string refused = windows_path((folder.path() / "нет" / name).string());
        const RunResult untraced =
            run(with_environment({"CONSOLE_TRACE=" + refused}, example.executable), example.keys);
        EXPECT_EQ(untraced.exit.code, 0);
        EXPECT_EQ(untraced.output, example.output);
        EXPECT_EQ(trace_message_fault(untraced.error, "fibonacci", refused), "");
    }
}

// A trace whose writes fail is said once, at the end, and the run is the
// untraced one: a file that takes no byte, and one that stops growing part
// way, as a disk that fills up, which keeps the whole lines it took.
class TraceThatFails : public UnderWine<> {};

TEST_F(TraceThatFails, FromTheFirstWrite) {
    const examples::ExampleProgram& example = examples::example_program("fibonacci");
    const std::string path = "Z:\\dev\\full";
    const RunResult traced =
        run(with_environment({"CONSOLE_TRACE=" + path}, example.executable), example.keys);
    EXPECT_EQ(traced.exit.code, 0);
    EXPECT_EQ(traced.output, example.output);
    EXPECT_EQ(trace_message_fault(traced.error, "fibonacci", path), "");
}

TEST_F(TraceThatFails, PartWayKeepingItsWholeLines) {
    const examples::ExampleProgram& example = examples::example_program("pairsum");
    const test_support::TemporaryFolder folder;
    const std::string whole_path = (folder.path() / "whole.txt").string();
    const std::string cut_path = (folder.path() / "cut.txt").string();
    const RunResult whole =
        run(with_environment({"CONSOLE_TRACE=" + windows_path(whole_path)}, example.executable),
            example.keys);
    ASSERT_EQ(whole.error, "");
    // The file size limit fails the write that would pass it, part written,
    // as a full disk does; its signal is ignored, so that the write fails
    // instead. Wine's server is up from the run before: not under the limit.
    const RunResult cut =
        run(with_environment({"CONSOLE_TRACE=" + windows_path(cut_path)}, example.executable,
                             {"sh", "-c", "trap '' XFSZ; exec prlimit --fsize=4096 \"$@\"", "sh"}),
            example.keys);
    EXPECT_EQ(cut.exit.code, whole.exit.code);
    EXPECT_EQ(cut.output, whole.output);
    EXPECT_EQ(trace_message_fault(cut.error, "pairsum", windows_path(cut_path)), "");

    const std::string trace = test_support::file_text(cut_path);
    ASSERT_LT(trace.size(), test_support::file_text(whole_path).size());
    EXPECT_TRUE(trace.ends_with('\n'))
        << trace.substr(trace.size() - std::min<std::size_t>(trace.size(), 80));
    std::vector<std::string> lines = test_support::untimed_trace(trace);
    const std::vector<std::string> whole_lines =
        test_support::untimed_trace(test_support::file_text(whole_path));
    ASSERT_LE(lines.size(), whole_lines.size());
    EXPECT_TRUE(std::equal(lines.begin(), lines.end(), whole_lines.begin()));
}

// Each .exe carries the release's version, as Explorer's Properties read it.
class VersionResource : public UnderWine<> {};

TEST_F(VersionResource, NamesTheProgramAndTheReleasesVersion) {
    const std::string version = PROGRAMS_VERSION;
    for (const examples::ExampleProgram& example : examples::example_programs()) {
        const std::string name(example.name);
        SCOPED_TRACE(name);
        const RunResult shown =
            run(under_wine({FILE_VERSION_PATH, windows_path(example.executable)}), "");
        ASSERT_EQ(shown.exit.code, 0) << shown.output << shown.error;
        const std::vector<std::string> lines = test_support::lines_of(shown.output);
        ASSERT_EQ(lines.size(), 8U) << shown.output;
        EXPECT_EQ(lines[0], version + ".0");
        EXPECT_TRUE(lines[1].starts_with("FileDescription=" + name + " - ")) << lines[1];
        EXPECT_GT(lines[1].size(), std::string("FileDescription=" + name + " - ").size());
        EXPECT_EQ(lines[2], "FileVersion=" + version);
        EXPECT_EQ(lines[3], "InternalName=" + name);
        EXPECT_TRUE(lines[4].starts_with("LegalCopyright=Copyright ")) << lines[4];
        EXPECT_EQ(lines[5], "OriginalFilename=" + name + ".exe");
        EXPECT_EQ(lines[6], "ProductName=console-programs");
        EXPECT_EQ(lines[7], "ProductVersion=" + version);
    }
}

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
// A pipe Wine hands over from its host cannot be peeked: a program that
// polls for its keys still gets them, and the end of input ends it as a
// read's would.
class PolledPipe : public UnderWine<> {};

TEST_F(PolledPipe, GivesItsKeysThenEndsAtTheirEnd) {
    const RunResult windows =
        run(under_wine(std::vector<std::string>{CONSOLE_DRIVER_PATH, "polled_keys"}), "ab");
    ASSERT_FALSE(windows.timed_out);
    EXPECT_EQ(windows.output, "polling\r\n61h\r\n62h\r\n");
    EXPECT_EQ(windows.error, "console_driver: input ended\n");
    EXPECT_EQ(windows.exit.code, 1);
}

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
