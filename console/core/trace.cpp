#include "trace.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "glyphs.hpp"
#include "utf8.hpp"

namespace console::platform {

namespace {

// Lines go out in blocks, and before every wait for a key and at the end.
constexpr std::size_t flush_size = 4096;
constexpr std::size_t call_width = 48; // in characters, after the indent
constexpr std::size_t result_width = 10;
constexpr std::size_t cursor_width = 8;
constexpr std::size_t break_width = 8;

// Digits written by hand, where a signal handler may not allocate.
char* put_decimal(char* out, std::int64_t value) {
    std::array<char, 20> digits{};
    std::size_t count = 0;
    auto rest = static_cast<std::uint64_t>(value < 0 ? -value : value);
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0) {
        *out++ = '-';
    }
    while (count > 0) {
        *out++ = digits[--count];
    }
    return out;
}

// The milliseconds, right-aligned in six columns, and the gap after them.
char* put_stamp(char* out, std::int64_t ms) {
    std::array<char, 24> digits{};
    const auto count = static_cast<std::size_t>(put_decimal(digits.data(), ms) - digits.data());
    out = std::fill_n(out, count < 6 ? 6 - count : 0, ' ');
    out = std::copy_n(digits.data(), count, out);
    return std::fill_n(out, 2, ' ');
}

std::string hex(unsigned value, int digits = 2) {
    constexpr std::string_view digit = "0123456789ABCDEF";
    std::string text;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        text.push_back(digit[(value >> shift) & 0x0F]);
    }
    return text + "h";
}

void append_glyph(std::string& out, std::uint8_t c) {
    std::array<char, max_glyph_bytes> bytes{};
    char* end = put_utf8(bytes.data(), glyph(c, true));
    out.append(bytes.data(), end);
}

// A character as code and glyph: 38h '8'.
std::string character(std::uint8_t c) {
    std::string text = hex(c) + " '";
    append_glyph(text, c);
    return text + "'";
}

// A text as it stands, up to and with its "$"; the controls it acts on as escapes.
std::string text_literal(std::string_view text) {
    std::string out = "\"";
    for (const char byte : text) {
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
        if (c == '$') {
            break;
        }
    }
    return out + "\"";
}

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

struct Described {
    std::string_view name;
    bool routine = false;       // built on the operations: they follow it, indented
    std::string_view made_of{}; // a routine's request column
};

Described describe(Operation operation) {
    switch (operation) {
    case Operation::write_char:
        return {"write_char"};
    case Operation::write_text:
        return {"write_text"};
    case Operation::write_lf_cr:
        return {"write_lf_cr", true, "two write_char: LF, CR"};
    case Operation::write_cr_lf:
        return {"write_cr_lf", true, "two write_char: CR, LF"};
    case Operation::write_tab:
        return {"write_tab", true, "one write_char: TAB"};
    case Operation::read_key:
        return {"read_key"};
    case Operation::read_key_flushed:
        return {"read_key_flushed"};
    case Operation::read_key_echo:
        return {"read_key_echo"};
    case Operation::hide_cursor:
        return {"hide_cursor"};
    case Operation::set_cursor:
        return {"set_cursor"};
    case Operation::read_cell:
        return {"read_cell"};
    case Operation::put_cell:
        return {"put_cell"};
    case Operation::exit_program:
        return {"exit_program"};
    case Operation::read_key_in_range:
        return {"read_key_in_range", true, "guarded entry"};
    case Operation::wait_for_key:
        return {"wait_for_key", true, "guarded entry"};
    case Operation::read_two_digit_value:
        return {"read_two_digit_value", true, "guarded entry"};
    case Operation::write_digit:
        return {"write_digit", true, "number writer"};
    case Operation::write_decimal_fixed:
        return {"write_decimal_fixed", true, "number writer"};
    case Operation::write_decimal_trimmed:
        return {"write_decimal_trimmed", true, "number writer"};
    case Operation::write_hex_byte:
        return {"write_hex_byte", true, "number writer"};
    case Operation::write_octal_byte:
        return {"write_octal_byte", true, "number writer"};
    case Operation::write_binary_byte:
        break;
    }
    return {"write_binary_byte", true, "number writer"};
}

std::string arguments(const Call& call) {
    const auto first = static_cast<std::uint8_t>(call.first);
    switch (call.operation) {
    case Operation::write_char:
    case Operation::put_cell:
        return character(first);
    case Operation::write_text:
        return text_literal(call.text);
    case Operation::set_cursor:
        return std::to_string(call.first) + ", " + std::to_string(call.second);
    case Operation::exit_program:
    case Operation::write_digit:
    case Operation::write_decimal_trimmed:
    case Operation::write_hex_byte:
    case Operation::write_octal_byte:
    case Operation::write_binary_byte:
        return std::to_string(call.first);
    case Operation::write_decimal_fixed:
        return std::to_string(call.first) + ", " + std::to_string(call.second);
    case Operation::read_key_in_range:
    case Operation::read_two_digit_value:
        return character(first) + ", " + character(call.second) + ", " +
               std::string(mode_name(call.mode));
    case Operation::wait_for_key:
        return character(first) + ", " + std::string(mode_name(call.mode));
    default:
        return "";
    }
}

// The PC's request for an operation, with the registers it is given and,
// after "->", those it gives back.
std::string request(const Call& call, const Page& page, std::optional<std::uint8_t> result) {
    const auto first = static_cast<std::uint8_t>(call.first);
    // A read that the end cut short gave nothing back.
    const std::string al = result ? " -> AL=" + hex(*result) : std::string(" -> none");
    switch (call.operation) {
    case Operation::write_char:
        return "int 21h 02h: AH=02h DL=" + hex(first);
    case Operation::write_text:
        return "int 21h 09h: AH=09h DS:DX=text";
    case Operation::read_key:
        return "int 21h 07h: AH=07h" + al;
    case Operation::read_key_flushed:
        return "int 21h 0Ch: AH=0Ch AL=07h" + al;
    case Operation::read_key_echo:
        return "int 21h 01h: AH=01h" + al;
    case Operation::hide_cursor:
        return "int 10h 01h: AH=01h CH=20h CL=07h";
    case Operation::set_cursor:
        return "int 10h 02h: AH=02h BH=00h DH=" + hex(first) + " DL=" + hex(call.second);
    case Operation::read_cell: {
        const std::uint8_t attribute =
            page.cursor_on_page() ? page.cell(page.cursor_row(), page.cursor_column()).attribute
                                  : normal_attribute;
        return "int 10h 08h: AH=08h BH=00h" + al + " AH=" + hex(attribute);
    }
    case Operation::put_cell:
        return "int 10h 0Ah: AH=0Ah AL=" + hex(first) + " BH=00h CX=0001h";
    case Operation::exit_program:
        return "int 21h 4Ch: AH=4Ch AL=" + hex(first);
    default:
        return std::string(describe(call.operation).made_of);
    }
}

std::size_t characters(std::string_view utf8) {
    std::size_t count = 0;
    for (const char byte : utf8) {
        count += (static_cast<std::uint8_t>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

void append_padded(std::string& line, std::string_view text, std::size_t width) {
    line += text;
    for (std::size_t n = characters(text); n < width; ++n) {
        line.push_back(' ');
    }
    line.push_back(' ');
}

bool waits_for_a_key(Operation operation) {
    return operation == Operation::read_key || operation == Operation::read_key_flushed ||
           operation == Operation::read_key_echo;
}

} // namespace

Trace::Trace(std::string_view program, TraceSink& sink, std::function<std::int64_t()> clock_ms)
    : sink_(sink), clock_ms_(std::move(clock_ms)), start_ms_(clock_ms_()) {
    buffer_ = "# console operations of " + std::string(program) +
              ": ms, operation, result, cursor after, break test, PC request\n";
}

Trace::~Trace() {
    flush();
}

void Trace::begin(const Call& call) {
    if (ended_) {
        return;
    }
    const Described described = describe(call.operation);
    if (described.routine) {
        std::string line = stamp();
        line.append(2 * open_.size(), ' ');
        std::string head = std::string(described.name) + "(" + arguments(call) + ")";
        append_padded(line, head,
                      call_width - std::min(call_width, 2 * open_.size()) + result_width +
                          cursor_width + break_width + 3);
        line += described.made_of;
        buffer_ += line + "\n";
    }
    open_.push_back({call});
    if (waits_for_a_key(call.operation)) {
        flush(); // what came before is on record while the program waits
    }
}

void Trace::break_tested(bool taken) {
    if (!open_.empty()) {
        open_.back().tested = true;
        open_.back().taken = open_.back().taken || taken;
    }
}

void Trace::end(const Page& page, std::optional<std::uint8_t> result) {
    if (ended_ || open_.empty()) {
        return;
    }
    const Open open = open_.back();
    open_.pop_back();
    if (!describe(open.call.operation).routine) {
        write_line(open, page, result);
    } else if (result) {
        write_result_line(open, *result);
    }
    if (buffer_.size() >= flush_size) {
        flush();
    }
}

void Trace::ending(std::uint8_t code, const Page& page) {
    if (ended_) {
        return;
    }
    close_open(page);
    buffer_ += stamp() + "ended with return code " + std::to_string(code) + "\n";
    flush();
    ended_ = true;
}

void Trace::ending_by_signal(int signal, const Page& page) {
    if (ended_) {
        return;
    }
    close_open(page);
    flush();
    ended_by_signal(signal);
}

void Trace::ended_by_signal(int signal) noexcept {
    if (ended_) {
        return;
    }
    ended_ = true;
    std::array<char, 64> line{};
    char* end = put_stamp(line.data(), clock_ms_() - start_ms_);
    constexpr std::string_view words = "ended by signal ";
    end = std::copy(words.begin(), words.end(), end);
    end = put_decimal(end, signal);
    *end++ = '\n';
    sink_.write(std::string_view(line.data(), static_cast<std::size_t>(end - line.data())));
}

// The innermost operation open is the one the end came in; the routines
// around it head lines already written.
void Trace::close_open(const Page& page) {
    if (!open_.empty() && !describe(open_.back().call.operation).routine) {
        const Open open = open_.back();
        open_.pop_back();
        write_line(open, page, std::nullopt);
    }
    open_.clear();
}

void Trace::write_line(const Open& open, const Page& page, std::optional<std::uint8_t> result) {
    std::string line = stamp();
    line.append(2 * open_.size(), ' ');
    const std::string call =
        std::string(describe(open.call.operation).name) + "(" + arguments(open.call) + ")";
    append_padded(line, call, call_width - std::min(call_width, 2 * open_.size()));
    append_padded(line, result ? character(*result) : "", result_width);
    append_padded(line,
                  std::to_string(page.cursor_row()) + "," + std::to_string(page.cursor_column()),
                  cursor_width);
    append_padded(line, open.taken ? "TAKEN" : (open.tested ? "tested" : "-"), break_width);
    line += request(open.call, page, result);
    buffer_ += line + "\n";
}

void Trace::write_result_line(const Open& routine, std::uint8_t result) {
    std::string line = stamp();
    line.append(2 * open_.size(), ' ');
    line += "= ";
    line += routine.call.operation == Operation::read_two_digit_value ? std::to_string(result)
                                                                      : character(result);
    buffer_ += line + "\n";
}

std::string Trace::stamp() const {
    std::array<char, 32> text{};
    return {text.data(), put_stamp(text.data(), clock_ms_() - start_ms_)};
}

void Trace::flush() {
    if (!buffer_.empty()) {
        sink_.write(buffer_);
        buffer_.clear();
    }
}

} // namespace console::platform
