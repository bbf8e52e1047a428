#include "standard_output.hpp"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "descriptors.hpp"
#include "signals.hpp"

namespace console::platform {

namespace {

// The terminal fd is, opened again without blocking; -1 if it cannot be, or
// if fd may not be written: the new description must not allow more.
int open_terminal_without_blocking(int fd) {
    const int access = fcntl(fd, F_GETFL) & O_ACCMODE;
    const bool writable = access == O_WRONLY || access == O_RDWR;
    const char* name = writable && isatty(fd) != 0 ? ttyname(fd) : nullptr;
    if (name == nullptr) {
        return -1;
    }
    return above_standard_streams(::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
}

} // namespace

StandardOutput::StandardOutput(int fd) : fd_(fd), terminal_fd_(open_terminal_without_blocking(fd)) {
    struct stat status {};
    waits_for_reader_ =
        terminal_fd_ >= 0 ||
        (fstat(fd, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)));
    if (terminal_fd_ >= 0) {
        fd_ = terminal_fd_;
    }
}

StandardOutput::~StandardOutput() {
    if (terminal_fd_ >= 0) {
        ::close(terminal_fd_);
    }
}

bool StandardOutput::wait_for_reader(bool refused) {
    // The first look does not wait: a reader that takes the write right
    // away is never given up, whatever else is going on. After a refused
    // write it does, as the terminal may poll writable with too little room.
    for (int timeout_ms = refused ? -1 : 0;; timeout_ms = -1) {
        if (timeout_ms != 0 && watched_.ending && watched_.ending()) {
            return false;
        }
        std::array<pollfd, 3> fds{
            {{fd_, POLLOUT, 0}, {signals::wake_fd(), POLLIN, 0}, {watched_.keys_fd, POLLIN, 0}}};
        if (poll(fds.data(), fds.size(), timeout_ms) < 0 && errno != EINTR) {
            return true; // let the write itself tell what is wrong
        }
        // Keys are read only while the write waits: those typed after the
        // program's last read stay for whatever reads the terminal next.
        const bool writable = fds[0].revents != 0;
        if (writable && !refused) {
            return true;
        }
        if (fds[1].revents != 0) {
            signals::drain_wake();
        }
        // A keyboard that hung up polls ready for good: the hang-up ends
        // the wait, its SIGHUP late or never come. It has no keys left, and
        // a read of it would be taken for the end of input.
        if ((fds[2].revents & POLLHUP) != 0) {
            signals::hung_up();
        } else if (fds[2].revents != 0 && watched_.read_keys) {
            watched_.read_keys();
        }
        if (writable) {
            return true;
        }
    }
}

int StandardOutput::flush() {
    std::size_t done = 0;
    bool refused = false;
    while (done < size()) {
        // A pipe takes a write of PIPE_BUF bytes or fewer whole once it polls
        // writable, and the terminal's own description never blocks: the
        // write cannot block, and the keys are watched meanwhile.
        if (waits_for_reader_ && !wait_for_reader(refused)) {
            break;
        }
        if (!waits_for_reader_ && watched_.ending && watched_.ending()) {
            break;
        }
        const std::size_t most = terminal_fd_ < 0 && waits_for_reader_ ? PIPE_BUF : size() - done;
        const ssize_t n = write(fd_, data() + done, std::min(most, size() - done));
        refused = n < 0 && errno == EAGAIN;
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (refused) {
            poll(nullptr, 0, 1); // not a busy loop while the room stays too small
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
    if (flags < 0 || ((flags & O_NONBLOCK) == 0 && fcntl(fd_, F_SETFL, flags | O_NONBLOCK) < 0)) {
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

void StandardOutput::write_once() const noexcept {
    [[maybe_unused]] const ssize_t n = write(fd_, data(), size());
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
