#include "terminal_modes.hpp"

#include <unistd.h>

namespace console::platform {

TerminalModes::TerminalModes(int fd) : fd_(fd) {
    saved_ = tcgetattr(fd, &original_) == 0;
    raw_ = original_;
    cfmakeraw(&raw_);
    raw_.c_cc[VMIN] = 1;
    raw_.c_cc[VTIME] = 0;
}

void TerminalModes::enter_raw() const noexcept {
    if (saved_) {
        tcsetattr(fd_, TCSANOW, &raw_); // keys typed ahead are kept, as the PC keeps them
    }
}

void TerminalModes::restore() const noexcept {
    if (saved_) {
        tcsetattr(fd_, TCSANOW, &original_);
    }
}

} // namespace console::platform
