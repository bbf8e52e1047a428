// Each example run with what makes it: the program's entry point for the
// scripted machine, and the executable its target defines as NAME_PATH for
// the host (a Windows build's .exe, for the tests that run those).
#pragma once

#include <algorithm>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "average.hpp"
#include "complement.hpp"
#include "example_runs.hpp"
#include "fibonacci.hpp"
#include "marquee.hpp"
#include "pairsum.hpp"
#include "trail.hpp"

namespace examples {

// Being an aggregate with a base, it is built as {run, program, executable}, which copies the
// registry's run into it.
struct ExampleProgram : ExampleRun {
    void (*program)() = nullptr;
    std::string_view executable;
};

inline void PrintTo(const ExampleProgram& example, std::ostream* out) {
    *out << example.name;
}

// The list is built on the first call and kept until the program ends, so references into it stay
// valid. If building it throws, the static stays unset and the next call tries again.
inline const std::vector<ExampleProgram>& example_programs() {
    struct Made {
        std::string_view name;
        void (*program)();
        std::string_view executable;
    };
    static const std::vector<ExampleProgram> programs = [] {
        const Made made[] = {
            {"trail", trail::run, TRAIL_PATH},
            {"marquee", marquee::run, MARQUEE_PATH},
            {"average", average::run, AVERAGE_PATH},
            {"pairsum", pairsum::run, PAIRSUM_PATH},
            {"complement", complement::run, COMPLEMENT_PATH},
            {"fibonacci", fibonacci::run, FIBONACCI_PATH},
        };
        std::vector<ExampleProgram> result;
        // The registry decides what is listed and in what order. A run that no entry of made
        // matches is refused here, but an entry of made without a run is passed over silently; the
        // registry test that counts the names catches that.
        for (const ExampleRun& run : example_runs()) {
            const auto* found = std::find_if(std::begin(made), std::end(made),
                                             [&](const Made& m) { return m.name == run.name; });
            if (found == std::end(made)) {
                throw std::invalid_argument("no program makes the example run of " + run.name);
            }
            result.push_back({run, found->program, found->executable});
        }
        return result;
    }();
    return programs;
}

// The reference points into the shared list. An unknown name throws, so callers need no check for
// a missing example.
inline const ExampleProgram& example_program(std::string_view name) {
    for (const ExampleProgram& example : example_programs()) {
        if (example.name == name) {
            return example;
        }
    }
    throw std::invalid_argument("no example run of " + std::string(name));
}

} // namespace examples
