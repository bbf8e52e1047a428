// The real machine: the page shown on the user's terminal, keys from
// standard input, standard output as the console or as exact bytes.
#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "coarse_clock.hpp"
#include "core/command_line.hpp"
#include "console/host.hpp"
#include "core/control_codes.hpp"
#include "descriptors.hpp"
#include "display.hpp"
#include "keyboard.hpp"
#include "core/line_mode.hpp"
#include "core/machine.hpp"
#include "page_text.hpp"
#include "signals.hpp"
#include "standard_output.hpp"
#include "terminal_modes.hpp"

namespace console::platform {

namespace {

constexpr std::uint8_t input_ended_code = 1;
constexpr std::uint8_t output_failed_code = 1;
constexpr std::int64_t frame_interval_ms = 20; // 50 frames a second while output runs
constexpr std::int64_t poll_interval_ms = 5;   // a typed Ctrl-C is seen within this
constexpr int ending_flush_ms = 20;            // for a reader to take more output at a break
// The machine looks for a break, a signal and a frame due once in this many
// break tests: even the cheap clock costs more than a character's output.
constexpr unsigned break_tests_per_look = 32;

// The terminal that shows the page: standard output, else standard input,
// else the controlling terminal.
int display_terminal() {
    for (const int fd : {STDOUT_FILENO, STDIN_FILENO}) {
        if (isatty(fd) != 0) {
            return fd;
        }
    }
    return above_standard_streams(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
}

bool same_terminal(int a, int b) {
    struct stat first {};
    struct stat second {};
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && S_ISCHR(first.st_mode) &&
           first.st_rdev == second.st_rdev;
}

// A terminal that can be written to as one: TERM names one, and not "dumb".
bool term_names_a_terminal() {
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

bool locale_is_utf8() {
    return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

// How long a lone ESC waits for the rest of a sequence: ESCDELAY, as curses
// programs honour it; longer over ssh, where a sequence may come in pieces.
int escape_timeout_ms() {
    if (const char* delay = std::getenv("ESCDELAY"); delay != nullptr && *delay != '\0') {
        char* end = nullptr;
        const long ms = std::strtol(delay, &end, 10);
        if (*end == '\0' && ms >= 0 && ms <= 10'000) {
            return static_cast<int>(ms);
        }
    }
    const bool over_ssh =
        std::getenv("SSH_CONNECTION") != nullptr || std::getenv("SSH_TTY") != nullptr;
    return over_ssh ? 100 : 25;
}

// Where console output goes.
enum class Console : std::uint8_t {
    bytes, // exactly as written: a file, a pipe, a terminal with no description
    line,  // line mode: into the terminal's normal flow
    page,  // page mode: onto the page, shown in frames
};

class HostMachine final : public Machine {
  public:
    explicit HostMachine(std::string_view name)
        : Machine(page_), name_(name), input_modes_(STDIN_FILENO, TerminalUse::keyboard),
          keyboard_(STDIN_FILENO, input_modes_.is_terminal(), escape_timeout_ms()),
          output_(STDOUT_FILENO) {}

    void start() {
        signals::install({.crash_hand_back = &hand_back_after_crash,
                          .stop_hand_back = &hand_back_before_stop,
                          .resume = &take_back_after_stop});
        input_modes_.enter();
        if (isatty(STDOUT_FILENO) != 0 && term_names_a_terminal()) {
            console_ = Console::line;
            termios modes{};
            line_terminal_ = {.utf8 = locale_is_utf8(),
                              .newline_returns = tcgetattr(STDOUT_FILENO, &modes) == 0 &&
                                                 (modes.c_oflag & OPOST) != 0 &&
                                                 (modes.c_oflag & ONLCR) != 0};
        }
        output_.watch({.keys_fd = input_modes_.is_terminal() ? STDIN_FILENO : -1,
                       .read_keys = [this] { keyboard_.poll_terminal(); },
                       .ending = [this] { return ending(); }});
        set_screen_call_due(); // the first screen operation switches to page mode
    }

    void write_output(std::uint8_t c) override {
        switch (console_) {
        case Console::bytes:
            put_output(c);
            return;
        case Console::line:
            write_line_mode(c);
            return;
        case Console::page:
            page_.teletype(c);
            if (c == control::bell) {
                display_->ring_bell();
            }
            // A program that only writes still gets its frames, a little later.
            if (now_ms_ >= next_frame_ms_ + frame_interval_ms) {
                present();
            }
            return;
        }
    }

    std::uint8_t take_key() override {
        while (!keyboard_.has_key()) {
            act_on_signals();
            if (signals::interrupted()) {
                end_program(break_exit_code);
            }
            // Only a read that would wait shows what was written first.
            Fill got = keyboard_.fill(0);
            if (got == Fill::timed_out) {
                flush_output();
                present();
                got =
                    keyboard_.fill(keyboard_.sequence_begun() ? keyboard_.escape_timeout_ms() : -1);
            }
            switch (got) {
            case Fill::timed_out:
                keyboard_.expire();
                break;
            case Fill::ended:
                flush_output(); // output that cannot be written was the first fault
                message_ = name_ + ": input ended\n";
                end_program(input_ended_code);
            case Fill::keys:
                // The read was a look at the terminal: the next waits its
                // turn, so that keys typed after the last read stay there.
                next_poll_ms_ = coarse_now_ms() + poll_interval_ms;
                break;
            case Fill::woken:
                break;
            }
        }
        // A Ctrl-C read with the key, behind it, breaks at the next test.
        if (keyboard_.ctrl_c_waiting()) {
            look_again_after(1);
        }
        return keyboard_.take();
    }

    void discard_keys() override { keyboard_.discard(); }

    // These run in signal handlers: async-signal-safe calls only.
    void hand_back_now(bool leave_page_text) const noexcept {
        restore_modes();
        if (display_) {
            write_all(display_->fd(), display_->hand_back_sequence());
            if (leave_page_text) {
                write_page_text(display_->fd(), page_, display_->utf8());
            }
        }
    }

    void take_back_now() const noexcept {
        input_modes_.enter();
        if (display_modes_) {
            display_modes_->enter();
        }
        if (display_) {
            write_all(display_->fd(), display_->resume_sequence());
        }
    }

  protected:
    // The terminal goes back first, so that it is the user's again even
    // while the last output waits for a slow reader; line mode's text is
    // the terminal's own flow, and goes out while its modes are still ours.
    void end(std::uint8_t code) override {
        keyboard_.return_unread();
        const bool ending_early = code == break_exit_code || signals::termination() != 0;
        int error = 0;
        if (console_ == Console::line) {
            // The shell's prompt on a line of its own; not through
            // put_output(), which may end the program, as it is ending.
            if (page_.cursor_column() != 0) {
                for (const std::uint8_t c : {'\r', '\n'}) {
                    if (!output_.full()) {
                        output_.append(c);
                    }
                }
            }
            error = ending_early ? output_.flush_within(ending_flush_ms) : output_.flush();
        }
        if (display_) {
            present();
            display_->close(page_);
        }
        restore_modes();
        if (display_ && display_->has_alternate_screen()) {
            write_page_text(display_->fd(), page_, display_->utf8());
        }
        // Asked to end by a break or a signal, the program gives a reader that
        // takes nothing only a bounded time: it must not hang on a full pipe.
        if (error == 0 && console_ != Console::line) {
            error = ending_early ? output_.flush_within(ending_flush_ms) : output_.flush();
        }
        if (error != 0 && message_.empty()) {
            message_ = output_message(error);
            code = output_failed_code;
        }
        if (!message_.empty()) {
            std::fputs(message_.c_str(), stderr);
        }
        std::fflush(stderr);
        signals::end_by_default(signals::termination());
        _exit(code); // no static destructors: this machine is one of them
    }

  private:
    static void hand_back_after_crash() noexcept;

    void restore_modes() const noexcept {
        input_modes_.restore();
        if (display_modes_) {
            display_modes_->restore();
        }
    }
    static void hand_back_before_stop() noexcept;
    static void take_back_after_stop() noexcept;

    static void write_all(int fd, const std::string& bytes) noexcept {
        [[maybe_unused]] const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    }

    bool look_for_break() override {
        act_on_signals();
        look_again_after(break_tests_per_look);
        now_ms_ = coarse_now_ms();
        if (now_ms_ >= next_poll_ms_) {
            next_poll_ms_ = now_ms_ + poll_interval_ms;
            keyboard_.poll_terminal();
        }
        if (console_ == Console::page && now_ms_ >= next_frame_ms_) {
            set_screen_call_due();
        }
        return signals::interrupted() || keyboard_.ctrl_c_waiting();
    }

    // The first screen operation switches to page mode; later ones send a
    // frame that fell due.
    void on_screen_operation() override {
        if (page_mode_) {
            present();
            return;
        }
        page_mode_ = true;
        flush_output(); // line mode's text first
        if (const int fd = display_terminal(); fd >= 0) {
            display_ = Display::open(fd);
            if (!display_ && fd != STDOUT_FILENO && fd != STDIN_FILENO) {
                ::close(fd);
            }
        }
        if (display_ && !same_terminal(display_->fd(), STDIN_FILENO)) {
            display_modes_.emplace(display_->fd(), TerminalUse::display);
            display_modes_->enter();
        }
        if (display_ && display_->fd() == STDOUT_FILENO) {
            console_ = Console::page;
        } else if (console_ == Console::line) {
            console_ = Console::bytes; // a terminal the page cannot be shown on
        }
        present();
    }

    void present() {
        if (display_) {
            if (signals::take_resized()) {
                display_->resize();
            }
            display_->present(page_);
            set_screen_call_due(false);
        }
        now_ms_ = coarse_now_ms();
        next_frame_ms_ = now_ms_ + frame_interval_ms;
    }

    void write_line_mode(std::uint8_t c) {
        const std::uint8_t column = page_.cursor_column();
        page_.teletype(c);
        append_output(LineModeBytes(c, column, line_terminal_).bytes());
    }

    void put_output(std::uint8_t c) {
        if (output_.full()) {
            flush_output();
        }
        output_.append(c);
    }

    void append_output(std::string_view bytes) {
        for (const char c : bytes) {
            put_output(static_cast<std::uint8_t>(c));
        }
    }

    // Writes what is buffered, or ends the program: on a failed write, or
    // when a break or a signal came while the reader took nothing.
    void flush_output() {
        if (const int error = output_.flush(); error != 0) {
            fail_output(error);
        }
        if (!output_.empty()) {
            act_on_signals();
            end_program(break_exit_code);
        }
    }

    // A break or a signal that ends the program waits.
    bool ending() const {
        return signals::interrupted() || signals::termination() != 0 || keyboard_.ctrl_c_waiting();
    }

    void act_on_signals() {
        if (const int signal = signals::termination(); signal != 0) {
            end_program(static_cast<std::uint8_t>(128 + signal));
        }
    }

    [[nodiscard]] std::string output_message(int error) const {
        return name_ + ": cannot write output: " + std::strerror(error) + "\n";
    }

    [[noreturn]] void fail_output(int error) {
        message_ = output_message(error);
        end_program(output_failed_code);
    }

    std::string name_;
    std::string message_;
    Page page_;
    TerminalModes input_modes_;
    Keyboard keyboard_;
    StandardOutput output_;
    std::unique_ptr<Display> display_;
    std::optional<TerminalModes> display_modes_; // when the page is not on the keyboard's terminal
    Console console_ = Console::bytes;
    LineTerminal line_terminal_;
    bool page_mode_ = false;
    std::int64_t now_ms_ = 0;
    std::int64_t next_frame_ms_ = 0;
    std::int64_t next_poll_ms_ = 0;
};

HostMachine* host = nullptr;

void HostMachine::hand_back_after_crash() noexcept {
    if (host != nullptr) {
        host->hand_back_now(true);
    }
}

void HostMachine::hand_back_before_stop() noexcept {
    if (host != nullptr) {
        host->hand_back_now(false);
    }
}

void HostMachine::take_back_after_stop() noexcept {
    if (host != nullptr) {
        host->take_back_now();
    }
}

} // namespace

} // namespace console::platform

namespace console {

void run_on_host(std::string_view program_name, void (*program)()) {
    std::setlocale(LC_CTYPE, ""); // the glyphs need the character set, nothing else
    static platform::HostMachine machine(program_name);
    platform::host = &machine;
    platform::install(&machine);
    machine.start();
    program();
    machine.end_program(0); // a program that returns ends as one that exits with 0
}

void run_on_host(std::string_view program_name, void (*program)(),
                 const CommandLine& command_line) {
    if (const auto code = platform::answer_command_line(program_name, command_line)) {
        std::exit(*code);
    }
    run_on_host(program_name, program);
}

} // namespace console
