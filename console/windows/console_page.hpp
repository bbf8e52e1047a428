// The page shown in the console's own screen buffer, as the PC's screen:
// the 80x25 cells at the window's top-left are the page, which starts as
// what they show, so that marks land over it; the result stays there after
// the program ends.
#pragma once

#include "core/frame_diff.hpp"
#include "core/page.hpp"
#include "win32.hpp"

namespace console::platform {

class ConsolePage {
  public:
    // output: a console screen buffer.
    explicit ConsolePage(HANDLE output) : output_(output) {}

    // Reads the window's cells and its cursor into page; false when output
    // is no console screen.
    bool open(Page& page);

    // Writes the cells that changed since the last frame, and the cursor.
    void present(const Page& page);
    void ring_bell() const;

    // The console's cursor on the line below the page's text and cursor, for
    // the shell.
    void close(const Page& page) const;

  private:
    void show_cursor(const Page& page);

    HANDLE output_;
    COORD origin_{}; // the page's top-left cell in the buffer
    int rows_ = 0;   // of the page that the buffer holds
    int columns_ = 0;
    FrameDiff frame_; // what the console shows
    CONSOLE_CURSOR_INFO cursor_{};
};

} // namespace console::platform
