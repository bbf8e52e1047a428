// Outside input that a message repeats (an argument, an environment value),
// as the message shows it: a terminal must take none of it as a control.
#pragma once

#include <string>
#include <string_view>

namespace console::platform {

// Printable ASCII and UTF-8's printable characters as they are; a tab, line
// feed or carriage return as \t, \n, \r; every other byte (a control, DEL,
// a C1 control in UTF-8, a byte of no valid character) as \xHH.
std::string message_text(std::string_view outside);

} // namespace console::platform
