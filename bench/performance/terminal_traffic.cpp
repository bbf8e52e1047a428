// Terminal traffic: the bytes a terminal receives over an example run,
// against the example's own text. In page mode, from start until the
// alternate screen is left (the page text written to the main screen after
// that is not counted); in line mode, all of them.

#include "figures.hpp"

namespace performance {

namespace {
constexpr std::string_view leave_alternate_screen = "\x1b[?1049l";
}

std::vector<Figure> terminal_traffic(const Executables& executables) {
    std::vector<Figure> figures;
    for (const ExampleRun& run : example_runs()) {
        const PlayedRun played = play(executables, run);
        const std::size_t left = played.received.rfind(leave_alternate_screen);
        const std::size_t bytes = left == std::string::npos ? played.received.size()
                                                            : left + leave_alternate_screen.size();
        figures.push_back({.name = "terminal traffic, " + run.program,
                           .unit = "B",
                           .value = static_cast<double>(bytes),
                           .baseline = static_cast<double>(run.screen.size()),
                           .baseline_name = "example text",
                           .goal = Goal::ratio_at_most,
                           .goal_ratio = 1.5});
    }
    return figures;
}

} // namespace performance
