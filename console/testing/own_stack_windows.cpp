// The body's stack on Windows: a fiber of its own, the caller's thread a
// fiber for the length of the run.
#include <cstddef>
#include <new>

#include "own_stack.hpp"
#include "windows/win32.hpp"

namespace console::testing {

namespace {

// As much as a main thread reserves; only the pages the body touches are committed.
constexpr std::size_t body_stack_size = std::size_t{8} << 20;

} // namespace

struct OwnStack::Switch {
    void* caller = nullptr;
    void* body = nullptr;
    bool caller_made_a_fiber = false;

    Switch() = default;
    Switch(const Switch&) = delete;
    Switch& operator=(const Switch&) = delete;
    ~Switch() {
        if (body != nullptr) {
            DeleteFiber(body); // the frames left on it with it
        }
        if (caller_made_a_fiber) {
            ConvertFiberToThread();
        }
    }

    static void CALLBACK begin(void* stack) { enter(*static_cast<OwnStack*>(stack)); }
};

OwnStack::OwnStack() : switch_(std::make_unique<Switch>()) {}
OwnStack::~OwnStack() = default;

void OwnStack::switch_to_body() {
    Switch& s = *switch_;
    if (IsThreadAFiber() != FALSE) {
// GCC takes the thread block that mingw-w64's GetCurrentFiber reads for an
// array of no elements.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
        s.caller = GetCurrentFiber();
#pragma GCC diagnostic pop
    } else {
        s.caller = ConvertThreadToFiber(nullptr);
        s.caller_made_a_fiber = s.caller != nullptr;
    }
    s.body = CreateFiberEx(0, body_stack_size, 0, &Switch::begin, this);
    if (s.caller == nullptr || s.body == nullptr) {
        throw std::bad_alloc();
    }
    SwitchToFiber(s.body);
}

void OwnStack::switch_to_caller() {
    SwitchToFiber(switch_->caller);
    __builtin_unreachable();
}

} // namespace console::testing
