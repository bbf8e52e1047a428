/*
 * Runs write_all against the input pipe of a child process: one that counts what it reads, and one
 * that has already exited.
 */
#include "write_all.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "child.hpp"

namespace test_support {
namespace {

using namespace std::chrono_literals;

TEST(WriteAll, WaitsWhileThePipeIsFull) {
    Child counter({.program = std::vector<std::string>{"/bin/sh", "-c", "wc -c >&2"},
                   .input = Stream::pipe(),
                   .error = Stream::pipe()});
    // 1048576 bytes, more than a pipe holds by default, so the write has to wait for wc to read.
    const std::string megabyte(1 << 20, 'k');
    EXPECT_TRUE(write_all(counter.input(), megabyte));
    // wc prints its count only at end of input; left open, the pipe would keep it from exiting.
    counter.close_input();
    ASSERT_TRUE(counter.wait_exit(5s).has_value());
    char count[32] = {};
    ASSERT_GT(::read(counter.error(), count, sizeof count - 1), 0);
    EXPECT_EQ(std::stol(count), 1 << 20);
}

TEST(WriteAll, FailsOnceNoOneReads) {
    Child gone({.program = std::vector<std::string>{"true"}, .input = Stream::pipe()});
    ASSERT_TRUE(gone.wait_exit(5s).has_value());
    EXPECT_FALSE(write_all(gone.input(), "x"));
    EXPECT_EQ(errno, EPIPE);
}

} // namespace
} // namespace test_support
