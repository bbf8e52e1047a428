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

TEST(KeyWaiting, LeavesTheKeyForTheNextRead) {
    std::string seen;
    const testing::Run run = redirected(
        [&] {
            seen += key_waiting() ? 'y' : 'n';
            seen += key_waiting() ? 'y' : 'n';
            seen += static_cast<char>(read_key());
            seen += key_waiting() ? 'y' : 'n';
        },
        keys_ahead("a"));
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
        Keys{{0, true}, {0x48, true}});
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
        {.output_redirected = true, .break_after_writes = 1});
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

// With nothing left to type no key ever waits, and the program goes on:
// only a read that would wait for ever ends it.
TEST(KeyWaiting, AtTheEndOfInputIsFalseAndThereIsNoEndYet) {
    int polls = 0;
    const testing::Run ended = redirected([&] {
        for (; polls < 20 && !key_waiting(); ++polls) {
            write_char('.');
        }
        read_key();
    });
    EXPECT_EQ(polls, 20);
    EXPECT_EQ(ended.output, std::string(20, '.'));
    EXPECT_EQ(ended.return_code, 1);
    EXPECT_EQ(ended.error, "program: input ended\n");
}

} // namespace
} // namespace console
