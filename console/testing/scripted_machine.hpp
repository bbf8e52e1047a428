// The scripted machine as the library's own tests reach it too: a run whose
// page is prepared through the core's page before the program starts.
#pragma once

#include <functional>

#include "console/testing.hpp"
#include "core/page.hpp"

namespace console::testing {

// As run, after prepare_page has set up the page, which the program then
// finds as it is: its cells, its cursor and its shape, still in line mode.
Run run(const std::function<void()>& program, const Script& script,
        const std::function<void(platform::Page&)>& prepare_page);

} // namespace console::testing
