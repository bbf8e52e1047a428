// A trace file's text as the tests compare it: its lines, and its lines
// without the time column, which each run's clock makes differ.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

std::vector<std::string> lines_of(std::string_view text);

// Every operation's line without its milliseconds; the heading as it is.
std::vector<std::string> untimed_trace(std::string_view trace);

} // namespace test_support
