#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <system_error>
#include <vector>

namespace faults {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

struct Pipe {
    std::array<int, 2> ends{-1, -1};
    Pipe() {
        // The tests start children from one thread: no fork can fall
        // between the two calls.
        if (pipe(ends.data()) != 0) {
            fail("pipe");
        }
        for (const int end : ends) {
            fcntl(end, F_SETFD, FD_CLOEXEC);
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        close_read();
        close_write();
    }
    [[nodiscard]] int read_end() const { return ends[0]; }
    [[nodiscard]] int write_end() const { return ends[1]; }
    void close_read() { close_end(ends[0]); }
    void close_write() { close_end(ends[1]); }

  private:
    static void close_end(int& fd) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
};

// The program's standard output: a pipe's write end, or /dev/full.
struct OutputChannel {
    explicit OutputChannel(OutputTo to) {
        if (to == OutputTo::full_device) {
            full_device = open("/dev/full", O_WRONLY | O_CLOEXEC);
            if (full_device < 0) {
                fail("open /dev/full");
            }
        } else if (to == OutputTo::closed_pipe) {
            // Closed before the program starts, so its first write finds no reader.
            pipe.close_read();
        }
    }
    OutputChannel(const OutputChannel&) = delete;
    OutputChannel& operator=(const OutputChannel&) = delete;
    ~OutputChannel() {
        if (full_device >= 0) {
            close(full_device);
        }
    }
    [[nodiscard]] int program_end() const {
        return full_device >= 0 ? full_device : pipe.write_end();
    }

    Pipe pipe;
    int full_device = -1;
};

[[noreturn]] void exec_child(const std::string& executable, int input, int output, int error) {
    setsid(); // no controlling terminal
    std::signal(SIGPIPE, SIG_DFL);
    if (dup2(input, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0 ||
        dup2(error, STDERR_FILENO) < 0) {
        _exit(127);
    }
    execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

// Reads the program's output and error until both close or time runs out.
bool collect(int output, int error, ProcessResult& result, Clock::time_point deadline) {
    std::vector<pollfd> open_ends;
    if (output >= 0) {
        open_ends.push_back({output, POLLIN, 0});
    }
    open_ends.push_back({error, POLLIN, 0});
    while (!open_ends.empty()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        if (poll(open_ends.data(), open_ends.size(), static_cast<int>(left.count())) < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("poll");
        }
        for (auto end = open_ends.begin(); end != open_ends.end();) {
            if (end->revents == 0) {
                ++end;
                continue;
            }
            std::array<char, 4096> bytes{};
            const ssize_t n = read(end->fd, bytes.data(), bytes.size());
            if (n > 0) {
                (end->fd == output ? result.output : result.error).append(bytes.data(), n);
                ++end;
            } else {
                end = open_ends.erase(end);
            }
        }
    }
    return true;
}

// Waits for the child until the deadline; past it, kills it.
void reap(pid_t child, ProcessResult& result, Clock::time_point deadline) {
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            fail("waitpid");
        }
        if (Clock::now() >= deadline) {
            result.timed_out = true;
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        usleep(1000);
    }
    if (WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
}

} // namespace

ProcessResult run_process(std::string_view executable, std::string_view input, OutputTo output_to,
                          std::chrono::milliseconds time_limit) {
    // A program that ends before reading all its input must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    const auto deadline = Clock::now() + time_limit;
    Pipe input_pipe;
    Pipe error_pipe;
    OutputChannel output(output_to);
    const std::string path(executable);

    const pid_t child = fork();
    if (child < 0) {
        fail("fork");
    }
    if (child == 0) {
        exec_child(path, input_pipe.read_end(), output.program_end(), error_pipe.write_end());
    }
    input_pipe.close_read();
    error_pipe.close_write();
    output.pipe.close_write();
    if (output.full_device >= 0) {
        close(output.full_device);
        output.full_device = -1;
    }

    // The keys fit the pipe's buffer, so this never waits on the program.
    std::size_t written = 0;
    while (written < input.size()) {
        const ssize_t n =
            write(input_pipe.write_end(), input.data() + written, input.size() - written);
        if (n <= 0) {
            break; // the program is gone; what it did shows in the result
        }
        written += static_cast<std::size_t>(n);
    }
    input_pipe.close_write();

    ProcessResult result;
    const int read_back = output_to == OutputTo::pipe ? output.pipe.read_end() : -1;
    if (!collect(read_back, error_pipe.read_end(), result, deadline)) {
        result.timed_out = true;
    }
    reap(child, result, result.timed_out ? Clock::now() : deadline);
    return result;
}

} // namespace faults
