#include "pty_child.hpp"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/environment.hpp"
#include "support/write_all.hpp"

namespace performance {

namespace {

using namespace std::chrono_literals;

constexpr int rows = 25;
constexpr int columns = 80;
constexpr auto give_up_after = 10s;

constexpr std::string_view position_query = "\x1b[6n";
// The terminal is fresh: its cursor stands at the top left.
constexpr std::string_view position_reply = "\x1b[1;1R";

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The programs run as on the terminal the tests emulate, piped or not.
std::vector<std::string> program_environment() {
    return test_support::environment_with(test_support::terminal_variables());
}

// The system call a sleeping process is in, from /proc; -1 while it runs.
long current_system_call(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    return file >> number ? number : -1;
}

// A number in a process's /proc status (the first of its line), or -1.
long status_number(pid_t pid, std::string_view field) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(field, 0) == 0) {
            return std::stol(line.substr(field.size()));
        }
    }
    return -1;
}

// How many times a process went to sleep.
long voluntary_sleeps(pid_t pid) {
    return status_number(pid, "voluntary_ctxt_switches:");
}

// Newer architectures (arm64) have only the p- forms of poll and select.
bool waits_for_input(long call) {
    switch (call) {
    case SYS_read:
#ifdef SYS_poll
    case SYS_poll:
#endif
#ifdef SYS_select
    case SYS_select:
#endif
    case SYS_ppoll:
    case SYS_pselect6:
        return true;
    default:
        return false;
    }
}

} // namespace

// started_ is taken once the terminal is open.
PtyChild::PtyChild(const std::vector<std::string>& argv)
    : name_(argv.back()), terminal_(rows, columns), started_(Clock::now()),
      child_({.program = argv,
              .environment = program_environment(),
              .terminal = &terminal_,
              .input = test_support::Stream::terminal(),
              .output = test_support::Stream::terminal(),
              .error = test_support::Stream::terminal()}) {
    // Held by the child alone, the terminal closes when it ends.
    terminal_.close_slave();
}

// While the terminal is full, what the child writes is taken, so that a
// child echoing a long paste is not stuck beside it.
void PtyChild::type(std::string_view bytes) {
    sleeps_when_typed_ = voluntary_sleeps(child_.pid());
    while (!bytes.empty()) {
        const ssize_t written = write(terminal_.master(), bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR) {
            fail("write to the terminal");
        }
        pollfd fd{terminal_.master(), POLLIN | POLLOUT, 0};
        poll(&fd, 1, -1);
        if ((fd.revents & POLLIN) != 0 && !read_some(0)) {
            throw std::runtime_error(name_ + " closed its terminal before taking every key");
        }
    }
}

long PtyChild::peak_resident_kib() const {
    return status_number(child_.pid(), "VmHWM:");
}

bool PtyChild::read_some(int timeout_ms) {
    pollfd fd{terminal_.master(), POLLIN, 0};
    if (poll(&fd, 1, timeout_ms) <= 0) {
        return true;
    }
    char buffer[4096];
    const ssize_t n = read(terminal_.master(), buffer, sizeof buffer);
    if (n > 0) {
        received_.append(buffer, static_cast<std::size_t>(n));
        visible_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
        answer_queries();
        return true;
    }
    return n < 0 && (errno == EAGAIN || errno == EINTR);
}

// As a terminal does, so that the program never waits out its bound for
// an answer.
void PtyChild::answer_queries() {
    for (std::size_t at = received_.find(position_query, unanswered_from_); at != std::string::npos;
         at = received_.find(position_query, unanswered_from_)) {
        unanswered_from_ = at + position_query.size();
        // Sent like a key: the child waits for the next key only once it
        // has taken the answer too.
        sleeps_when_typed_ = voluntary_sleeps(child_.pid());
        if (!test_support::write_all(terminal_.master(), position_reply)) {
            fail("answer the terminal's query");
        }
    }
    // A query cut between two reads is found whole in the next.
    unanswered_from_ = std::max(
        unanswered_from_, received_.size() - std::min(received_.size(), position_query.size() - 1));
}

void PtyChild::wait_until_waiting() {
    const auto deadline = Clock::now() + give_up_after;
    while (!waits_for_input(current_system_call(child_.pid())) ||
           voluntary_sleeps(child_.pid()) <= sleeps_when_typed_) {
        read_some(0);
        if (Clock::now() > deadline) {
            throw std::runtime_error(name_ + " never waited for a key");
        }
        std::this_thread::sleep_for(100us);
    }
    drain();
}

void PtyChild::drain() {
    std::size_t before = 0;
    do {
        before = received_.size();
        read_some(0);
    } while (received_.size() != before);
}

bool PtyChild::read_until_visible(std::string_view text, std::size_t from) {
    const auto deadline = Clock::now() + give_up_after;
    while (visible().find(text, from) == std::string::npos) {
        if (!read_some(10) || Clock::now() > deadline) {
            return false;
        }
    }
    return true;
}

void PtyChild::read_for(std::chrono::milliseconds duration) {
    const auto end = Clock::now() + duration;
    while (Clock::now() < end && read_some(1)) {
    }
}

test_support::ExitStatus PtyChild::wait_exit() {
    const auto deadline = Clock::now() + give_up_after;
    while (read_some(10)) {
        if (Clock::now() > deadline) {
            throw std::runtime_error(name_ + " did not end");
        }
    }
    const auto status = child_.wait_exit(give_up_after);
    if (!status) {
        throw std::runtime_error(name_ + " closed its terminal but did not end");
    }
    return *status;
}

double run_fed_from_pipe(const std::vector<std::string>& argv, std::string_view input) {
    const test_support::ChildOptions options{.program = argv,
                                             .environment = program_environment(),
                                             .input = test_support::Stream::pipe(),
                                             .output = test_support::Stream::file("/dev/null")};
    const auto start = Clock::now();
    test_support::Child child(options);
    // A program that ends early closes its end: what it did shows in its status.
    test_support::write_all(child.input(), input);
    child.close_input();
    const test_support::ExitStatus status = child.wait_exit();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (status.code != 0) {
        throw std::runtime_error(argv[0] + " fed from a pipe did not end with 0");
    }
    return seconds;
}

} // namespace performance
