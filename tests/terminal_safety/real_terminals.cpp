/*
 * Starts programs through a shell, plays trail by waiting for the screen before each key, and
 * builds the report text to compare with what the screen shows.
 */
#include "real_terminals.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "programs.hpp"

namespace terminal_safety {

e2e::SessionOptions through_shell(const std::string& script, const char* path) {
    e2e::SessionOptions options;
    options.argv = {"/bin/sh", "-c", script, path};
    return options;
}

void play_trail_ended_at_once(e2e::TerminalSession& session) {
    // A failed ASSERT leaves only this function: a caller with more to do wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(session.wait_until([&] { return trail_obstacles_shown(session); }, startup))
        << session.screen_text();
    session.type("z");
    ASSERT_TRUE(session.wait_for_text(closing_text)) << session.screen_text();
    session.type("x");
    expect_exit_code(session, 0);
}

void pause_typing(e2e::TerminalSession& session, std::chrono::milliseconds pause) {
    // The condition is never true, so the wait lasts its whole bound.
    [[maybe_unused]] const bool never = session.wait_until([] { return false; }, pause);
}

std::string test_name_of(std::string term) {
    std::replace(term.begin(), term.end(), '-', '_');
    return term;
}

std::vector<std::string> trail_report(int left, int right, int up, int down) {
    const auto count = [](int value) {
        std::string digits = std::to_string(value);
        // Pads to four digits, 13 to "0013"; value must have no more than four, or the unsigned
        // difference wraps.
        return std::string(4 - digits.size(), '0') + digits;
    };
    return {"GameOver!",
            "Spostamenti a sn.    : " + count(left),
            "Spostamenti a dx.    : " + count(right),
            "Spostamenti in alto  : " + count(up),
            "Spostamenti in basso : " + count(down),
            "Spostamenti totali   : " + count(left + right + up + down),
            std::string(closing_text)};
}

} // namespace terminal_safety
