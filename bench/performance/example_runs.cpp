/*
 * Supplies the example runs of four number programs and plays them in a pseudo-terminal. The list
 * joins the prompts given here with the keys and screen rows of the examples namespace. play()
 * starts a program, has wait_for_prompt() confirm its prompt, then types each key once the child
 * waits for it, and returns the bytes received with the exit status. An unknown program, a prompt
 * that never shows or a nonzero exit code throws std::runtime_error.
 */
#include <stdexcept>
#include <string_view>
#include <utility>

#include "example_runs.hpp"

#include "figures.hpp"

namespace performance {

const std::vector<ExampleRun>& example_runs() {
    // Built on the first call and kept until the program ends, so references from example_run_of()
    // stay valid.
    static const std::vector<ExampleRun> runs = [] {
        // The number programs, each with the prompt its start-up is timed to.
        const std::pair<std::string_view, std::string_view> prompts[] = {
            {"average", "Inserisci un numero [40-99]: "},
            {"pairsum", "Inserisci un numero compreso tra 1 e 5: "},
            {"complement", "Inserire numero [1-5]: "},
            {"fibonacci", "Inserisci un numero compreso tra 3 e 9: "},
        };
        std::vector<ExampleRun> result;
        for (const auto& [program, prompt] : prompts) {
            const examples::ExampleRun& example = examples::example_run(program);
            std::string screen;
            for (const std::string& row : example.screen) {
                screen += row + "\n";
            }
            result.push_back({example.name, std::string(prompt), example.keys, screen});
        }
        return result;
    }();
    return runs;
}

const ExampleRun& example_run_of(std::string_view program) {
    for (const ExampleRun& run : example_runs()) {
        if (run.program == program) {
            return run;
        }
    }
    throw std::runtime_error("no example run of " + std::string(program));
}

std::string shown_prompt(const std::string& prompt) {
    // For an empty or all-blank prompt the search gives npos, and npos + 1 wraps to 0, so the
    // result is empty.
    return prompt.substr(0, prompt.find_last_not_of(' ') + 1);
}

void wait_for_prompt(PtyChild& child, const ExampleRun& run) {
    if (!child.read_until_visible(shown_prompt(run.prompt))) {
        throw std::runtime_error(run.program + " never showed its prompt");
    }
}

PlayedRun play(const Executables& executables, const ExampleRun& run) {
    PtyChild child({executables.program(run.program)});
    wait_for_prompt(child, run);
    for (const char key : run.keys) {
        child.wait_until_waiting();
        child.type(std::string_view(&key, 1));
    }
    const test_support::ExitStatus exit = child.wait_exit();
    if (exit.code != 0) {
        throw std::runtime_error(run.program + "'s example run ended with " +
                                 std::to_string(exit.code));
    }
    return {child.received(), exit};
}

} // namespace performance
