// The page shown in the console's own screen buffer, as the PC's screen:
// the 80x25 cells at the window's top-left are the page, which starts as
// what they show, so that marks land over it; the result stays there after
// the program ends. A window smaller than the page shows the part of it that
// holds the cursor; a window or buffer that changes size is drawn again.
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

    // Writes the cells that changed since the last frame, all of them after
    // the window moved over the page or the console changed size, and the
    // cursor.
    void present(const Page& page);
    void ring_bell() const;

    // The console's cursor on the line below the page's text and cursor, for
    // the shell.
    void close(const Page& page) const;

  private:
    // What of the page the console's window holds now; false when its size
    // or the buffer's changed since the last look.
    bool measure();
    void follow_cursor(const Page& page);
    // Cells first to end - 1 of a row of the window, with their attributes
    // once the page has held one other than the normal.
    void write_cells(const Page& page, int row, int first, int end) const;
    void note_colours(const Page& page, const FrameChanges& changes);
    void show_cursor(const Page& page);

    HANDLE output_;
    COORD origin_{}; // the window's top-left cell in the buffer
    int rows_ = 0;   // of the page that the window shows
    int columns_ = 0;
    int top_ = 0; // the page's cell at the window's top-left
    int left_ = 0;
    COORD window_{}; // the window's size and the buffer's, as the last look found them
    COORD size_{};
    bool redraw_all_ = false;
    FrameDiff frame_; // what the console shows
    // The console's own text attribute, in which the page's normal one is
    // shown; its attributes are written only from the first cell in another,
    // so that a page in the normal attribute alone keeps the console's colours.
    WORD normal_attribute_ = 0x07;
    bool colours_ = false;
    CONSOLE_CURSOR_INFO cursor_{};
};

} // namespace console::platform
