// Each figure measured beside its baseline in the same run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pty_child.hpp"

namespace performance {

enum class Goal { none, ratio_at_most, ratio_at_least };

struct Figure {
    std::string name;    // what is measured, and of which program
    std::string unit;    // of value and baseline
    double value = 0;    // the program's
    double baseline = 0; // the baseline's, measured in the same run
    std::string baseline_name;
    Goal goal = Goal::none;
    double goal_ratio = 0;

    [[nodiscard]] double ratio() const { return value / baseline; }
    [[nodiscard]] bool met() const {
        switch (goal) {
        case Goal::ratio_at_most:
            return ratio() <= goal_ratio;
        case Goal::ratio_at_least:
            return ratio() >= goal_ratio;
        case Goal::none:
            break;
        }
        return true;
    }
};

// Where the executables are: the six programs and the prompt writer.
struct Executables {
    std::string programs_dir;
    std::string prompt_writer;
    [[nodiscard]] std::string program(const std::string& name) const {
        return programs_dir + "/" + name;
    }
};

// A number program's example run: its prompt, its keys, and the screen text
// the example shows, a line end after each row.
struct ExampleRun {
    std::string program;
    std::string prompt;
    std::string keys;
    std::string screen;
};

const std::vector<ExampleRun>& example_runs();
const ExampleRun& example_run_of(std::string_view program);

// A prompt as the terminal shows it: its trailing blanks may reach the
// terminal as cursor moves.
std::string shown_prompt(const std::string& prompt);

// Waits for the run's first prompt: before it the program may wait for the
// terminal's answer to where its cursor is, which is no wait for a key.
void wait_for_prompt(PtyChild& child, const ExampleRun& run);

struct PlayedRun {
    std::string received; // every byte the terminal received
    test_support::ExitStatus exit;
};

// Plays an example run in a pseudo-terminal, each key typed once the
// program waits for it, the first once its prompt is shown.
PlayedRun play(const Executables& executables, const ExampleRun& run);

std::vector<Figure> start_up(const Executables& executables);
std::vector<Figure> key_to_echo(const Executables& executables);
std::vector<Figure> terminal_traffic(const Executables& executables);
std::vector<Figure> peak_memory(const Executables& executables);
std::vector<Figure> redirected_throughput(const Executables& executables);
std::vector<Figure> paste(const Executables& executables);

void print_table(const std::vector<Figure>& figures);
// As records (record.hpp), for the figures table.
void print_records(const std::vector<Figure>& figures);

} // namespace performance
