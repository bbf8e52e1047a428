// The console's modes as the program found them, and as it runs: keys as
// events with Ctrl-C among them, output through the console's own
// terminal sequences in UTF-8 with LF down only, as the PC's.
#pragma once

#include "win32.hpp"

namespace console::platform {

class ConsoleModes {
  public:
    // Either handle may be no console: it is then left alone.
    ConsoleModes(HANDLE input, HANDLE output);

    [[nodiscard]] bool input_is_console() const { return input_console_; }
    [[nodiscard]] bool output_is_console() const { return output_console_; }
    // The output takes line mode's bytes: the console understands them.
    [[nodiscard]] bool output_takes_sequences() const { return sequences_; }

    void enter();
    // Also from the console's event thread.
    void restore() const noexcept;

  private:
    HANDLE input_;
    HANDLE output_;
    DWORD input_mode_ = 0; // before the flags, which read them in
    DWORD output_mode_ = 0;
    bool input_console_;
    bool output_console_;
    bool sequences_ = false;
    UINT output_code_page_ = 0;
    CONSOLE_CURSOR_INFO cursor_{};
};

} // namespace console::platform
