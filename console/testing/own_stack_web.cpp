// The body's stack in the browser: an emscripten fiber, its C stack and the
// stack that asyncify unwinds into beside each other.
#include <emscripten/fiber.h>

#include <array>
#include <cstddef>
#include <memory>

#include "own_stack.hpp"

namespace console::testing {

namespace {

constexpr std::size_t body_stack_size = std::size_t{1} << 20;
constexpr std::size_t unwind_stack_size = std::size_t{64} << 10;

} // namespace

struct OwnStack::Switch {
    // Both fibers keep pointers into the buffers below, so these must stay in place until the run
    // is over.
    emscripten_fiber_t caller{};
    emscripten_fiber_t body{};
    std::array<char, unwind_stack_size> caller_unwind{};
    std::unique_ptr<char[]> body_stack = std::make_unique<char[]>(body_stack_size);
    std::unique_ptr<char[]> body_unwind = std::make_unique<char[]>(unwind_stack_size);

    static void begin(void* stack) { enter(*static_cast<OwnStack*>(stack)); }
};

OwnStack::OwnStack() : switch_(std::make_unique<Switch>()) {}
OwnStack::~OwnStack() = default;

void OwnStack::switch_to_body() {
    Switch& s = *switch_;
    // The caller goes on using the C stack it is already on, so its fiber needs only a buffer for
    // its unwound frames.
    emscripten_fiber_init_from_current_context(&s.caller, s.caller_unwind.data(),
                                               s.caller_unwind.size());
    // Set up afresh at each call, so a run starts at begin() whatever the body before it left on
    // the stack.
    emscripten_fiber_init(&s.body, &Switch::begin, this, s.body_stack.get(), body_stack_size,
                          s.body_unwind.get(), unwind_stack_size);
    emscripten_fiber_swap(&s.caller, &s.body);
}

void OwnStack::switch_to_caller() {
    Switch& s = *switch_;
    // The swap saves the body's place in s.body, but nothing swaps back to it, so control never
    // comes past this line.
    emscripten_fiber_swap(&s.body, &s.caller);
    __builtin_unreachable();
}

} // namespace console::testing
