// The real machine on Windows: the shared policy over this host's I/O, the
// page shown in the console's own screen buffer, keys from the console's
// key events or from redirected standard input, standard output as the
// console or as exact bytes.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/host.hpp"
#include "console_events.hpp"
#include "console_keyboard.hpp"
#include "console_modes.hpp"
#include "console_page.hpp"
#include "core/absent_parts.hpp"
#include "core/command_line.hpp"
#include "core/either_keyboard.hpp"
#include "core/line_mode.hpp"
#include "core/machine.hpp"
#include "core/machine_policy.hpp"
#include "standard_output.hpp"
#include "stream_keyboard.hpp"
#include "trace_file.hpp"
#include "wide_arguments.hpp"
#include "wide_text.hpp"
#include "win32.hpp"

namespace console::platform {

namespace {

// The Windows host's I/O under the shared policy.
class WindowsIo : public EitherKeyboard<ConsoleKeyboard, StreamKeyboard>,
                  public NoScreenOfItsOwn,
                  public DisplayNeverFails,
                  public EndsByItsCode {
  public:
    WindowsIo()
        : EitherKeyboard(standard_input_keyboard()), input_(GetStdHandle(STD_INPUT_HANDLE)),
          output_handle_(GetStdHandle(STD_OUTPUT_HANDLE)), modes_(input_, output_handle_),
          output_(output_handle_) {}

    // The machine whose page the console's window starts it as.
    void serve(Machine& machine) { machine_ = &machine; }

    // ---- output ----
    [[nodiscard]] bool output_full() const { return output_.full(); }
    [[nodiscard]] bool output_empty() const { return output_.empty(); }
    void append_output(std::uint8_t c) { output_.append(c); }
    int flush_output() { return output_.flush(); }
    int flush_output_within(int timeout_ms) { return output_.flush_within(timeout_ms); }

    // ---- the console ----
    // Line mode's bytes need a console that takes terminal sequences
    // (Windows 10 on); an older one gets the bytes as written.
    [[nodiscard]] std::optional<LineTerminal> line_terminal() const {
        if (!modes_.output_takes_sequences()) {
            return std::nullopt;
        }
        return LineTerminal{.utf8 = true, .newline_returns = false};
    }

    // The column of the console's cursor in its window, where the shell or
    // an earlier program left it.
    [[nodiscard]] std::uint16_t line_start_column() const {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (!GetConsoleScreenBufferInfo(output_handle_, &info)) {
            return 0;
        }
        return static_cast<std::uint16_t>(
            std::max(0, info.dwCursorPosition.X - info.srWindow.Left));
    }

    // Line mode's text goes into the console's flow first.
    [[nodiscard]] static bool page_from_start() { return false; }

    void take_console(const std::function<bool()>& ending) {
        console_events::install(&hand_back_from_event);
        modes_.enter();
        output_.watch(ending);
    }

    // The page goes where standard output is a console, else onto the
    // console the keys come from.
    Shown open_display() {
        if (modes_.output_is_console()) {
            page_.emplace(output_handle_);
        } else if (modes_.input_is_console()) {
            display_handle_ =
                CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
            page_.emplace(display_handle_);
        }
        // The policy is at its first screen operation: the page is free to fill.
        if (!page_ || !page_->open(machine_->page_as_it_is())) {
            page_.reset();
            return Shown::nowhere;
        }
        return modes_.output_is_console() ? Shown::on_the_output : Shown::elsewhere;
    }

    void present(const Page& page) { page_->present(page); }
    void ring_bell() const { page_->ring_bell(); }
    void close_display(const Page& page) const { page_->close(page); }

    void hand_back_console() const noexcept { modes_.restore(); }

    // ---- console events, clock, the end ----
    [[nodiscard]] static bool interrupted() { return console_events::interrupted(); }
    [[nodiscard]] static int termination() { return console_events::termination(); }
    [[nodiscard]] std::int64_t now_ms() const {
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        return now.QuadPart / ticks_per_ms_;
    }

    void trace_into(const TraceFile* file) { trace_file_ = file; }

    [[noreturn]] void exit(std::uint8_t code, const std::string& message) const {
        if (trace_file_ != nullptr) {
            trace_file_->report_failure();
        }
        if (!message.empty()) {
            write_to_standard_error(wide_of(message));
        }
        // What the program wrote through stdio goes out too, after all the
        // console's output: the two are buffered apart.
        std::fflush(nullptr);
        std::_Exit(code); // no static destructors: the machine is one of them
    }

  private:
    // The console's key events when standard input is a console.
    static Keyboard standard_input_keyboard() {
        const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
        DWORD mode = 0;
        if (GetConsoleMode(input, &mode) != 0) {
            return Keyboard(std::in_place_type<ConsoleKeyboard>, input,
                            console_events::wake_event());
        }
        return Keyboard(std::in_place_type<StreamKeyboard>, input);
    }

    static std::int64_t ticks_per_ms() {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        return std::max<std::int64_t>(frequency.QuadPart / 1000, 1);
    }

    static void hand_back_from_event() noexcept;

    HANDLE input_;
    HANDLE output_handle_;
    HANDLE display_handle_ = INVALID_HANDLE_VALUE;
    ConsoleModes modes_;
    StandardOutput output_;
    std::optional<ConsolePage> page_;
    Machine* machine_ = nullptr;
    const TraceFile* trace_file_ = nullptr;
    std::int64_t ticks_per_ms_ = ticks_per_ms();
};

WindowsIo* host = nullptr;

void WindowsIo::hand_back_from_event() noexcept {
    if (host != nullptr) {
        host->hand_back_console();
    }
}

using HostMachine = MachinePolicy<WindowsIo>;

} // namespace

} // namespace console::platform

namespace console {

void run_on_host(std::string_view program_name, void (*program)()) {
    static const std::unique_ptr<platform::TraceFile> trace_file =
        platform::TraceFile::open_from_environment(program_name);
    static platform::WindowsIo io;
    static platform::HostMachine machine(program_name, io);
    platform::host = &io;
    io.serve(machine);
    io.trace_into(trace_file.get());
    machine.run(program, trace_file.get());
}

std::string_view break_keys() {
    return "Ctrl-C or Ctrl-Break";
}

void run_on_host(std::string_view program_name, void (*program)(),
                 const CommandLine& command_line) {
    // The answers are text for people, in Windows's line ends (CR LF) as
    // the C runtime writes them; the messages' bytes as on every host.
    _setmode(_fileno(stderr), _O_BINARY);
    platform::WideArguments arguments;
    if (arguments.count() > 1) {
        CommandLine wide = command_line;
        wide.argc = arguments.count();
        wide.argv = arguments.argv();
        // The answer's UTF-8 shown on a console as its characters, each
        // message in one write: the console takes no character split in two.
        std::setvbuf(stderr, nullptr, _IOFBF, BUFSIZ);
        const UINT code_page = GetConsoleOutputCP();
        if (code_page != 0) {
            SetConsoleOutputCP(CP_UTF8);
        }
        const auto code = platform::answer_command_line(
            program_name, wide, "See README.txt, beside " + std::string(program_name) + ".exe.\n");
        std::fflush(stderr);
        if (code_page != 0) {
            SetConsoleOutputCP(code_page);
        }
        std::exit(code.value_or(0));
    }
    run_on_host(program_name, program);
}

} // namespace console
