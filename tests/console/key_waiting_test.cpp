#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "body_runs.hpp"
#include "console/console.hpp"
#include "testing/scripted_machine.hpp"

namespace console {
namespace {

using body_runs::redirected;

using testing::ctrl_c;
using testing::Keys;
using testing::keys;
using testing::keys_ahead;

// A key still to come, long after the polls of a test: until then none waits.
const Keys later = testing::after_pause(1000, keys("z"));

TEST(KeyWaiting, LeavesTheKeyForTheNextRead) {
    std::string seen;
    const testing::Run run = redirected(
        [&] {
            seen += key_waiting() ? 'y' : 'n';
            seen += key_waiting() ? 'y' : 'n';
            seen += static_cast<char>(read_key());
            seen += key_waiting() ? 'y' : 'n';
        },
        keys_ahead("a") + later);
    EXPECT_EQ(seen, "yyan");
    EXPECT_EQ(run.return_code, 0);
}

TEST(KeyWaiting, HoldsWhileAnExtendedKeysScanCodeIsToBeRead) {
    std::string seen;
    redirected(
        [&] {
            for (int i = 0; i < 2; ++i) {
                seen += key_waiting() ? 'y' : 'n';
                seen += std::to_string(read_key()) + ",";
            }
            seen += key_waiting() ? 'y' : 'n';
        },
        Keys{{0, true}, {0x48, true}} + later);
    EXPECT_EQ(seen, "y0,y72,n");
}

// The BIOS tests for no break: a Ctrl-C that waits is a key, read as one.
TEST(KeyWaiting, AWaitingCtrlCIsAKeyAndNoBreak) {
    std::uint8_t key = 0;
    bool waited = false;
    const testing::Run run = redirected(
        [&] {
            waited = key_waiting();
            key = read_key();
        },
        keys_ahead("\x03"));
    EXPECT_TRUE(waited);
    EXPECT_EQ(key, ctrl_c);
    EXPECT_EQ(run.return_code, 0);
}

// An interrupt signal is a break, taken where output tests for one, not here.
TEST(KeyWaiting, AnInterruptWaitsForTheNextOutput) {
    bool polled = false;
    const testing::Run run = testing::run(
        [&] {
            write_char('x');
            for (int i = 0; i < 100; ++i) {
                key_waiting();
            }
            polled = true;
            for (int i = 0; i < 100; ++i) {
                write_char('y');
            }
            exit_program(0);
        },
        {.keys = later, .output_redirected = true, .break_after_writes = 1});
    EXPECT_TRUE(polled);
    EXPECT_EQ(run.return_code, 130);
}

// A termination ends a program that only polls, as it would one that reads.
TEST(KeyWaiting, ATerminationEndsAPollingLoop) {
    const testing::Run run = testing::run(
        [] {
            write_char('x');
            for (int i = 0; i < 100; ++i) {
                key_waiting();
            }
            exit_program(0);
        },
        {.output_redirected = true, .terminate_after_writes = 1});
    EXPECT_EQ(run.return_code, 143);
}

// A key typed while the program polls arrives at the next look for keys,
// which comes within 5 ms (a millisecond a byte on the scripted clock), not
// at every call.
TEST(KeyWaiting, APollingLoopSeesAKeyTypedMeanwhile) {
    std::uint8_t key = 0;
    const testing::Run run = redirected(
        [&] {
            read_key();
            while (!key_waiting()) {
                write_char('.');
            }
            key = read_key();
        },
        keys("ab"));
    EXPECT_EQ(key, 'b');
    EXPECT_GE(run.output.size(), 1U);
    EXPECT_LE(run.output.size(), 5U);
}

// At the end of input a poll ends the program as a read does, once the
// keys that wait are read; a loop that only polls ends too.
TEST(KeyWaiting, AtTheEndOfInputEndsTheProgramAsAReadDoes) {
    struct Case {
        testing::Keys keys;
        std::string read;
    };
    for (const Case& c : {Case{{}, ""}, Case{keys("ab"), "ab"}, Case{keys_ahead("ab"), "ab"}}) {
        std::string read;
        const testing::Run run = redirected(
            [&] {
                for (;;) {
                    if (key_waiting()) {
                        read += static_cast<char>(read_key());
                    }
                }
            },
            c.keys);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(run.return_code, 1);
        EXPECT_EQ(run.error, "program: input ended\n");
    }
}

// An animation that polls between its frames runs through a scripted
// pause: a frame and a look are two milliseconds of the clock, and the key
// after the pause arrives at the first look for keys once it is over.
TEST(KeyWaiting, APauseLetsAPollingAnimationRun) {
    struct Case {
        testing::Keys keys;
        std::size_t fewest_frames;
        std::size_t most_frames;
    };
    for (const Case& c : {Case{keys("x"), 0, 3}, Case{testing::after_pause(100, keys("x")), 50, 53},
                          Case{keys("a") + testing::after_pause(40, keys("x")), 20, 23}}) {
        std::size_t frames = 0;
        const testing::Run run = redirected(
            [&] {
                for (;;) {
                    while (!key_waiting()) {
                        write_char('.');
                        ++frames;
                    }
                    if (read_key() == 'x') {
                        return;
                    }
                }
            },
            c.keys);
        EXPECT_GE(frames, c.fewest_frames);
        EXPECT_LE(frames, c.most_frames);
        EXPECT_EQ(run.return_code, 0);
    }
}

// A read waits a pause out: the key comes, with the time gone by.
TEST(KeyWaiting, AReadWaitsAPauseOut) {
    std::string read;
    const testing::Run run = redirected(
        [&] {
            read += static_cast<char>(read_key());
            read += static_cast<char>(read_key());
        },
        keys("a") + testing::after_pause(1000, keys("b")));
    EXPECT_EQ(read, "ab");
    EXPECT_EQ(run.return_code, 0);
}

} // namespace
} // namespace console
