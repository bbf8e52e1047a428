#include "standard_output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "signals.hpp"

namespace console::platform {

int StandardOutput::flush() {
    std::size_t done = 0;
    while (done < size_) {
        const ssize_t n = write(fd_, buffer_.data() + done, size_ - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            if (signals::interrupted() || signals::termination() != 0) {
                break;
            }
            continue;
        }
        return n < 0 ? errno : EIO;
    }
    std::memmove(buffer_.data(), buffer_.data() + done, size_ - done);
    size_ -= done;
    return 0;
}

} // namespace console::platform
