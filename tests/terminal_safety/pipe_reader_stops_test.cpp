// marquee's columns into a pipe whose reader takes 64 KiB and then stops:
// what was read is the stream as marquee wrote it, in order, each byte once,
// however the writes were cut into pieces the pipe could take.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstddef>
#include <string>

#include "process_files.hpp"
#include "column_stream.hpp"
#include "programs.hpp"
#include "support/descriptor.hpp"
#include "support/files.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

constexpr std::size_t taken = 64 * 1024;

// Reads what the pipe holds, up to taken bytes in all.
void take_some(int fd, std::string& read) {
    std::array<char, 4096> bytes{};
    while (read.size() < taken) {
        const ssize_t n = ::read(fd, bytes.data(), std::min(bytes.size(), taken - read.size()));
        if (n <= 0) {
            return;
        }
        read.append(bytes.data(), static_cast<std::size_t>(n));
    }
}

TEST(PipeReaderStops, HasReadMarqueesColumnsInOrder) {
    if (!process_files_available) {
        GTEST_SKIP() << "follows the program through /proc, which only Linux has";
    }
    const test_support::TemporaryFolder folder;
    const std::string fifo = (folder.path() / "columns").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Open first, without waiting, so that marquee's open finds its reader.
    const test_support::Descriptor reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_GE(reader.get(), 0);
    e2e::SessionOptions options = started(marquee_path);
    options.stdout_path = fifo;
    e2e::TerminalSession session(options);
    ASSERT_TRUE(session.wait_until([&] { return marquee_mark_at_start(session); }, startup))
        << session.screen_text();

    session.type("b");
    std::string read;
    ASSERT_TRUE(session.wait_until(
        [&] {
            take_some(reader.get(), read);
            return read.size() == taken;
        },
        std::chrono::seconds(5)))
        << read.size() << " bytes read";
    // The pipe fills behind the reader that stopped, and marquee waits.
    EXPECT_TRUE(blocked_in_write(session));
    const std::string written = marquee_testing::column_stream(taken / 2);
    const auto differs = std::mismatch(read.begin(), read.end(), written.begin()).first;
    EXPECT_EQ(differs - read.begin(), static_cast<std::ptrdiff_t>(taken))
        << "the first byte that is not the columns from 39 down, 01 followed by 79, each once";

    session.send_signal(SIGTERM);
    const auto status = session.wait_exit(std::chrono::seconds(3));
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    EXPECT_EQ(status->code, 128 + SIGTERM);
}

} // namespace
} // namespace terminal_safety
