/*
 * Repeats write, dropping from the front of the view what each call took, until nothing is left.
 */
#include "write_all.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace test_support {

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EAGAIN) {
            // The result of poll goes unread: whatever ends the wait, the next write decides.
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, -1);
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

} // namespace test_support
