// What the trace writes of each console operation, one row each: its name,
// how its arguments and result are written, and the PC request that serves
// it or, for a routine built on the operations, what it is made of.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pc_requests.hpp"
#include "trace.hpp"

namespace console::platform {

// A character as code and glyph: 38h '8'.
std::string character(std::uint8_t c);

struct TraceRow {
    using Arguments = std::string (*)(const Call& call);
    using Result = std::string (*)(std::uint8_t result);

    constexpr TraceRow(Operation operation, std::string_view name, Arguments arguments,
                       const PcRequest& request, Result result = character)
        : operation(operation), name(name), arguments(arguments), result(result),
          request(&request) {}
    constexpr TraceRow(Operation operation, std::string_view name, Arguments arguments,
                       std::string_view made_of, Result result = character)
        : operation(operation), name(name), arguments(arguments), result(result), made_of(made_of) {
    }

    // A routine's line heads those of the operations it makes, indented.
    [[nodiscard]] constexpr bool routine() const { return request == nullptr; }
    [[nodiscard]] constexpr bool waits_for_a_key() const {
        return request != nullptr && request->waits_for_a_key;
    }

    Operation operation;
    std::string_view name;
    Arguments arguments;
    Result result = character;
    const PcRequest* request = nullptr;
    std::string_view made_of; // a routine's request column
};

const TraceRow& trace_row(Operation operation);

} // namespace console::platform
