// The page shown on a terminal's alternate screen through ncursesw. A
// terminal smaller than the page shows a window of it that holds the cursor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/frame_diff.hpp"
#include "core/page.hpp"

namespace console::platform {

class Display {
  public:
    // Opens the display on terminal fd; null when fd's terminal cannot show
    // the page (TERM unset, "dumb", or without cursor addressing). A TERM the
    // terminal database does not know is taken for an xterm-compatible one.
    static std::unique_ptr<Display> open(int fd);

    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Sends what changed since the last frame.
    void present(const Page& page);
    // The errno of a frame the terminal refused (a descriptor open for
    // reading only), else 0.
    [[nodiscard]] int failure() const { return failure_; }
    void ring_bell() { ++bells_; }
    // The terminal's size changed: the next frame redraws everything.
    void resize();
    // Leaves the alternate screen with the cursor shown and the modes as
    // found. A terminal with no alternate screen keeps the page where it is
    // drawn, with the cursor on the line below it.
    void close(const Page& page);

    // Whether the page was drawn on a screen of its own, which leaves the
    // main screen's text untouched.
    [[nodiscard]] bool has_alternate_screen() const { return !enter_.empty(); }

    [[nodiscard]] int fd() const { return fd_; }
    [[nodiscard]] bool utf8() const { return utf8_; }
    // The bytes that hand the terminal back, and that take it again after a
    // stop, for signal handlers.
    [[nodiscard]] const std::string& hand_back_sequence() const { return hand_back_; }
    [[nodiscard]] const std::string& resume_sequence() const {
        return cursor_shown_ ? enter_ : enter_hidden_;
    }

  private:
    struct Screen;
    Display(int fd, std::unique_ptr<Screen> screen, bool utf8);

    void draw_notice();
    void follow_cursor(const Page& page);
    void draw_changed_cells(const Page& page);
    void draw_cells(const Page& page, int row, int first, int end);
    void place_cursor(const Page& page);

    int fd_;
    std::unique_ptr<Screen> screen_;
    bool utf8_;
    bool redraw_all_ = true;
    int top_ = 0; // the first page row and column shown
    int left_ = 0;
    bool cursor_shown_ = true;
    bool closed_ = false;
    unsigned bells_ = 0;
    int failure_ = 0;
    std::string hand_back_;
    std::string enter_;
    std::string enter_hidden_;
    FrameDiff frame_; // of the whole page; the window shows part of it
};

} // namespace console::platform
