// Redirected throughput: a million keys from a pipe, standard output to
// /dev/null, in keys a second, against cat's bytes a second on the same bytes.
#include "figures.hpp"
#include "statistics.hpp"

namespace performance {

namespace {

constexpr std::size_t key_count = 1'000'000;
constexpr int runs = 5;

// With output redirected the trail marks go to the file and only the
// obstacles end the game, so right and left again over the start cell keep
// it going; z ends it and x answers the closing wait.
std::string trail_keys() {
    std::string keys;
    while (keys.size() < key_count - 2) {
        keys += "da";
    }
    return keys + "zx";
}

// One entry of 12, then keys the confirming wait drops until its a, then x
// for the closing wait: nearly every key takes the guarded read's path.
std::string pairsum_keys() {
    const std::string head = "112";
    const std::string tail = "ax";
    return head + std::string(key_count - head.size() - tail.size(), 'b') + tail;
}

double median_seconds(const std::vector<std::string>& argv, const std::string& keys) {
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        seconds.push_back(run_fed_from_pipe(argv, keys));
    }
    return median(seconds);
}

} // namespace

std::vector<Figure> redirected_throughput(const Executables& executables) {
    std::vector<Figure> figures;
    for (const auto& [program, keys] :
         {std::pair{"trail", trail_keys()}, std::pair{"pairsum", pairsum_keys()}}) {
        const double size = static_cast<double>(keys.size());
        figures.push_back(
            {.name = std::string("redirected throughput, ") + program,
             .unit = "M/s",
             .value = size / median_seconds({executables.program(program)}, keys) / 1e6,
             .baseline = size / median_seconds({"cat"}, keys) / 1e6,
             .baseline_name = "cat bytes",
             .goal = Goal::ratio_at_least,
             .goal_ratio = 1.0 / 3});
    }
    return figures;
}

} // namespace performance
