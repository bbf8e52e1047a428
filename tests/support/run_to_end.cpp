/*
 * Runs a child in one poll loop that feeds its input, collects its piped output and error and
 * drains its terminal, so that neither side waits on a full buffer. The loop ends when the child
 * has exited and its pipes are done, or at the deadline. Descriptors leave the watched set as they
 * end, and the result is filled in last, with a kill if no exit was seen.
 */
#include "run_to_end.hpp"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <utility>
#include <vector>

namespace test_support {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// into points into the run's result, which must stay in place while the loop reads.
struct PipeReader {
    int fd;
    std::string* into;
};

} // namespace

bool read_available(int fd, std::string* into) {
    std::array<char, 65536> bytes{};
    for (;;) {
        const ssize_t count = ::read(fd, bytes.data(), bytes.size());
        if (count > 0) {
            if (into != nullptr) {
                into->append(bytes.data(), static_cast<std::size_t>(count));
            }
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            // EAGAIN means empty for now but still open. A count of 0 or another error, such as
            // the EIO a Linux master gives after a hang-up, counts as the end.
            return count < 0 && errno == EAGAIN;
        }
    }
}

RunResult run_to_end(const ChildOptions& options, std::string_view input,
                     std::chrono::milliseconds time_limit, std::optional<std::size_t> break_after) {
    // Checked before the child is started, so a wrong call leaves no process behind.
    if (!input.empty() && options.input.kind != Stream::Kind::pipe) {
        throw std::invalid_argument("test_support: input for a child that reads no pipe");
    }
    const auto deadline = Clock::now() + time_limit;
    Child child(options);
    RunResult result;
    std::vector<PipeReader> open_pipes;
    if (child.output() >= 0) {
        open_pipes.push_back({child.output(), &result.output});
    }
    if (child.error() >= 0) {
        open_pipes.push_back({child.error(), &result.error});
    }
    int terminal = options.terminal != nullptr ? options.terminal->master() : -1;
    // With nothing to write, the loop would never reach its own close, and a child such as cat
    // would wait for its input's end.
    if (input.empty()) {
        child.close_input();
    }

    std::optional<ExitStatus> exit;
    bool streams_done = false;
    for (;;) {
        exit = child.poll_exit();
        // An exit alone does not end the run: pipes may still hold output, or a grandchild may
        // hold them open.
        streams_done = child.input() < 0 && open_pipes.empty();
        // Rounded up, so that a last 0.4 ms waits 1 ms; cut to 0, it would end the run early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if ((exit && streams_done) || left <= 0ms) {
            break;
        }
        std::vector<pollfd> watched;
        if (child.input() >= 0) {
            watched.push_back({child.input(), POLLOUT, 0});
        }
        for (const PipeReader& pipe : open_pipes) {
            watched.push_back({pipe.fd, POLLIN, 0});
        }
        if (terminal >= 0) {
            watched.push_back({terminal, POLLIN, 0});
        }
        // Nothing tells of the child's end but its status: look each millisecond.
        const auto wait = streams_done ? std::min(left, 1ms) : left;
        ::poll(watched.data(), watched.size(), static_cast<int>(wait.count()));

        for (const pollfd& ready : watched) {
            // poll also reports hang-ups and errors that were not asked for, so any event leads to
            // the read or write that finds the end.
            if (ready.revents == 0) {
                continue;
            }
            if (ready.fd == child.input()) {
                // A write may take only a part: after 65536 of 1048576 bytes, 983040 stay in input
                // for the next rounds.
                const ssize_t written = ::write(ready.fd, input.data(), input.size());
                if (written > 0) {
                    input.remove_prefix(static_cast<std::size_t>(written));
                }
                if (input.empty() || (written < 0 && errno != EAGAIN && errno != EINTR)) {
                    child.close_input(); // done, or the child no longer reads
                }
            } else if (ready.fd == terminal) {
                // Left in the set, a terminal that hung up would make each poll return at once.
                if (!read_available(terminal, nullptr)) {
                    terminal = -1; // hung up
                }
            } else {
                // Looked up by descriptor, as an erase earlier in this round may have moved the
                // readers.
                const auto pipe =
                    std::find_if(open_pipes.begin(), open_pipes.end(),
                                 [&](const PipeReader& p) { return p.fd == ready.fd; });
                if (!read_available(pipe->fd, pipe->into)) {
                    open_pipes.erase(pipe);
                }
            }
        }
        // Only standard output counts towards the break. The reset keeps it to one signal, and
        // none goes out once an exit has been seen.
        if (!exit && break_after && result.output.size() >= *break_after) {
            ::kill(child.pid(), SIGINT);
            break_after.reset();
        }
    }
    result.timed_out = !(exit && streams_done);
    // A child that exited while its streams stayed open keeps its own status, though the run
    // counts as timed out.
    result.exit = exit ? *exit : child.kill();
    return result;
}

RunResult run_program(std::vector<std::string> argv, std::string_view keys,
                      std::chrono::milliseconds time_limit, Stream output, Stream input) {
    // Keys together with an input that is no pipe make run_to_end throw before it starts anything.
    return run_to_end({.program = std::move(argv),
                       .input = std::move(input),
                       .output = std::move(output),
                       .error = Stream::pipe()},
                      keys, time_limit);
}

} // namespace test_support
