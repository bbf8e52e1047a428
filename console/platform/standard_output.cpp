/*
 * Empties the output buffer into its descriptor: flush() blocks until done, failed or told to end
 * by a signal, while flush_within() makes the descriptor non-blocking and lets poll() bound each
 * wait.
 */
#include "standard_output.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "signals.hpp"

namespace console::platform {

int StandardOutput::flush() {
    std::size_t done = 0;
    while (done < size_) {
        if (signals::interrupted() || signals::termination() != 0) {
            break; // the program is ending: a blocked write must not hold it
        }
        const ssize_t n = write(fd_, buffer_.data() + done, size_ - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        // Back to the loop's test, which sees whether the interrupting signal ends the program.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return n < 0 ? errno : EIO;
    }
    // After a break the unwritten tail moves to the front, in order: with 8192 bytes buffered and
    // 3000 taken, 5192 stay.
    std::memmove(buffer_.data(), buffer_.data() + done, size_ - done);
    size_ -= done;
    return 0;
}

int StandardOutput::flush_within(int timeout_ms) {
    const int flags = fcntl(fd_, F_GETFL);
    if (flags < 0 || fcntl(fd_, F_SETFL, flags | O_NONBLOCK) < 0) {
        return flush();
    }
    int error = 0;
    while (size_ > 0 && error == 0) {
        if (!write_ready(error)) {
            // The full timeout starts afresh after each write that gets through, so a slow but
            // steady reader is not cut off.
            pollfd ready{fd_, POLLOUT, 0};
            if (poll(&ready, 1, timeout_ms) <= 0) {
                break; // the reader takes nothing: the rest is given up
            }
        }
    }
    fcntl(fd_, F_SETFL, flags); // the description may be shared with other processes
    return error;
}

bool StandardOutput::write_ready(int& error) {
    const ssize_t n = write(fd_, buffer_.data(), size_);
    if (n > 0) {
        std::memmove(buffer_.data(), buffer_.data() + n, size_ - static_cast<std::size_t>(n));
        size_ -= static_cast<std::size_t>(n);
        return true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        return false;
    }
    // True here means only "do not wait": the caller's loop ends on error.
    error = n < 0 ? errno : EIO;
    return true;
}

} // namespace console::platform
