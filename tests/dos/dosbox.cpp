/*
 * Runs one DOS program in DOSBox and gives back what it left: pages, redirected output, return
 * code and messages. Each run gets its own folder, part of it mounted as drive C, where WATCH.COM
 * runs before the program and leaves its records in files. run_in_dosbox polls those records and
 * types the next key only once the program waits for one. The assembled WATCH.COM and the X server
 * are made at first use and shared by later runs in the process. The key builders pair what
 * xdotool types with the codes the scripted machine gets for the same key.
 */
#include "dosbox.hpp"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "support/child.hpp"
#include "support/environment.hpp"
#include "support/files.hpp"
#include "support/run_to_end.hpp"

namespace dos_tests {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using console::testing::Screen;
using test_support::Child;
using test_support::Stream;

// Two bytes a cell, the character and then its attribute: 4000 bytes for 25 rows of 80 columns.
constexpr std::size_t page_bytes = 2 * Screen::rows * Screen::columns;
constexpr std::string_view packages = "dosbox nasm xvfb xdotool";
// Xvfb under timeout, which hands it the TERM that ends it once this
// process's pipe to the shell closes. The shell's own output goes, so that
// the pipe from Xvfb ends as Xvfb does.
constexpr const char* xvfb_script = "timeout -k 2 1800 Xvfb \"$@\" & exec >/dev/null; read -r _; "
                                    "kill $!; wait";

// Printable ASCII stays as it is and any other byte becomes \x and two hex digits, so E0h shows as
// \xE0. The unsigned cast keeps bytes from 80h up from being widened as negative numbers.
std::string shown(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 0x20 && code < 0x7F) {
            text.push_back(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", code);
            text += hex;
        }
    }
    return text;
}

bool on_path(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (::access((std::filesystem::path(folder) / tool).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

void require_tools() {
    for (const char* tool : {"dosbox", "nasm", "Xvfb", "xdotool", "timeout"}) {
        if (!on_path(tool)) {
            throw std::runtime_error(std::string("no ") + tool + " here: the DOS tests need " +
                                     std::string(packages) + " (./run test-dos installs them)");
        }
    }
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A tool run to its end; its error output in what is thrown when it fails.
void run_tool(std::vector<std::string> argv,
              std::optional<std::vector<std::string>> environment = std::nullopt) {
    // Copied before argv is moved away, for the message below.
    const std::string command = argv[0];
    const test_support::RunResult result =
        test_support::run_to_end({.program = std::move(argv),
                                  .environment = std::move(environment),
                                  .input = Stream::closed(),
                                  .output = Stream::pipe(),
                                  .error = Stream::pipe()},
                                 "", 20s);
    if (result.timed_out || result.exit.code != 0) {
        throw std::runtime_error(command + " failed: " + result.output + result.error);
    }
}

// WATCH.COM, assembled once a process from the source beside the tests.
const std::filesystem::path& watch_program() {
    // Static, so that the folder outlives this call and later runs can still copy WATCH.COM from
    // it. Should nasm fail, the exception leaves program unset and the next call assembles again.
    static const test_support::TemporaryFolder folder;
    static const std::filesystem::path program = [] {
        std::filesystem::path path = folder.path() / "WATCH.COM";
        run_tool({"nasm", "-f", "bin", "-o", path.string(), WATCH_SOURCE});
        return path;
    }();
    return program;
}

// An Xvfb on a display number that nobody holds (an X server's lock file
// says who does), with no key repeat (a key held in a busy moment must not
// come twice) and no reset as DOSBox leaves (which would refuse the next
// one), ready once it says its number. It ends as this process closes its
// input, also on a crash, and as it would end itself, so that it leaves
// neither lock nor socket behind.
class XServer {
  public:
    XServer() {
        // From 100 to 499 by process id, so that test processes side by side tend to begin at
        // different numbers: id 4321 begins at 421 and tries up to 520.
        const int first = 100 + static_cast<int>(::getpid() % 400);
        for (int number = first; number < first + 100; ++number) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
                continue;
            }
            if (start(number)) {
                display_ = ":" + std::to_string(number);
                return;
            }
        }
        throw std::runtime_error("no X display number from " + std::to_string(first) +
                                 " on could be held for Xvfb");
    }
    ~XServer() {
        // Closing the pipe ends the shell's read, and the shell then kills timeout and waits for
        // it. Waiting first would just use up the 5 seconds.
        server_->close_input();
        server_->wait_exit(5s);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    [[nodiscard]] const std::string& display() const { return display_; }

  private:
    // False when another server took the number first.
    bool start(int number) {
        const std::string name = ":" + std::to_string(number);
        // The second sh is the script's $0, so "$@" starts at the display's name. -displayfd 1 has
        // Xvfb write its number to the pipe read below.
        server_ = std::make_unique<Child>(test_support::ChildOptions{
            .program = std::vector<std::string>{"sh", "-c", xvfb_script, "sh", name, "-displayfd",
                                                "1", "-r", "-noreset", "-nolisten", "tcp",
                                                "-screen", "0", "640x480x24"},
            .input = Stream::pipe(),
            .output = Stream::pipe(),
            .error = Stream::file("/dev/null")});
        std::string said;
        const Clock::time_point deadline = Clock::now() + 30s;
        while (Clock::now() < deadline) {
            if (!test_support::read_available(server_->output(), &said)) {
                break; // it ended: the number was taken
            }
            if (said.find('\n') != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(2ms);
        }
        server_.reset();
        return false;
    }

    std::unique_ptr<Child> server_;
    std::string display_;
};

const XServer& x_server() {
    static const XServer server;
    return server;
}

// DOSBox's one window, once it is shown, given the keyboard's focus: with
// no window manager, XTEST's keys go to the focused window.
void focus_dosbox(const std::vector<std::string>& environment, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        // Not through run_tool, which throws when a tool fails: here, finding no window yet is
        // normal and just means another look after 5 ms.
        const test_support::RunResult found = test_support::run_to_end(
            {.program =
                 std::vector<std::string>{"xdotool", "search", "--onlyvisible", "--name", "DOSBox"},
             .environment = environment,
             .input = Stream::closed(),
             .output = Stream::pipe(),
             .error = Stream::pipe()},
            "", 20s);
        std::istringstream ids(found.output);
        const std::vector<std::string> windows{std::istream_iterator<std::string>(ids),
                                               std::istream_iterator<std::string>()};
        if (windows.size() > 1) {
            throw std::runtime_error("more than one DOSBox window on " + x_server().display());
        }
        if (windows.size() == 1) {
            run_tool({"xdotool", "windowfocus", "--sync", windows[0]}, environment);
            return;
        }
        std::this_thread::sleep_for(5ms);
    }
    throw std::runtime_error("DOSBox showed no window on " + x_server().display());
}

void type(const Keystroke& key, const std::vector<std::string>& environment) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), key.typed.begin(), key.typed.end());
    run_tool(std::move(argv), environment);
}

std::string com_name(const std::filesystem::path& program) {
    return program.filename().string();
}

// WATCH.COM comes before the program so that its records cover the program's run, and is given the
// count of bytes after which to take a page, if there is one. A count of 40 with output redirected
// gives the line WATCH.COM 40, then the program's name with > OUT.TXT.
std::string batch(const DosRun& run, const std::filesystem::path& drive) {
    std::string line = com_name(run.program);
    if (run.input_file) {
        line += " < KEYS.TXT";
    }
    if (run.output_redirected) {
        line += " > OUT.TXT";
    }
    std::string watch = "WATCH.COM";
    if (run.page_after_writes) {
        watch += " " + std::to_string(*run.page_after_writes);
    }
    return "@echo off\nmount c \"" + drive.string() + "\" >NUL\nc:\ncls\n" + watch + "\n" + line +
           "\nexit\n";
}

// Ends in the [autoexec] heading because run_in_dosbox appends the batch lines right after it; a
// section added here must go above that heading.
constexpr std::string_view settings = R"([sdl]
output=surface
[cpu]
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
[midi]
mpu401=none
mididevice=none
[autoexec]
)";

std::optional<Screen> page_in(const std::filesystem::path& path) {
    const std::string bytes = test_support::file_text(path);
    // The page is followed by four bytes, of which the first three describe the cursor. Any other
    // size, as of a file only partly written, counts as no page.
    if (bytes.size() != page_bytes + 4) {
        return std::nullopt;
    }
    Screen screen;
    // With 80 columns, cell 81 is row 1, column 1, and comes from bytes 162 and 163.
    for (std::size_t cell = 0; cell < page_bytes / 2; ++cell) {
        screen.cells[cell / Screen::columns][cell % Screen::columns] = {
            .character = static_cast<std::uint8_t>(bytes[2 * cell]),
            .attribute = static_cast<std::uint8_t>(bytes[2 * cell + 1])};
    }
    screen.cursor_row = static_cast<std::uint8_t>(bytes[page_bytes]);
    screen.cursor_column = static_cast<std::uint8_t>(bytes[page_bytes + 1]);
    // Bit 5 of the cursor's start line hides it: 20h is hidden, 0Dh shown.
    screen.cursor_shown = (static_cast<std::uint8_t>(bytes[page_bytes + 2]) & 0x20) == 0;
    return screen;
}

// The watch's records so far.
struct Events {
    std::size_t waits = 0;
    bool page_after_writes = false;
    // Empty until the program's end is recorded, so that a return code of 0 is told apart from no
    // end.
    std::optional<int> return_code;
};

// Takes the whole log at each call, so the counts are totals: w, w, e and a zero byte are two
// waits and an end with 0.
Events events_in(const std::string& bytes) {
    Events events;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        switch (bytes[i]) {
        case 'w':
            ++events.waits;
            break;
        case 't':
            events.page_after_writes = true;
            break;
        case 'e':
            // The byte after e is the code and is stepped over, or a code of 77h would count as a
            // wait. A log read just before that byte arrives gives no code yet; a later read finds
            // it.
            if (i + 1 < bytes.size()) {
                events.return_code = static_cast<std::uint8_t>(bytes[++i]);
            }
            break;
        default:
            throw std::runtime_error("the watch's events hold " + shown(bytes));
        }
    }
    return events;
}

// Each key is typed after a tap of right Shift, which gives the program no
// code: SDL takes a key's release followed at once by the same key's press
// for X's own repeat and drops the press, as it might for the same key typed
// twice when the X server handles both in one go.
std::vector<std::string> tap(const std::string& name) {
    return {"key", "--delay", "0", "Shift_R", name};
}

} // namespace

// The name is both what xdotool presses and what a failure prints, so it must be one that X knows,
// such as Return or ctrl+c.
Keystroke x_key(std::string name, console::testing::Keys codes) {
    return {name, tap(name), std::move(codes)};
}

Keystroke character_key(char c) {
    // X names the keys of a few characters.
    const std::pair<char, const char*> named[] = {{' ', "space"}, {'-', "minus"}, {'!', "exclam"}};
    std::string name(1, c);
    for (const auto& [character, x_name] : named) {
        if (c == character) {
            name = x_name;
        }
    }
    return x_key(name, console::testing::keys(std::string(1, c)));
}

std::vector<Keystroke> character_keys(std::string_view text) {
    std::vector<Keystroke> keys;
    for (const char c : text) {
        keys.push_back(character_key(c));
    }
    return keys;
}

// One key typed gives the program two codes, 0 and then the scan code.
Keystroke extended_key(std::string name, std::uint8_t scan_code) {
    return x_key(std::move(name), {{0, false}, {scan_code, true}});
}

// The codes are the same as the keypad key's; the mark is what dosbox_closing_echo goes by.
Keystroke grey_key(std::string name, std::uint8_t scan_code) {
    Keystroke key = extended_key(std::move(name), scan_code);
    key.grey = true;
    return key;
}

Keystroke alt_code(std::uint8_t code) {
    // The keypad's digits by their names without Num Lock, which xdotool
    // would otherwise press, and DOSBox then keep on.
    constexpr const char* keypad[] = {"KP_Insert", "KP_End",   "KP_Down", "KP_Next", "KP_Left",
                                      "KP_Begin",  "KP_Right", "KP_Home", "KP_Up",   "KP_Prior"};
    const std::string digits = std::to_string(code);
    // Alt is held while the code's decimal digits are tapped, and its release gives the code. B3h
    // is 179: KP_End, KP_Home, KP_Prior.
    Keystroke key{"Alt+" + digits, {"keydown", "Alt_L"}, {{code, false}}};
    for (const char digit : digits) {
        // Through tap for its Shift between digits, as in 225, whose two 2s are the same key twice
        // running.
        const std::vector<std::string> digit_key = tap(keypad[digit - '0']);
        key.typed.insert(key.typed.end(), digit_key.begin(), digit_key.end());
    }
    key.typed.insert(key.typed.end(), {"keyup", "Alt_L"});
    return key;
}

std::vector<Keystroke> operator+(std::vector<Keystroke> first,
                                 const std::vector<Keystroke>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::string names(const std::vector<Keystroke>& keys) {
    std::string text;
    for (const Keystroke& key : keys) {
        text += (text.empty() ? "" : " ") + key.name;
    }
    return text;
}

// In typing order, but not one for one: an extended key adds two codes.
console::testing::Keys codes(const std::vector<Keystroke>& keys) {
    console::testing::Keys all;
    for (const Keystroke& key : keys) {
        all = all + key.codes;
    }
    return all;
}

std::string DosResult::summary() const {
    std::string text = "DOSBox: " + std::to_string(waits) + " waits for a key, " +
                       std::to_string(typed) + " keys typed, ";
    text += return_code ? "ended with " + std::to_string(*return_code) : std::string("no end");
    if (timed_out) {
        text += ", ended by the time limit";
    }
    if (!log.empty()) {
        text += "; its messages:\n" + log;
    }
    return text;
}

DosResult run_in_dosbox(const DosRun& run) {
    require_tools();
    if (!std::filesystem::exists(run.program)) {
        throw std::runtime_error("no " + run.program.string() + ": ./run dos builds it");
    }
    const test_support::TemporaryFolder folder;
    const std::filesystem::path drive = folder.path() / "C";
    std::filesystem::create_directory(drive);
    std::filesystem::copy_file(watch_program(), drive / "WATCH.COM");
    std::filesystem::copy_file(run.program, drive / com_name(run.program));
    if (run.input_file) {
        write_file(drive / "KEYS.TXT", *run.input_file);
    }
    const std::filesystem::path config = folder.path() / "dosbox.conf";
    write_file(config, std::string(settings) + batch(run, drive));

    // Keys typed need the display; otherwise there is none. DOSBox's own
    // files go into the run's folder, not the user's.
    const bool typed = !run.keys.empty();
    const std::vector<std::string> environment = test_support::environment_with(
        {"HOME=" + folder.path().string(), "SDL_AUDIODRIVER=dummy",
         typed ? "DISPLAY=" + x_server().display() : "SDL_VIDEODRIVER=dummy"});

    // Files rather than pipes, as nothing reads the output while the loop below runs and a full
    // pipe would hold DOSBox up.
    const std::filesystem::path log = folder.path() / "dosbox.log";
    Child dosbox(
        {.program =
             std::vector<std::string>{"timeout", "-k", "2", std::to_string(run.time_limit.count()),
                                      "dosbox", "-conf", config.string(), "-noconsole"},
         .environment = environment,
         .input = Stream::closed(),
         .output = Stream::file(log.string()),
         .error = Stream::file(log.string() + ".error")});

    DosResult result;
    // Five seconds past timeout's limit leave room for its TERM and the KILL 2 seconds later, so
    // that timeout's own exit is seen: with a limit of 2 s, TERM comes at 2, KILL at 4 and this
    // deadline at 7.
    const Clock::time_point deadline = Clock::now() + run.time_limit + 5s;
    bool focused = false;
    std::optional<test_support::ExitStatus> exit;
    Events events;
    while (!(exit = dosbox.poll_exit()) && Clock::now() < deadline) {
        events = events_in(test_support::file_text(drive / "EVENTS.LOG"));
        // Without stop_at_that_page, a page taken on the way does not end the run, which goes on
        // to its return code.
        if (events.return_code || (run.stop_at_that_page && events.page_after_writes)) {
            break;
        }
        // A wait not yet answered. With 3 waits and 2 keys typed, keys[2] goes out and typed
        // becomes 3, so nothing more is typed until a fourth wait is recorded. Typing ahead could
        // lose keys to a program that flushes its input before reading.
        if (events.waits > result.typed) {
            // A run without keys leaves here at its first wait, before focus_dosbox would look for
            // a window on a display it lacks.
            if (result.typed == run.keys.size()) {
                break; // it waits for a key the run does not have
            }
            if (!focused) {
                focus_dosbox(environment, deadline);
                focused = true;
            }
            type(run.keys[result.typed++], environment);
            continue;
        }
        std::this_thread::sleep_for(1ms);
    }
    // Reached when the loop stopped at the return code. The wait gets what is left of the
    // deadline, and 0 rather than a negative time once that has passed.
    if (!exit && events.return_code) {
        // The batch ends DOSBox; the program's output is written out then.
        exit = dosbox.wait_exit(std::chrono::duration_cast<std::chrono::milliseconds>(
            std::max<Clock::duration>(deadline - Clock::now(), 0s)));
    }
    // Stopped at its page, at a key the run lacks or by the deadline, DOSBox has not been seen to
    // exit and is killed; timed_out is not set on this path.
    if (!exit) {
        dosbox.kill();
    } else {
        // timeout's own code, or its KILL, which ends it with DOSBox.
        result.timed_out = exit->code == 124 || exit->signal == SIGKILL;
    }
    // Read once more, since the loop checks for the exit first and may end before it has seen the
    // last records.
    events = events_in(test_support::file_text(drive / "EVENTS.LOG"));
    result.waits = events.waits;
    result.return_code = events.return_code;
    result.end_page = page_in(drive / "PAGE.END");
    result.page_after_writes = page_in(drive / "PAGE.LIM");
    result.output = test_support::file_text(drive / "OUT.TXT");
    result.log = test_support::file_text(log) + test_support::file_text(log.string() + ".error");
    return result;
}

std::vector<std::string> screen_rows(const Screen& screen) {
    std::vector<std::string> rows;
    for (const Screen::Row& cells : screen.cells) {
        std::string row;
        for (const console::Cell& cell : cells) {
            row.push_back(static_cast<char>(cell.character));
        }
        // For a blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole row goes.
        // "AB  " gives 1 and is cut from 2.
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
    }
    // Blank rows are dropped only at the bottom; those between rows of text stay as empty strings,
    // so an index is still the row's number.
    while (!rows.empty() && rows.back().empty()) {
        rows.pop_back();
    }
    return rows;
}

// An empty result means that cells and cursor agree, which is what the tests ask for.
std::string screen_differences(const Screen& dosbox, const Screen& expected) {
    std::string text;
    for (std::size_t row = 0; row < Screen::rows; ++row) {
        if (dosbox.cells[row] == expected.cells[row]) {
            continue;
        }
        std::string characters[2];
        std::string attributes[2];
        for (const auto& [side, screen] : {std::pair{0, &dosbox}, std::pair{1, &expected}}) {
            for (const console::Cell& cell : screen->cells[row]) {
                characters[side].push_back(static_cast<char>(cell.character));
                char hex[4];
                std::snprintf(hex, sizeof hex, "%02X", cell.attribute);
                attributes[side] += hex;
            }
        }
        text += "row " + std::to_string(row) + "\n  DOSBox:   |" + shown(characters[0]) +
                "|\n  expected: |" + shown(characters[1]) + "|\n";
        // Rows that differ only in attributes print two equal texts above, so the attributes
        // follow in hex, two digits a cell.
        if (attributes[0] != attributes[1]) {
            text += "  attributes, DOSBox:   " + attributes[0] +
                    "\n  attributes, expected: " + attributes[1] + "\n";
        }
    }
    const auto cursor = [](const Screen& screen) {
        return std::to_string(screen.cursor_row) + "," + std::to_string(screen.cursor_column) +
               (screen.cursor_shown ? " shown" : " hidden");
    };
    if (cursor(dosbox) != cursor(expected)) {
        text += "cursor: DOSBox " + cursor(dosbox) + ", expected " + cursor(expected) + "\n";
    }
    return text;
}

} // namespace dos_tests
