// An operation's line in the trace, when one is kept; otherwise a test of
// one pointer.
#pragma once

#include <cstdint>

#include "../core/machine.hpp"
#include "../core/trace.hpp"

namespace console {

class Traced {
  public:
    Traced(platform::Machine& m, const platform::Call& call) : m_(m), trace_(m.trace()) {
        if (trace_ != nullptr) [[unlikely]] {
            trace_->begin(call);
        }
    }

    void done() const {
        if (trace_ != nullptr) [[unlikely]] {
            trace_->end(m_.page_as_it_is());
        }
    }

    std::uint8_t done(std::uint8_t result) const {
        if (trace_ != nullptr) [[unlikely]] {
            trace_->end(m_.page_as_it_is(), result);
        }
        return result;
    }

  private:
    platform::Machine& m_;
    platform::Trace* trace_;
};

} // namespace console
