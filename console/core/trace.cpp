/*
 * Records operations as text lines, held in buffer_ and passed to the sink in blocks. begin pushes
 * a call on open_, break_tested marks the innermost one, and end pops it, so begin and end must
 * pair like brackets; the depth of open_ sets the indent. An operation's line is written when it
 * ends but a routine's head line when it begins, so a routine stands above what it makes. Once one
 * of the ending calls has closed the trace, begin and end do nothing.
 */
#include "trace.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "pc_requests.hpp"
#include "trace_table.hpp"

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
    // A signed 64-bit value has at most 19 digits. They come out lowest first and are copied
    // backwards.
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

// Counts a UTF-8 character at its first byte, skipping continuation bytes (10xxxxxx). Padding by
// bytes would put the columns out of line after a glyph beyond ASCII.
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

} // namespace

// start_ms_ is read through clock_ms_, so clock_ms_ must stay declared before it in the class.
Trace::Trace(std::string_view program, TraceSink& sink, std::function<std::int64_t()> clock_ms,
             OperationGate* gate)
    : sink_(sink), clock_ms_(std::move(clock_ms)), gate_(gate), start_ms_(clock_ms_()) {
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
    if (gate_ != nullptr) {
        gate_->before(call);
    }
    const TraceRow& row = trace_row(call.operation);
    if (row.routine()) {
        std::string line = stamp();
        line.append(2 * open_.size(), ' ');
        // The call spans all four columns, the 3 standing for the blanks between them, so that
        // made_of starts where an operation's PC request does.
        append_padded(line, call_text(call),
                      call_width - std::min(call_width, 2 * open_.size()) + result_width +
                          cursor_width + break_width + 3);
        line += row.made_of;
        buffer_ += line + "\n";
    }
    // Pushed after the head line, so that a routine is indented by what encloses it and not by
    // itself. call.text is a view: its characters must last until the operation's line is written.
    open_.push_back({call});
    if (row.waits_for_a_key()) {
        flush(); // what came before is on record while the program waits
    }
}

void Trace::break_tested(bool taken) {
    if (!open_.empty()) {
        open_.back().tested = true;
        // Once taken stays taken, even if a later test in the same operation is not.
        open_.back().taken = open_.back().taken || taken;
    }
}

void Trace::end(const Page& page, std::optional<std::uint8_t> result) {
    if (ended_ || open_.empty()) {
        return;
    }
    const Open open = open_.back();
    // Popped before writing, so that open_.size() is again the depth at which the operation began.
    open_.pop_back();
    if (!trace_row(open.call.operation).routine()) {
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
    // ended_ is still false here; set any earlier, it would make this call return without its
    // line.
    ended_by_signal(signal);
}

void Trace::ended_by_signal(int signal) noexcept {
    if (ended_) {
        return;
    }
    ended_ = true;
    // The longest stamp, the words, the signal number and the newline take 50 bytes at most.
    std::array<char, 64> line{};
    char* end = put_stamp(line.data(), clock_ms_() - start_ms_);
    constexpr std::string_view words = "ended by signal ";
    end = std::copy(words.begin(), words.end(), end);
    end = put_decimal(end, signal);
    *end++ = '\n';
    // Goes past buffer_, since growing a string could allocate.
    sink_.write(std::string_view(line.data(), static_cast<std::size_t>(end - line.data())));
}

// The innermost operation open is the one the end came in; the routines
// around it head lines already written.
void Trace::close_open(const Page& page) {
    if (!open_.empty() && !trace_row(open_.back().call.operation).routine()) {
        const Open open = open_.back();
        open_.pop_back();
        write_line(open, page, std::nullopt);
    }
    open_.clear();
}

void Trace::write_line(const Open& open, const Page& page, std::optional<std::uint8_t> result) {
    const TraceRow& row = trace_row(open.call.operation);
    std::string line = stamp();
    line.append(2 * open_.size(), ' ');
    // The call column gives up what the indent takes, so the later columns line up; min keeps the
    // width from wrapping below 0 when calls nest deeply.
    append_padded(line, call_text(open.call), call_width - std::min(call_width, 2 * open_.size()));
    append_padded(line, result ? row.result(*result) : "", result_width);
    append_padded(line,
                  std::to_string(page.cursor_row()) + "," + std::to_string(page.cursor_column()),
                  cursor_width);
    append_padded(line, open.taken ? "TAKEN" : (open.tested ? "tested" : "-"), break_width);
    // The register shows the low byte only: exit_program(256) is traced with AL=00h.
    append_request(line, *row.request,
                   {static_cast<std::uint8_t>(open.call.first), open.call.second, result, page});
    buffer_ += line + "\n";
}

// A read_two_digit_value that gives 42 adds "= 42", at the routine's own indent.
void Trace::write_result_line(const Open& routine, std::uint8_t result) {
    std::string line = stamp();
    line.append(2 * open_.size(), ' ');
    line += "= ";
    line += trace_row(routine.call.operation).result(result);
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
