// Text between Windows's wide characters and the library's UTF-8, and the
// messages on standard error in the characters they hold.
#pragma once

#include <string>
#include <string_view>

namespace console::platform {

[[nodiscard]] std::string utf8_of(std::wstring_view wide);
[[nodiscard]] std::wstring wide_of(std::string_view utf8);

// On a console as its characters, whatever its code page; to a file or a
// pipe as UTF-8, as a refused argument's echo and the trace are.
void write_to_standard_error(std::wstring_view text);

} // namespace console::platform
