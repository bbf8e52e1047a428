// A child process started for a test: an executable, or a function of the
// test in a forked copy of it, in a session of its own (so that no terminal
// is its controlling one but the one given), each standard stream chosen.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "descriptor.hpp"
#include "pseudo_terminal.hpp"
#include "run_result.hpp"

namespace test_support {

// Where one of the child's standard streams goes.
struct Stream {
    enum class Kind { inherited, terminal, pipe, broken_pipe, file, closed };
    Kind kind = Kind::inherited;
    std::string path = {}; // of a file

    static Stream inherited() { return {}; }
    // The slave of ChildOptions::terminal.
    static Stream terminal() { return {Kind::terminal}; }
    // A pipe whose other end the test holds (Child::input, output, error),
    // without blocking.
    static Stream pipe() { return {Kind::pipe}; }
    // A pipe whose other end is closed before the child starts: its reads
    // end at once, its writes fail with EPIPE.
    static Stream broken_pipe() { return {Kind::broken_pipe}; }
    // Read from for standard input; else created or emptied, then written.
    static Stream file(std::string path) { return {Kind::file, std::move(path)}; }
    // Every write fails with ENOSPC.
    static Stream full_device() { return file("/dev/full"); }
    static Stream closed() { return {Kind::closed}; }
};

// An executable and its arguments (argv[0] a path, or a name looked up in
// PATH), or a function run in the forked copy, which exits with 0 when it
// returns.
using Program = std::variant<std::vector<std::string>, void (*)()>;

struct ChildOptions {
    Program program;
    // The whole environment; none: this process's own.
    std::optional<std::vector<std::string>> environment = std::nullopt;
    // The child's controlling terminal, if it has one.
    const PseudoTerminal* terminal = nullptr;
    Stream input = Stream::inherited();
    Stream output = Stream::inherited();
    Stream error = Stream::inherited();
};

class Child {
  public:
    // Signals and the signal mask start at their defaults, and a crash leaves
    // no core file. An executable that cannot run says so on standard error
    // and exits with 127. With a pipe for input, this process ignores
    // SIGPIPE, so that a child that ends before reading it all cannot end the
    // test.
    explicit Child(const ChildOptions& options);
    ~Child(); // kills the child and its process group if it still runs
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    [[nodiscard]] pid_t pid() const { return pid_; }
    // The test's ends of the streams that are pipes; -1 for the others.
    [[nodiscard]] int input() const { return pipes_[0].get(); }
    [[nodiscard]] int output() const { return pipes_[1].get(); }
    [[nodiscard]] int error() const { return pipes_[2].get(); }
    // The child's input ends.
    void close_input() { pipes_[0].close(); }
    // Nothing reads the child's output any more: its writes fail.
    void close_output() { pipes_[1].close(); }

    // Reaps the child if it has ended, without waiting; once reaped, gives the
    // same status at once.
    std::optional<ExitStatus> poll_exit();
    // Waits up to limit for the child to end.
    std::optional<ExitStatus> wait_exit(std::chrono::milliseconds limit);
    // Waits as long as the child runs.
    ExitStatus wait_exit();
    // Ends the child and its process group with SIGKILL, unless reaped
    // already, and reaps it.
    ExitStatus kill();

  private:
    void kill_group() const;
    std::optional<ExitStatus> reap(int flags);

    std::array<Descriptor, 3> pipes_;
    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
};

} // namespace test_support
