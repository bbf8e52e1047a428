// The real machine on a POSIX system: the shared policy over this host's
// I/O, the page shown on the user's terminal, keys from standard input,
// standard output as the console or as exact bytes.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "character_locale.hpp"
#include "coarse_clock.hpp"
#include "console/host.hpp"
#include "core/command_line.hpp"
#include "core/either_keyboard.hpp"
#include "core/line_mode.hpp"
#include "core/machine.hpp"
#include "core/machine_policy.hpp"
#include "descriptors.hpp"
#include "display.hpp"
#include "input_ready.hpp"
#include "page_text.hpp"
#include "same_terminal.hpp"
#include "signals.hpp"
#include "standard_output.hpp"
#include "stream_keyboard.hpp"
#include "terminal_keyboard.hpp"
#include "terminal_modes.hpp"
#include "trace_file.hpp"

namespace console::platform {

namespace {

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

// A terminal that can be written to as one: TERM names one, and not "dumb".
bool term_names_a_terminal() {
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

bool locale_is_utf8() {
    return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

// error, a write's to fd; one that failed as the terminal hung up is taken
// as the hang-up's SIGHUP.
int noting_hang_up(int error, int fd) {
    if (error == EIO && hung_up(fd)) {
        signals::hung_up();
    }
    return error;
}

// How often the modes another program took are looked at, until it gives
// them back.
constexpr int modes_watch_interval_ms = 20;

// How long a lone ESC waits for the rest of a sequence: ESCDELAY, as curses
// programs honour it; longer over ssh, where a sequence may come in pieces.
int escape_timeout_from_environment() {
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

// The POSIX host's I/O under the shared policy: the keyboard on standard
// input, standard output, the terminal and its modes, the display, signals
// and the coarse clock.
class PosixIo : public EitherKeyboard<TerminalKeyboard, StreamKeyboard> {
  public:
    PosixIo()
        : EitherKeyboard(standard_input_keyboard()),
          input_modes_(STDIN_FILENO, TerminalUse::keyboard), output_(STDOUT_FILENO) {}

    // The page the signal handlers hand back.
    void show(const Page& page) { page_ = &page; }
    // The trace file whose failure the end reports.
    void trace_into(const TraceFile* file) { trace_file_ = file; }

    // ---- output ----
    [[nodiscard]] bool output_full() const { return output_.full(); }
    [[nodiscard]] bool output_empty() const { return output_.empty(); }
    void append_output(std::uint8_t c) { output_.append(c); }
    int flush_output() { return noting_hang_up(output_.flush(), STDOUT_FILENO); }
    int flush_output_within(int timeout_ms) {
        return noting_hang_up(output_.flush_within(timeout_ms), STDOUT_FILENO);
    }

    // ---- terminal ----
    // Standard output as a terminal that line mode can write to.
    [[nodiscard]] static std::optional<LineTerminal> line_terminal() {
        if (isatty(STDOUT_FILENO) == 0 || !term_names_a_terminal()) {
            return std::nullopt;
        }
        termios modes{};
        winsize size{};
        return LineTerminal{.utf8 = locale_is_utf8(),
                            .newline_returns = tcgetattr(STDOUT_FILENO, &modes) == 0 &&
                                               (modes.c_oflag & OPOST) != 0 &&
                                               (modes.c_oflag & ONLCR) != 0,
                            .wraps_as_the_page = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
                                                 size.ws_col == page_columns};
    }

    // The terminal is asked where its cursor is when its keys are the
    // keyboard's; the question goes out with the output after it. Asked
    // with the console taken, so that the reply is neither echoed nor held
    // for a line.
    bool ask_line_start_column() {
        TerminalKeyboard* keys = typed_keyboard();
        if (keys == nullptr || !same_terminal(STDOUT_FILENO, STDIN_FILENO)) {
            return false;
        }
        for (const char c : std::string_view("\033[6n")) {
            output_.append(static_cast<std::uint8_t>(c)); // line mode's first bytes: room enough
        }
        keys->await_cursor_report();
        return true;
    }

    // The column the terminal reported, from 0, once the reply is in.
    std::optional<std::uint16_t> line_start_column_within(int timeout_ms) {
        const auto report = typed_keyboard()->cursor_report_within(timeout_ms);
        if (!report) {
            return std::nullopt;
        }
        return static_cast<std::uint16_t>(report->column > 0 ? report->column - 1 : 0);
    }

    // A terminal's page waits for the first screen operation.
    [[nodiscard]] static bool page_from_start() { return false; }

    void take_console(const std::function<bool()>& ending) {
        signals::install({.crash_hand_back = &hand_back_after_crash,
                          .stop_hand_back = &hand_back_before_stop,
                          .resume = &take_back_after_continue});
        input_modes_.enter();
        output_.watch({.keys_fd = input_modes_.is_terminal() ? STDIN_FILENO : -1,
                       .read_keys = [this] { look_at_source(); },
                       .ending = ending});
    }

    Shown open_display() {
        if (const int fd = display_terminal(); fd >= 0) {
            display_ = Display::open(fd);
            if (!display_ && fd != STDOUT_FILENO && fd != STDIN_FILENO) {
                ::close(fd);
            }
        }
        if (!display_) {
            return Shown::nowhere;
        }
        if (!same_terminal(display_->fd(), STDIN_FILENO)) {
            display_modes_.emplace(display_->fd(), TerminalUse::display);
            display_modes_->enter();
        }
        return display_->fd() == STDOUT_FILENO ? Shown::on_the_output : Shown::elsewhere;
    }

    void present(const Page& page) {
        if (signals::take_resized()) {
            display_->resize();
        }
        display_->present(page);
    }
    [[nodiscard]] int display_failure() const {
        return noting_hang_up(display_->failure(), display_->fd());
    }
    void ring_bell() { display_->ring_bell(); }
    void close_display(const Page& page) {
        display_->close(page);
        display_closed_ = true;
    }
    // The page was on the alternate screen: its text goes onto the main one.
    void leave_page_text(const Page& page) const noexcept {
        if (display_->has_alternate_screen()) {
            write_page_text(display_->fd(), page, display_->utf8());
        }
    }

    void hand_back_console() noexcept {
        handed_back_ = 1; // a continue after this takes nothing back
        restore_modes();
    }

    // ---- signals, clock, the end ----
    [[nodiscard]] static bool interrupted() { return signals::interrupted(); }
    [[nodiscard]] static int termination() { return signals::termination(); }
    [[nodiscard]] static int ending_signal() {
        const int signal = signals::termination();
        return signals::ends_by_default(signal) ? signal : 0;
    }
    [[nodiscard]] static std::int64_t now_ms() { return coarse_now_ms(); }

    [[noreturn]] void exit(std::uint8_t code, const std::string& message) const {
        if (trace_file_ != nullptr) {
            trace_file_->report_failure();
        }
        if (!message.empty()) {
            std::fputs(message.c_str(), stderr);
        }
        // What the program wrote through stdio goes out too, after all the
        // console's output: the two are buffered apart.
        std::fflush(nullptr);
        if (signals::termination() == 0) {
            await_modes_given_back();
        }
        signals::end_by_default(signals::termination());
        _exit(code); // no static destructors: the machine is one of them
    }

  private:
    // The terminal's keys when standard input is one.
    static Keyboard standard_input_keyboard() {
        if (isatty(STDIN_FILENO) != 0) {
            const auto single_byte = single_byte_key_codes();
            return Keyboard(std::in_place_type<TerminalKeyboard>, STDIN_FILENO,
                            escape_timeout_from_environment(),
                            single_byte ? KeyDecoder(*single_byte) : KeyDecoder());
        }
        return Keyboard(std::in_place_type<StreamKeyboard>, STDIN_FILENO);
    }

    // Another program took the terminal's modes after this one set them (a
    // pager beside it in a pipeline): it saved ours, raw, to put back when
    // it ends. Neither fought over nor left raw: the output is closed, so
    // that the pager sees the end of its input, and the modes are watched
    // until they are ours again, then put back as found; those the other
    // program leaves otherwise are its own. A termination, a Ctrl-C that
    // reaches this program or the terminal's hang-up ends the wait.
    void await_modes_given_back() const {
        if (input_modes_.holder() != TerminalModes::Holder::another_program) {
            return;
        }
        ::close(STDOUT_FILENO);
        ::close(STDERR_FILENO);
        signals::forget_interrupt(); // the one that ended the program, if any
        for (;;) {
            switch (input_modes_.holder()) {
            case TerminalModes::Holder::this_program:
                input_modes_.restore();
                return;
            case TerminalModes::Holder::another_program:
                break;
            default:
                return; // as found, or the terminal gone
            }
            if (signals::termination() != 0 || signals::interrupted()) {
                return;
            }
            pollfd woken{.fd = signals::wake_fd(), .events = POLLIN, .revents = 0};
            ::poll(&woken, 1, modes_watch_interval_ms);
            signals::drain_wake();
        }
    }

    // These run in signal handlers: async-signal-safe calls only.
    void restore_modes() const noexcept {
        input_modes_.restore();
        if (display_modes_) {
            display_modes_->restore();
        }
    }

    // Not in the background, where the terminal is the shell's or another job's.
    [[nodiscard]] bool in_foreground() const noexcept {
        return in_foreground_on(display_ ? display_->fd() : STDIN_FILENO);
    }

    void hand_back_now(bool leave_page_text) const noexcept {
        restore_modes();
        if (display_ && !display_closed_) {
            write_all(display_->fd(), display_->hand_back_sequence());
            if (leave_page_text && page_ != nullptr) {
                write_page_text(display_->fd(), *page_, display_->utf8());
            }
        }
    }

    void take_back_now() const noexcept {
        if (handed_back_ != 0 || !in_foreground()) {
            return; // a bg: the program takes it back once it is brought to the foreground
        }
        input_modes_.resume();
        if (display_modes_) {
            display_modes_->resume();
        }
        if (display_) {
            write_all(display_->fd(), display_->resume_sequence());
        }
    }

    // A crash in line mode: the text buffered goes out, its line ended.
    void write_output_now() const noexcept { output_.write_once(); }

    static void write_all(int fd, const std::string& bytes) noexcept {
        [[maybe_unused]] const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    }

    static void hand_back_after_crash(int signal) noexcept;
    static void hand_back_before_stop() noexcept;
    static void take_back_after_continue() noexcept;

    const Page* page_ = nullptr;
    const TraceFile* trace_file_ = nullptr;
    TerminalModes input_modes_;
    StandardOutput output_;
    std::unique_ptr<Display> display_;
    // Handed back already, by an end that went on to a crash (terminate).
    std::atomic<bool> display_closed_ = false;
    std::optional<TerminalModes> display_modes_; // when the page is not on the keyboard's terminal
    volatile std::sig_atomic_t handed_back_ = 0;
};

using HostMachine = MachinePolicy<PosixIo>;

PosixIo* host = nullptr;
HostMachine* running = nullptr; // its line and its trace, once its run keeps one

void PosixIo::hand_back_after_crash(int signal) noexcept {
    if (host != nullptr) {
        if (running != nullptr && running->in_line_mode()) {
            running->end_line();
            host->write_output_now();
        }
        host->hand_back_now(true);
    }
    if (running != nullptr && running->trace() != nullptr) {
        running->trace()->ended_by_signal(signal);
    }
}

void PosixIo::hand_back_before_stop() noexcept {
    if (host != nullptr && host->in_foreground()) {
        host->hand_back_now(false);
    }
}

void PosixIo::take_back_after_continue() noexcept {
    if (host != nullptr) {
        host->take_back_now();
    }
}

} // namespace

} // namespace console::platform

namespace console {

void run_on_host(std::string_view program_name, void (*program)()) {
    platform::set_character_locale(); // the glyphs need the character set, nothing else
    static const std::unique_ptr<platform::TraceFile> trace_file =
        platform::TraceFile::open_from_environment(program_name);
    static platform::PosixIo io;
    static platform::HostMachine machine(program_name, io);
    platform::host = &io;
    platform::running = &machine;
    io.show(machine.shown_page());
    io.trace_into(trace_file.get());
    machine.run(program, trace_file.get());
}

std::string_view break_keys() {
    return "Ctrl-C";
}

void run_on_host(std::string_view program_name, void (*program)(),
                 const CommandLine& command_line) {
    if (const auto code = platform::answer_command_line(program_name, command_line)) {
        std::exit(*code);
    }
    run_on_host(program_name, program);
}

} // namespace console
