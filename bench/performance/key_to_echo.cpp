// Key to echo: a key written to the terminal while the program waits for it,
// until the key's character comes back, against `stty raw -echo; cat`.
#include <stdexcept>
#include <string>

#include "example_runs.hpp"
#include "figures.hpp"
#include "pty_child.hpp"
#include "statistics.hpp"

namespace performance {

namespace {

// A minimum, tested between runs: average adds twenty samples a run and so stops after ten runs,
// fibonacci after 200.
constexpr std::size_t samples_wanted = 200;

double echo_milliseconds(PtyChild& child, char key) {
    // Without this wait the time would include work the program was still doing before it could
    // read the key.
    child.wait_until_waiting();
    // The search starts at the text's present end, so the same character shown earlier, in the
    // prompt or by a previous key, is not taken for the echo.
    const std::size_t from = child.visible().size();
    const auto typed = Clock::now();
    child.type(std::string_view(&key, 1));
    if (!child.read_until_visible(std::string_view(&key, 1), from)) {
        throw std::runtime_error(std::string("no echo of ") + key);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - typed).count();
}

// fibonacci echoes one key before its result: one sample a run.
std::vector<double> fibonacci_samples(const Executables& executables) {
    std::vector<double> samples;
    while (samples.size() < samples_wanted) {
        PtyChild child({executables.program("fibonacci")});
        wait_for_prompt(child, example_run_of("fibonacci"));
        samples.push_back(echo_milliseconds(child, '8'));
    }
    return samples;
}

// average echoes both digits of each of its example's ten entries: twenty a run.
std::vector<double> average_samples(const Executables& executables) {
    const std::string& keys = examples::example_run("average").keys;
    // Leaves out the last key, which is not one of the digits whose echo is timed.
    const std::string digits = keys.substr(0, keys.size() - 1);
    std::vector<double> samples;
    while (samples.size() < samples_wanted) {
        PtyChild child({executables.program("average")});
        wait_for_prompt(child, example_run_of("average"));
        for (const char digit : digits) {
            samples.push_back(echo_milliseconds(child, digit));
        }
    }
    return samples;
}

std::vector<double> cat_samples() {
    // R is printed only after stty has succeeded, so seeing it proves that raw mode is set and the
    // terminal's own echo is off. exec then puts cat in the shell's place, leaving no shell
    // between the terminal and cat.
    PtyChild child({"sh", "-c", "stty raw -echo && printf R && exec cat"});
    if (!child.read_until_visible("R")) {
        throw std::runtime_error("the raw cat never started");
    }
    const std::string keys = "0123456789";
    std::vector<double> samples;
    while (samples.size() < samples_wanted) {
        // One cat serves all samples, the digits taken in turn: sample 13 types keys[3], a 3.
        samples.push_back(echo_milliseconds(child, keys[samples.size() % keys.size()]));
    }
    return samples;
}

} // namespace

// The cat is sampled once, and both programs are compared with those same samples.
std::vector<Figure> key_to_echo(const Executables& executables) {
    const std::vector<double> cat = cat_samples();
    std::vector<Figure> figures;
    const auto add = [&](const std::string& program, const std::vector<double>& samples) {
        // Only the median has a goal: with a cat median of 0.04 ms, the program's may be at most
        // 0.06 ms.
        figures.push_back({.name = "key to echo, " + program + " (median)",
                           .unit = "ms",
                           .value = median(samples),
                           .baseline = median(cat),
                           .baseline_name = "raw cat",
                           .goal = Goal::ratio_at_most,
                           .goal_ratio = 1.5});
        // No goal is set here, so met() holds whatever the ratio.
        figures.push_back({.name = "key to echo, " + program + " (p99)",
                           .unit = "ms",
                           .value = percentile(samples, 99),
                           .baseline = percentile(cat, 99),
                           .baseline_name = "raw cat"});
    };
    add("fibonacci", fibonacci_samples(executables));
    add("average", average_samples(executables));
    return figures;
}

} // namespace performance
