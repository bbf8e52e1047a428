/*
 * Runs a program on a pseudo-terminal and passes what it writes through libvterm, so that a test
 * can ask what a screen would show. Output goes from the master through read_output and feed into
 * the emulator, whose callbacks keep the cursor and alternate-screen flags and send query answers
 * back to the master. Nothing reads in the background: the screen moves on only while a call such
 * as wait_until, settle or wait_exit reads, so a test waits before it looks at a row. The modes
 * the terminal had before the child started are kept as the measure for later mode checks.
 */
#include "terminal_session.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vterm.h>

#include "support/child.hpp"
#include "support/environment.hpp"
#include "support/pseudo_terminal.hpp"
#include "support/utf8.hpp"
#include "support/write_all.hpp"

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Reads errno, so call it straight after the call that failed, before another can overwrite it.
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("e2e: " + what + ": " + std::strerror(errno));
}

// Compares field by field, since a memcmp would take in any padding as well.
bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc) &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// The child's environment: the test's own, with the terminal's variables
// replaced by the session's and no stale LINES/COLUMNS, then the session's
// own entries, each replacing (or removing) the variable it names.
std::vector<std::string> child_environment(const SessionOptions& options) {
    std::vector<std::string> changes =
        test_support::terminal_variables(options.term, options.locale);
    changes.insert(changes.end(), options.env.begin(), options.env.end());
    return test_support::environment_with(changes);
}

// Standard input or output from or to a file if one is named, else on the terminal.
test_support::Stream file_or_terminal(const std::optional<std::string>& path) {
    return path ? test_support::Stream::file(*path) : test_support::Stream::terminal();
}

} // namespace

struct TerminalSession::Impl {
    // The test's slave stays open so the modes can still be read once the child has ended.
    test_support::PseudoTerminal terminal;
    // Empty until start. Declared after terminal and so destroyed before it: the terminal whose
    // address start hands over outlives the child.
    std::optional<test_support::Child> child;
    // Set by wait_exit once the child ended and its last output was read; from then on send_signal
    // does nothing.
    std::optional<test_support::ExitStatus> exit_status;
    termios initial_modes{};
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    // libvterm keeps a pointer to this table, not a copy, so it has to live as long as the screen.
    // Entries left null are not called.
    VTermScreenCallbacks callbacks{};
    bool cursor_visible = true;
    bool alternate_screen = false;
    std::string received;
    bool answers_queries = true;
    // Matters only while answers_queries is true.
    bool holds_answers = false;
    std::string held_answers;

    Impl(int rows, int columns, bool answers, bool holds)
        : terminal(rows, columns), answers_queries(answers), holds_answers(holds) {
        // Done before vterm_new: a constructor that throws never runs its destructor, so no
        // emulator may exist yet.
        if (::tcgetattr(terminal.slave(), &initial_modes) != 0) {
            fail("cannot read the pseudo-terminal's modes");
        }
        vt = vterm_new(rows, columns);
        vterm_set_utf8(vt, 1);
        // Answers the child's queries (cursor position, device attributes)
        // as a real terminal would, unless the session is one that never does.
        vterm_output_set_callback(
            vt,
            [](const char* bytes, std::size_t size, void* user) {
                auto* self = static_cast<Impl*>(user);
                const int fd = self->terminal.master();
                // Held answers need no open master, sent ones do. A session that answers nothing
                // takes neither branch, and the bytes are dropped.
                if (self->answers_queries && self->holds_answers) {
                    self->held_answers.append(bytes, size);
                } else if (self->answers_queries && fd >= 0 &&
                           !test_support::write_all(fd, std::string_view(bytes, size))) {
                    fail("cannot write to the pseudo-terminal");
                }
            },
            this);
        screen = vterm_obtain_screen(vt);
        // Must be on for a program's switch to the alternate screen to take effect; otherwise
        // libvterm keeps to the main one.
        vterm_screen_enable_altscreen(screen, 1);
        callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            auto* self = static_cast<Impl*>(user);
            if (prop == VTERM_PROP_CURSORVISIBLE) {
                self->cursor_visible = value->boolean;
            } else if (prop == VTERM_PROP_ALTSCREEN) {
                self->alternate_screen = value->boolean;
            }
            // Accepts every property, also those not recorded here; 0 would tell libvterm that the
            // change was not taken.
            return 1;
        };
        // Set before the reset, so that the flags also follow any property the reset itself sets.
        vterm_screen_set_callbacks(screen, &callbacks, this);
        vterm_screen_reset(screen, 1);
    }

    // Frees the screen too, which belongs to vt.
    ~Impl() { vterm_free(vt); }

    // libvterm holds this object's address and that of callbacks; a copy would leave both pointing
    // at the old object.
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void start(const SessionOptions& options) {
        // Standard error stays on the terminal even when input and output are files, so its text
        // still shows on the screen.
        child.emplace(test_support::ChildOptions{
            .program = options.argv,
            .environment = child_environment(options),
            .terminal = &terminal,
            .input = file_or_terminal(options.stdin_path),
            .output = file_or_terminal(options.stdout_path),
            .error = test_support::Stream::terminal(),
        });
    }

    // The emulator's callbacks run inside vterm_input_write, so an answer to a query in these
    // bytes is sent or held before feed returns.
    void feed(const char* bytes, std::size_t size) {
        received.append(bytes, size);
        vterm_input_write(vt, bytes, size);
    }

    // Reads whatever the child wrote, waiting up to wait for the first byte;
    // returns whether anything arrived.
    bool read_output(std::chrono::milliseconds wait) {
        const int master = terminal.master();
        // Nothing can arrive any more, but the time must still pass: the empty poll sleeps for
        // wait, which keeps the callers' loops from spinning.
        if (master < 0) {
            ::poll(nullptr, 0, static_cast<int>(wait.count()));
            return false;
        }
        pollfd in{master, POLLIN, 0};
        // A timeout and an interrupted poll both count as no output this time.
        if (::poll(&in, 1, static_cast<int>(wait.count())) <= 0) {
            return false;
        }
        bool any = false;
        char buffer[4096];
        // Needs a non-blocking master: the last read has to fail at once rather than wait for more
        // output.
        for (;;) {
            const ssize_t count = ::read(master, buffer, sizeof buffer);
            if (count > 0) {
                feed(buffer, static_cast<std::size_t>(count));
                any = true;
            } else if (count < 0 && errno == EINTR) {
                continue;
            } else {
                break;
            }
        }
        if (!any) {
            // Hung up with nothing to read: poll would answer at once.
            ::poll(nullptr, 0, static_cast<int>(wait.count()));
        }
        return any;
    }

    // Each arrival starts the quiet time afresh. With quiet at 100 ms and output at 60 and 150 ms,
    // it returns at about 250 ms.
    void settle(std::chrono::milliseconds quiet) {
        const auto give_up = Clock::now() + 5s;
        while (read_output(quiet) && Clock::now() < give_up) {
        }
    }
};

TerminalSession::TerminalSession(SessionOptions options)
    : impl_(
          new Impl(options.rows, options.columns, options.answers_queries, options.holds_answers)) {
    // The destructor does not run for an object whose constructor threw, so impl_ is freed here.
    try {
        impl_->start(options);
    } catch (...) {
        delete impl_;
        throw;
    }
}

TerminalSession::~TerminalSession() {
    delete impl_;
}

void TerminalSession::type(std::string_view bytes) {
    const int master = impl_->terminal.master();
    if (master < 0) {
        throw std::logic_error("e2e: type after close_master");
    }
    // Keep reading the child's output meanwhile, so neither side blocks the other.
    while (!bytes.empty()) {
        // A write may take only part: if 3 of 5 bytes go, the last 2 stay for the next round. An
        // interrupted write is simply tried again.
        const ssize_t written = ::write(master, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EAGAIN) {
            // The terminal's input is full. Taking output lets a child stuck in its own write go
            // on to read its keys, and the wait keeps this loop from spinning.
            impl_->read_output(10ms);
        } else if (written < 0 && errno != EINTR) {
            fail("cannot type into the pseudo-terminal");
        }
    }
}

// The emulator and the pseudo-terminal each keep a size. Both change here with no output read in
// between, so nothing the child draws for the new size is laid out on the old one.
void TerminalSession::resize(int rows, int columns) {
    vterm_set_size(impl_->vt, rows, columns);
    impl_->terminal.resize(rows, columns);
}

void TerminalSession::send_signal(int signal) {
    // The process id of an ended child can be given to another process, so nothing is sent once
    // the end is recorded.
    if (!impl_->exit_status) {
        ::kill(impl_->child->pid(), signal);
    }
}

// Afterwards type throws, queries get no answer and no more output is read; the screen stays as
// last fed.
void TerminalSession::close_master() {
    impl_->terminal.close_master();
}

void TerminalSession::release_answers() {
    // Cleared before typing, as type may read output with new queries in it, and their answers
    // would otherwise be held again. The exchange empties the store, so a second call types
    // nothing; with the master closed, type throws even then.
    impl_->holds_answers = false;
    type(std::exchange(impl_->held_answers, {}));
}

bool TerminalSession::wait_until(const std::function<bool()>& done,
                                 std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Takes in all that has arrived before done() looks. As done() also comes before the time
        // check, a timeout of 0 still tests once, and output from the last wait is still seen.
        while (impl_->read_output(0ms)) {
        }
        if (done()) {
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms) {
            return false;
        }
        // Waits in steps of at most 10 ms, so a timeout of 25 ms is spent as about 10, 10 and 5,
        // with done() asked after each.
        impl_->read_output(std::min(left, 10ms));
    }
}

// Text that wraps onto a second row is not found, nor is a blank at the end of text that would
// match only a row's trimmed blanks.
bool TerminalSession::wait_for_text(std::string_view text, std::chrono::milliseconds timeout) {
    return wait_until(
        [&] {
            int rows = 0;
            int columns = 0;
            vterm_get_size(impl_->vt, &rows, &columns);
            for (int row = 0; row < rows; ++row) {
                if (row_text(row).find(text) != std::string::npos) {
                    return true;
                }
            }
            return false;
        },
        timeout);
}

// The row is compared without its trailing blanks, so text must not end in one. Empty text matches
// a blank row, and also a row outside the screen.
bool TerminalSession::wait_for_row(int row, std::string_view text,
                                   std::chrono::milliseconds timeout) {
    return wait_until([&] { return row_text(row) == text; }, timeout);
}

void TerminalSession::settle(std::chrono::milliseconds quiet) {
    impl_->settle(quiet);
}

std::string TerminalSession::row_text(int row) const {
    int rows = 0;
    int columns = 0;
    vterm_get_size(impl_->vt, &rows, &columns);
    std::string text;
    if (row < 0 || row >= rows) {
        return text;
    }
    for (int column = 0; column < columns; ++column) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(impl_->screen, VTermPos{row, column}, &cell);
        if (cell.chars[0] == static_cast<std::uint32_t>(-1)) {
            continue; // the right half of a wide character
        }
        // A cell never written has no character; a space stands for it so that later text keeps
        // its column.
        if (cell.chars[0] == 0) {
            text += ' ';
            continue;
        }
        // A cell holds a base character and any combining marks, ended by 0 unless all its places
        // are used.
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
            test_support::append_utf8(text, cell.chars[i]);
        }
    }
    // For "ab" and two blanks the last other character is at 1, so erasing starts at 2. In a blank
    // row npos + 1 wraps to 0 and everything goes.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string TerminalSession::screen_text() const {
    int rows = 0;
    int columns = 0;
    vterm_get_size(impl_->vt, &rows, &columns);
    const Position at = cursor();
    std::string text = "screen " + std::to_string(columns) + "x" + std::to_string(rows) +
                       (alternate_screen() ? ", alternate" : ", main") + ", cursor " +
                       std::to_string(at.row) + "," + std::to_string(at.column) +
                       (cursor_visible() ? " shown" : " hidden") + "\n";
    for (int row = 0; row < rows; ++row) {
        const std::string number = std::to_string(row);
        // Pads row numbers to two places: row 7 gives " 7|", row 12 "12|". The min keeps the
        // unsigned subtraction from wrapping at three digits.
        text += std::string(2 - std::min<std::size_t>(2, number.size()), ' ') + number + "|" +
                row_text(row) + "\n";
    }
    return text;
}

namespace {

// A colour the terminal was given by number; an RGB one, which no program
// here sends, as -2.
int colour_number(const VTermColor& colour, bool default_colour) {
    // Comes first because libvterm marks a default colour by a flag beside its kind; without this
    // it would come out as an index or -2.
    if (default_colour) {
        return -1;
    }
    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
}

} // namespace

CellLook TerminalSession::cell_look(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(impl_->screen, VTermPos{row, column}, &cell);
    return {.foreground = colour_number(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)),
            .background = colour_number(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)),
            .bold = cell.attrs.bold != 0,
            .reverse = cell.attrs.reverse != 0,
            .blink = cell.attrs.blink != 0};
}

// The position belongs to libvterm's state layer; obtaining that again returns the same state, not
// a new one.
Position TerminalSession::cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(impl_->vt), &position);
    return Position{position.row, position.col};
}

bool TerminalSession::cursor_visible() const {
    return impl_->cursor_visible;
}

bool TerminalSession::alternate_screen() const {
    return impl_->alternate_screen;
}

// Refers to the growing buffer itself; copy it to compare with what comes later.
const std::string& TerminalSession::received() const {
    return impl_->received;
}

pid_t TerminalSession::pid() const {
    return impl_->child->pid();
}

std::optional<test_support::ExitStatus>
TerminalSession::wait_exit(std::chrono::milliseconds timeout) {
    if (impl_->exit_status) {
        return impl_->exit_status;
    }
    const auto deadline = Clock::now() + timeout;
    std::optional<test_support::ExitStatus> ended;
    // The child is asked before the time is checked, so a timeout of 0 still finds one that has
    // ended. A timeout records nothing, and the call can be repeated.
    while (!(ended = impl_->child->poll_exit())) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms) {
            return std::nullopt;
        }
        // A child blocked on a full terminal could never end, so its output is taken while
        // waiting.
        impl_->read_output(std::min(left, 10ms));
    }
    // The pseudo-terminal hands written bytes on asynchronously: collect the last ones.
    impl_->settle(50ms);
    impl_->exit_status = ended;
    return impl_->exit_status;
}

namespace {
// Worked out from the initial modes alone, so that setting these modes and checking them later
// agree without storing them.
termios another_programs_modes(termios modes) {
    modes.c_lflag |= ICANON;
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    return modes;
}
} // namespace

// Goes through the slave the test holds open, and takes effect at once without waiting for pending
// output.
void TerminalSession::take_modes_as_another_program() {
    const termios modes = another_programs_modes(impl_->initial_modes);
    ::tcsetattr(impl_->terminal.slave(), TCSANOW, &modes);
}

void TerminalSession::put_back_modes_as_the_shell() {
    ::tcsetattr(impl_->terminal.slave(), TCSANOW, &impl_->initial_modes);
}

bool TerminalSession::modes_are_another_programs() const {
    termios now{};
    return ::tcgetattr(impl_->terminal.slave(), &now) == 0 &&
           same_modes(now, another_programs_modes(impl_->initial_modes));
}

bool TerminalSession::echoes_typed_keys() const {
    termios now{};
    // Modes that cannot be read count as no echo.
    return ::tcgetattr(impl_->terminal.slave(), &now) == 0 && (now.c_lflag & ECHO) != 0;
}

bool TerminalSession::modes_restored() const {
    termios now{};
    return ::tcgetattr(impl_->terminal.slave(), &now) == 0 && same_modes(now, impl_->initial_modes);
}

} // namespace e2e
