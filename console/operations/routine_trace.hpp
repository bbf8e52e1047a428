// How a routine built on the operations (console/routines/) shows in the
// trace of the emulated PC: its line heads those of the operations it makes,
// and gives its result, if it has one. Each edition has a header of this
// name; the routines are the same sources on every edition.
#pragma once

#include <type_traits>

#include "traced.hpp"

namespace console {

template <typename Body> decltype(auto) as_routine(const platform::Call& call, Body body) {
    return on_machine([&]<typename Traced>(platform::Machine& m, Traced) {
        const TracedCall<Traced> traced(m, call);
        if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
            body();
            traced.done();
        } else {
            return traced.done(body());
        }
    });
}

} // namespace console
