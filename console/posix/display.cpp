#include "display.hpp"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/glyphs.hpp"
#include "core/page_window.hpp"
#include "descriptors.hpp"
#include "terminal_look.hpp"

namespace console::platform {

namespace {

constexpr std::string_view small_notice = " terminal smaller than 80x25 ";
// What a TERM the database does not know is drawn with: kitty, alacritty,
// foot, wezterm and the like speak this subset.
constexpr const char* xterm_compatible = "xterm-256color";

// A string the terminal is sent, its padding marks ($<5>) resolved as
// curses itself would: bytes written past curses must hold no such mark.
std::string* collected = nullptr;
int collect(int c) {
    collected->push_back(static_cast<char>(c));
    return c;
}
std::string expanded(const char* value) {
    std::string bytes;
    collected = &bytes;
    tputs(value, 1, collect);
    collected = nullptr;
    return bytes;
}

std::string raw_capability(const char* name) {
    const char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<const char*>(-1) ? "" : value;
}

std::string capability(const char* name) {
    return expanded(raw_capability(name).c_str());
}

// curses cannot ask a pipe the terminal's size: it is told through LINES and
// COLUMNS, which it honours, for the length of the set-up alone.
class SizeTold {
  public:
    explicit SizeTold(int fd) {
        winsize size{};
        if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
            return;
        }
        keep("LINES", lines_, had_lines_);
        keep("COLUMNS", columns_, had_columns_);
        setenv("LINES", std::to_string(size.ws_row).c_str(), 1);
        setenv("COLUMNS", std::to_string(size.ws_col).c_str(), 1);
        told_ = true;
    }
    SizeTold(const SizeTold&) = delete;
    SizeTold& operator=(const SizeTold&) = delete;
    ~SizeTold() {
        if (told_) {
            put_back("LINES", lines_, had_lines_);
            put_back("COLUMNS", columns_, had_columns_);
        }
    }

  private:
    static void keep(const char* name, std::string& value, bool& had) {
        const char* now = std::getenv(name);
        had = now != nullptr;
        value = had ? now : "";
    }
    static void put_back(const char* name, const std::string& value, bool had) {
        if (had) {
            setenv(name, value.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    bool told_ = false;
    std::string lines_;
    std::string columns_;
    bool had_lines_ = false;
    bool had_columns_ = false;
};
// 0, or the errno of a write the terminal refused; one cut short by a
// signal or a terminal set non-blocking is given up in silence.
int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n <= 0) {
            return n < 0 && errno != EINTR && errno != EAGAIN ? errno : 0;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

bool locale_is_utf8() {
    return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

} // namespace

// curses draws into a pipe of the display's own, and each frame goes from
// there to the terminal in one write: a terminal (or a test) never sees half
// a frame, and curses never touches the terminal's modes, which the host
// sets and restores itself.
struct Display::Screen {
    FILE* out = nullptr;
    FILE* in = nullptr;
    int frames = -1; // the pipe's read end
    SCREEN* screen = nullptr;
    std::array<wchar_t, 256> characters{};
    std::array<cchar_t, 256> glyphs{}; // in the normal attribute
    std::string frame;
    // Colours start with the first cell of another attribute, so that a
    // page in the normal attribute alone sends what it would with none.
    int colours = 0;
    bool colours_started = false;
    std::array<short, 16 * 8> pairs{}; // by foreground and background; 0: none yet
    short next_pair = 1;

    ~Screen() {
        if (screen != nullptr) {
            delscreen(screen);
        }
        for (FILE* file : {out, in}) {
            if (file != nullptr) {
                std::fclose(file);
            }
        }
        if (frames >= 0) {
            ::close(frames);
        }
    }

    // c drawn in attribute.
    cchar_t coloured_glyph(std::uint8_t c, std::uint8_t attribute) {
        TerminalLook look = terminal_look(attribute, colours);
        short pair = 0;
        if (look.foreground >= 0) {
            pair = colour_pair(look.foreground, look.background);
            if (pair == 0) {
                look = terminal_look(attribute, 0); // no pair left: drawn without colours
            }
        }
        const attr_t shown = (look.bold ? A_BOLD : A_NORMAL) | (look.reverse ? A_REVERSE : 0) |
                             (look.blink ? A_BLINK : 0);
        const std::array<wchar_t, 2> text{characters[c], L'\0'};
        cchar_t drawn{};
        setcchar(&drawn, text.data(), shown, pair, nullptr);
        return drawn;
    }

    // The pair of two colours, made at its first use; 0 once none is left.
    short colour_pair(int foreground, int background) {
        if (!colours_started) {
            colours_started = true;
            if (start_color() != OK) {
                colours = 0;
                return 0;
            }
            // The normal attribute stays in the terminal's own colours.
            use_default_colors();
        }
        short& pair = pairs[foreground * 8 + background];
        if (pair == 0 && next_pair < COLOR_PAIRS &&
            init_pair(next_pair, static_cast<short>(foreground), static_cast<short>(background)) ==
                OK) {
            pair = next_pair++;
        }
        return pair;
    }

    // What curses wrote since the last call.
    const std::string& take_frame() {
        frame.clear();
        std::array<char, 4096> bytes{};
        for (ssize_t n = 0; (n = read(frames, bytes.data(), bytes.size())) > 0;) {
            frame.append(bytes.data(), static_cast<std::size_t>(n));
        }
        return frame;
    }
};

std::unique_ptr<Display> Display::open(int fd) {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0' || std::string_view(term) == "dumb") {
        return nullptr;
    }
    auto screen = std::make_unique<Screen>();
    std::array<int, 2> ends{-1, -1};
    if (pipe(ends.data()) != 0) {
        return nullptr;
    }
    screen->frames = above_standard_streams(ends[0]);
    const int write_end = above_standard_streams(ends[1]);
    screen->out = write_end < 0 ? nullptr : fdopen(write_end, "w");
    screen->in = fdopen(above_standard_streams(dup(screen->frames)), "r");
    if (screen->frames < 0 || screen->out == nullptr || screen->in == nullptr ||
        fcntl(screen->frames, F_SETFL, fcntl(screen->frames, F_GETFL) | O_NONBLOCK) != 0) {
        return nullptr;
    }
    {
        const SizeTold told(fd);
        screen->screen = newterm(term, screen->out, screen->in);
        if (screen->screen == nullptr) {
            screen->screen = newterm(xterm_compatible, screen->out, screen->in);
        }
    }
    if (screen->screen == nullptr) {
        return nullptr;
    }
    set_term(screen->screen);
    if (raw_capability("cup").empty()) {
        return nullptr; // no cursor addressing: the page cannot be shown
    }
    nonl(); // line feeds are no cursor motion: the terminal may translate them
    leaveok(stdscr, FALSE);
    typeahead(-1); // keys are the keyboard's: a frame never stops to look for them
    const bool utf8 = locale_is_utf8();
    for (int code = 0; code < 256; ++code) {
        screen->characters[code] =
            static_cast<wchar_t>(glyph(static_cast<std::uint8_t>(code), utf8));
        const std::array<wchar_t, 2> text{screen->characters[code], L'\0'};
        setcchar(&screen->glyphs[code], text.data(), A_NORMAL, 0, nullptr);
    }
    screen->colours = std::max(tigetnum("colors"), 0);
    return std::unique_ptr<Display>(new Display(fd, std::move(screen), utf8));
}

Display::Display(int fd, std::unique_ptr<Screen> screen, bool utf8)
    : fd_(fd), screen_(std::move(screen)), utf8_(utf8),
      hand_back_(capability("sgr0") + capability("rmcup") + capability("cnorm")),
      enter_(capability("smcup")), enter_hidden_(enter_ + capability("civis")) {}

Display::~Display() {
    if (!closed_) {
        write_all(fd_, hand_back_);
    }
}

void Display::resize() {
    winsize size{};
    if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resize_term(size.ws_row, size.ws_col);
    }
    clearok(curscr, TRUE);
    redraw_all_ = true;
}

// Below the page, where a terminal has a row to spare but too few columns.
void Display::draw_notice() {
    attron(A_REVERSE);
    mvaddnstr(LINES - 1, 0, small_notice.data(), std::min<int>(COLS, small_notice.size()));
    attroff(A_REVERSE);
}

void Display::follow_cursor(const Page& page) {
    const int top = follow(page.cursor_row(), top_, std::min<int>(LINES, page_rows), page_rows);
    const int left =
        follow(page.cursor_column(), left_, std::min<int>(COLS, page_columns), page_columns);
    if (top != top_ || left != left_) {
        top_ = top;
        left_ = left;
        redraw_all_ = true;
    }
}

// A frame in its steps: the window, the changed cells, the cursor, the
// bells, then all of it to the terminal in one write.
void Display::present(const Page& page) {
    if (closed_) {
        return;
    }
    follow_cursor(page);
    draw_changed_cells(page);
    place_cursor(page);
    for (; bells_ > 0; bells_ = 0) {
        beep();
    }
    wnoutrefresh(stdscr);
    doupdate();
    if (const int error = write_all(fd_, screen_->take_frame()); error != 0) {
        failure_ = error;
    }
}

// Only the stretch of each row that changed since the last frame is
// drawn, so that a frame with one changed cell costs curses one cell.
void Display::draw_changed_cells(const Page& page) {
    const FrameChanges changes = frame_.next(page);
    const int shown_rows = std::min<int>(LINES, page_rows);
    const int shown_columns = std::min<int>(COLS, page_columns);
    if (redraw_all_) {
        erase();
        for (int row = 0; row < shown_rows; ++row) {
            draw_cells(page, row, 0, shown_columns);
        }
        if (LINES > page_rows && COLS < page_columns) {
            draw_notice();
        }
        redraw_all_ = false;
        return;
    }
    for (const ChangedRun& run : changes.changed_runs()) {
        const int row = run.row - top_;
        if (row >= 0 && row < shown_rows) {
            draw_cells(page, row, std::max(run.first - left_, 0),
                       std::min(run.first + run.length - left_, shown_columns));
        }
    }
}

// Cells first to end - 1 of a row of the window.
void Display::draw_cells(const Page& page, int row, int first, int end) {
    const Page::Row& cells = page.row(static_cast<std::uint8_t>(top_ + row));
    for (int column = first; column < end; ++column) {
        const Cell& cell = cells[left_ + column];
        if (cell.attribute == normal_attribute) [[likely]] {
            mvadd_wch(row, column, &screen_->glyphs[cell.character]);
        } else {
            const cchar_t drawn = screen_->coloured_glyph(cell.character, cell.attribute);
            mvadd_wch(row, column, &drawn);
        }
    }
}

// The terminal's cursor at the page's, shown while that is in the window
// and not hidden.
void Display::place_cursor(const Page& page) {
    const int row = page.cursor_row() - top_;
    const int column = page.cursor_column() - left_;
    const bool shown = !page.cursor_shape().off && page.cursor_on_page() &&
                       row < std::min<int>(LINES, page_rows) &&
                       column < std::min<int>(COLS, page_columns);
    if (shown != cursor_shown_) {
        curs_set(shown ? 1 : 0);
        cursor_shown_ = shown;
    }
    if (shown) {
        move(row, column);
    }
}

// The hand-back is written here rather than by endwin(), which would also
// leave the keypad's application mode that was never entered.
void Display::close(const Page& page) {
    if (closed_) {
        return;
    }
    closed_ = true;
    std::string bytes = hand_back_;
    if (!has_alternate_screen()) {
        // The page stays where it was drawn: the shell goes on below it.
        const int below = page.last_used_row() + 1 - top_;
        bytes += expanded(tparm(raw_capability("cup").c_str(), std::clamp(below, 0, LINES - 1), 0));
        if (below >= LINES) {
            bytes += '\n';
        }
    }
    write_all(fd_, bytes);
}

} // namespace console::platform
