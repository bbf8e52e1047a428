// marquee's step rate on the real host against the bare step on the page
// model, and what a terminal receives meanwhile: frames a second, bytes a
// frame, cores and threads used.
//
//   marquee_throughput_bench [--tsv] [seconds per measurement, default 2]
//
// --tsv prints the figures as records (record.hpp) instead of a report.
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/host.hpp"
#include "console/testing.hpp"
#include "counted_marquee.hpp"
#include "marquee.hpp"
#include "record.hpp"
#include "support/child.hpp"
#include "support/environment.hpp"
#include "support/pseudo_terminal.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Both kinds of run are held to it: bare_step_rate() compares it with the scripted run's return
// code, and print_records() with the exit codes of the two long host runs.
constexpr int break_exit_code = 130;

// Steps finished by the child, in memory shared with it.
std::atomic<std::uint64_t>* steps_done = nullptr;

// One writer, so a plain store is enough and costs no locked instruction.
void counted_marquee() {
    bench::counted_marquee([] {
        // Relaxed order is enough because the parent reads only the number itself; no other data
        // is handed over through it.
        steps_done->store(steps_done->load(std::memory_order_relaxed) + 1,
                          std::memory_order_relaxed);
    });
}

// The child: marquee on the host it was given.
void counted_marquee_on_host() {
    console::run_on_host("marquee", counted_marquee);
}

// perror adds the text for errno, so call this straight after the failed call, before anything
// else can change errno.
[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::exit(2);
}

double seconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Times marquee::run on the scripted machine for a fixed amount of work rather than a fixed time.
// The script types b to start it and breaks it after 2 * steps writes, so a step is taken as two
// writes: 5,000,000 steps end at 10,000,000 writes.
double bare_step_rate(std::size_t steps) {
    console::testing::Script script;
    script.keys = console::testing::keys("b");
    script.break_after_writes = 2 * steps;
    const auto start = Clock::now();
    const auto run = console::testing::run(marquee::run, script);
    const double seconds = seconds_between(start, Clock::now());
    // A run that ended in another way did not do the requested steps, and dividing by its time
    // would give a false rate.
    if (run.return_code != break_exit_code) {
        std::fprintf(stderr, "bare run ended with %d\n", run.return_code);
        std::exit(2);
    }
    return static_cast<double>(steps) / seconds;
}

// CPU seconds (user + system) of a process, from /proc.
double cpu_seconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The second field is the program's name in parentheses and may itself hold blanks or
    // parentheses, so the split starts after the last one. From "42 (a b) S 1" this leaves "S 1",
    // whose first word is field 3; hence the loop counts from 3.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) {
            user = std::stoull(field);
        } else if (index == 15) {
            system = std::stoull(field);
            break;
        }
    }
    // Both fields are in clock ticks and cover all threads of the process. At 100 ticks a second,
    // 200 user and 50 system ticks make 2.5 seconds.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Returns 0 when the status file cannot be read or has no such line. stoi skips the blanks between
// the colon and the number.
int thread_count(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Threads:", 0) == 0) {
            return std::stoi(line.substr(8));
        }
    }
    return 0;
}

struct Measured {
    double steps_per_second = 0;
    // CPU seconds divided by elapsed seconds, so several busy threads can take it above 1: 3 CPU
    // seconds in a window of 2 are 1.5 cores.
    double cores = 0;
    int threads = 0;
    // Stays -1 if the child has not ended within two seconds of the break. A child ended by a
    // signal gives the negated signal number, so SIGKILL shows as -9.
    int exit_code = -1;
    // From the break (Ctrl-C typed at the terminal, else SIGINT) to the exit.
    double break_delay_ms = 0;
    // Terminal only: output chunks grouped into frames by the pause between them.
    double frames_per_second = 0;
    double bytes_per_frame = 0;
    std::size_t largest_frame = 0;
};

// Reads what the terminal receives until deadline; each burst of output
// separated from the next by a pause of over 2 ms counts as one frame.
struct TerminalDrain {
    int master = -1;
    std::vector<std::size_t> frames;
    Clock::time_point last_chunk{};

    void until(Clock::time_point deadline, bool counting) {
        char buffer[65536];
        while (Clock::now() < deadline) {
            pollfd ready{master, POLLIN, 0};
            // The timeout of 1 ms brings the loop back to its deadline check when the terminal is
            // silent. A call can therefore overrun a deadline by about that much.
            if (::poll(&ready, 1, 1) <= 0) {
                continue;
            }
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            // End of file or an error ends the drain before the deadline, so callers cannot count
            // on this function to have waited the full time.
            if (got <= 0) {
                return;
            }
            const auto now = Clock::now();
            if (counting) {
                // The pause is measured from the previous chunk, not from the start of the frame.
                // Chunks at 0, 1.5, 3 and 19 ms make two frames, the first of three chunks.
                if (frames.empty() || now - last_chunk > 2ms) {
                    frames.push_back(0);
                }
                frames.back() += static_cast<std::size_t>(got);
            }
            last_chunk = now;
        }
    }
};

enum class Attached { dev_null, terminal };

// Keys from a pipe and output to /dev/null, or both on a terminal of its own.
test_support::ChildOptions child_options(const test_support::PseudoTerminal* terminal) {
    if (terminal == nullptr) {
        return {.program = counted_marquee_on_host,
                .input = test_support::Stream::pipe(),
                .output = test_support::Stream::file("/dev/null")};
    }
    return {.program = counted_marquee_on_host,
            .environment = test_support::environment_with(test_support::terminal_variables()),
            .terminal = terminal,
            .input = test_support::Stream::terminal(),
            .output = test_support::Stream::terminal()};
}

// Runs one child through a fixed sequence: start it, type b to release its wait for a key, let it
// warm up, sample its counters at both ends of the window, then break it and time its exit. The
// samples must come before the break, while the child still runs.
Measured measure_host(Attached attached, double window_seconds) {
    // The counter's memory is shared by all runs, so it is reset before the new child exists and
    // can write to it.
    steps_done->store(0);
    // Declared before the child, so it is destroyed after it and the terminal outlives the process
    // that uses it.
    std::optional<test_support::PseudoTerminal> terminal;
    if (attached == Attached::terminal) {
        terminal.emplace(25, 80);
    }
    test_support::Child child(child_options(terminal ? &*terminal : nullptr));
    const int master = terminal ? terminal->master() : -1;
    const int keys = child.input();

    TerminalDrain drain{master, {}, {}};
    if (attached == Attached::terminal) {
        terminal->close_slave();
        drain.until(Clock::now() + 300ms, false); // the first frame
        if (::write(master, "b", 1) != 1) {
            fail("write to the terminal");
        }
    } else {
        if (::write(keys, "b", 1) != 1) {
            fail("write to the key pipe");
        }
    }

    // Warm-up.
    if (attached == Attached::terminal) {
        // Drained rather than slept through: once the terminal's buffer is full the child's writes
        // would block, and the window would open on a stalled program.
        drain.until(Clock::now() + 300ms, false);
    } else {
        std::this_thread::sleep_for(300ms);
    }
    drain.frames.clear();

    // A duration in floating-point seconds does not convert implicitly to the clock's integer
    // ticks, so the cast is needed; it cuts off any fraction of a tick.
    const auto window =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(window_seconds));
    const auto start = Clock::now();
    const std::uint64_t steps_at_start = steps_done->load();
    const double cpu_at_start = cpu_seconds(child.pid());
    if (attached == Attached::terminal) {
        drain.until(start + window, true);
    } else {
        std::this_thread::sleep_until(start + window);
    }
    // The rates divide by the time that really passed, since a drain or a sleep may not stop
    // exactly at start + window.
    const auto end = Clock::now();
    const std::uint64_t steps_at_end = steps_done->load();
    const double cpu_at_end = cpu_seconds(child.pid());

    Measured measured;
    const double seconds = seconds_between(start, end);
    // The difference leaves out the warm-up: 3,000,000 steps at the start and 13,000,000 at the
    // end of 2 seconds give 5,000,000 steps/s.
    measured.steps_per_second = static_cast<double>(steps_at_end - steps_at_start) / seconds;
    measured.cores = (cpu_at_end - cpu_at_start) / seconds;
    measured.threads = thread_count(child.pid());
    // With output to /dev/null no frames are collected, and the terminal figures stay 0. The test
    // also keeps the averages from dividing by zero and max_element from yielding an end iterator
    // to dereference.
    if (!drain.frames.empty()) {
        std::size_t bytes = 0;
        for (const std::size_t frame : drain.frames) {
            bytes += frame;
        }
        measured.frames_per_second = static_cast<double>(drain.frames.size()) / seconds;
        measured.bytes_per_frame =
            static_cast<double>(bytes) / static_cast<double>(drain.frames.size());
        measured.largest_frame = *std::max_element(drain.frames.begin(), drain.frames.end());
    }

    // Taken before the break is sent, so the delay includes its delivery.
    const auto broken = Clock::now();
    if (attached == Attached::terminal) {
        if (::write(master, "\x03", 1) != 1) {
            fail("write to the terminal");
        }
    } else {
        ::kill(child.pid(), SIGINT);
    }
    for (const auto give_up = broken + 2s; Clock::now() < give_up;) {
        if (const auto status = child.poll_exit()) {
            measured.exit_code = status->signal == 0 ? status->code : -status->signal;
            measured.break_delay_ms =
                std::chrono::duration<double, std::milli>(Clock::now() - broken).count();
            break;
        }
        if (attached == Attached::terminal) {
            // Reading goes on while waiting, so that the child's last output cannot block its
            // exit. As the poll inside may wait 1 ms, the delay is resolved to about that on a
            // terminal, against some 200 us in the other branch.
            drain.until(Clock::now() + 200us, false);
        } else {
            std::this_thread::sleep_for(200us);
        }
    }
    return measured; // a child still running is killed
}

// Everything one run measures.
struct Results {
    double bare = 0;
    Measured dev_null;
    Measured terminal;
    std::vector<double> break_delays; // Ctrl-C typed to exit, sorted
};

Results measure(double window_seconds) {
    Results results;
    results.bare = bare_step_rate(5'000'000);
    results.dev_null = measure_host(Attached::dev_null, window_seconds);
    results.terminal = measure_host(Attached::terminal, window_seconds);
    for (int run = 0; run < 5; ++run) {
        // Only the break delay is kept from these runs, so a window of 0.2 seconds will do.
        results.break_delays.push_back(measure_host(Attached::terminal, 0.2).break_delay_ms);
    }
    std::sort(results.break_delays.begin(), results.break_delays.end());
    return results;
}

void report(const char* name, const Measured& m, double bare) {
    std::printf("%-34s %12.0f steps/s  %5.2f x bare  %4.2f cores  %d thread(s)  exit %d after "
                "%.1f ms\n",
                name, m.steps_per_second, m.steps_per_second / bare, m.cores, m.threads,
                m.exit_code, m.break_delay_ms);
}

void print_human(const Results& r) {
    std::printf("%-34s %12.0f steps/s\n", "bare step, scripted machine", r.bare);
    report("host, output to /dev/null", r.dev_null, r.bare);
    report("host, terminal attached", r.terminal, r.bare);
    std::printf("%-34s %12.1f frames/s  %.1f bytes/frame  largest %zu bytes\n", "terminal received",
                r.terminal.frames_per_second, r.terminal.bytes_per_frame, r.terminal.largest_frame);
    // The first, middle and last entries are the minimum, median and maximum only because
    // measure() sorts the list. It must not be empty; with five runs the median is at index 5 / 2
    // = 2.
    std::printf("%-34s min %.1f ms  median %.1f ms  max %.1f ms (%zu runs)\n",
                "Ctrl-C typed to exit", r.break_delays.front(),
                r.break_delays[r.break_delays.size() / 2], r.break_delays.back(),
                r.break_delays.size());
}

// As records; a break that did not end marquee with 130 gives no figure.
int print_records(const Results& r) {
    // Checked before the first record is printed, so a failed break gives no partial set of
    // figures; the 1 returned becomes the exit status.
    const bool broken =
        r.dev_null.exit_code == break_exit_code && r.terminal.exit_code == break_exit_code;
    if (!broken) {
        std::fprintf(stderr, "marquee_throughput_bench: a break ended marquee with %d and %d\n",
                     r.dev_null.exit_code, r.terminal.exit_code);
        return 1;
    }
    const auto millions = [](double steps) { return steps / 1e6; };
    const char* bare_is = "the step on the scripted machine";
    bench::print_record({"marquee's step on the scripted machine", "M steps/s", millions(r.bare)});
    for (const auto& [where, m] : {std::pair{"output to /dev/null", r.dev_null},
                                   std::pair{"terminal attached", r.terminal}}) {
        bench::print_record({std::string("marquee on the host, ") + where, "M steps/s",
                             millions(m.steps_per_second), millions(r.bare), bare_is});
        bench::print_record({std::string("cores it keeps busy, ") + where, "cores", m.cores});
        bench::print_record(
            {std::string("its threads, ") + where, "", static_cast<double>(m.threads)});
    }
    bench::print_record({"frames the terminal receives", "frames/s", r.terminal.frames_per_second});
    bench::print_record({"bytes a frame", "B", r.terminal.bytes_per_frame});
    bench::print_record({"the largest frame", "B", static_cast<double>(r.terminal.largest_frame)});
    bench::print_record({"SIGINT to exit, output to /dev/null", "ms", r.dev_null.break_delay_ms});
    for (const double delay : r.break_delays) {
        bench::print_record({"Ctrl-C typed to exit, terminal attached", "ms", delay});
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const bool records = argc > 1 && std::string(argv[1]) == "--tsv";
    const int window_argument = records ? 2 : 1;
    const double window_seconds = argc > window_argument ? std::atof(argv[window_argument]) : 2.0;
    // atof gives 0 for text that is not a number, so a mistyped option or word is refused here
    // along with zero and negative times.
    if (window_seconds <= 0 || argc > window_argument + 1) {
        std::fprintf(stderr, "usage: %s [--tsv] [seconds per measurement]\n", argv[0]);
        return 2;
    }
    // The mapping must be shared and made before any child starts: with private memory the child
    // would count in its own copy and the parent would see no steps.
    void* shared = ::mmap(nullptr, sizeof(std::atomic<std::uint64_t>), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        fail("mmap");
    }
    // Placement new begins the atomic's life inside the mapping, which stays in place until the
    // process exits.
    steps_done = new (shared) std::atomic<std::uint64_t>(0);

    const Results results = measure(window_seconds);
    if (records) {
        return print_records(results);
    }
    print_human(results);
    return 0;
}
