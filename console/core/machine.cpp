#include "machine.hpp"

#include <cstdio>
#include <cstdlib>

#include "trace.hpp"

namespace console::platform {

void Machine::end_trace(std::uint8_t code, int signal) {
    if (trace_ == nullptr) {
        return;
    }
    if (signal != 0) {
        trace_->ending_by_signal(signal, page_);
    } else {
        trace_->ending(code, page_);
    }
}

void hand_back_at_exit() {
    static const bool registered = std::atexit([] {
                                       if (detail::installed != nullptr) {
                                           detail::installed->ended_elsewhere();
                                       }
                                   }) == 0;
    static_cast<void>(registered);
}

} // namespace console::platform

namespace console::platform::detail {

void no_machine() {
    std::fputs("console: no machine installed\n", stderr);
    std::abort();
}

} // namespace console::platform::detail
