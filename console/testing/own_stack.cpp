#include "own_stack.hpp"

#include <utility>

#ifndef __EMSCRIPTEN__
#include <cxxabi.h>
#ifdef _LIBCPP_VERSION
// libc++abi has it, as every C++ ABI runtime does, and declares it only in
// a header of its own sources.
namespace __cxxabiv1 {
extern "C" void* __cxa_get_globals() noexcept;
} // namespace __cxxabiv1
#endif
#endif

namespace console::testing {

namespace {

#ifdef __EMSCRIPTEN__
// The web's runtime catches no exception: there is nothing to keep.
struct HandlersKept {};
#else
// The exceptions a thread is handling and unwinding for, as the C++ ABI
// keeps them: the body starts with none, and the caller gets its own back
// as they were before the run. A body left inside a handler has its
// handlers ended, so that what they caught is freed.
class HandlersKept {
  public:
    HandlersKept()
        : globals_(reinterpret_cast<Globals*>(abi::__cxa_get_globals())), kept_(*globals_) {
        *globals_ = {};
    }
    HandlersKept(const HandlersKept&) = delete;
    HandlersKept& operator=(const HandlersKept&) = delete;
    ~HandlersKept() {
        while (globals_->caught_exceptions != nullptr) {
            abi::__cxa_end_catch();
        }
        *globals_ = kept_;
    }

  private:
    struct Globals {
        void* caught_exceptions;
        unsigned int uncaught_exceptions;
    };
    Globals* globals_;
    Globals kept_;
};
#endif

} // namespace

void OwnStack::run(const std::function<void()>& body) {
    body_ = &body;
    {
        [[maybe_unused]] const HandlersKept handlers; // nothing to keep on the web
        switch_to_body();
    }
    if (escaped_) {
        std::rethrow_exception(std::exchange(escaped_, nullptr));
    }
}

void OwnStack::leave() {
    switch_to_caller();
}

void OwnStack::enter(OwnStack& stack) noexcept {
    try {
        (*stack.body_)();
    } catch (...) {
        stack.escaped_ = std::current_exception();
    }
    stack.leave();
}

} // namespace console::testing
