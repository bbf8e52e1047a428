/*
 * Opens the master, makes the slave available, then opens the slave by its name and sets the size
 * through the master. The order matters: the slave can be opened only after grantpt and unlockpt.
 * A failing step throws, and the descriptors opened by then are closed by their members.
 */
#include "pseudo_terminal.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace test_support {

namespace {

// Reads errno, so it must be called before another library call can change it.
[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), "test_support: " + what);
}

} // namespace

PseudoTerminal::PseudoTerminal(int rows, int columns) : master_(::posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master() < 0 || ::grantpt(master()) != 0 || ::unlockpt(master()) != 0) {
        fail("cannot open a pseudo-terminal");
    }
    // Set apart from posix_openpt, whose flags not every system extends.
    ::fcntl(master(), F_SETFD, FD_CLOEXEC);
    ::fcntl(master(), F_SETFL, ::fcntl(master(), F_GETFL) | O_NONBLOCK);
    const char* slave_name = ::ptsname(master());
    if (slave_name == nullptr) {
        fail("cannot name the pseudo-terminal");
    }
    // O_NOCTTY keeps the terminal from becoming this process's own controlling terminal.
    slave_ = Descriptor(::open(slave_name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (slave() < 0) {
        fail(std::string("cannot open ") + slave_name);
    }
    resize(rows, columns);
}

void PseudoTerminal::resize(int rows, int columns) const {
    // Zeroed first, so the pixel sizes that are not set here go in as 0.
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    if (::ioctl(master(), TIOCSWINSZ, &size) != 0) {
        fail("cannot set the pseudo-terminal's size");
    }
}

} // namespace test_support
