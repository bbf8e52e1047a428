// What the tests of the programs on terminals people use share: the texts
// they look for, a shell that starts the program, and the steps of a session.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "screen_search.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {

using e2e::count_rows_equal;
using e2e::row_starting_with;

inline constexpr std::string_view enter_alternate_screen = "\x1b[?1049h";

// /bin/sh runs script with the program as $0.
e2e::SessionOptions through_shell(const std::string& script, const char* path);

// trail from its first screen: z ends the game where it began, x the wait
// after the report.
void play_trail_ended_at_once(e2e::TerminalSession& session);

// Lets time pass with nothing typed, reading the terminal meanwhile: the
// pause itself is what a case tests.
void pause_typing(e2e::TerminalSession& session, std::chrono::milliseconds pause);

// A TERM as part of a test's name, which allows no '-'.
std::string test_name_of(std::string term);

// trail's report after the game, line by line, for its five counts.
std::vector<std::string> trail_report(int left, int right, int up, int down);

} // namespace terminal_safety
