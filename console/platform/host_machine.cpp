// The real machine: the page shown on the user's terminal, keys from
// standard input, standard output as the console or as exact bytes.
#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "coarse_clock.hpp"
#include "console/host.hpp"
#include "display.hpp"
#include "keyboard.hpp"
#include "machine.hpp"
#include "page_text.hpp"
#include "signals.hpp"
#include "standard_output.hpp"
#include "terminal_modes.hpp"

namespace console::platform {

namespace {

constexpr std::uint8_t bell = 7;
constexpr std::uint8_t input_ended_code = 1;
constexpr std::uint8_t output_failed_code = 1;
constexpr std::int64_t frame_interval_ms = 20; // 50 frames a second while output runs
constexpr std::int64_t poll_interval_ms = 5;   // a typed Ctrl-C is seen within this
constexpr int signalled_flush_ms = 1000;       // for a reader to take more output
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
    return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

class HostMachine final : public Machine {
  public:
    explicit HostMachine(std::string_view name)
        : Machine(page_), name_(name), input_modes_(STDIN_FILENO),
          keyboard_(STDIN_FILENO, input_modes_.is_terminal()), output_(STDOUT_FILENO) {}

    void start() {
        signals::install({.crash_hand_back = &hand_back_after_crash,
                          .stop_hand_back = &hand_back_before_stop,
                          .resume = &take_back_after_stop});
        if (const int fd = display_terminal(); fd >= 0) {
            display_ = Display::open(fd);
            if (!display_ && fd != STDOUT_FILENO && fd != STDIN_FILENO) {
                ::close(fd);
            }
        }
        console_ = display_ && display_->fd() == STDOUT_FILENO;
        input_modes_.enter_raw();
        present();
    }

    void write_output(std::uint8_t c) override {
        if (!console_) {
            if (const int error = output_.put(c); error != 0) {
                fail_output(error);
            }
            return;
        }
        page_.teletype(c);
        if (c == bell) {
            display_->ring_bell();
        }
        // A program that only writes still gets its frames, a little later.
        if (now_ms_ >= next_frame_ms_ + frame_interval_ms) {
            present();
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
                if (const int error = output_.flush(); error != 0) {
                    fail_output(error);
                }
                present();
                got = keyboard_.fill(keyboard_.sequence_begun() ? Keyboard::escape_timeout_ms : -1);
            }
            switch (got) {
            case Fill::timed_out:
                keyboard_.expire();
                break;
            case Fill::ended:
                message_ = name_ + ": input ended\n";
                end_program(input_ended_code);
            case Fill::keys:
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
        input_modes_.restore();
        if (display_) {
            write_all(display_->fd(), display_->hand_back_sequence());
            if (leave_page_text) {
                write_page_text(display_->fd(), page_, display_->utf8());
            }
        }
    }

    void take_back_now() const noexcept {
        input_modes_.enter_raw();
        if (display_) {
            write_all(display_->fd(), display_->resume_sequence());
        }
    }

  protected:
    // The terminal goes back first, so that it is the user's again even
    // while the last output waits for a slow reader.
    void end(std::uint8_t code) override {
        keyboard_.return_unread();
        if (display_) {
            present();
            display_->close();
        }
        input_modes_.restore();
        if (display_) {
            write_page_text(display_->fd(), page_, display_->utf8());
        }
        // Asked to end by a signal, the program gives a reader that takes
        // nothing only a bounded time: it must not hang on a full pipe.
        const bool signalled = signals::interrupted() || signals::termination() != 0;
        const int error = signalled ? output_.flush_within(signalled_flush_ms) : output_.flush();
        if (error != 0 && message_.empty()) {
            message_ = output_message(error);
            code = output_failed_code;
        }
        if (!message_.empty()) {
            std::fputs(message_.c_str(), stderr);
        }
        std::fflush(stderr);
        _exit(code); // no static destructors: this machine is one of them
    }

  private:
    static void hand_back_after_crash() noexcept;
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
        set_frame_due(display_ && now_ms_ >= next_frame_ms_);
        return signals::interrupted() || keyboard_.ctrl_c_waiting();
    }

    void present_due_frame() override { present(); }

    void present() {
        if (display_) {
            if (signals::take_resized()) {
                display_->resize();
            }
            display_->present(page_);
        }
        set_frame_due(false);
        now_ms_ = coarse_now_ms();
        next_frame_ms_ = now_ms_ + frame_interval_ms;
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
    bool console_ = false;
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

} // namespace console
