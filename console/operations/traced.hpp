// An operation's line in the trace, when one is kept. Each operation's body
// is a template on Tracing (std::true_type or std::false_type), chosen once
// per call by on_machine(): untraced, it is the same code as with no trace
// at all, behind one test of a pointer.
#pragma once

#include <cstdint>
#include <type_traits>

#include "../core/machine.hpp"
#include "../core/trace.hpp"

namespace console {

using Tracing = std::true_type;
using NotTracing = std::false_type;

template <typename Body> decltype(auto) on_machine(Body body) {
    platform::Machine& m = platform::machine();
    if (m.trace() == nullptr) [[likely]] {
        return body(m, NotTracing{});
    }
    return body(m, Tracing{});
}

template <typename Traced> class TracedCall {
  public:
    TracedCall(platform::Machine& m, const platform::Call& call) : m_(m) {
        if constexpr (Traced::value) {
            m.trace()->begin(call);
        }
    }

    void done() const {
        if constexpr (Traced::value) {
            m_.trace()->end(m_.page_as_it_is());
        }
    }

    std::uint8_t done(std::uint8_t result) const {
        if constexpr (Traced::value) {
            m_.trace()->end(m_.page_as_it_is(), result);
        }
        return result;
    }

  private:
    platform::Machine& m_;
};

} // namespace console
