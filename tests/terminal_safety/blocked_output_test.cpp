// Standard output to a pipe whose reader takes nothing while the program
// ends or waits for a key: the terminal is the user's again at once, and a
// signal still ends the program with its code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "full_pipe.hpp"
#include "process_files.hpp"
#include "programs.hpp"
#include "session_waits.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

using namespace std::chrono_literals;

e2e::SessionOptions fibonacci_to(const FullPipe& pipe) {
    e2e::SessionOptions options = started(fibonacci_path);
    options.stdout_path = pipe.path();
    return options;
}

// The last output waits for a reader that stalls: the terminal is handed
// back first, and the output still goes out once the reader takes it.
TEST(BlockedOutput, AtTheEndTheTerminalIsHandedBackBeforeTheLastWrite) {
    if (!process_files_available) {
        GTEST_SKIP() << "follows the program through /proc, which only Linux has";
    }
    FullPipe pipe(FullPipe::Start::with_room);
    e2e::TerminalSession session(fibonacci_to(pipe));
    session.type("8");
    std::string output;
    ASSERT_TRUE(session.wait_until(
        [&] {
            output += pipe.drain();
            return output.ends_with(closing_text);
        },
        startup))
        << output;
    pipe.fill(); // the echo of the closing key has nowhere to go
    session.type("x");

    const pid_t pid = session.pid();
    EXPECT_TRUE(session.wait_until([&] { return session.modes_restored(); }, 500ms))
        << "the terminal stays raw while the last output waits";
    EXPECT_FALSE(has_ended(pid)) << "the last write did not wait for the reader";

    std::string rest;
    const auto status = [&] {
        for (;;) {
            rest += pipe.drain();
            if (auto ended = session.wait_exit(10ms); ended || rest.size() > (1U << 20)) {
                return ended;
            }
        }
    }();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->code, 0);
    rest += pipe.drain();
    EXPECT_TRUE(rest.ends_with("x")) << "the echo went out after the hand-back";
}

// A key typed while the output before a key read is blocked, then SIGTERM:
// the signal wins over the key.
TEST(BlockedOutput, SigtermWithAKeyTypedDuringTheFlushEndsWith143) {
    if (!process_files_available) {
        GTEST_SKIP() << "follows the program through /proc, which only Linux has";
    }
    FullPipe pipe;
    e2e::TerminalSession session(fibonacci_to(pipe));
    ASSERT_TRUE(blocked_in_write(session)) << "not seen blocked writing its prompt";
    session.type("8");
    std::this_thread::sleep_for(50ms); // the blocked write watches the keyboard meanwhile
    session.send_signal(SIGTERM);
    ASSERT_NO_FATAL_FAILURE(expect_exit_code(session, 128 + SIGTERM, 3s));
    EXPECT_TRUE(session.modes_restored());
}

// The terminal's output stopped, as a user's Ctrl-S on a terminal with flow
// control stops it: the program's next write to it blocks until resumed.
class StoppedOutput {
  public:
    explicit StoppedOutput(pid_t pid) {
        const std::string terminal = "/proc/" + std::to_string(pid) + "/fd/1";
        fd_ = ::open(terminal.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        stopped_ = fd_ >= 0 && ::tcflow(fd_, TCOOFF) == 0;
    }
    ~StoppedOutput() {
        resume();
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    StoppedOutput(const StoppedOutput&) = delete;
    StoppedOutput& operator=(const StoppedOutput&) = delete;

    [[nodiscard]] bool stopped() const { return stopped_; }
    void resume() {
        if (stopped_) {
            ::tcflow(fd_, TCOON);
            stopped_ = false;
        }
    }

  private:
    int fd_ = -1;
    bool stopped_ = false;
};

// Without feeding the terminal's output to the emulator, which stopped.
bool sleeps_in_terminal_write(pid_t pid) {
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < until) {
        const std::string where = sleeping_in(pid);
        if (where.find("wait_woken") != std::string::npos ||
            where.find("tty_write") != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// The same with the frame before trail's closing key read blocked: the
// key typed meanwhile does not outrun the signal.
TEST(BlockedOutput, SigtermWithAKeyTypedDuringABlockedFrameEndsWith143) {
    if (!process_files_available) {
        GTEST_SKIP() << "follows the program through /proc, which only Linux has";
    }
    e2e::TerminalSession session(started(trail_path));
    ASSERT_TRUE(session.wait_until([&] { return trail_obstacles_shown(session); }, startup))
        << session.screen_text();
    StoppedOutput output(session.pid());
    ASSERT_TRUE(output.stopped());
    session.type("z"); // the game ends: its report is a frame that cannot go out
    ASSERT_TRUE(sleeps_in_terminal_write(session.pid())) << "not seen blocked writing its frame";
    session.type("x");
    std::this_thread::sleep_for(50ms);
    session.send_signal(SIGTERM);
    std::this_thread::sleep_for(50ms);
    output.resume(); // the hand-back needs the terminal
    expect_exit_code(session, 128 + SIGTERM, 3s);
}

} // namespace
} // namespace terminal_safety
