// DOS keeps no trace: a routine built on the operations is its body alone.
#pragma once

#include "core/call.hpp"

namespace console {

template <typename Body> decltype(auto) as_routine(const platform::Call&, Body body) {
    return body();
}

} // namespace console
