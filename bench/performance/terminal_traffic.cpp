// Terminal traffic: the bytes a terminal receives over an example run, from
// start until the alternate screen is left (the page text written to the
// main screen after that is not counted), against the example's own text.
#include <stdexcept>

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
        if (left == std::string::npos) {
            throw std::runtime_error(run.program + " never left the alternate screen");
        }
        figures.push_back({.name = "terminal traffic, " + run.program,
                           .unit = "B",
                           .value = static_cast<double>(left + leave_alternate_screen.size()),
                           .baseline = static_cast<double>(run.screen.size()),
                           .baseline_name = "example text",
                           .goal = Goal::ratio_at_most,
                           .goal_ratio = 1.5});
    }
    return figures;
}

} // namespace performance
