/*
 * Checks a pair from both ends: the size set through the master is read at the slave, and the
 * master's read returns at once.
 */
#include "pseudo_terminal.hpp"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace test_support {
namespace {

winsize size_of(int fd) {
    winsize size{};
    EXPECT_EQ(::ioctl(fd, TIOCGWINSZ, &size), 0);
    return size;
}

TEST(PseudoTerminalPair, HasTheGivenSizeAndResizes) {
    PseudoTerminal terminal(25, 80);
    EXPECT_EQ(size_of(terminal.slave()).ws_row, 25);
    EXPECT_EQ(size_of(terminal.slave()).ws_col, 80);
    terminal.resize(30, 100);
    EXPECT_EQ(size_of(terminal.slave()).ws_row, 30);
    EXPECT_EQ(size_of(terminal.slave()).ws_col, 100);
}

TEST(PseudoTerminalPair, MasterReadsWithoutWaiting) {
    PseudoTerminal terminal(25, 80);
    char byte = 0;
    // The slave is still open and has written nothing, so the master has neither data nor a
    // hang-up to report, and EAGAIN is the one right answer.
    EXPECT_EQ(::read(terminal.master(), &byte, 1), -1);
    EXPECT_EQ(errno, EAGAIN);
}

} // namespace
} // namespace test_support
