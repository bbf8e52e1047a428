/*
 * Splits the process's wide command line, converts each argument to UTF-8 and builds a
 * null-terminated pointer array over the strings.
 */
#include "wide_arguments.hpp"

#include <algorithm>

#include "win32.hpp"

#include <shellapi.h>

namespace console::platform {

namespace {

std::string utf8_of(const wchar_t* wide) {
    // With length -1 the size counts the terminating null, so "ab" gives 3.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(std::max(size, 1)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    text.pop_back(); // the terminating null
    return text;
}

} // namespace

WideArguments::WideArguments() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 0; wide != nullptr && i < count; ++i) {
        arguments_.push_back(utf8_of(wide[i]));
    }
    LocalFree(wide);
    // Pointers are taken only once all strings are in place, as a growing vector may move them.
    for (std::string& argument : arguments_) {
        pointers_.push_back(argument.data());
    }
    pointers_.push_back(nullptr);
}

} // namespace console::platform
