/*
 * Splits the wide command line into UTF-8 strings, with a first argument /? made --help, and lays
 * a null-terminated pointer array over them.
 */
#include "wide_arguments.hpp"

#include "wide_text.hpp"
#include "win32.hpp"

#include <shellapi.h>

namespace console::platform {

WideArguments::WideArguments() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 0; wide != nullptr && i < count; ++i) {
        arguments_.push_back(utf8_of(wide[i]));
    }
    LocalFree(wide);
    // Windows's own way to ask a command for its help.
    if (arguments_.size() > 1 && arguments_[1] == "/?") {
        arguments_[1] = "--help";
    }
    // Taken once arguments_ has stopped growing: a push_back could move the strings.
    for (std::string& argument : arguments_) {
        pointers_.push_back(argument.data());
    }
    pointers_.push_back(nullptr);
}

} // namespace console::platform
