// Children's environments: this process's own, with changes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// The terminal the tests emulate, and the locale its programs run in.
inline constexpr std::string_view terminal_type = "xterm-256color";
inline constexpr std::string_view utf8_locale = "C.UTF-8";

// This process's environment with each change applied in turn: "NAME=value"
// sets NAME, "NAME" alone removes it.
std::vector<std::string> environment_with(const std::vector<std::string>& changes);

// The changes for a program on a terminal of type term in locale (either
// empty: left unset), with no LINES or COLUMNS left from the test's terminal.
std::vector<std::string> terminal_variables(std::string_view term = terminal_type,
                                            std::string_view locale = utf8_locale);

} // namespace test_support
