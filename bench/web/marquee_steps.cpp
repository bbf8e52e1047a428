// marquee with a count of its steps, which the figures read from the page
// (the module's steps()) while it runs.
#include <emscripten.h>

#include <cstdint>

#include "console/host.hpp"
#include "counted_marquee.hpp"

namespace {

std::uint32_t steps_done = 0;

void counted_marquee() {
    bench::counted_marquee([] { ++steps_done; });
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE std::uint32_t steps() {
    return steps_done;
}

int main() {
    console::run_on_host("marquee", counted_marquee);
}
