// A few console operations run as a whole program on the scripted machine,
// ending with exit_program(0): on the console's page, or with standard
// output redirected, where the bytes alone go out.
#pragma once

#include <functional>
#include <utility>

#include "console/console.hpp"
#include "console/testing.hpp"

namespace console::body_runs {

inline testing::Run run_body(const std::function<void()>& body, testing::Keys script,
                             bool output_redirected) {
    return testing::run(
        [&] {
            body();
            exit_program(0);
        },
        {.keys = std::move(script), .output_redirected = output_redirected});
}

inline testing::Run on_console(const std::function<void()>& body, testing::Keys script = {}) {
    return run_body(body, std::move(script), false);
}

inline testing::Run redirected(const std::function<void()>& body, testing::Keys script = {}) {
    return run_body(body, std::move(script), true);
}

} // namespace console::body_runs
