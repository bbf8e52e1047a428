// The six programs, built alongside these tests, and how to start one.
#pragma once

#include <string>
#include <string_view>

#include "session_waits.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {

inline constexpr const char* trail_path = TRAIL_PATH;
inline constexpr const char* marquee_path = MARQUEE_PATH;
inline constexpr const char* average_path = AVERAGE_PATH;
inline constexpr const char* pairsum_path = PAIRSUM_PATH;
inline constexpr const char* complement_path = COMPLEMENT_PATH;
inline constexpr const char* fibonacci_path = FIBONACCI_PATH;

inline e2e::SessionOptions started(const char* path) {
    e2e::SessionOptions options;
    options.argv = {path};
    return options;
}

using e2e::expect_exit_code;
using e2e::startup;

// trail's obstacles in the corners of row 0.
inline const std::string trail_top_row = "*" + std::string(78, ' ') + "*";
inline constexpr std::string_view average_prompt = "Inserisci un numero [40-99]:";
inline constexpr std::string_view fibonacci_prompt = "Inserisci un numero compreso tra 3 e 9:";
// Each program's last words, before the key that ends it.
inline constexpr std::string_view closing_text = "press any key...";

// A program whose output all goes to a pipe shows nothing on the terminal:
// its first screen is up at once.
inline bool nothing_to_show(const e2e::TerminalSession& /*session*/) {
    return true;
}

inline bool trail_obstacles_shown(const e2e::TerminalSession& session) {
    return session.row_text(0) == trail_top_row;
}

inline bool marquee_mark_at_start(const e2e::TerminalSession& session) {
    return session.row_text(12) == std::string(40, ' ') + "$";
}

inline bool average_prompt_shown(const e2e::TerminalSession& session) {
    return session.row_text(0) == average_prompt;
}

inline bool pairsum_prompt_shown(const e2e::TerminalSession& session) {
    return session.row_text(0) == "Inserisci un numero compreso tra 1 e 5:";
}

inline bool complement_prompt_shown(const e2e::TerminalSession& session) {
    return session.row_text(0) == "Inserire numero [1-5]:";
}

inline bool fibonacci_prompt_shown(const e2e::TerminalSession& session) {
    return session.row_text(0) == fibonacci_prompt;
}

} // namespace terminal_safety
