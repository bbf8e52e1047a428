/*
 * Takes a terminal's modes as found, derives those this program uses, and switches between the
 * two. Before restore() or resume() sets anything, holder() compares the present modes with both
 * sets, so another program's modes are not overwritten. enter() makes no such test.
 */
#include "terminal_modes.hpp"

#include <unistd.h>

namespace console::platform {

namespace {
// Other control characters and the line speeds are not compared, so a change to those alone goes
// unnoticed.
bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}
} // namespace

bool in_foreground_on(int fd) noexcept {
    // On failure tcgetpgrp gives -1, which is no process group's number: the answer is false.
    return tcgetpgrp(fd) == getpgrp();
}

TerminalModes::TerminalModes(int fd, TerminalUse use) : fd_(fd) {
    saved_ = tcgetattr(fd, &original_) == 0;
    used_ = original_;
    if (use == TerminalUse::keyboard) {
        cfmakeraw(&used_);
        used_.c_cc[VMIN] = 1;
        used_.c_cc[VTIME] = 0;
    } else {
        used_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    }
}

void TerminalModes::enter() const noexcept {
    if (saved_) {
        tcsetattr(fd_, TCSANOW, &used_); // keys typed ahead are kept, as the PC keeps them
    }
}

void TerminalModes::restore() const noexcept {
    if (holder() == Holder::this_program) {
        tcsetattr(fd_, TCSANOW, &original_);
    }
}

void TerminalModes::resume() const noexcept {
    if (holder() == Holder::as_found) {
        enter();
    }
}

TerminalModes::Holder TerminalModes::holder() const noexcept {
    termios now{};
    if (!saved_ || tcgetattr(fd_, &now) != 0) {
        return Holder::none;
    }
    // Tested first: where both sets are equal, the program counts as holder and resume() does
    // nothing.
    if (same_modes(now, used_)) {
        return Holder::this_program;
    }
    return same_modes(now, original_) ? Holder::as_found : Holder::another_program;
}

} // namespace console::platform
