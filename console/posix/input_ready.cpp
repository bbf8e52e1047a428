/*
 * Polls a descriptor together with the signals' wake pipe, and sorts poll and read results into
 * Fill values.
 */
#include "input_ready.hpp"

#include <poll.h>

#include <array>
#include <cerrno>

#include "signals.hpp"

namespace console::platform {

Fill wait_for_input(int fd, int timeout_ms) {
    std::array<pollfd, 2> fds{{{fd, POLLIN, 0}, {signals::wake_fd(), POLLIN, 0}}};
    const int ready = poll(fds.data(), fds[1].fd < 0 ? 1 : 2, timeout_ms);
    if (ready < 0) {
        return errno == EINTR ? Fill::woken : Fill::ended;
    }
    if (ready == 0) {
        return Fill::timed_out;
    }
    // Drained even when input is ready too, or the next poll would return at once.
    if (fds[1].revents != 0) {
        signals::drain_wake();
        if (fds[0].revents == 0) {
            return Fill::woken;
        }
    }
    // Also reached on POLLHUP or POLLERR alone: the caller's read then tells which.
    return Fill::arrived;
}

Fill after_read(ssize_t n) {
    if (n > 0) {
        return Fill::arrived;
    }
    // A read of 0 is end of input, whatever errno holds.
    return n < 0 && (errno == EINTR || errno == EAGAIN) ? Fill::woken : Fill::ended;
}

bool hung_up(int fd) {
    pollfd terminal{fd, 0, 0}; // a hang-up is reported whatever is asked
    return poll(&terminal, 1, 0) == 1 && (terminal.revents & POLLHUP) != 0;
}

} // namespace console::platform
