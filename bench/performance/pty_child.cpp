#include "pty_child.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../openpty.hpp"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace performance {

namespace {

using namespace std::chrono_literals;

constexpr int rows = 25;
constexpr int columns = 80;
constexpr auto give_up_after = 10s;

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

[[noreturn]] void exec_child(const std::vector<std::string>& argv) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    execvp(args[0], args.data());
    std::perror(args[0]);
    _exit(127);
}

// The system call a sleeping process is in, from /proc; -1 while it runs.
long current_system_call(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    return file >> number ? number : -1;
}

// How many times a process went to sleep, from /proc.
long voluntary_sleeps(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    constexpr std::string_view field = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(field, 0) == 0) {
            return std::stol(line.substr(field.size()));
        }
    }
    return -1;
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

PtyChild::PtyChild(const std::vector<std::string>& argv) : name_(argv.back()) {
    winsize size{};
    size.ws_row = rows;
    size.ws_col = columns;
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) {
        fail("forkpty");
    }
    if (pid_ == 0) {
        exec_child(argv);
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyChild::~PtyChild() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) {
        close(master_);
    }
}

void PtyChild::type(std::string_view bytes) {
    sleeps_when_typed_ = voluntary_sleeps(pid_);
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            fail("write to the terminal");
        }
        bytes.remove_prefix(n > 0 ? static_cast<std::size_t>(n) : 0);
    }
}

bool PtyChild::read_some(int timeout_ms) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, timeout_ms) <= 0) {
        return true;
    }
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
        received_.append(buffer, static_cast<std::size_t>(n));
        visible_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
        return true;
    }
    return n < 0 && (errno == EAGAIN || errno == EINTR);
}

void PtyChild::wait_until_waiting() {
    const auto deadline = Clock::now() + give_up_after;
    while (!waits_for_input(current_system_call(pid_)) ||
           voluntary_sleeps(pid_) <= sleeps_when_typed_) {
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

ExitReport PtyChild::wait_exit() {
    const auto deadline = Clock::now() + give_up_after;
    while (read_some(10)) {
        if (Clock::now() > deadline) {
            throw std::runtime_error(name_ + " did not end");
        }
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid_, &status, 0, &usage) != pid_) {
        fail("wait4");
    }
    pid_ = -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

double run_fed_from_pipe(const std::vector<std::string>& argv, std::string_view input) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
        fail("pipe");
    }
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        fail("fork");
    }
    if (pid == 0) {
        setsid();
        dup2(pipe_fds[0], STDIN_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        exec_child(argv);
    }
    close(pipe_fds[0]);
    signal(SIGPIPE, SIG_IGN); // a program that ends early closes its end
    while (!input.empty()) {
        const ssize_t n = write(pipe_fds[1], input.data(), input.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        input.remove_prefix(static_cast<std::size_t>(n));
    }
    close(pipe_fds[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(argv[0] + " fed from a pipe did not end with 0");
    }
    return seconds;
}

} // namespace performance
