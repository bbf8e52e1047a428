#include "machine.hpp"

#include <cstdio>
#include <cstdlib>

#include "trace.hpp"

namespace console::platform {

void Machine::end_trace(std::uint8_t code) {
    trace_->ending(code, page_);
}

} // namespace console::platform

namespace console::platform::detail {

void no_machine() {
    std::fputs("console: no machine installed\n", stderr);
    std::abort();
}

} // namespace console::platform::detail
