/*
 * Reads a file or pipe in blocks into the inherited buffer, and on request seeks back over what
 * was not taken.
 */
#include "stream_keyboard.hpp"

#include <unistd.h>

#include "input_ready.hpp"

namespace console::platform {

Fill StreamKeyboard::fill(int timeout_ms) {
    if (has_key()) {
        return Fill::arrived;
    }
    const Fill ready = wait_for_input(fd_, timeout_ms);
    if (ready != Fill::arrived) {
        return ready;
    }
    const ssize_t n = read(fd_, space(), block);
    read_in(n > 0 ? static_cast<std::size_t>(n) : 0);
    return after_read(n);
}

void StreamKeyboard::return_unread() const {
    if (unread() > 0) {
        // With 512 bytes read ahead and 500 taken, this moves back 12.
        lseek(fd_, -static_cast<off_t>(unread()), SEEK_CUR); // fails on a pipe
    }
}

} // namespace console::platform
