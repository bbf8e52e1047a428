#include "console_modes.hpp"

namespace console::platform {

ConsoleModes::ConsoleModes(HANDLE input, HANDLE output)
    : input_(input), output_(output), input_console_(GetConsoleMode(input, &input_mode_) != FALSE),
      output_console_(GetConsoleMode(output, &output_mode_) != FALSE) {
    if (output_console_) {
        output_code_page_ = GetConsoleOutputCP();
        GetConsoleCursorInfo(output, &cursor_);
    }
}

void ConsoleModes::enter() {
    if (input_console_) {
        // Each key as it is typed, Ctrl-C as a key; no mouse or window events.
        SetConsoleMode(input_, ENABLE_EXTENDED_FLAGS | (input_mode_ & ENABLE_QUICK_EDIT_MODE));
    }
    if (output_console_) {
        constexpr DWORD with_sequences = ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT |
                                         ENABLE_VIRTUAL_TERMINAL_PROCESSING |
                                         DISABLE_NEWLINE_AUTO_RETURN;
        sequences_ = SetConsoleMode(output_, with_sequences) != FALSE;
        if (sequences_) {
            SetConsoleOutputCP(CP_UTF8); // line mode's glyphs; else the bytes in the console's own
        }
    }
}

void ConsoleModes::restore() const noexcept {
    if (input_console_) {
        SetConsoleMode(input_, input_mode_);
    }
    if (output_console_) {
        SetConsoleMode(output_, output_mode_);
        SetConsoleOutputCP(output_code_page_);
        SetConsoleCursorInfo(output_, &cursor_);
    }
}

} // namespace console::platform
