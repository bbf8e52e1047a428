// The real machine in a web page: the shared policy over this host's I/O.
// The page's canvas is the console from the first byte; keys come from the
// page's key events; a wait for a key or a frame gives the page back to the
// browser (Asyncify), so that it paints and takes events while the program
// runs.
#include <emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/host.hpp"
#include "core/absent_parts.hpp"
#include "core/command_line.hpp"
#include "core/frame_diff.hpp"
#include "core/key_path.hpp"
#include "core/machine.hpp"
#include "core/machine_policy.hpp"
#include "core/page.hpp"
#include "page_trace.hpp"
#include "pc_keys.hpp"

// What the page gives the program (host_library.js). Of these, only
// console_web_wait and console_web_yield give the page back: they are named
// to Asyncify as imports that unwind, with the trace's pause (page_trace.cpp).
extern "C" {
// The next key event the page took, if any: its code and key into the
// buffers, its modifiers as the result (1 Shift, 2 Ctrl, 4 Alt), -1 for none.
int console_web_next_event(char* code, int code_size, char* key, int key_size);
// Waits until a key event comes (1) or timeout_ms passes (0); -1 waits without limit.
int console_web_wait(int timeout_ms);
// Lets the browser paint and take events, and comes back at once.
void console_web_yield();
// The page's 25 rows of 80 cells, character and attribute each, of which
// the page reads the count runs that changed (row, first column, length
// each); and its cursor.
void console_web_present(const std::uint8_t* cells, const std::uint8_t* runs, int count,
                         int cursor_row, int cursor_column, int cursor_start, int cursor_end,
                         int cursor_off);
void console_web_bell();
// The run ended with code; message is what it says of it, or empty.
void console_web_end(int code, const char* message);
// How the page would have the run traced from its start (Stepping), or -1
// for no trace.
int console_web_trace_wanted();
}

namespace console::platform {

namespace {

constexpr int shift_bit = 1;
constexpr int ctrl_bit = 2;
constexpr int alt_bit = 4;

// The web page's I/O under the shared policy: key events, the canvas the
// page draws on, the page's clock. Key events are whole and go nowhere
// back; the page is the console, so no byte goes out as a byte; the browser
// keeps the page as it is, and nothing is taken from it or given back.
class WebIo : public WholeKeys,
              public KeysNotReturned,
              public NoByteOutput,
              public NothingToHandBack,
              public DisplayNeverFails,
              public EndsByItsCode {
  public:
    // ---- keyboard: the page's key events, which the page holds in order ----
    [[nodiscard]] bool has_key() const { return keys_.has_key(); }
    std::uint8_t take() { return keys_.take(); }

    // The program needs a key: one event, waiting for it if none is held.
    Fill fill(int timeout_ms) {
        if (take_events(1)) {
            return Fill::arrived;
        }
        if (timeout_ms == 0 || console_web_wait(timeout_ms) == 0) {
            return Fill::timed_out;
        }
        take_events(1);
        return Fill::arrived;
    }

    // The page takes its events only while the program gives it back: a
    // look between frames lets a key typed meanwhile arrive at once.
    void look_at_source() {
        console_web_yield();
        take_events(all_events);
    }
    // Right after a read: what the page holds already came with the key,
    // and waits for no yield, which a paste would pay at every key.
    void look_behind_read() { take_events(all_events); }
    [[nodiscard]] bool ctrl_c_waiting() const { return keys_.ctrl_c_waiting(); }
    // What was typed before the flush goes with it.
    void discard() {
        do {
            keys_.discard();
        } while (take_events(all_events));
    }

    // ---- the display: the page's canvas ----
    [[nodiscard]] static bool page_from_start() { return true; }
    [[nodiscard]] static Shown open_display() { return Shown::on_the_output; }

    // A frame that changes nothing on the canvas is not sent.
    void present(const Page& page) {
        show(page);
        console_web_yield();
    }
    // The same without giving the page back, which paints it anyway.
    void show(const Page& page) {
        const FrameChanges changes = frame_.next(page);
        if (!changes.none()) {
            send(page, changes);
        }
    }
    static void ring_bell() { console_web_bell(); }

    // ---- break, clock, the end ----
    [[nodiscard]] bool interrupted() const { return keys_.break_typed(); }
    [[nodiscard]] static int termination() { return 0; }
    [[nodiscard]] static std::int64_t now_ms() {
        return static_cast<std::int64_t>(emscripten_get_now());
    }

    [[noreturn]] static void exit(std::uint8_t code, const std::string& message) {
        console_web_end(code, message.c_str());
        // The page has the end and drops the module: the program's stack is
        // left as it is, with no static destructor run (the machine is one
        // of them). The runtime's own exit would say, in a build with
        // assertions, that it cannot shut itself down.
        emscripten_exit_with_live_runtime();
    }

  private:
    static constexpr std::size_t all_events = SIZE_MAX;

    // The canvas before the first frame: blank, its cursor not drawn.
    static Page canvas_at_start() {
        Page page;
        page.set_cursor_shape({.off = true});
        return page;
    }

    // The page reads the cells and the runs where they are.
    static void send(const Page& page, const FrameChanges& changes) {
        static_assert(sizeof(Page::Row) == page_columns * 2 && sizeof(ChangedRun) == 3);
        const CursorShape shape = page.cursor_shape();
        // Off the page, the cursor is not drawn, as a hidden one.
        console_web_present(&page.cell(0, 0).character, &changes.runs[0].row, changes.count,
                            page.cursor_row(), page.cursor_column(), shape.start_line,
                            shape.end_line, shape.off || !page.cursor_on_page() ? 1 : 0);
    }

    // Takes up to most of the key events the page holds; true if any came.
    // A look for a break takes them all, and stops at a Ctrl-C.
    bool take_events(std::size_t most) {
        // KeyboardEvent.code and .key are short names or one character.
        std::array<char, 32> code{};
        std::array<char, 32> key{};
        std::size_t taken = 0;
        while (taken < most && !keys_.ctrl_c_waiting()) {
            const int bits =
                console_web_next_event(code.data(), code.size(), key.data(), key.size());
            if (bits < 0) {
                break;
            }
            ++taken;
            keys_.arrive(web::pc_key(code.data(), key.data(),
                                     {.shift = (bits & shift_bit) != 0,
                                      .ctrl = (bits & ctrl_bit) != 0,
                                      .alt = (bits & alt_bit) != 0}));
        }
        return taken > 0;
    }

    KeyPath keys_;
    FrameDiff frame_{canvas_at_start()};
};

using HostMachine = MachinePolicy<WebIo>;

// The run, once it has begun; and its trace, once the page keeps one. The
// trace is never dropped: an operation under way may still hold it.
struct Run {
    std::string_view program_name;
    WebIo io;
    HostMachine machine{program_name, io};
    std::optional<PageTrace> trace;

    // A trace from now on, if none is kept yet, stepping as given.
    void keep_trace(Stepping stepping) {
        if (trace) {
            trace->step_by(stepping);
            return;
        }
        trace.emplace(
            program_name, [] { return WebIo::now_ms(); }, machine.page_as_it_is(),
            [this] { io.show(machine.page_as_it_is()); }, [this] { machine.held(); }, stepping);
        machine.set_trace(&trace->trace());
        trace->trace().flush(); // the heading at once, though the program may be waiting
    }
};

Run* running = nullptr;

} // namespace

} // namespace console::platform

// What the page calls in the module, while the program waits.
extern "C" {

// Keeps a trace from now on, its header first, if none is kept yet; and
// steps by stepping (platform::Stepping) from the next operation.
EMSCRIPTEN_KEEPALIVE void console_web_trace(int stepping) {
    if (console::platform::running != nullptr) {
        console::platform::running->keep_trace(static_cast<console::platform::Stepping>(stepping));
    }
}

// Tells the page each request the trace names, and what it asks of the PC.
EMSCRIPTEN_KEEPALIVE void console_web_explain_requests() {
    console::platform::PageTrace::tell_requests();
}
}

namespace console {

void run_on_host(std::string_view program_name, void (*program)()) {
    static platform::Run run{program_name};
    platform::running = &run;
    if (const int stepping = console_web_trace_wanted(); stepping >= 0) {
        run.keep_trace(static_cast<platform::Stepping>(stepping));
    }
    run.machine.run(program);
}

std::string_view break_keys() {
    return "Ctrl-C";
}

void run_on_host(std::string_view program_name, void (*program)(),
                 const CommandLine& command_line) {
    if (const auto code = platform::answer_command_line(program_name, command_line)) {
        platform::WebIo::exit(static_cast<std::uint8_t>(*code), "");
    }
    run_on_host(program_name, program);
}

} // namespace console
