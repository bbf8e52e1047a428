#include "standard_output.hpp"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "signals.hpp"

namespace console::platform {

StandardOutput::StandardOutput(int fd) : fd_(fd) {
    struct stat status {};
    waits_for_reader_ =
        fstat(fd, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

bool StandardOutput::wait_for_reader() {
    // The first look does not wait: a reader that takes the write right
    // away is never given up, whatever else is going on.
    for (int timeout_ms = 0;; timeout_ms = -1) {
        if (timeout_ms != 0 && watched_.ending && watched_.ending()) {
            return false;
        }
        std::array<pollfd, 3> fds{
            {{fd_, POLLOUT, 0}, {signals::wake_fd(), POLLIN, 0}, {watched_.keys_fd, POLLIN, 0}}};
        if (poll(fds.data(), fds.size(), timeout_ms) < 0 && errno != EINTR) {
            return true; // let the write itself tell what is wrong
        }
        if (fds[0].revents != 0) {
            return true;
        }
        if (fds[1].revents != 0) {
            signals::drain_wake();
        }
        if (fds[2].revents != 0 && watched_.read_keys) {
            watched_.read_keys();
        }
    }
}

int StandardOutput::flush() {
    std::size_t done = 0;
    while (done < size()) {
        // A pipe takes a write of PIPE_BUF bytes or fewer whole once it polls
        // writable: the write cannot block, and the keys are watched meanwhile.
        if (waits_for_reader_ && !wait_for_reader()) {
            break;
        }
        if (!waits_for_reader_ && watched_.ending && watched_.ending()) {
            break;
        }
        const std::size_t most = waits_for_reader_ ? PIPE_BUF : size() - done;
        const ssize_t n = write(fd_, data() + done, std::min(most, size() - done));
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return n < 0 ? errno : EIO;
    }
    written(done);
    return 0;
}

int StandardOutput::flush_within(int timeout_ms) {
    const int flags = fcntl(fd_, F_GETFL);
    if (flags < 0 || fcntl(fd_, F_SETFL, flags | O_NONBLOCK) < 0) {
        return flush();
    }
    int error = 0;
    while (!empty() && error == 0) {
        if (!write_ready(error)) {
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
    const ssize_t n = write(fd_, data(), size());
    if (n > 0) {
        written(static_cast<std::size_t>(n));
        return true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        return false;
    }
    error = n < 0 ? errno : EIO;
    return true;
}

} // namespace console::platform
