// Keys pasted at once: the key ring takes them as room frees, and what a
// look for a break reads ahead waits behind it, so that the program gets
// every key in order and ends on its final key; a Ctrl-C behind a full ring
// still breaks.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "long_paste.hpp"
#include "process_files.hpp"
#include "programs.hpp"
#include "session_waits.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::size_t paste_size = 100'000;
// Long enough for a slow machine to take the paste; a bound that only a hang exceeds.
constexpr auto paste_bound = 20s;
// A key that neither program acts on at the places where it stands.
constexpr char idle_key = 'x';

// head, then idle keys, then tail: paste_size keys in all.
std::string paste(const std::string& head, const std::string& tail) {
    return head + std::string(paste_size - head.size() - tail.size(), idle_key) + tail;
}

// The peak memory of the session's program, while it still runs.
void record_peak_memory(const e2e::TerminalSession& session, const char* key) {
    if (!process_files_available) {
        return; // read from /proc, which only Linux has
    }
    const auto peak = peak_resident_kib(session.pid());
    ASSERT_TRUE(peak.has_value());
    ::testing::Test::RecordProperty(key, static_cast<int>(*peak));
}

void record_elapsed(const char* key, Clock::time_point since) {
    ::testing::Test::RecordProperty(
        key,
        static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count()));
}

void end_on(e2e::TerminalSession& session, std::string_view key, int code) {
    session.type(key);
    expect_exit_code(session, code);
}

TEST(PastedKeys, TrailPlaysTheMovesAndEndsOnTheLastKey) {
    e2e::TerminalSession session(started(trail_path));
    ASSERT_TRUE(session.wait_until([&] { return trail_obstacles_shown(session); }, startup))
        << session.screen_text();

    record_peak_memory(session, "peak_resident_kib_before_paste");
    const auto pasted = Clock::now();
    session.type(paste(std::string(20, 'd') + std::string(5, 's') + std::string(10, 'a'), "z"));
    ASSERT_TRUE(session.wait_for_text(closing_text, paste_bound)) << session.screen_text();
    record_elapsed("paste_taken_ms", pasted);
    session.settle();
    EXPECT_EQ(session.row_text(17), std::string(50, ' ') + std::string(11, '*'));
    EXPECT_TRUE(session.wait_for_text("Spostamenti a sn.    : 0010"));
    EXPECT_TRUE(session.wait_for_text("Spostamenti a dx.    : 0020"));
    EXPECT_TRUE(session.wait_for_text("Spostamenti in basso : 0005"));
    EXPECT_TRUE(session.wait_for_text("Spostamenti totali   : 0035")) << session.screen_text();
    record_peak_memory(session, "peak_resident_kib");

    end_on(session, "q", 0);
    EXPECT_TRUE(session.wait_for_text("press any key...q")) << session.screen_text();
}

// The entries come first; the idle keys wait for the last entry's 'a',
// which wait_for_key reads without writing, so nothing drops them.
TEST(PastedKeys, PairsumSumsTheEntriesAndEndsOnTheLastKey) {
    e2e::TerminalSession session(started(pairsum_path));
    ASSERT_TRUE(session.wait_until([&] { return pairsum_prompt_shown(session); }, startup))
        << session.screen_text();

    record_peak_memory(session, "peak_resident_kib_before_paste");
    const auto pasted = Clock::now();
    session.type(paste("512a34a56a78a90", "a"));
    ASSERT_TRUE(session.wait_for_text(closing_text, paste_bound)) << session.screen_text();
    record_elapsed("paste_taken_ms", pasted);
    EXPECT_EQ(session.row_text(6), "Risultato somma: 270") << session.screen_text();
    record_peak_memory(session, "peak_resident_kib");

    end_on(session, "q", 0);
}

// trail's marks test for a break, and each look reads what waits at the
// terminal: the moves spread through a paste far beyond the ring are all
// played.
TEST(PastedKeys, TrailCountsEveryMoveSpreadThroughThePaste) {
    e2e::TerminalSession session(started(trail_path));
    ASSERT_TRUE(session.wait_until([&] { return trail_obstacles_shown(session); }, startup))
        << session.screen_text();
    session.type(trail_test::long_paste());
    ASSERT_TRUE(session.wait_for_text(closing_text, paste_bound)) << session.screen_text();
    for (const std::string_view line : trail_test::long_paste_report) {
        EXPECT_TRUE(session.wait_for_text(line)) << session.screen_text();
    }
    end_on(session, "q", 0);
}

// A program that reads keys takes them from the terminal one at a time:
// more keys than the ring holds wait there, and none is lost.
TEST(KeysBeyondTheRing, WaitInTheTerminalAndNoneIsLost) {
    e2e::TerminalSession session{started(pairsum_path)};
    ASSERT_TRUE(session.wait_until([&] { return pairsum_prompt_shown(session); }, startup))
        << session.screen_text();
    session.type("2");
    session.type("12a" + std::string(400, idle_key) + "34a");
    ASSERT_TRUE(session.wait_for_row(3, "Risultato somma: 046")) << session.screen_text();
    end_on(session, "q", 0);
}

// While marquee runs, each look for a break reads what waits at the
// terminal: a Ctrl-C behind more keys than the ring holds still breaks.
TEST(FullRingAtABreakTest, StillBreaksOnACtrlCBehindIt) {
    e2e::TerminalSession session{started(marquee_path)};
    ASSERT_TRUE(session.wait_until([&] { return marquee_mark_at_start(session); }, startup))
        << session.screen_text();
    session.type("b");
    session.settle(50ms);
    session.type(std::string(400, 'x') + "\x03");
    expect_exit_code(session, 130);
}

} // namespace
} // namespace terminal_safety
