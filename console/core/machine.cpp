/*
 * Covers a run's irregular ends and its misuse checks. Normal exit and std::terminate both reach
 * end_elsewhere(), which takes the machine from detail::running. The checks for a nested run or an
 * absent machine read that same pointer and end in misuse().
 */
#include "machine.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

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

namespace {

std::terminate_handler terminate_before = nullptr;

void end_elsewhere() {
    // Cleared before the call, so that a second way out, such as an exit during the hand-back,
    // finds null and does nothing.
    if (Machine* machine = std::exchange(detail::running, nullptr); machine != nullptr) {
        machine->ended_elsewhere();
    }
}

} // namespace

void hand_back_at_exit() {
    // Once per process: a second set_terminate would return this same handler, and
    // terminate_before would then call itself without end.
    static const bool registered = [] {
        // What the runtime says of an exception that left the program comes
        // after the page is handed back, on the screen the user sees.
        terminate_before = std::set_terminate([] {
            end_elsewhere();
            if (terminate_before != nullptr) {
                terminate_before();
            }
            // A terminate handler must not return.
            std::abort();
        });
        return std::atexit(end_elsewhere) == 0;
    }();
    static_cast<void>(registered);
}

void begin_run(const char* starting) {
    if (detail::running != nullptr) {
        misuse((std::string(starting) + " inside a run").c_str());
    }
}

void misuse(const char* what) {
    std::fprintf(stderr, "console: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

} // namespace console::platform

namespace console::platform::detail {

void no_machine() {
    // installed is thread-local but running is shared, so a non-null running here means that
    // another thread installed the machine.
    misuse(running != nullptr ? "a console operation from a thread other than the program's"
                              : "no machine installed");
}

} // namespace console::platform::detail
