/*
 * Checks the text of the operation trace at three levels. Whole bodies go through testing::run
 * with tracing on, and trace_lines reduces the result to comparable lines, for operations, for
 * routines with the operations they make, and for runs cut off by a break or by ended input. Next
 * a Trace is driven by hand with begin and end, against a sink and a gate that show which lines
 * are on record at a given moment. Last, touched_cell is asked which cell of the page a call
 * concerns.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/testing.hpp"
#include "core/page.hpp"
#include "core/trace.hpp"
#include "core/trace_table.hpp"
#include "testing/scripted_machine.hpp"

namespace console {
namespace {

using testing::ctrl_c;
using testing::Keys;
using testing::keys;
using testing::keys_ahead;

// The trace's lines after its heading, without their times and with every
// run of blanks past the indent as one: what a line says, not its layout.
std::vector<std::string> trace_lines(const testing::Run& run) {
    // A line such as "0  write_char(38h '8')    0,1" comes back as "write_char(38h '8') 0,1", so
    // the expected texts do not depend on column widths.
    std::vector<std::string> lines;
    std::istringstream in(run.trace);
    std::string line;
    std::getline(in, line); // the heading
    while (std::getline(in, line)) {
        // The time may have blanks before it. The search for the next blank starts at its first
        // digit, and the 2 steps over the two blanks that part time from text. Blanks after those
        // are indent and must stay, since they show which routine an operation belongs to.
        const std::size_t after_time = line.find_first_not_of(' ');
        std::string text = line.substr(line.find(' ', after_time) + 2);
        std::string said;
        bool in_blanks = false;
        bool past_indent = false;
        for (const char c : text) {
            // Turns true at the first character that is not a blank and stays so. Blanks before it
            // are copied one for one, which keeps "  write_char" apart from "write_char".
            past_indent = past_indent || c != ' ';
            if (c == ' ' && past_indent) {
                // Only the first blank of a run is kept; in_blanks stays set until another
                // character comes.
                if (!in_blanks) {
                    said.push_back(' ');
                }
                in_blanks = true;
                continue;
            }
            in_blanks = false;
            said.push_back(c);
        }
        // Padding at the end of a line has by now shrunk to a single blank, so one pop_back
        // removes it.
        if (!said.empty() && said.back() == ' ') {
            said.pop_back();
        }
        lines.push_back(said);
    }
    return lines;
}

// Runs the body with tracing on and ends it with a known code, so a body that returns leaves the
// same two last lines: the exit_program request and the end with code 0. The test of the
// operations relies on both.
testing::Run traced(const std::function<void()>& body, Keys script = {}) {
    return testing::run(
        [&] {
            body();
            // Not reached when the body ends by itself: a body that calls exit_program(7) leaves
            // one exit line, with 7.
            exit_program(0);
        },
        {.keys = std::move(script), .traced = true});
}

// One body with the keys it is given and the lines it must leave. A routine's operations stand
// below its head with two more blanks of indent for each level, and a result such as "= 42" closes
// it at the head's own indent.
struct OperationCase {
    const char* name;
    Keys keys;
    std::function<void()> body;
    std::vector<std::string> lines; // before exit_program's
};

void PrintTo(const OperationCase& c, std::ostream* out) {
    *out << c.name;
}

class TracedOperations : public ::testing::TestWithParam<OperationCase> {};

// Compares the complete list, so an operation too many, one missing or one out of order fails as
// surely as a wrong register.
TEST_P(TracedOperations, NameTheirRequestRegistersResultAndCursor) {
    const OperationCase& c = GetParam();
    std::vector<std::string> expected = c.lines;
    const std::vector<std::string> lines = trace_lines(traced(c.body, c.keys));
    // The range below ends two lines before the last. With fewer than two lines that iterator
    // would lie before the beginning, so the test has to stop here.
    ASSERT_GE(lines.size(), 2U);
    // Leaves out the exit_program line and the end line, which traced adds to each of these
    // bodies. The exit line has a test of its own further down.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 2), expected);
    EXPECT_EQ(lines.back(), "ended with return code 0");
}

// Each operation and the DOS or BIOS request that serves it on the PC.
INSTANTIATE_TEST_SUITE_P(
    EveryOperation, TracedOperations,
    ::testing::Values(
        OperationCase{"write_char",
                      {},
                      [] { write_char('8'); },
                      {"write_char(38h '8') 0,1 tested int 21h 02h: AH=02h DL=38h"}},
        OperationCase{"write_text_up_to_its_dollar",
                      {},
                      [] { write_text("a\r\n\"b$cd$"); },
                      {"write_text(\"a\\r\\n\\\"b$\") 1,2 tested int 21h 09h: AH=09h DS:DX=text"}},
        OperationCase{"write_lf_cr",
                      {},
                      [] { write_lf_cr(); },
                      {"write_lf_cr() two write_char: LF, CR",
                       "  write_char(0Ah '\u25D9') 1,0 tested int 21h 02h: AH=02h DL=0Ah",
                       "  write_char(0Dh '\u266A') 1,0 tested int 21h 02h: AH=02h DL=0Dh"}},
        OperationCase{"write_cr_lf",
                      {},
                      [] { write_cr_lf(); },
                      {"write_cr_lf() two write_char: CR, LF",
                       "  write_char(0Dh '\u266A') 0,0 tested int 21h 02h: AH=02h DL=0Dh",
                       "  write_char(0Ah '\u25D9') 1,0 tested int 21h 02h: AH=02h DL=0Ah"}},
        OperationCase{"write_tab",
                      {},
                      [] { write_tab(); },
                      {"write_tab() one write_char: TAB",
                       "  write_char(09h '\u25CB') 0,8 tested int 21h 02h: AH=02h DL=09h"}},
        OperationCase{"read_key",
                      keys("a"),
                      [] { read_key(); },
                      {"read_key() 61h 'a' 0,0 - int 21h 07h: AH=07h -> AL=61h"}},
        OperationCase{"read_key_flushed",
                      keys_ahead("z") + keys("a"),
                      [] { read_key_flushed(); },
                      {"read_key_flushed() 61h 'a' 0,0 - int 21h 0Ch: AH=0Ch AL=07h -> AL=61h"}},
        OperationCase{"read_key_echo",
                      keys("a"),
                      [] { read_key_echo(); },
                      {"read_key_echo() 61h 'a' 0,1 tested int 21h 01h: AH=01h -> AL=61h"}},
        OperationCase{"hide_cursor",
                      {},
                      [] { hide_cursor(); },
                      {"hide_cursor() 0,0 - int 10h 01h: AH=01h CH=20h CL=07h"}},
        OperationCase{"set_cursor",
                      {},
                      [] { set_cursor(12, 40); },
                      {"set_cursor(12, 40) 12,40 - int 10h 02h: AH=02h BH=00h DH=0Ch DL=28h"}},
        OperationCase{"read_cell",
                      {},
                      [] { read_cell(); },
                      {"read_cell() 20h ' ' 0,0 - int 10h 08h: AH=08h BH=00h -> AL=20h AH=07h"}},
        OperationCase{"put_cell",
                      {},
                      [] { put_cell('$'); },
                      {"put_cell(24h '$') 0,0 - int 10h 0Ah: AH=0Ah AL=24h BH=00h CX=0001h"}},
        OperationCase{"show_cursor",
                      {},
                      [] {
                          set_cursor(2, 3);
                          // Follows a set_cursor so that the position column can be seen to stay
                          // at 2,3: showing the cursor changes its shape registers, not its place.
                          show_cursor();
                      },
                      {"set_cursor(2, 3) 2,3 - int 10h 02h: AH=02h BH=00h DH=02h DL=03h",
                       "show_cursor() 2,3 - int 10h 01h: AH=01h CH=06h CL=07h"}},
        OperationCase{"put_and_read_cell_with_attribute",
                      {},
                      [] {
                          // Writing the cell leaves the cursor at 0,0, so the read that follows
                          // meets the same cell. The attribute goes out in BL and comes back in
                          // AH, 1Eh both times.
                          put_cell_with_attribute('A', 0x1E);
                          read_cell_with_attribute();
                      },
                      {"put_cell_with_attribute(41h 'A', 1Eh) 0,0 - int 10h 09h: AH=09h AL=41h "
                       "BH=00h BL=1Eh CX=0001h",
                       "read_cell_with_attribute() 41h 'A' 0,0 - int 10h 08h: AH=08h BH=00h -> "
                       "AL=41h AH=1Eh"}},
        // Off the page the BIOS reads a blank of the normal attribute.
        OperationCase{"read_cell_with_attribute_off_the_page",
                      {},
                      [] {
                          // Row 25 is one past the last row, 24. The cursor is still placed there,
                          // as DH=19h shows, and the read then has no cell of the page under it.
                          set_cursor(25, 0);
                          read_cell_with_attribute();
                      },
                      {"set_cursor(25, 0) 25,0 - int 10h 02h: AH=02h BH=00h DH=19h DL=00h",
                       "read_cell_with_attribute() 20h ' ' 25,0 - int 10h 08h: AH=08h BH=00h -> "
                       "AL=20h AH=07h"}},
        // The scan code of an extended key still waits once its 0 is read.
        OperationCase{"key_waiting_with_and_without_a_key",
                      Keys{{0, true}, {0x48, true}} + testing::after_pause(1000, keys("z")),
                      [] {
                          // Asking takes no key away: the 0 is still there for the read that
                          // follows. ZF=0 stands for a waiting key and ZF=1 for none.
                          key_waiting();
                          read_key();
                          key_waiting();
                          read_key();
                          // Both bytes of the extended key are read by now, and the z comes only
                          // after the scripted pause, so the answer is false.
                          key_waiting();
                      },
                      {"key_waiting() true 0,0 - int 16h 01h: AH=01h -> ZF=0",
                       "read_key() 00h ' ' 0,0 - int 21h 07h: AH=07h -> AL=00h",
                       "key_waiting() true 0,0 - int 16h 01h: AH=01h -> ZF=0",
                       "read_key() 48h 'H' 0,0 - int 21h 07h: AH=07h -> AL=48h",
                       "key_waiting() false 0,0 - int 16h 01h: AH=01h -> ZF=1"}},
        // The routines head the operations they make, indented beneath.
        OperationCase{"read_key_in_range",
                      keys("93"),
                      [] { read_key_in_range('1', '5', KeyMode::plain); },
                      {"read_key_in_range(31h '1', 35h '5', plain) guarded entry",
                       "  read_key() 39h '9' 0,0 - int 21h 07h: AH=07h -> AL=39h",
                       "  read_key() 33h '3' 0,0 - int 21h 07h: AH=07h -> AL=33h",
                       "  write_char(33h '3') 0,1 tested int 21h 02h: AH=02h DL=33h", "= 33h '3'"}},
        OperationCase{"read_two_digit_value_in_seven_bit_mode",
                      Keys{{0xB4}} + keys("2"),
                      [] { read_two_digit_value('0', '9', KeyMode::seven_bit); },
                      {"read_two_digit_value(30h '0', 39h '9', seven_bit) guarded entry",
                       "  read_key_in_range(30h '0', 39h '9', seven_bit) guarded entry",
                       "    read_key() B4h '\u2524' 0,0 - int 21h 07h: AH=07h -> AL=B4h",
                       "    write_char(34h '4') 0,1 tested int 21h 02h: AH=02h DL=34h",
                       "  = 34h '4'",
                       "  read_key_in_range(30h '0', 39h '9', seven_bit) guarded entry",
                       "    read_key() 32h '2' 0,1 - int 21h 07h: AH=07h -> AL=32h",
                       "    write_char(32h '2') 0,2 tested int 21h 02h: AH=02h DL=32h",
                       "  = 32h '2'", "= 42"}},
        OperationCase{"wait_for_key",
                      keys("ab"),
                      [] { wait_for_key('b', KeyMode::flushed); },
                      {"wait_for_key(62h 'b', flushed) guarded entry",
                       "  read_key_flushed() 61h 'a' 0,0 - int 21h 0Ch: AH=0Ch AL=07h -> AL=61h",
                       "  read_key_flushed() 62h 'b' 0,0 - int 21h 0Ch: AH=0Ch AL=07h -> AL=62h"}},
        OperationCase{"write_decimal_fixed_wider_than_its_width",
                      {},
                      [] { write_decimal_fixed(123, 2); },
                      {"write_decimal_fixed(123, 2) number writer",
                       "  write_char(31h '1') 0,1 tested int 21h 02h: AH=02h DL=31h",
                       "  write_char(32h '2') 0,2 tested int 21h 02h: AH=02h DL=32h",
                       "  write_char(33h '3') 0,3 tested int 21h 02h: AH=02h DL=33h"}},
        OperationCase{"write_digit",
                      {},
                      [] { write_digit(7); },
                      {"write_digit(7) number writer",
                       "  write_char(37h '7') 0,1 tested int 21h 02h: AH=02h DL=37h"}},
        OperationCase{"write_decimal_trimmed",
                      {},
                      [] { write_decimal_trimmed(42); },
                      {"write_decimal_trimmed(42) number writer",
                       "  write_char(34h '4') 0,1 tested int 21h 02h: AH=02h DL=34h",
                       "  write_char(32h '2') 0,2 tested int 21h 02h: AH=02h DL=32h"}},
        OperationCase{"write_octal_byte",
                      {},
                      [] { write_octal_byte(8); },
                      {"write_octal_byte(8) number writer",
                       "  write_char(30h '0') 0,1 tested int 21h 02h: AH=02h DL=30h",
                       "  write_char(31h '1') 0,2 tested int 21h 02h: AH=02h DL=31h",
                       "  write_char(30h '0') 0,3 tested int 21h 02h: AH=02h DL=30h",
                       "  write_char(6Fh 'o') 0,4 tested int 21h 02h: AH=02h DL=6Fh"}},
        OperationCase{"write_hex_byte",
                      {},
                      [] { write_hex_byte(75); },
                      {"write_hex_byte(75) number writer",
                       "  write_char(34h '4') 0,1 tested int 21h 02h: AH=02h DL=34h",
                       "  write_char(42h 'B') 0,2 tested int 21h 02h: AH=02h DL=42h",
                       "  write_char(68h 'h') 0,3 tested int 21h 02h: AH=02h DL=68h"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls exit_program from the body itself to see its own line, which the table above cuts off. The
// code appears as the argument, in AL, and again in the end line.
TEST(TracedOperations, ExitProgramIsTheLastRequestBeforeTheEnd) {
    const auto lines = trace_lines(traced([] { exit_program(7); }));
    EXPECT_EQ(lines, (std::vector<std::string>{"exit_program(7) 0,0 - int 21h 4Ch: AH=4Ch AL=07h",
                                               "ended with return code 7"}));
}

// Unlike OperationCase, lines here is the whole trace with its end line, because these bodies
// never reach the exit_program that traced adds.
struct EndCase {
    const char* name;
    Keys keys;
    std::function<void()> body;
    std::vector<std::string> lines;
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

class TracedEnds : public ::testing::TestWithParam<EndCase> {};

// The operation that the end came in is on record, and the end after it.
TEST_P(TracedEnds, WriteTheOperationTheyCameInAndTheCode) {
    const EndCase& c = GetParam();
    EXPECT_EQ(trace_lines(traced(c.body, c.keys)), c.lines);
}

// A taken break gives code 130 and ended input gives 1. In the first case the Ctrl-C is already
// waiting when write_char makes its break test, so the x is not shown and the cursor stays at 0,0.
// A routine cut off in this way keeps its head and the operation it was in, but gets no result
// line.
INSTANTIATE_TEST_SUITE_P(
    BreaksAndInputEnded, TracedEnds,
    ::testing::Values(
        EndCase{"break_taken_in_write_char",
                keys_ahead("\x03"),
                [] { write_char('x'); },
                {"write_char(78h 'x') 0,0 TAKEN int 21h 02h: AH=02h DL=78h",
                 "ended with return code 130"}},
        EndCase{"ctrl_c_read_by_read_key_echo",
                keys("\x03"),
                [] { read_key_echo(); },
                {"read_key_echo() 03h '\u2665' 0,0 TAKEN int 21h 01h: AH=01h -> AL=03h",
                 "ended with return code 130"}},
        EndCase{"break_inside_a_number_writer",
                keys("a") + keys_ahead("\x03"),
                [] {
                    // This read takes the a and makes no break test, so the Ctrl-C behind it is
                    // left for the first write_char of the number writer. That one stops at the
                    // leading 0 digit with the cursor still at 0,0.
                    read_key();
                    write_binary_byte(1);
                },
                {"read_key() 61h 'a' 0,0 - int 21h 07h: AH=07h -> AL=61h",
                 "write_binary_byte(1) number writer",
                 "  write_char(30h '0') 0,0 TAKEN int 21h 02h: AH=02h DL=30h",
                 "ended with return code 130"}},
        EndCase{"input_ended_in_a_guarded_read",
                {},
                [] { read_key_in_range('0', '9', KeyMode::plain); },
                {"read_key_in_range(30h '0', 39h '9', plain) guarded entry",
                 "  read_key() 0,0 - int 21h 07h: AH=07h -> none", "ended with return code 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Holds what the trace has passed on so far. A line still in the trace's buffer is absent from
// kept, which is how the tests tell buffered from written.
class KeptSink : public platform::TraceSink {
  public:
    void write(std::string_view bytes) override { kept += bytes; }
    std::string kept;
};

// The call that is begun after one finished write_char, and whether beginning it must push that
// earlier line out to the sink.
struct BeginCase {
    const char* name;
    platform::Call call;
    bool waits_for_a_key;
};

void PrintTo(const BeginCase& c, std::ostream* out) {
    *out << c.name;
}

class TraceBeforeAnOperation : public ::testing::TestWithParam<BeginCase> {};

// A trace read while the program waits for a key holds every line before the
// read; until then lines stay buffered, a guarded read's own head included.
TEST_P(TraceBeforeAnOperation, IsOnRecordOnlyWhenTheOperationWaitsForAKey) {
    // Declared before the trace, which goes on writing to it after construction, so that it is
    // destroyed later than the trace.
    KeptSink sink;
    // A clock that stands at 0 keeps the times in the text the same on each run.
    platform::Trace trace("program", sink, [] { return std::int64_t{0}; });
    const platform::Page page;
    // One complete operation, begun and ended, gives a finished line that can either wait in the
    // buffer or be on record.
    trace.begin({platform::Operation::write_char, 'x'});
    trace.end(page);
    // Left without its end on purpose: what counts is what begin has written by the time the
    // operation would start to wait.
    trace.begin(GetParam().call);
    // Both sides are booleans, so the case fails if the line is missing before a key read and also
    // if it is out too early before another call.
    EXPECT_EQ(sink.kept.find("write_char(78h 'x')") != std::string::npos,
              GetParam().waits_for_a_key)
        << sink.kept;
}

// The three direct key reads write the buffer out. wait_for_key does not, although it will read
// keys: its head only opens the routine, and the read it makes inside is a begin of its own.
INSTANTIATE_TEST_SUITE_P(
    KeyReadsAndOthers, TraceBeforeAnOperation,
    ::testing::Values(BeginCase{"read_key", {platform::Operation::read_key}, true},
                      BeginCase{"read_key_flushed", {platform::Operation::read_key_flushed}, true},
                      BeginCase{"read_key_echo", {platform::Operation::read_key_echo}, true},
                      BeginCase{"read_cell", {platform::Operation::read_cell}, false},
                      BeginCase{"write_char", {platform::Operation::write_char, 'y'}, false},
                      BeginCase{"wait_for_key", {platform::Operation::wait_for_key, 'b'}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A gate that writes the trace out as it stops, as a host that pauses does,
// and notes each call with the trace's last line at that moment, its blanks
// squeezed.
class NotingGate : public platform::OperationGate {
  public:
    explicit NotingGate(const KeptSink& sink) : sink_(sink) {}
    // Called from begin, before the new operation has a line. The flush comes first because the
    // note is taken from the sink, which would otherwise lack the lines still buffered.
    void before(const platform::Call& call) override {
        trace->flush();
        const std::string& kept = sink_.kept;
        std::string last;
        // The search starts at size - 2 to pass over the newline that ends the text. With
        // "ab\ncd\n" it finds index 2 and the copy starts at 3. When the heading is the only line,
        // rfind gives npos, and adding 1 wraps it to 0, the start of the text. The loop's bound
        // leaves out the final newline.
        for (std::size_t at = kept.rfind('\n', kept.size() - 2) + 1; at + 1 < kept.size(); ++at) {
            // A blank is copied only after a character that is not one, so leading blanks vanish
            // and a run becomes one. The indent goes too, unlike in trace_lines, because the time
            // stands before it.
            if (kept[at] != ' ' || (!last.empty() && last.back() != ' ')) {
                last.push_back(kept[at]);
            }
        }
        noted.push_back(platform::call_text(call) + " after: " + last);
    }
    // The trace takes the gate in its constructor, so the gate can learn the trace's address only
    // afterwards. It must be set before the first begin, since before() uses it without a check.
    platform::Trace* trace = nullptr;
    std::vector<std::string> noted;

  private:
    // A reference, so the sink must outlive the gate.
    const KeptSink& sink_;
};

// Each operation, a routine and those it makes alike, stops at the gate with
// every line before it on record, and nothing of its own yet.
TEST(TraceGate, StopsBeforeEachOperationWithTheLinesBeforeIt) {
    KeptSink sink;
    NotingGate gate(sink);
    platform::Trace trace(
        "program", sink, [] { return std::int64_t{0}; }, &gate);
    // Closes the circle between the two objects while no operation has begun yet.
    gate.trace = &trace;
    platform::Page page;
    using platform::Operation;
    trace.begin({Operation::write_tab});
    // Begun while write_tab is still open, which makes it an operation of that routine.
    trace.begin({Operation::write_char, '\t'});
    // Moves the cursor to column 8 before the operation ends. The trace takes the position from
    // the page given to end, hence the 0,8 in the last note.
    page.teletype('\t');
    trace.end(page);
    // Ends write_tab, the outer of the two. It adds no line, as the note for hide_cursor still
    // finds the write_char line last.
    trace.end(page);
    trace.begin({Operation::hide_cursor});
    trace.end(page);
    // The first note finds only the heading. The second finds the routine's head, so a head is
    // written at begin, whereas an operation's line is complete only at its end.
    EXPECT_EQ(gate.noted,
              (std::vector<std::string>{
                  "write_tab() after: # console operations of program: ms, operation, result, "
                  "cursor after, break test, PC request",
                  "write_char(09h '\u25CB') after: 0 write_tab() one write_char: TAB",
                  "hide_cursor() after: 0 write_char(09h '\u25CB') 0,8 - int 21h 02h: "
                  "AH=02h DL=09h"}));
}

// A call, the cursor position it meets, and the cell it concerns; no value means that it concerns
// no cell of the page.
struct CellCase {
    const char* name;
    platform::Call call;
    std::uint8_t cursor_row;
    std::uint8_t cursor_column;
    std::optional<platform::CellAt> cell;
};

void PrintTo(const CellCase& c, std::ostream* out) {
    *out << c.name;
}

class TouchedCell : public ::testing::TestWithParam<CellCase> {};

// The cursor is set first because touched_cell reads it from the page. The page accepts a position
// outside itself, such as column 80, and the answer is then no cell.
TEST_P(TouchedCell, IsTheCursorsOrTheTargetOrNone) {
    const CellCase& c = GetParam();
    platform::Page page;
    page.set_cursor(c.cursor_row, c.cursor_column);
    EXPECT_EQ(platform::touched_cell(c.call, page), c.cell);
}

using platform::CellAt;
using platform::Operation;

// Rows run from 0 to 24 and columns from 0 to 79, so 24,79 is still a cell while 25,0 and 0,80 lie
// one step outside. For set_cursor the arguments count and not the cursor: from 0,0 it gives
// 12,40. A routine is judged by where its output starts, even if two digits from 24,79 would run
// past the corner. Reads without echo, hide_cursor and exit_program give none, although the cursor
// stands on a cell.
INSTANTIATE_TEST_SUITE_P(
    OutputReadsAndScreen, TouchedCell,
    ::testing::Values(
        CellCase{"write_char_at_the_cursor", {Operation::write_char, 'a'}, 3, 5, CellAt{3, 5}},
        CellCase{"a_routine_where_its_output_starts",
                 {Operation::write_decimal_fixed, 42, 2},
                 24,
                 79,
                 CellAt{24, 79}},
        CellCase{"read_key_echo_where_it_echoes", {Operation::read_key_echo}, 1, 2, CellAt{1, 2}},
        CellCase{"put_cell_under_the_cursor", {Operation::put_cell, '$'}, 12, 40, CellAt{12, 40}},
        CellCase{"set_cursor_at_its_target", {Operation::set_cursor, 12, 40}, 0, 0, CellAt{12, 40}},
        CellCase{"set_cursor_off_the_page", {Operation::set_cursor, 25, 0}, 0, 0, std::nullopt},
        CellCase{"output_with_the_cursor_off_the_page",
                 {Operation::write_char, 'a'},
                 0,
                 80,
                 std::nullopt},
        CellCase{"read_key_without_echo", {Operation::read_key}, 3, 5, std::nullopt},
        CellCase{"wait_for_key", {Operation::wait_for_key, 'b'}, 3, 5, std::nullopt},
        CellCase{"hide_cursor", {Operation::hide_cursor}, 3, 5, std::nullopt},
        CellCase{"exit_program", {Operation::exit_program, 0}, 3, 5, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace console
