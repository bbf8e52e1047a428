// The real machine in a web page: the shared policy over this host's I/O.
// The page's canvas is the console from the first byte; keys come from the
// page's key events; a wait for a key or a frame gives the page back to the
// browser (Asyncify), so that it paints and takes events while the program
// runs.
#include <emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/host.hpp"
#include "core/command_line.hpp"
#include "core/host_policy.hpp"
#include "core/key_queue.hpp"
#include "core/line_mode.hpp"
#include "core/machine.hpp"
#include "core/page.hpp"
#include "pc_keys.hpp"

// What the page gives the program (host_library.js). Of these, only
// console_web_wait and console_web_yield give the page back: they alone are
// named to Asyncify as imports that unwind.
extern "C" {
// The next key event the page took, if any: its code and key into the
// buffers, its modifiers as the result (1 Shift, 2 Ctrl, 4 Alt), -1 for none.
int console_web_next_event(char* code, int code_size, char* key, int key_size);
// Waits until a key event comes (1) or timeout_ms passes (0); -1 waits without limit.
int console_web_wait(int timeout_ms);
// Lets the browser paint and take events, and comes back at once.
void console_web_yield();
// The page's 25 rows of 80 cells, character and attribute each, and its cursor.
void console_web_present(const std::uint8_t* cells, int cursor_row, int cursor_column,
                         int cursor_start, int cursor_end, int cursor_off);
void console_web_bell();
// The run ended with code; message is what it says of it, or empty.
void console_web_end(int code, const char* message);
}

namespace console::platform {

namespace {

constexpr int shift_bit = 1;
constexpr int ctrl_bit = 2;
constexpr int alt_bit = 4;

// The web page's I/O under the shared policy: key events, the canvas the
// page draws on, the page's clock.
class WebIo {
  public:
    // Capacity of the ring, in key codes, as a terminal's keyboard has.
    static constexpr std::size_t capacity = 128;

    // ---- keyboard: the page's key events ----
    [[nodiscard]] bool has_key() const { return !queue_.empty(); }
    std::uint8_t take() { return queue_.pop(); }

    Fill fill(int timeout_ms) {
        if (take_events()) {
            return Fill::bytes;
        }
        if (timeout_ms == 0 || console_web_wait(timeout_ms) == 0) {
            return Fill::timed_out;
        }
        take_events();
        return Fill::bytes;
    }

    // Key events are whole: nothing waits for the rest of a sequence.
    [[nodiscard]] static bool sequence_begun() { return false; }
    [[nodiscard]] static int escape_timeout_ms() { return 0; }
    static void expire() {}

    // The page takes its events only while the program gives it back: a
    // look between frames lets a key typed meanwhile arrive at once.
    void poll_terminal() {
        console_web_yield();
        take_events();
    }
    [[nodiscard]] bool ctrl_c_waiting() const { return queue_.holds_ctrl_c() || ctrl_c_dropped_; }
    void discard() {
        take_events(); // what was typed before the flush goes with it
        queue_.clear();
        ctrl_c_dropped_ = false;
    }
    static void return_unread() {}

    // ---- output: the page is the console, so no byte goes out as a byte ----
    [[nodiscard]] static bool output_full() { return false; }
    [[nodiscard]] static bool output_empty() { return true; }
    static void append_output(std::uint8_t) {}
    static int flush_output() { return 0; }
    static int flush_output_within(int) { return 0; }

    // ---- the display: the page's canvas ----
    [[nodiscard]] static std::optional<LineTerminal> line_terminal() { return std::nullopt; }
    [[nodiscard]] static bool page_from_start() { return true; }
    static void take_terminal(const std::function<bool()>&) {}
    [[nodiscard]] static Shown open_display() { return Shown::on_the_output; }

    void present(const Page& page) {
        std::size_t i = 0;
        for (std::uint8_t row = 0; row < page_rows; ++row) {
            for (const Cell& cell : page.row(row)) {
                cells_[i++] = cell.character;
                cells_[i++] = cell.attribute;
            }
        }
        const CursorShape shape = page.cursor_shape();
        // Off the page, the cursor is not drawn, as a hidden one.
        console_web_present(cells_.data(), page.cursor_row(), page.cursor_column(),
                            shape.start_line, shape.end_line,
                            shape.off || !page.cursor_on_page() ? 1 : 0);
        console_web_yield();
    }
    static void ring_bell() { console_web_bell(); }
    // The final page stays on the canvas.
    static void close_display(const Page&) {}
    [[nodiscard]] static bool display_has_own_screen() { return false; }
    static void hand_back_modes() {}
    static void leave_page_text(const Page&) {}

    // ---- break, clock, the end ----
    [[nodiscard]] bool interrupted() const { return ctrl_break_; }
    [[nodiscard]] static int termination() { return 0; }
    [[nodiscard]] static std::int64_t now_ms() {
        return static_cast<std::int64_t>(emscripten_get_now());
    }

    [[noreturn]] static void exit(std::uint8_t code, const std::string& message) {
        console_web_end(code, message.c_str());
        emscripten_force_exit(code); // no static destructors: the machine is one of them
    }

  private:
    // Takes every key event the page holds; true if any came.
    bool take_events() {
        // KeyboardEvent.code and .key are short names or one character.
        std::array<char, 32> code{};
        std::array<char, 32> key{};
        bool any = false;
        for (;;) {
            const int bits =
                console_web_next_event(code.data(), code.size(), key.data(), key.size());
            if (bits < 0) {
                return any;
            }
            any = true;
            queue(web::pc_key(code.data(), key.data(),
                              {.shift = (bits & shift_bit) != 0,
                               .ctrl = (bits & ctrl_bit) != 0,
                               .alt = (bits & alt_bit) != 0}));
        }
    }

    void queue(const web::PcKey& key) {
        if (key.ctrl_break) {
            ctrl_break_ = true;
        }
        // A full ring drops the key, as the PC's buffer does; a dropped
        // Ctrl-C still breaks.
        for (std::uint8_t i = 0; i < key.count; ++i) {
            const bool ctrl_c = key.ctrl_c && i == 0;
            if (!queue_.push(key.codes[i], ctrl_c) && ctrl_c) {
                ctrl_c_dropped_ = true;
            }
        }
    }

    KeyQueue<capacity> queue_;
    bool ctrl_c_dropped_ = false;
    bool ctrl_break_ = false;
    std::array<std::uint8_t, std::size_t{page_rows} * page_columns * 2> cells_{};
};

using HostMachine = HostPolicy<WebIo>;

} // namespace

} // namespace console::platform

namespace console {

void run_on_host(std::string_view program_name, void (*program)()) {
    static platform::WebIo io;
    static platform::HostMachine machine(program_name, io);
    machine.run(program);
}

void run_on_host(std::string_view program_name, void (*program)(),
                 const CommandLine& command_line) {
    if (const auto code = platform::answer_command_line(program_name, command_line)) {
        platform::WebIo::exit(static_cast<std::uint8_t>(*code), "");
    }
    run_on_host(program_name, program);
}

} // namespace console
