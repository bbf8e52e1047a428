// Descriptors the host opens for itself stay clear of 0, 1 and 2: with one
// of those closed at start (<&-), the next open would take its number, and
// the program would read its own wake-up pipe as its keyboard.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace console::platform {

// fd itself, or a close-on-exec copy of it at 3 or above (fd then closed);
// -1 stays -1. Async-signal-safe.
inline int above_standard_streams(int fd) noexcept {
    if (fd < 0 || fd > STDERR_FILENO) {
        return fd;
    }
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    return moved;
}

} // namespace console::platform
