/*
 * Shows the 80x25 page on a terminal through curses. open() checks that the terminal can be used,
 * starts curses on it and prepares one glyph for each character code. present() then compares the
 * page with the copy in shown_ and redraws only what changed, unless resize() has asked for a full
 * redraw. close() gives the terminal back, after which present() does nothing.
 */
#include "display.hpp"

// Must come before curses.h, which declares cchar_t and the wide-character calls according to it.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "glyphs.hpp"

namespace console::platform {

namespace {

constexpr std::string_view small_notice = " terminal smaller than 80x25 ";

std::string capability(const char* name) {
    const char* value = tigetstr(name);
    // tigetstr gives null for a capability the terminal lacks and -1 for a name that is no string
    // capability; both become an empty string.
    return value == nullptr || value == reinterpret_cast<const char*>(-1) ? "" : value;
}

bool locale_is_utf8() {
    return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

} // namespace

struct Display::Screen {
    FILE* out = nullptr;
    FILE* in = nullptr;
    SCREEN* screen = nullptr;
    std::array<cchar_t, 256> glyphs{};

    // The curses screen goes first, as it still refers to the two streams.
    ~Screen() {
        if (screen != nullptr) {
            delscreen(screen);
        }
        if (out != nullptr) {
            std::fclose(out);
        }
        if (in != nullptr) {
            std::fclose(in);
        }
    }
};

std::unique_ptr<Display> Display::open(int fd) {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0' || std::string_view(term) == "dumb") {
        return nullptr;
    }
    auto screen = std::make_unique<Screen>();
    // Each stream gets a duplicate, so that closing it leaves the caller's fd open.
    screen->out = fdopen(dup(fd), "w");
    screen->in = fdopen(dup(fd), "r");
    if (screen->out == nullptr || screen->in == nullptr) {
        return nullptr;
    }
    // newterm reports failure by returning null, where initscr would end the process.
    screen->screen = newterm(term, screen->out, screen->in);
    if (screen->screen == nullptr) {
        return nullptr;
    }
    set_term(screen->screen);
    if (capability("cup").empty()) {
        // newterm has already changed the terminal's modes, so they are put back before giving up.
        endwin();
        return nullptr; // no cursor addressing: the page cannot be shown
    }
    nonl();   // raw mode sends a line feed through untranslated
    noecho(); // keys typed at a display that is not the keyboard stay off it
    leaveok(stdscr, FALSE);
    typeahead(-1); // keys are the keyboard's: a frame never stops to look for them
    const bool utf8 = locale_is_utf8();
    for (int code = 0; code < 256; ++code) {
        const std::array<wchar_t, 2> text{
            static_cast<wchar_t>(glyph(static_cast<std::uint8_t>(code), utf8)), L'\0'};
        setcchar(&screen->glyphs[code], text.data(), A_NORMAL, 0, nullptr);
    }
    return std::unique_ptr<Display>(new Display(fd, std::move(screen), utf8));
}

// The capabilities are looked up here while this terminal is the current one, and kept as ready
// strings. enter_hidden_ is built from enter_, so enter_ must be declared before it in the class.
Display::Display(int fd, std::unique_ptr<Screen> screen, bool utf8)
    : fd_(fd), screen_(std::move(screen)), utf8_(utf8),
      hand_back_(capability("sgr0") + capability("rmcup") + capability("cnorm")),
      enter_(capability("smcup")), enter_hidden_(enter_ + capability("civis")) {}

Display::~Display() {
    close();
}

void Display::resize() {
    winsize size{};
    // If the size cannot be read or is zero, curses keeps the one it has; the full redraw happens
    // all the same.
    if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resize_term(size.ws_row, size.ws_col);
    }
    clearok(curscr, TRUE);
    redraw_all_ = true;
}

void Display::draw_notice() {
    attron(A_REVERSE);
    mvaddnstr(LINES - 1, 0, small_notice.data(), std::min<int>(COLS, small_notice.size()));
    attroff(A_REVERSE);
}

void Display::present(const Page& page) {
    if (closed_) {
        return;
    }
    const bool small = LINES < page_rows || COLS < page_columns;
    // A small terminal gives its last line to the notice: with 24 lines, 23 rows of the page are
    // shown. One with 30 lines but 60 columns still shows all 25 rows, cut at column 60.
    const int shown_rows = std::min<int>(small ? LINES - 1 : LINES, page_rows);
    const int shown_columns = std::min<int>(COLS, page_columns);
    if (redraw_all_) {
        erase();
    }
    for (int row = 0; row < shown_rows; ++row) {
        const Page::Row& cells = page.row(static_cast<std::uint8_t>(row));
        // Unchanged rows are skipped whole, so an idle page costs 25 short comparisons.
        if (!redraw_all_ && std::memcmp(cells.data(), shown_[row].data(), sizeof cells) == 0) {
            continue;
        }
        for (int column = 0; column < shown_columns; ++column) {
            if (redraw_all_ || cells[column] != shown_[row][column]) {
                mvadd_wch(row, column, &screen_->glyphs[cells[column].character]);
            }
        }
        // The whole row is stored, also the columns that did not fit; otherwise a change there
        // would make the row differ on every later frame.
        shown_[row] = cells;
    }
    if (small && redraw_all_) {
        draw_notice();
    }
    redraw_all_ = false;
    const bool cursor_shown = !page.cursor_shape().off && page.cursor_row() < shown_rows &&
                              page.cursor_column() < shown_columns;
    // The terminal is told only when the visibility changes.
    if (cursor_shown != cursor_shown_) {
        curs_set(cursor_shown ? 1 : 0);
        cursor_shown_ = cursor_shown;
    }
    if (cursor_shown) {
        // Comes after the drawing, because each mvadd_wch moves the curses cursor.
        move(page.cursor_row(), page.cursor_column());
    }
    wnoutrefresh(stdscr);
    doupdate();
    // However many bells are waiting, they sound as one beep: the count is set to 0 after the
    // first pass.
    for (; bells_ > 0; bells_ = 0) {
        beep();
    }
}

void Display::close() {
    // The destructor calls close() too, so a second call must not end curses again.
    if (closed_) {
        return;
    }
    closed_ = true;
    curs_set(1);
    endwin();
}

} // namespace console::platform
