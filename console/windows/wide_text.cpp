/*
 * Converts text between UTF-16 and UTF-8, and writes messages to standard error in the form its
 * target takes.
 */
#include "wide_text.hpp"

#include "win32.hpp"

namespace console::platform {

std::string utf8_of(std::wstring_view wide) {
    const int length = static_cast<int>(wide.size());
    // Given no buffer, the call only counts the bytes; the second fills a string of just that
    // size. As the length is passed, no terminating null is counted: U+00E9 alone gives 2.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.data(), size, nullptr, nullptr);
    return text;
}

std::wstring wide_of(std::string_view utf8) {
    const int length = static_cast<int>(utf8.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, text.data(), size);
    return text;
}

void write_to_standard_error(std::wstring_view text) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    DWORD written = 0;
    // Succeeds only for a console, so it also tells a redirected handle, where WriteConsoleW would
    // fail.
    if (GetConsoleMode(error, &mode)) {
        WriteConsoleW(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const std::string bytes = utf8_of(text);
    WriteFile(error, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

} // namespace console::platform
