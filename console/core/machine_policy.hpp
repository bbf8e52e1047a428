// The policy every machine runs, a host's or the scripted one, apart from
// its I/O: where console output goes (as bytes, in line mode, in page mode),
// when frames go out and the machine looks for a break, the order of
// everything at the end, which fault wins and what it says.
//
// A machine gives its I/O as Io, the roles of machine_io.hpp, and, where
// it records a run, void written(std::uint8_t): each byte the program
// writes to standard output, before the console acts on it; where its
// clock is scripted, void polled(): each key_waiting, which takes time.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "control_codes.hpp"
#include "input_wait.hpp"
#include "line_mode.hpp"
#include "machine.hpp"
#include "machine_io.hpp"
#include "page.hpp"
#include "trace.hpp"

namespace console::platform {

template <typename Io>
requires MachineIo<Io>
class MachinePolicy final : public Machine {
  public:
    static constexpr std::uint8_t input_ended_code = 1;
    static constexpr std::uint8_t output_failed_code = 1;
    static constexpr std::int64_t frame_interval_ms = 20; // 50 frames a second while output runs
    static constexpr std::int64_t poll_interval_ms = 5;   // a typed Ctrl-C is seen within this
    static constexpr int ending_flush_ms = 20; // for a reader to take more output at a break
    // The machine looks for a break, a signal and a frame due once in this
    // many break tests: even a cheap clock costs more than a character's output.
    static constexpr unsigned break_tests_per_look = 32;
    // How long after its question the terminal may take to say where its
    // cursor is, where a character needs the column: one that never
    // answers costs this once.
    static constexpr std::int64_t start_column_wait_ms = 100;
    // How long after the question the end still waits for a late answer,
    // which would otherwise reach whatever reads the terminal next.
    static constexpr std::int64_t start_column_answer_bound_ms = 1000;

    MachinePolicy(std::string_view name, Io& io) : Machine(page_), name_(name), io_(io) {}

    [[nodiscard]] const Page& shown_page() const { return page_; }

    // Console output goes into the terminal's own flow.
    [[nodiscard]] bool in_line_mode() const noexcept { return console_ == Console::line; }

    // At the end of line mode, the line break that puts the shell's prompt
    // on a line of its own, into the output buffered: where the cursor is
    // not at a line's start, or where a CR left it at the start of a line
    // that holds text, the page's or what stood before the program on its
    // first line (row 0: line mode only goes down). Not through
    // put_output(), which may end the program, as it is ending; nothing but
    // the page and the buffer, so that a crash's hand-back may call it.
    void end_line() noexcept {
        const bool line_holds_text = !page_.row_blank(page_.cursor_row()) ||
                                     (page_.cursor_row() == 0 && line_began_mid_line_);
        if (page_.cursor_column() != 0 || line_holds_text) {
            append_line_break_at_end();
        }
    }

    // Runs program on this machine to its end, its console operations
    // traced into trace_sink when the host keeps a trace. A program that
    // returns ends as one that exits with 0.
    [[noreturn]] void run(void (*program)(), TraceSink* trace_sink = nullptr) {
        std::optional<Trace> trace;
        if (trace_sink != nullptr) {
            trace.emplace(name_, *trace_sink, [this] { return io_.now_ms(); });
            set_trace(&*trace);
        }
        begin_run("run_on_host");
        install(this);
        start();
        program();
        end_program(0);
    }

    void start() {
        io_.take_console([this] { return ending(); });
        hand_back_at_exit();
        if (const auto terminal = io_.line_terminal()) {
            console_ = Console::line;
            line_terminal_ = *terminal;
        }
        if (io_.page_from_start()) {
            on_screen_operation();
        } else {
            set_screen_call_due(); // the first screen operation switches to page mode
        }
    }

    void write_output(std::uint8_t c) override {
        if constexpr (requires { io_.written(c); }) {
            io_.written(c);
        }
        switch (console_) {
        case Console::bytes:
            put_output(c);
            return;
        case Console::line: {
            if (!line_begun_) {
                begin_line();
            }
            if (start_column_pending_) {
                settle_start_column(needs_start_column(c));
            }
            const std::uint8_t column = page_.cursor_column();
            page_.teletype(c);
            const LineModeBytes line_bytes(c, column, line_terminal_);
            for (const char byte : line_bytes.bytes()) {
                put_output(static_cast<std::uint8_t>(byte));
            }
            return;
        }
        case Console::page:
            page_.teletype(c);
            if (c == control::bell) {
                io_.ring_bell();
            }
            // A program that only writes still gets its frames, a little later.
            if (now_ms_ >= next_frame_ms_ + frame_interval_ms) {
                present();
            }
            return;
        }
    }

    std::uint8_t take_key() override {
        // A termination that came while the program ran wins over a key
        // already waiting, as it would over one still to come.
        act_on_signals();
        sequence_seen_ms_.reset(); // a read waits for the rest itself
        while (!io_.has_key()) {
            if (io_.interrupted()) {
                end_program(break_exit_code);
            }
            // Only a read that would wait shows what was written first.
            Fill got = io_.fill(0);
            if (got == Fill::timed_out) {
                flush_output();
                present();
                got = io_.fill(io_.sequence_begun() ? io_.sequence_timeout_ms() : -1);
            }
            switch (got) {
            case Fill::timed_out:
                io_.expire();
                break;
            case Fill::ended:
                end_of_input();
            case Fill::arrived:
                // The read was a look at the keys' source: the next waits
                // its turn, so that keys typed after the last read stay
                // there. What came with the key is looked for at the next
                // test.
                next_poll_ms_ = io_.now_ms() + poll_interval_ms;
                read_unlooked_behind_ = true;
                look_again_after(1);
                break;
            case Fill::woken:
                break;
            }
            act_on_signals();
        }
        // A Ctrl-C read with the key, behind it, breaks at the next test.
        if (io_.ctrl_c_waiting()) {
            look_again_after(1);
        }
        return io_.take();
    }

    // No break is tested, as the BIOS tests none: a Ctrl-C that waits is a
    // key. The keys' source is looked at as a look for a break looks at it,
    // and a frame (or the output buffered) goes out when one is due, so that
    // a program that polls in a loop sees what is typed and shows what it
    // wrote; with no key waiting and input at its end the program ends, as
    // a read would, rather than polling for ever. A scripted clock counts
    // the look.
    bool key_waiting() override {
        if constexpr (requires { io_.polled(); }) {
            io_.polled();
        }
        act_on_signals();
        now_ms_ = io_.now_ms();
        if (!io_.has_key()) {
            look_for_keys();
        }
        if constexpr (requires { io_.looks_only_by_reading(); }) {
            if (!io_.has_key() && io_.looks_only_by_reading()) {
                read_to_look();
            }
        }
        if (now_ms_ >= next_frame_ms_) {
            flush_output();
            present();
        }
        return io_.has_key();
    }

    void discard_keys() override {
        io_.discard();
        sequence_seen_ms_.reset();
    }

    // The program was held before an operation (a trace's step): what was
    // typed meanwhile is looked for at the next break test, as the PC's next
    // DOS call would see it.
    void held() {
        next_poll_ms_ = 0;
        look_again_after(1);
    }

  protected:
    // The console goes back first, so that it is the user's again even
    // while the last output waits for a slow reader; line mode's text is
    // the terminal's own flow, and goes out while its modes are still ours.
    void end(std::uint8_t code) override {
        if (const int error = wind_up(code == break_exit_code || io_.termination() != 0);
            error != 0 && message_.empty()) {
            message_ = output_message(error);
            code = output_failed_code;
        }
        // The trace ends last, with the end the process really has.
        end_trace(code, io_.ending_signal());
        install(nullptr); // nothing is left for an exit handler to hand back
        io_.exit(code, message_);
    }

    // The process ends by another way (std::exit, a return from main): the
    // console goes back and what was written goes out all the same.
    void ended_elsewhere() override { wind_up(false); }

  private:
    // Everything of an end but the end itself: what was written goes out,
    // the console goes back, the page's text stays behind; 0, or the errno
    // of a write that failed.
    int wind_up(bool ending_early) {
        take_late_start_column();
        io_.return_unread();
        int error = 0;
        if (console_ == Console::line) {
            end_line();
            error = last_flush(ending_early);
        }
        if (page_shown_) {
            present();
            io_.close_display(page_);
        }
        io_.hand_back_console();
        if (page_shown_) {
            io_.leave_page_text(page_);
        }
        if (error == 0 && console_ != Console::line) {
            error = last_flush(ending_early);
        }
        return error;
    }

    // Where console output goes.
    enum class Console : std::uint8_t {
        bytes, // exactly as written: a file, a pipe, a terminal with no description
        line,  // line mode: into the terminal's normal flow
        page,  // page mode: onto the page, shown in frames
    };

    bool look_for_break() override {
        act_on_signals();
        look_again_after(break_tests_per_look);
        now_ms_ = io_.now_ms();
        look_at_keys();
        if (console_ == Console::page && now_ms_ >= next_frame_ms_) {
            set_screen_call_due();
        }
        return io_.interrupted() || io_.ctrl_c_waiting();
    }

    // What came with the last key read, and at most every poll_interval_ms
    // what the keys' source holds; true when the source was looked at.
    bool look_at_keys() {
        if (read_unlooked_behind_) {
            read_unlooked_behind_ = false;
            io_.look_behind_read();
        }
        if (now_ms_ < next_poll_ms_) {
            return false;
        }
        next_poll_ms_ = now_ms_ + poll_interval_ms;
        io_.look_at_source();
        return true;
    }

    // As look_at_keys, what the source holds taken as far as it makes a
    // key, without waiting; a sequence begun ends as a key once its time is
    // up.
    void look_for_keys() {
        if (!look_at_keys()) {
            return;
        }
        Fill got = Fill::arrived;
        while (!io_.has_key() && got == Fill::arrived) {
            got = io_.fill(0);
        }
        if (got == Fill::ended) {
            end_of_input();
        }
        if (!io_.sequence_begun()) {
            sequence_seen_ms_.reset();
        } else if (!sequence_seen_ms_) {
            sequence_seen_ms_ = now_ms_;
        } else if (now_ms_ - *sequence_seen_ms_ >= io_.sequence_timeout_ms()) {
            io_.expire();
            sequence_seen_ms_.reset();
        }
        act_on_signals();
    }

    // A source that cannot be looked at without a read is read, and waited
    // for: what was written goes out first, as before any read that waits.
    void read_to_look() {
        flush_output();
        present();
        if (io_.fill(-1) == Fill::ended) {
            end_of_input();
        }
    }

    // A signal that ends the program wins over the end of input it may
    // have caused: a terminal that hung up reads as ended before its SIGHUP.
    [[noreturn]] void end_of_input() {
        act_on_signals();
        flush_output(); // output that cannot be written was the first fault
        message_ = name_ + ": input ended\n";
        end_program(input_ended_code);
    }

    // The first screen operation switches to page mode; later ones send a
    // frame that fell due.
    void on_screen_operation() override {
        if (page_mode_) {
            present();
            return;
        }
        page_mode_ = true;
        if (start_column_pending_) {
            settle_start_column(true); // line mode's text where the terminal has it
        }
        flush_output(); // line mode's text first
        const Shown shown = io_.open_display();
        page_shown_ = shown != Shown::nowhere;
        if (shown == Shown::on_the_output) {
            console_ = Console::page;
        } else if (console_ == Console::line) {
            console_ = Console::bytes; // a terminal the page cannot be shown on
        }
        present();
    }

    // The page's cursor where the terminal's stands (a shell's prompt or an
    // earlier program may have left it mid-line), as the PC's page would
    // have it: TAB stops and the wrap count from there. Asked only now, so
    // that a program whose first operation is on the screen never asks.
    void begin_line() {
        line_begun_ = true;
        if constexpr (role::AsksStartColumn<Io>) {
            if (io_.ask_line_start_column()) {
                start_column_asked_ms_ = io_.now_ms();
                start_column_pending_ = true;
            }
        } else {
            place_line_start(io_.line_start_column());
        }
    }

    void place_line_start(std::uint16_t column) {
        line_began_mid_line_ = column != 0;
        page_.set_cursor(
            0, static_cast<std::uint8_t>(std::min<std::uint16_t>(column, page_columns - 1)));
    }

    // Until the terminal answers, line mode writes on as from column 0: a
    // glyph lands where the terminal's cursor is, whatever its column, and
    // the terminal's own wrap is the page's where it is 80 columns wide.
    // A TAB, a line end, a backspace or the page's wrap needs the column.
    [[nodiscard]] bool needs_start_column(std::uint8_t c) const {
        switch (c) {
        case control::bell:
            return false;
        case control::carriage_return:
        case control::line_feed:
        case control::backspace:
        case control::tab:
            return true;
        default:
            return !line_terminal_.wraps_as_the_page || page_.cursor_column() == page_columns - 1;
        }
    }

    // The answer once it is in; where it is needed, waited for until
    // start_column_wait_ms after the question, and then counted from 0.
    void settle_start_column(bool needed) {
        if constexpr (role::AsksStartColumn<Io>) {
            std::optional<std::uint16_t> column = io_.line_start_column_within(0);
            if (!column && needed) {
                flush_output(); // the question goes out first
                column = io_.line_start_column_within(
                    ms_left_of(*start_column_asked_ms_ + start_column_wait_ms));
            }
            if (column) {
                start_column_asked_ms_.reset();
                if (move_line_start(*column)) {
                    put_output(control::carriage_return);
                    put_output(control::line_feed);
                }
            } else if (needed) {
                start_column_pending_ = false; // from column 0; a late answer is still taken
            }
        }
    }

    [[nodiscard]] int ms_left_of(std::int64_t until_ms) {
        return static_cast<int>(std::max<std::int64_t>(until_ms - io_.now_ms(), 0));
    }

    // The glyphs written before the answer, from column 0 of row 0, move to
    // where the terminal drew them: from column. True where the last of
    // them ended the page's line, which the terminal's wrap has not yet
    // carried out.
    bool move_line_start(std::uint16_t column) {
        start_column_pending_ = false;
        const std::uint8_t written = std::min(page_.cursor_column(), page_columns);
        std::array<std::uint8_t, page_columns> glyphs{};
        for (std::uint8_t i = 0; i < written; ++i) {
            page_.set_cursor(0, i);
            glyphs[i] = page_.read_cell();
            page_.put_cell(blank);
        }
        place_line_start(column);
        for (std::uint8_t i = 0; i < written; ++i) {
            page_.teletype(glyphs[i]);
        }
        return written > 0 && page_.cursor_column() == 0;
    }

    // A question still unanswered at the end is waited for, up to
    // start_column_answer_bound_ms after it, so that its answer reaches
    // no other program.
    void take_late_start_column() {
        if constexpr (role::AsksStartColumn<Io>) {
            if (!start_column_asked_ms_) {
                return;
            }
            // The question is out; a failed write is reported at the last flush.
            [[maybe_unused]] const int error = io_.flush_output();
            const auto column = io_.line_start_column_within(
                ms_left_of(*start_column_asked_ms_ + start_column_answer_bound_ms));
            start_column_asked_ms_.reset();
            if (column && start_column_pending_ && move_line_start(*column)) {
                append_line_break_at_end();
            }
        }
    }

    // Not through put_output(), which may end the program, as it is ending.
    void append_line_break_at_end() noexcept {
        for (const std::uint8_t c : {control::carriage_return, control::line_feed}) {
            if (!io_.output_full()) {
                io_.append_output(c);
            }
        }
    }

    void present() {
        if (page_shown_) {
            io_.present(page_);
            set_screen_call_due(false);
            // A page that cannot be written is a failed write; the end
            // writes it no more.
            if (const int error = io_.display_failure(); error != 0) {
                page_shown_ = false;
                fail_output(error);
            }
        }
        now_ms_ = io_.now_ms();
        next_frame_ms_ = now_ms_ + frame_interval_ms;
    }

    void put_output(std::uint8_t c) {
        if (io_.output_full()) {
            flush_output();
        }
        io_.append_output(c);
    }

    // Writes what is buffered, or ends the program: on a failed write, or
    // when a break or a signal came while the reader took nothing.
    void flush_output() {
        if (const int error = io_.flush_output(); error != 0) {
            fail_output(error);
        }
        if (!io_.output_empty()) {
            act_on_signals();
            end_program(break_exit_code);
        }
    }

    // Asked to end by a break or a signal, the program gives a reader that
    // takes nothing only a bounded time: it must not hang on a full pipe.
    int last_flush(bool ending_early) {
        return ending_early ? io_.flush_output_within(ending_flush_ms) : io_.flush_output();
    }

    // A break or a signal that ends the program waits.
    bool ending() { return io_.interrupted() || io_.termination() != 0 || io_.ctrl_c_waiting(); }

    void act_on_signals() {
        if (const int signal = io_.termination(); signal != 0) {
            end_program(static_cast<std::uint8_t>(128 + signal));
        }
    }

    [[nodiscard]] std::string output_message(int error) const {
        return name_ + ": cannot write output: " + std::strerror(error) + "\n";
    }

    // A signal that ends the program wins over the failed write it may have
    // caused: a terminal that hung up fails its writes before its SIGHUP.
    [[noreturn]] void fail_output(int error) {
        act_on_signals();
        message_ = output_message(error);
        end_program(output_failed_code);
    }

    std::string name_;
    std::string message_;
    Page page_;
    Io& io_;
    Console console_ = Console::bytes;
    LineTerminal line_terminal_;
    bool line_begun_ = false;                           // line mode has written its first character
    bool line_began_mid_line_ = false;                  // after text on the terminal's line
    bool start_column_pending_ = false;                 // asked, and written on as from column 0
    std::optional<std::int64_t> start_column_asked_ms_; // the question's time, until answered
    bool page_mode_ = false;
    bool page_shown_ = false;
    std::int64_t now_ms_ = 0;
    std::int64_t next_frame_ms_ = 0;
    std::int64_t next_poll_ms_ = 0;
    bool read_unlooked_behind_ = false;            // a key was read, no break test since
    std::optional<std::int64_t> sequence_seen_ms_; // when key_waiting first met a sequence begun
};

} // namespace console::platform
