// Peak resident size of each program in a pseudo-terminal, over a short run
// that ends it, against cat in the same kind of terminal.
#include <stdexcept>

#include "figures.hpp"

namespace performance {

namespace {

using namespace std::chrono_literals;

long typed_run_kib(const std::vector<std::string>& argv, const std::vector<std::string>& keys) {
    PtyChild child(argv);
    for (const std::string& key : keys) {
        child.wait_until_waiting();
        child.type(key);
    }
    return child.wait_exit().peak_resident_kib;
}

// marquee runs until a break: let it run for a while first.
long marquee_kib(const Executables& executables) {
    PtyChild child({executables.program("marquee")});
    child.wait_until_waiting();
    child.type("b");
    child.read_for(300ms);
    child.type("\x03");
    return child.wait_exit().peak_resident_kib;
}

} // namespace

std::vector<Figure> peak_memory(const Executables& executables) {
    const auto cat = static_cast<double>(typed_run_kib({"cat"}, {"abc\r", "\x04"}));
    std::vector<std::pair<std::string, long>> sizes{
        {"trail", typed_run_kib({executables.program("trail")}, {"dd", "z", "x"})},
        {"marquee", marquee_kib(executables)},
    };
    for (const ExampleRun& run : example_runs()) {
        sizes.emplace_back(run.program, play(executables, run).exit.peak_resident_kib);
    }
    std::vector<Figure> figures;
    for (const auto& [program, kib] : sizes) {
        figures.push_back({.name = "peak resident size, " + program,
                           .unit = "KiB",
                           .value = static_cast<double>(kib),
                           .baseline = cat,
                           .baseline_name = "cat",
                           .goal = Goal::ratio_at_most,
                           .goal_ratio = 2});
    }
    return figures;
}

} // namespace performance
