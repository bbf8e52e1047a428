// What the trace writes of each console operation, one row each: its name,
// how its arguments and result are written, the cell it acts on, and the PC
// request that serves it or, for a routine built on the operations, what it
// is made of.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pc_requests.hpp"
#include "trace.hpp"

namespace console::platform {

// A character as code and glyph: 38h '8'.
std::string character(std::uint8_t c);

// The cell of the page an operation acts on, as it stands before it.
enum class Touches : std::uint8_t {
    nothing,     // the cursor's shape, a read with no echo, the end
    cursor_cell, // output, an echo, the cell operations: the cell under the cursor
    target_cell, // set_cursor: the cell its arguments name
};

struct TraceRow {
    using Arguments = std::string (*)(const Call& call);
    using Result = std::string (*)(std::uint8_t result);

    constexpr TraceRow(Operation operation, std::string_view name, Arguments arguments,
                       Touches touches, const PcRequest& request, Result result = character)
        : operation(operation), name(name), arguments(arguments), touches(touches), result(result),
          request(&request) {}
    constexpr TraceRow(Operation operation, std::string_view name, Arguments arguments,
                       Touches touches, std::string_view made_of, Result result = character)
        : operation(operation), name(name), arguments(arguments), touches(touches), result(result),
          made_of(made_of) {}

    // A routine's line heads those of the operations it makes, indented.
    [[nodiscard]] constexpr bool routine() const { return request == nullptr; }
    [[nodiscard]] constexpr bool waits_for_a_key() const {
        return request != nullptr && request->waits_for_a_key;
    }

    Operation operation;
    std::string_view name;
    Arguments arguments;
    Touches touches;
    Result result = character;
    const PcRequest* request = nullptr;
    std::string_view made_of; // a routine's request column
};

const TraceRow& trace_row(Operation operation);

// A call as the trace names it: write_char(38h '8').
std::string call_text(const Call& call);

struct CellAt {
    std::uint8_t row;
    std::uint8_t column;
    bool operator==(const CellAt&) const = default;
};

// The cell call acts on, on page as it stands before the call; none when
// it acts on no cell or on one off the page.
std::optional<CellAt> touched_cell(const Call& call, const Page& page);

} // namespace console::platform
