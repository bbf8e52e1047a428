// Start-up to the first prompt: from fork until the prompt's text is read
// back from the terminal, against a program that writes it in one write().
#include <stdexcept>

#include "figures.hpp"
#include "pty_child.hpp"
#include "statistics.hpp"

namespace performance {

namespace {

constexpr int runs = 30;

double milliseconds_to_prompt(const std::vector<std::string>& argv, const std::string& prompt) {
    PtyChild child(argv);
    if (!child.read_until_visible(shown_prompt(prompt))) {
        throw std::runtime_error(argv[0] + " never showed its prompt");
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - child.started()).count();
}

} // namespace

std::vector<Figure> start_up(const Executables& executables) {
    std::vector<Figure> figures;
    for (const ExampleRun& run : example_runs()) {
        std::vector<double> program;
        std::vector<double> baseline;
        // Interleaved, so that both meet the same machine load.
        for (int i = 0; i < runs; ++i) {
            program.push_back(
                milliseconds_to_prompt({executables.program(run.program)}, run.prompt));
            baseline.push_back(
                milliseconds_to_prompt({executables.prompt_writer, run.prompt}, run.prompt));
        }
        figures.push_back({.name = "start-up to prompt, " + run.program + " (median)",
                           .unit = "ms",
                           .value = median(program),
                           .baseline = median(baseline),
                           .baseline_name = "one write()",
                           .goal = Goal::ratio_at_most,
                           .goal_ratio = 2});
    }
    return figures;
}

} // namespace performance
