#include "terminal_modes.hpp"

#include <unistd.h>

namespace console::platform {

TerminalModes::TerminalModes(int fd) : fd_(fd) {
    saved_ = tcgetattr(fd, &original_) == 0;
}

void TerminalModes::enter_raw() {
    if (!saved_) {
        return;
    }
    termios raw = original_;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd_, TCSANOW, &raw); // keys typed ahead are kept, as the PC keeps them
}

void TerminalModes::restore() const noexcept {
    if (saved_) {
        tcsetattr(fd_, TCSANOW, &original_);
    }
}

} // namespace console::platform
