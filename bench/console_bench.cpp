// Costs of the console's hot paths: page operations, the console break test
// on a terminal, a key and a character with and without the trace, and the
// bytes a frame sends for one changed cell.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>

#include "console/console.hpp"
#include "console/testing.hpp"
#include "core/page.hpp"
#include "posix/display.hpp"
#include "posix/terminal_keyboard.hpp"
#include "support/environment.hpp"
#include "support/pseudo_terminal.hpp"

namespace {

using console::platform::Page;

void BM_PagePutAndReadCell(benchmark::State& state) {
    Page page;
    std::uint8_t column = 0;
    for (auto _ : state) {
        page.set_cursor(12, column);
        page.put_cell('*');
        benchmark::DoNotOptimize(page.read_cell());
        column = static_cast<std::uint8_t>((column + 1) % 80);
    }
}
BENCHMARK(BM_PagePutAndReadCell);

void BM_PageTeletype(benchmark::State& state) {
    Page page;
    for (auto _ : state) {
        page.teletype('x');
        benchmark::DoNotOptimize(page.cursor_column());
    }
}
BENCHMARK(BM_PageTeletype);

// The size of the pseudo-terminal standing in for the user's terminal.
constexpr int rows = 25;
constexpr int columns = 80;

// Takes the bytes the terminal holds now; returns how many.
std::size_t drain(const test_support::PseudoTerminal& pty) {
    std::array<char, 65536> bytes{};
    std::size_t total = 0;
    for (ssize_t n = 0; (n = read(pty.master(), bytes.data(), bytes.size())) > 0;) {
        total += static_cast<std::size_t>(n);
    }
    return total;
}

// The per-character part of the break test: the keys already read.
void BM_BreakTestPerCharacter(benchmark::State& state) {
    const test_support::PseudoTerminal pty(rows, columns);
    const console::platform::TerminalKeyboard keyboard(pty.slave(), 25);
    for (auto _ : state) {
        benchmark::DoNotOptimize(keyboard.ctrl_c_waiting());
    }
}
BENCHMARK(BM_BreakTestPerCharacter);

// A look at the terminal for a typed Ctrl-C: a system call, which is why
// the host makes it at most every few milliseconds, not per character.
void BM_PollTerminal(benchmark::State& state) {
    const test_support::PseudoTerminal pty(rows, columns);
    console::platform::TerminalKeyboard keyboard(pty.slave(), 25);
    for (auto _ : state) {
        keyboard.look_at_source();
    }
}
BENCHMARK(BM_PollTerminal);

// write_char through the operations with standard output redirected.
void BM_WriteCharRedirected(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t writes = 1 << 16;
        state.ResumeTiming();
        const auto run = console::testing::run(
            [] {
                for (;;) {
                    console::write_char('x');
                }
            },
            {.output_redirected = true, .break_after_writes = writes});
        benchmark::DoNotOptimize(run.output.size());
    }
    state.SetItemsProcessed(state.iterations() * (1 << 16));
}
BENCHMARK(BM_WriteCharRedirected);

// A key and a character through the operations, read_key then write_char,
// with every key typed ahead and standard output redirected; the run ends
// when the keys do. Arg 1 keeps the trace of the operations, arg 0 not.
void BM_KeyAndCharacter(benchmark::State& state) {
    constexpr std::size_t keys = 1 << 14;
    console::testing::Script script{.keys = console::testing::keys_ahead(std::string(keys, 'k')),
                                    .output_redirected = true};
    script.traced = state.range(0) != 0;
    for (auto _ : state) {
        const auto run = console::testing::run(
            [] {
                for (;;) {
                    console::write_char(console::read_key());
                }
            },
            script);
        benchmark::DoNotOptimize(run.output.size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys));
}
BENCHMARK(BM_KeyAndCharacter)->ArgName("traced")->Arg(0)->Arg(1);

// One changed cell per frame: the bytes the terminal receives.
void BM_FrameWithOneChangedCell(benchmark::State& state) {
    setenv("TERM", std::string(test_support::terminal_type).c_str(), 1);
    const test_support::PseudoTerminal pty(rows, columns);
    auto display = console::platform::Display::open(pty.slave());
    if (!display) {
        state.SkipWithError("no display on the pseudo-terminal");
        return;
    }
    Page page;
    display->present(page);
    drain(pty);
    std::size_t bytes = 0;
    std::uint8_t column = 1;
    for (auto _ : state) {
        page.set_cursor(12, column);
        page.put_cell(page.read_cell() == '$' ? ' ' : '$');
        display->present(page);
        bytes += drain(pty);
        column = static_cast<std::uint8_t>(column % 79 + 1);
    }
    display->close(page);
    state.counters["bytes_per_frame"] =
        benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWithOneChangedCell);

} // namespace
