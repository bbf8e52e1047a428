// 100,000 keys pasted at once into a program waiting for its first key, until
// it shows that it took the last, against a raw cat echoing the same paste;
// and the program's peak memory after the paste against before it.
#include <stdexcept>

#include "figures.hpp"
#include "pty_child.hpp"
#include "statistics.hpp"

namespace performance {

namespace {

constexpr std::size_t paste_size = 100'000;
constexpr int runs = 3;
// A key that neither program acts on where it stands.
constexpr char idle_key = 'x';
// Both programs show it once the game or the sum is over.
constexpr std::string_view closing_prompt = "press any key...";

// head, then idle keys, then tail: paste_size keys in all.
std::string with_idle_keys(const std::string& head, const std::string& tail) {
    return head + std::string(paste_size - head.size() - tail.size(), idle_key) + tail;
}

struct Paste {
    std::string program;
    std::string keys;
};

// trail's moves come first and then nothing is written until z ends the
// game; pairsum's idle keys wait for the last entry's a, which drops them.
const std::vector<Paste>& pastes() {
    static const std::vector<Paste> all{
        {"trail",
         with_idle_keys(std::string(20, 'd') + std::string(5, 's') + std::string(10, 'a'), "z")},
        {"pairsum", with_idle_keys("512a34a56a78a90", "a")},
    };
    return all;
}

double milliseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Taken {
    double milliseconds = 0;
    double kib_before = 0;
    double kib_after = 0;
};

Taken pasted_into(const Executables& executables, const Paste& paste) {
    PtyChild child({executables.program(paste.program)});
    child.wait_until_waiting();
    const auto kib_before = static_cast<double>(child.peak_resident_kib());
    const auto start = Clock::now();
    child.type(paste.keys);
    if (!child.read_until_visible(closing_prompt)) {
        throw std::runtime_error(paste.program + " never took the paste's last key");
    }
    const double milliseconds = milliseconds_since(start);
    const auto kib_after = static_cast<double>(child.peak_resident_kib());
    child.type("q");
    const int code = child.wait_exit().code;
    if (code != 0) {
        throw std::runtime_error(paste.program + " ended the paste with " + std::to_string(code));
    }
    return {milliseconds, kib_before, kib_after};
}

// The paste's tail, idle keys and the one z, comes back only at its end.
double cat_milliseconds(const std::string& keys) {
    PtyChild child({"sh", "-c", "stty raw -echo && printf R && exec cat"});
    if (!child.read_until_visible("R")) {
        throw std::runtime_error("the raw cat never started");
    }
    const std::size_t from = child.visible().size();
    const auto start = Clock::now();
    child.type(keys);
    if (!child.read_until_visible(std::string_view(keys).substr(keys.size() - 16), from)) {
        throw std::runtime_error("the raw cat never echoed the paste");
    }
    return milliseconds_since(start);
}

} // namespace

std::vector<Figure> paste(const Executables& executables) {
    std::vector<double> cat;
    for (int i = 0; i < runs; ++i) {
        cat.push_back(cat_milliseconds(pastes().front().keys));
    }
    std::vector<Figure> figures;
    for (const Paste& each : pastes()) {
        std::vector<double> milliseconds;
        std::vector<double> before;
        std::vector<double> after;
        for (int i = 0; i < runs; ++i) {
            const Taken taken = pasted_into(executables, each);
            milliseconds.push_back(taken.milliseconds);
            before.push_back(taken.kib_before);
            after.push_back(taken.kib_after);
        }
        figures.push_back({.name = "100,000 keys pasted, " + each.program + " (median)",
                           .unit = "ms",
                           .value = median(milliseconds),
                           .baseline = median(cat),
                           .baseline_name = "raw cat"});
        figures.push_back({.name = "peak resident size after it, " + each.program,
                           .unit = "KiB",
                           .value = median(after),
                           .baseline = median(before),
                           .baseline_name = "before it"});
    }
    return figures;
}

} // namespace performance
