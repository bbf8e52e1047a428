/*
 * Holds what the trace knows of each operation: its name, how its arguments and result are
 * written, which cell it touches, and the request or routine behind it. The table is indexed by
 * the Operation value itself, and compile-time checks hold it to the enum's order. Rows point at
 * the small formatters above the table; call_text runs a row's formatter on a call, while
 * touched_cell combines the row's cell rule with the page's cursor.
 */
#include "trace_table.hpp"

#include <array>
#include <cstddef>

#include "glyphs.hpp"
#include "utf8.hpp"

namespace console::platform {

namespace {

// One code may become several UTF-8 bytes, so the length is taken from the end that put_utf8
// returns.
void append_glyph(std::string& out, std::uint8_t c) {
    std::array<char, max_glyph_bytes> bytes{};
    char* end = put_utf8(bytes.data(), glyph(c, true));
    out.append(bytes.data(), end);
}

// plain leaves the switch and shares the last return with a value outside the enum.
std::string_view mode_name(KeyMode mode) {
    switch (mode) {
    case KeyMode::flushed:
        return "flushed";
    case KeyMode::seven_bit:
        return "seven_bit";
    case KeyMode::plain:
        break;
    }
    return "plain";
}

// An empty argument list: call_text then writes read_key().
std::string none(const Call&) {
    return {};
}

// Only the low byte of first is shown, as a code and its glyph.
std::string a_character(const Call& call) {
    return character(static_cast<std::uint8_t>(call.first));
}

// A text as it stands, up to and with its "$"; the controls it acts on as escapes.
std::string a_text(const Call& call) {
    // A carriage return becomes the two characters \r, and a quote or backslash gets a backslash
    // in front, so the trace keeps one line per call and the closing quote can be told from one in
    // the text.
    std::string out = "\"";
    for (const char byte : call.text) {
        const auto c = static_cast<std::uint8_t>(byte);
        switch (c) {
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '"':
        case '\\':
            out.push_back('\\');
            out.push_back(byte);
            break;
        default:
            append_glyph(out, c);
        }
        // Tested after the append, so the '$' itself is shown; DOS function 09h writes nothing
        // from there on, and the trace leaves it out. A text with no '$' is shown to its end.
        if (c == '$') {
            break;
        }
    }
    return out + "\"";
}

std::string a_number(const Call& call) {
    return std::to_string(call.first);
}

std::string two_numbers(const Call& call) {
    return std::to_string(call.first) + ", " + std::to_string(call.second);
}

std::string key_and_mode(const Call& call) {
    return a_character(call) + ", " + std::string(mode_name(call.mode));
}

// The attribute is a bare hex byte with no glyph: 41h 'A', 07h.
std::string character_and_attribute(const Call& call) {
    std::string text = a_character(call) + ", ";
    append_hex_byte(text, call.second);
    return text;
}

// first and second are both written as characters: 30h '0', 39h '9', plain.
std::string range_and_mode(const Call& call) {
    return a_character(call) + ", " + character(call.second) + ", " +
           std::string(mode_name(call.mode));
}

// Decimal, for a routine whose result is a value and not a character code: 42, not 2Ah.
std::string number(std::uint8_t result) {
    return std::to_string(result);
}

std::string truth(std::uint8_t result) {
    return result != 0 ? "true" : "false";
}

using enum Operation;
using enum Touches;

// clang-format off
constexpr std::array<TraceRow, static_cast<std::size_t>(Operation::count)> rows{{
    {write_char,              "write_char",              a_character,             cursor_cell, pc_request::character_output},
    {write_text,              "write_text",              a_text,                  cursor_cell, pc_request::string_output},
    {write_lf_cr,             "write_lf_cr",             none,                    cursor_cell, "two write_char: LF, CR"},
    {write_cr_lf,             "write_cr_lf",             none,                    cursor_cell, "two write_char: CR, LF"},
    {write_tab,               "write_tab",               none,                    cursor_cell, "one write_char: TAB"},
    {read_key,                "read_key",                none,                    nothing,     pc_request::input_without_echo},
    {read_key_flushed,        "read_key_flushed",        none,                    nothing,     pc_request::flushed_input},
    {read_key_echo,           "read_key_echo",           none,                    cursor_cell, pc_request::input_with_echo},
    {key_waiting,             "key_waiting",             none,                    nothing,     pc_request::key_status, truth},
    {hide_cursor,             "hide_cursor",             none,                    nothing,     pc_request::cursor_shape},
    {show_cursor,             "show_cursor",             none,                    nothing,     pc_request::cursor_shape_normal},
    {set_cursor,              "set_cursor",              two_numbers,             target_cell, pc_request::cursor_position},
    {read_cell,               "read_cell",               none,                    cursor_cell, pc_request::read_cell},
    {put_cell,                "put_cell",                a_character,             cursor_cell, pc_request::write_cell},
    {read_cell_with_attribute, "read_cell_with_attribute", none,                  cursor_cell, pc_request::read_cell},
    {put_cell_with_attribute, "put_cell_with_attribute", character_and_attribute, cursor_cell, pc_request::write_cell_with_attribute},
    {exit_program,            "exit_program",            a_number,                nothing,     pc_request::terminate},
    {read_key_in_range,       "read_key_in_range",       range_and_mode,          cursor_cell, "guarded entry"},
    {wait_for_key,            "wait_for_key",            key_and_mode,            nothing,     "guarded entry"},
    {read_two_digit_value,    "read_two_digit_value",    range_and_mode,          cursor_cell, "guarded entry", number},
    {write_digit,             "write_digit",             a_number,                cursor_cell, "number writer"},
    {write_decimal_fixed,     "write_decimal_fixed",     two_numbers,             cursor_cell, "number writer"},
    {write_decimal_trimmed,   "write_decimal_trimmed",   a_number,                cursor_cell, "number writer"},
    {write_hex_byte,          "write_hex_byte",          a_number,                cursor_cell, "number writer"},
    {write_octal_byte,        "write_octal_byte",        a_number,                cursor_cell, "number writer"},
    {write_binary_byte,       "write_binary_byte",       a_number,                cursor_cell, "number writer"},
}};
// clang-format on

// A row short or one too many does not compile; one out of place fails here.
constexpr bool rows_in_operation_order() {
    for (std::size_t n = 0; n < rows.size(); ++n) {
        if (rows[n].operation != static_cast<Operation>(n)) {
            return false;
        }
    }
    return true;
}
// trace_row depends on this order: it indexes by the operation's number, with no search.
static_assert(rows_in_operation_order(), "rows[n] must be operation n's");

// Every request the trace names says what it asks of the PC; a routine's
// row names what it is made of instead. (Not by the request's address: a
// sanitizing build does not take its test against null as a constant.)
constexpr bool requests_explained() {
    for (const TraceRow& row : rows) {
        // made_of is tested first, so a routine's row is passed over before its request is
        // followed.
        if (row.made_of.empty() && row.request->explanation.empty()) {
            return false;
        }
    }
    return true;
}
static_assert(requests_explained(), "each PC request needs its explanation");

} // namespace

std::string character(std::uint8_t c) {
    std::string text;
    append_hex_byte(text, c);
    text += " '";
    append_glyph(text, c);
    text += '\'';
    return text;
}

// The operation must be below count, as the index is not checked.
const TraceRow& trace_row(Operation operation) {
    return rows[static_cast<std::size_t>(operation)];
}

// set_cursor with 5 and 10 gives set_cursor(5, 10).
std::string call_text(const Call& call) {
    const TraceRow& row = trace_row(call.operation);
    return std::string(row.name) + "(" + row.arguments(call) + ")";
}

// Gives the cell an operation works at, from the page as it stands at this call; for a cursor
// operation the answer changes once the cursor has moved. For set_cursor it is the cell the cursor
// is sent to, taken from the arguments.
std::optional<CellAt> touched_cell(const Call& call, const Page& page) {
    // Kept at 16 bits because first is: row 256 cut to a byte would pass as row 0.
    std::uint16_t row = page.cursor_row();
    std::uint8_t column = page.cursor_column();
    switch (trace_row(call.operation).touches) {
    case Touches::nothing:
        return std::nullopt;
    case Touches::target_cell:
        row = call.first;
        column = call.second;
        break;
    case Touches::cursor_cell:
        break;
    }
    // Both the cursor and a target may lie outside the page, where there is no cell: row 25 and
    // column 80 are the first refused. Past this test the row fits in a byte.
    if (row >= page_rows || column >= page_columns) {
        return std::nullopt;
    }
    return CellAt{static_cast<std::uint8_t>(row), column};
}

} // namespace console::platform
