#include "scripted_machine.hpp"

#include <algorithm>
#include <csignal>

#include "core/absent_parts.hpp"
#include "core/key_path.hpp"
#include "core/machine.hpp"
#include "core/machine_policy.hpp"
#include "core/pc_keys.hpp"
#include "core/trace.hpp"
#include "own_stack.hpp"

namespace console::testing {

Keys keys(std::string_view text) {
    Keys result;
    for (const char c : text) {
        result.push_back({static_cast<std::uint8_t>(c), false});
    }
    return result;
}

Keys keys_ahead(std::string_view text) {
    Keys result = keys(text);
    for (Key& key : result) {
        key.typed_ahead = true;
    }
    return result;
}

Keys operator+(Keys first, const Keys& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Keys after_pause(std::uint32_t ms, Keys later) {
    if (!later.empty()) {
        later.front().after_ms = ms;
    }
    return later;
}

std::string Run::row_text(std::uint8_t row) const {
    std::string text;
    for (const Cell& cell : screen.cells[row]) {
        text.push_back(static_cast<char>(cell.character));
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

namespace {

// The I/O of the shared policy, from a script: keys arrive on the key path
// when the program waits (with those typed ahead behind them), whole, and
// go nowhere back; output is recorded as written, never buffered; the page
// is the run's own, nothing to take or give back; and time passes a
// millisecond a byte written or a key_waiting, and as a read waits out a
// pause. The run ends as a process does: the program's own stack is left
// where it stands.
class ScriptedIo : public platform::WholeKeys,
                   public platform::NothingBehindARead,
                   public platform::KeysNotReturned,
                   public platform::NoByteOutput,
                   public platform::NothingToHandBack,
                   public platform::DisplayNeverFails,
                   public platform::EndsByItsCode {
  public:
    ScriptedIo(const Script& script, Run& run, OwnStack& stack)
        : script_(script), run_(run), stack_(stack) {
        arrive();
    }

    // ---- keyboard ----
    [[nodiscard]] bool has_key() const { return keys_.has_key(); }
    std::uint8_t take() { return keys_.take(); }
    // The next key comes when the program waits for one or asks whether
    // one waits; one after a pause not before its time, which a wait lets
    // pass.
    platform::Fill fill(int timeout_ms) {
        if (next_ == script_.keys.size()) {
            return platform::Fill::ended;
        }
        const std::int64_t due = last_arrival_ms_ + script_.keys[next_].after_ms;
        if (timeout_ms >= 0 && now_ms() + timeout_ms < due) {
            waited_ms_ += timeout_ms;
            return platform::Fill::timed_out;
        }
        waited_ms_ += std::max<std::int64_t>(due - now_ms(), 0);
        last_arrival_ms_ = now_ms();
        keys_.arrive(next_key());
        arrive();
        return platform::Fill::arrived;
    }
    static void look_at_source() {} // keys arrive only when awaited
    [[nodiscard]] bool ctrl_c_waiting() const { return keys_.ctrl_c_waiting(); }
    void discard() { keys_.discard(); }

    [[nodiscard]] std::size_t keys_left() const {
        return keys_.codes_waiting() + (script_.keys.size() - next_);
    }

    // ---- output: every byte is recorded as it is written ----
    void written(std::uint8_t c) {
        if (script_.stop_after_writes && run_.output.size() == *script_.stop_after_writes) {
            stack_.leave(); // the return code stays -1
        }
        run_.output.push_back(static_cast<char>(c));
        const std::size_t count = run_.output.size();
        interrupted_ =
            interrupted_ || (script_.break_after_writes && count >= *script_.break_after_writes);
        terminated_ = terminated_ ||
                      (script_.terminate_after_writes && count >= *script_.terminate_after_writes);
    }

    // ---- the console: the page itself, unless output is redirected ----
    [[nodiscard]] bool page_from_start() const { return !script_.output_redirected; }
    [[nodiscard]] platform::Shown open_display() const {
        return script_.output_redirected ? platform::Shown::nowhere
                                         : platform::Shown::on_the_output;
    }
    static void present(const platform::Page& /*page*/) {} // the run takes the page at its end
    void ring_bell() { ++run_.bells; }

    // ---- signals, clock, the end ----
    [[nodiscard]] bool interrupted() const { return interrupted_; }
    [[nodiscard]] int termination() const { return terminated_ ? SIGTERM : 0; }
    // A millisecond a byte written and a look at the keys, and the time a
    // read waits for a key after a pause.
    [[nodiscard]] std::int64_t now_ms() const {
        return static_cast<std::int64_t>(run_.output.size()) + polls_ + waited_ms_;
    }
    void polled() { ++polls_; }
    [[noreturn]] void exit(std::uint8_t code, const std::string& message) {
        run_.error += message;
        run_.return_code = code;
        stack_.leave();
    }

  private:
    // The script's next key, whole: a 0 and the code after it are an
    // extended key, whose scan code 3 (Ctrl-Space's) is no Ctrl-C.
    platform::PcKey next_key() {
        const std::uint8_t code = script_.keys[next_++].code;
        if (code != 0 || next_ == script_.keys.size()) {
            return platform::PcKey::code(code);
        }
        return {.count = 2, .codes = {0, script_.keys[next_++].code}};
    }

    // The keys typed ahead of the program, all of them.
    void arrive() {
        while (next_ < script_.keys.size() && script_.keys[next_].typed_ahead) {
            keys_.arrive(next_key());
        }
    }

    const Script& script_;
    Run& run_;
    OwnStack& stack_;
    platform::KeyPath keys_;
    std::size_t next_ = 0;
    std::int64_t polls_ = 0;
    std::int64_t waited_ms_ = 0;
    std::int64_t last_arrival_ms_ = 0; // of the last key awaited, or the start
    bool interrupted_ = false;
    bool terminated_ = false;
};

Screen screen_of(const platform::Page& page) {
    Screen screen;
    for (std::uint8_t row = 0; row < Screen::rows; ++row) {
        for (std::uint8_t column = 0; column < Screen::columns; ++column) {
            const platform::Cell& cell = page.cell(row, column);
            screen.cells[row][column] = {.character = cell.character, .attribute = cell.attribute};
        }
    }
    screen.cursor_row = page.cursor_row();
    screen.cursor_column = page.cursor_column();
    screen.cursor_shown = !page.cursor_shape().off;
    return screen;
}

// The trace kept in the run, on the scripted clock.
class TraceInRun final : public platform::TraceSink {
  public:
    explicit TraceInRun(Run& run) : run_(run) {}
    void write(std::string_view bytes) override { run_.trace += bytes; }

  private:
    Run& run_;
};

// The machine the operations act on for the length of the run, also of one
// that an exception from the program ends: it leaves the program here as it
// left, where on the host it would end the process.
class Installed {
  public:
    explicit Installed(platform::Machine& machine) { platform::install(&machine); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;
    ~Installed() { platform::install(nullptr); }
};

} // namespace

Run run(const std::function<void()>& program, const Script& script,
        const std::function<void(platform::Page&)>& prepare_page) {
    platform::begin_run("testing::run");
    Run result;
    OwnStack stack;
    ScriptedIo io(script, result, stack);
    platform::MachinePolicy<ScriptedIo> machine(script.program_name, io);
    if (prepare_page) {
        prepare_page(machine.page_as_it_is());
    }
    TraceInRun trace_sink(result);
    std::optional<platform::Trace> trace;
    if (script.traced) {
        trace.emplace(script.program_name, trace_sink, [&io] { return io.now_ms(); });
        machine.set_trace(&*trace);
    }
    const Installed installed(machine);
    stack.run([&] {
        machine.start();
        program();
        machine.end_program(0); // as on the host
    });
    trace.reset(); // what it holds goes into the run
    result.screen = screen_of(machine.shown_page());
    result.keys_left = io.keys_left();
    return result;
}

Run run(const std::function<void()>& program, const Script& script) {
    return run(program, script, {});
}

} // namespace console::testing
