/*
 * Feeds KeyDecoder the byte sequences terminals send and compares the PC key codes that come out.
 * Most tests are tables of cases: decode passes each step's bytes one by one, or a timeout for a
 * pause, and collects the codes of all keys in one flat list. Broken sequences and terminal
 * replies are followed by an ordinary key, which must come through unharmed. Other tests first
 * announce a cursor position query, give the decoder a single-byte character set, or look at
 * single feeds to see when a key is complete. A decoder keeps state between bytes, so each case
 * starts with a new one.
 */
#include "core/key_decoder.hpp"

#include "core/cp437.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace console::platform {
namespace {

using namespace std::string_literals;

// No byte came in time: the host calls timeout().
struct Pause {};
constexpr Pause pause;

using Step = std::variant<std::string, Pause>;
using Codes = std::vector<unsigned>;

// The bytes of a step arrive without a pause, and two strings in a row are two reads with no
// timeout between them. An extended key adds two numbers to expected, 0 and its scan code. The
// literals carry the s suffix because it keeps a zero byte, as in Ctrl-Space, at which a plain C
// string would end.
struct Case {
    std::string name;
    std::vector<Step> steps;
    Codes expected;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

// Only the first count codes of a key are valid, so the rest of its array is left out. One feed
// can return several keys: after an Escape, which gives nothing by itself, the byte 3 brings out
// both 27 and 3.
void collect(const DecodedKeys& keys, Codes& codes) {
    for (const PcKey& key : keys) {
        codes.insert(codes.end(), key.codes.begin(), key.codes.begin() + key.count);
    }
}

// Runs the steps on the caller's decoder, so that the caller can go on to ask it whether it is
// still waiting or what cursor report it took.
Codes decode(KeyDecoder& decoder, const std::vector<Step>& steps) {
    Codes codes;
    for (const Step& step : steps) {
        if (std::holds_alternative<Pause>(step)) {
            collect(decoder.timeout(), codes);
            continue;
        }
        for (const char byte : std::get<std::string>(step)) {
            // char may be signed, and the cast makes a byte such as C3h arrive as 195 and not as a
            // negative number.
            collect(decoder.feed(static_cast<std::uint8_t>(byte)), codes);
        }
    }
    return codes;
}

// Names the tests after their cases. GoogleTest takes only letters, digits and underscores here
// and needs each name to be unique within its suite, which a new case has to respect.
std::string test_name(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// Every case ends where nothing is pending: a complete sequence needs no
// timeout, and a broken one leaves the decoder back at the start.
class KeyDecoderCases : public testing::TestWithParam<Case> {};

TEST_P(KeyDecoderCases, DecodeToPcCodes) {
    KeyDecoder decoder;
    EXPECT_EQ(decode(decoder, GetParam().steps), GetParam().expected);
    EXPECT_FALSE(decoder.waiting());
}

// ---- Keys with a character ----

INSTANTIATE_TEST_SUITE_P(
    Characters, KeyDecoderCases,
    testing::Values(Case{"printable", {"a Z~0"s}, {'a', ' ', 'Z', '~', '0'}},
                    Case{"enter", {"\r"s}, {13}}, Case{"line_feed_is_ctrl_j", {"\n"s}, {10}},
                    Case{"backspace_del", {"\177"s}, {8}}, Case{"backspace_bs", {"\b"s}, {8}},
                    Case{"tab", {"\t"s}, {9}}, Case{"ctrl_letters", {"\001\003\032"s}, {1, 3, 26}},
                    Case{"ctrl_punctuation", {"\034\035\036\037"s}, {28, 29, 30, 31}},
                    Case{"ctrl_space_is_extended_3", {"\0"s}, {0, 3}}),
    test_name);

// ---- Extended keys: every row and column of the PC's table ----

struct ExtendedRow {
    std::string name;
    std::string number; // before ';' in the modified form; "" for the letter keys
    // The byte that ends the sequence: a letter of its own for some keys, or the tilde, where the
    // number before it tells the keys apart.
    char final_byte;
    // pc_table_cases picks from this by index, so the order must stay that of its columns array.
    std::array<unsigned, 4> scan; // plain, Shift, Ctrl, Alt
};

// Shift has codes of its own only for the function keys. For the cursor and editing keys the
// second entry repeats the first, so Shift+Home gives 47h as Home does.
const std::vector<ExtendedRow> pc_table = {
    {"F1", "", 'P', {0x3B, 0x54, 0x5E, 0x68}},    {"F2", "", 'Q', {0x3C, 0x55, 0x5F, 0x69}},
    {"F3", "", 'R', {0x3D, 0x56, 0x60, 0x6A}},    {"F4", "", 'S', {0x3E, 0x57, 0x61, 0x6B}},
    {"F5", "15", '~', {0x3F, 0x58, 0x62, 0x6C}},  {"F6", "17", '~', {0x40, 0x59, 0x63, 0x6D}},
    {"F7", "18", '~', {0x41, 0x5A, 0x64, 0x6E}},  {"F8", "19", '~', {0x42, 0x5B, 0x65, 0x6F}},
    {"F9", "20", '~', {0x43, 0x5C, 0x66, 0x70}},  {"F10", "21", '~', {0x44, 0x5D, 0x67, 0x71}},
    {"F11", "23", '~', {0x85, 0x87, 0x89, 0x8B}}, {"F12", "24", '~', {0x86, 0x88, 0x8A, 0x8C}},
    {"Home", "", 'H', {0x47, 0x47, 0x77, 0x97}},  {"Up", "", 'A', {0x48, 0x48, 0x8D, 0x98}},
    {"PgUp", "5", '~', {0x49, 0x49, 0x84, 0x99}}, {"Left", "", 'D', {0x4B, 0x4B, 0x73, 0x9B}},
    {"Right", "", 'C', {0x4D, 0x4D, 0x74, 0x9D}}, {"End", "", 'F', {0x4F, 0x4F, 0x75, 0x9F}},
    {"Down", "", 'B', {0x50, 0x50, 0x91, 0xA0}},  {"PgDn", "6", '~', {0x51, 0x51, 0x76, 0xA1}},
    {"Ins", "2", '~', {0x52, 0x52, 0x92, 0xA2}},  {"Del", "3", '~', {0x53, 0x53, 0x93, 0xA3}},
};

// xterm's forms: CSI [n] final unmodified, CSI n;m final with n 1 for the letter keys.
std::vector<Case> pc_table_cases() {
    struct Column {
        const char* name;
        const char* modifier;
    };
    // xterm's modifier number is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl, hence 2, 5 and 3 in
    // the order of the scan codes. The plain key has no modifier, and the empty text selects the
    // short form below.
    constexpr std::array<Column, 4> columns = {
        {{"plain", ""}, {"shift", "2"}, {"ctrl", "5"}, {"alt", "3"}}};
    std::vector<Case> cases;
    for (const ExtendedRow& row : pc_table) {
        for (std::size_t column = 0; column < columns.size(); ++column) {
            const std::string modifier = columns[column].modifier;
            std::string bytes = "\033[";
            if (modifier.empty()) {
                bytes += row.number;
            } else {
                // F5 with Ctrl becomes ESC [ 15;5~ and must give 0, 62h. Home has no number, so
                // with Alt it becomes ESC [ 1;3H and must give 0, 97h: the 1 only holds the first
                // place.
                bytes += (row.number.empty() ? "1" : row.number) + ";" + modifier;
            }
            bytes += row.final_byte;
            // Every key is crossed with every column: 22 rows and 4 columns make 88 cases.
            cases.push_back(
                {row.name + "_" + columns[column].name, {bytes}, {0, row.scan[column]}});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(PcTable, KeyDecoderCases, testing::ValuesIn(pc_table_cases()), test_name);

// The same keys in other terminals' forms must give the same codes: ESC O and a letter, tilde
// numbers for Home, End and F1 to F4, and the Linux console's ESC [[. A parameter left out takes
// its default, so ESC [;5A is Ctrl+Up, 8Dh, and ESC [5;~ is a plain PgUp, 49h. Ctrl+Shift+Tab has
// no code and must vanish without leaving anything behind.
INSTANTIATE_TEST_SUITE_P(
    OtherEncodings, KeyDecoderCases,
    testing::Values(
        Case{"ss3_up", {"\033OA"s}, {0, 0x48}}, Case{"ss3_down", {"\033OB"s}, {0, 0x50}},
        Case{"ss3_right", {"\033OC"s}, {0, 0x4D}}, Case{"ss3_left", {"\033OD"s}, {0, 0x4B}},
        Case{"ss3_home", {"\033OH"s}, {0, 0x47}}, Case{"ss3_end", {"\033OF"s}, {0, 0x4F}},
        Case{"ss3_f1", {"\033OP"s}, {0, 0x3B}}, Case{"ss3_f2", {"\033OQ"s}, {0, 0x3C}},
        Case{"ss3_f3", {"\033OR"s}, {0, 0x3D}}, Case{"ss3_f4", {"\033OS"s}, {0, 0x3E}},
        Case{"ss3_modifier_alone", {"\033O5P"s}, {0, 0x5E}},
        Case{"ss3_modifier_after_1", {"\033O1;2R"s}, {0, 0x56}},
        Case{"tilde_home_1", {"\033[1~"s}, {0, 0x47}},
        Case{"tilde_home_7", {"\033[7~"s}, {0, 0x47}}, Case{"tilde_end_4", {"\033[4~"s}, {0, 0x4F}},
        Case{"tilde_end_8", {"\033[8~"s}, {0, 0x4F}},
        Case{"tilde_ctrl_home_7", {"\033[7;5~"s}, {0, 0x77}},
        Case{"tilde_f1", {"\033[11~"s}, {0, 0x3B}}, Case{"tilde_f2", {"\033[12~"s}, {0, 0x3C}},
        Case{"tilde_f3", {"\033[13~"s}, {0, 0x3D}}, Case{"tilde_f4", {"\033[14~"s}, {0, 0x3E}},
        Case{"tilde_shift_f1", {"\033[11;2~"s}, {0, 0x54}},
        Case{"linux_f1", {"\033[[A"s}, {0, 0x3B}}, Case{"linux_f2", {"\033[[B"s}, {0, 0x3C}},
        Case{"linux_f3", {"\033[[C"s}, {0, 0x3D}}, Case{"linux_f4", {"\033[[D"s}, {0, 0x3E}},
        Case{"linux_f5", {"\033[[E"s}, {0, 0x3F}}, Case{"shift_tab", {"\033[Z"s}, {0, 0x0F}},
        Case{"shift_tab_with_modifier", {"\033[1;2Z"s}, {0, 0x0F}},
        Case{"ctrl_shift_tab_has_no_code", {"\033[1;6Z"s}, {}},
        Case{"modifier_1_is_plain", {"\033[1;1A"s}, {0, 0x48}},
        Case{"first_parameter_1", {"\033[1A"s}, {0, 0x48}},
        Case{"first_parameter_left_out", {"\033[;5A"s}, {0, 0x8D}},
        Case{"modifier_left_out", {"\033[5;~"s}, {0, 0x49}},
        Case{"keypad_enter", {"\033OM"s}, {13}},
        Case{"keypad_digits", {"\033Op\033Oy"s}, {'0', '9'}},
        Case{"keypad_operators", {"\033Oj\033Ok\033Om\033Oo\033OX"s}, {'*', '+', '-', '/', '='}},
        Case{"keys_in_a_row", {"\033[A\033[B\033OPx"s}, {0, 0x48, 0, 0x50, 0, 0x3B, 'x'}}),
    test_name);

// Ctrl over Alt over Shift.
INSTANTIATE_TEST_SUITE_P(
    ModifierPrecedence, KeyDecoderCases,
    testing::Values(Case{"ctrl_shift", {"\033[1;6A"s}, {0, 0x8D}},
                    Case{"alt_shift", {"\033[1;4A"s}, {0, 0x98}},
                    Case{"ctrl_alt", {"\033[1;7D"s}, {0, 0x73}},
                    Case{"ctrl_alt_shift", {"\033[3;8~"s}, {0, 0x93}},
                    Case{"meta_bit_ignored", {"\033[1;13B"s}, {0, 0x91}},
                    Case{"shift_f5_f12", {"\033[15;2~\033[24;2~"s}, {0, 0x58, 0, 0x88}}),
    test_name);

// ---- Alt ----

// As the PC's table lists them.
constexpr std::string_view alt_letters = "Q10 W11 E12 R13 T14 Y15 U16 I17 O18 P19 A1E S1F D20 "
                                         "F21 G22 H23 J24 K25 L26 Z2C X2D C2E V2F B30 N31 M32";

// Alt arrives as an Escape directly before the character. Letters, digits, minus and equals turn
// into extended keys, while a character for which the PC has no Alt code is swallowed together
// with its Escape.
std::vector<Case> alt_cases() {
    std::vector<Case> cases;
    // An entry is a letter, two hex digits and a blank, four characters in all, so Q10 says that
    // Alt+Q has scan code 10h. A new entry has to keep this width.
    for (std::size_t i = 0; i < alt_letters.size(); i += 4) {
        const char upper = alt_letters[i];
        const auto scan = static_cast<unsigned>(
            std::stoul(std::string(alt_letters.substr(i + 1, 2)), nullptr, 16));
        const char lower = static_cast<char>(upper - 'A' + 'a');
        cases.push_back({"alt_"s + lower, {"\033"s + lower}, {0, scan}});
        // ESC O begins SS3, ESC P and ESC X a terminal's string: Alt+Shift
        // with these stands out only once no byte follows.
        std::vector<Step> shifted{"\033"s + upper};
        if (upper == 'O' || upper == 'P' || upper == 'X') {
            shifted.emplace_back(pause);
        }
        // Shift makes no difference to the code: the capital expects the same scan code as the
        // small letter.
        cases.push_back({"alt_shift_"s + upper, shifted, {0, scan}});
    }
    const std::string digits = "1234567890-=";
    // The scan codes run on in the order of the keyboard's top row: 1 gives 78h, 0 at index 9
    // gives 81h, minus 82h and equals 83h.
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Minus and equals are spelt out because a test name cannot contain the signs themselves.
        const std::string name = i < 10    ? "alt_"s + digits[i]
                                 : i == 10 ? "alt_minus"
                                           : "alt_equals";
        cases.push_back({name, {"\033"s + digits[i]}, {0, 0x78u + static_cast<unsigned>(i)}});
    }
    // The x behind each shows that just one character was swallowed. The case is named by the
    // character's number, 33 for the exclamation mark, again to keep the test name valid.
    for (const char c : std::string_view("!/ ;`~\\")) {
        cases.push_back({"alt_without_code_" + std::to_string(c), {"\033"s + c + "x"}, {'x'}});
    }
    // ESC [ opens a longer sequence, so Alt with the bracket is settled only by the timeout.
    // Without the pause the x would be read as the end of that sequence.
    cases.push_back({"alt_bracket_without_code", {"\033["s, pause, "x"s}, {'x'}});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Alt, KeyDecoderCases, testing::ValuesIn(alt_cases()), test_name);

// ---- Escape ----

INSTANTIATE_TEST_SUITE_P(
    Escape, KeyDecoderCases,
    testing::Values(Case{"lone_escape_after_timeout", {"\033"s, pause}, {27}},
                    Case{"escape_then_key", {"\033"s, pause, "a"s}, {27, 'a'}},
                    Case{"escape_escape", {"\033\033"s, pause}, {27, 27}},
                    Case{"escape_then_sequence", {"\033\033[A"s}, {27, 0, 0x48}},
                    Case{"escape_then_ctrl_c", {"\033\003"s}, {27, 3}},
                    Case{"escape_then_enter", {"\033\r"s}, {27, 13}},
                    Case{"escape_then_backspace", {"\033\177"s}, {27, 8}},
                    Case{"escape_then_ctrl_space", {"\033\0"s}, {27, 0, 3}},
                    Case{"timeout_with_nothing_begun", {pause, "a"s, pause}, {'a'}}),
    test_name);

// ---- UTF-8 ----

INSTANTIATE_TEST_SUITE_P(
    Utf8, KeyDecoderCases,
    testing::Values(Case{"italian_vowels", {"àèéìòù"s}, {0x85, 0x8A, 0x82, 0x8D, 0x95, 0x97}},
                    Case{"c_cedilla", {"Ç"s}, {0x80}}, Case{"sharp_s", {"ß"s}, {0xE1}},
                    Case{"three_bytes", {"░₧"s}, {0xB0, 0x9E}},
                    Case{"no_break_space", {"\u00A0"s}, {0xFF}},
                    Case{"not_in_cp437", {"€a"s}, {'a'}},
                    Case{"pictograph_typed", {"☺a"s}, {0x01, 'a'}},
                    Case{"section_and_pilcrow", {"§¶"s}, {0x15, 0x14}},
                    Case{"four_bytes", {"\U0001F600a"s}, {'a'}},
                    Case{"mixed_with_ascii", {"caffè!"s}, {'c', 'a', 'f', 'f', 0x8A, '!'}}),
    test_name);

// ---- Broken input: dropped whole, and the next key comes through ----

std::vector<Case> broken_cases() {
    // A byte that cannot continue a sequence drops what was begun and then counts afresh: in ESC
    // [1; ESC [B the second Escape starts Down, 50h, and a Ctrl-C still arrives as 3. A
    // well-formed but unknown sequence goes with its final byte, so of ESC [1;5ab only b is left.
    // The inputs of 100000 characters check that endless parameters neither overflow into a valid
    // key nor stop the decoder from finding the end.
    return {
        // Cut off by the timeout.
        {"cut_csi", {"\033[1;5"s, pause, "a"s}, {'a'}},
        {"cut_ss3", {"\033O5"s, pause, "a"s}, {'a'}},
        {"cut_linux", {"\033[["s, pause, "a"s}, {'a'}},
        {"cut_utf8", {"\xC3"s, pause, "a"s}, {'a'}},
        {"cut_utf8_three_bytes", {"\xE2\x96"s, pause, "a"s}, {'a'}},
        // Cut off by a byte that cannot continue it.
        {"escape_inside_csi", {"\033[1;\033[B"s}, {0, 0x50}},
        {"ctrl_c_inside_csi", {"\033[1\003"s}, {3}},
        {"del_inside_csi", {"\033[2\177"s}, {8}},
        {"utf8_inside_csi", {"\033[1é"s}, {0x82}},
        {"ctrl_c_inside_ss3", {"\033O\003"s}, {3}},
        {"ctrl_c_inside_linux", {"\033[[\003"s}, {3}},
        {"ascii_inside_utf8", {"\xC3"s + "a"}, {'a'}},
        {"escape_inside_utf8", {"\xE2\x96\033[A"s}, {0, 0x48}},
        {"latin1_byte", {"\xE9x"s}, {'x'}},
        // Read to the end and dropped.
        {"unknown_final_consumed", {"\033[1;5ab"s}, {'b'}},
        {"unknown_letter", {"\033[Ea"s}, {'a'}},
        {"unknown_ss3", {"\033Oaz"s}, {'z'}},
        {"unknown_linux", {"\033[[Fa"s}, {'a'}},
        {"unknown_tilde", {"\033[9~\033[16~\033[22~a"s}, {'a'}},
        {"tilde_without_number", {"\033[~a"s}, {'a'}},
        {"bracketed_paste_marks", {"\033[200~x\033[201~"s}, {'x'}},
        {"focus_report", {"\033[I\033[Oa"s}, {'a'}},
        {"letter_with_count", {"\033[2A\033[2;5Aa"s}, {'a'}},
        {"keypad_with_modifier", {"\033O5Ma"s}, {'a'}},
        {"too_many_parameters", {"\033[1;5;2Ax"s}, {'x'}},
        {"parameter_too_large", {"\033[1;99999Ax"s}, {'x'}},
        {"endless_parameter", {"\033[" + std::string(100000, '9') + "Ax"}, {'x'}},
        {"endless_separators", {"\033[" + std::string(100000, ';') + "Ax"}, {'x'}},
        {"private_marker", {"\033[?1Ax"s}, {'x'}},
        {"mouse_report", {"\033[<0;10;5Mx"s}, {'x'}},
        {"sub_parameter", {"\033[1;5:1Ax"s}, {'x'}},
        {"intermediate_byte", {"\033[1 Ax"s}, {'x'}},
        {"stray_continuation", {"\x80\xBFx"s}, {'x'}},
        {"overlong_two_bytes", {"\xC0\x80\xC1\xBFx"s}, {'x'}},
        {"overlong_three_bytes", {"\xE0\x83\xA9x"s}, {'x'}}, // é
        {"overlong_four_bytes", {"\xF0\x80\x83\xA9x"s}, {'x'}},
        {"surrogate", {"\xED\xA0\x80x"s}, {'x'}},
        {"beyond_unicode", {"\xF4\x90\x80\x80\xF5\xFFx"s}, {'x'}},
        {"alt_with_character", {"\033éx"s}, {'x'}},
        {"alt_with_invalid_utf8", {"\033\x80x"s}, {'x'}},
        {"c1_csi_byte", {"\x9B"s + "Ax"}, {'A', 'x'}},
    };
}

// ---- The terminal's own replies: dropped whole, however they end ----

std::vector<Case> reply_cases() {
    // The digit after each reply is the key that must survive. Strings end with ESC \, a title
    // also with the bell; an Escape followed by anything else breaks the string off and begins a
    // sequence of its own, and byte 24 (octal 030) cancels it. After ESC [M exactly three bytes
    // belong to the mouse report whatever their values, so of !!!3 only the 3 is a key.
    return {
        {"version_reply_dcs", {"\033P>|XTerm(372)\033\\3"s}, {'3'}},
        {"colour_reply_osc_st", {"\033]11;rgb:0000/0000/0000\033\\3"s}, {'3'}},
        {"title_osc_bel", {"\033]0;title\a3"s}, {'3'}},
        {"application_string", {"\033_payload 123\033\\3"s}, {'3'}},
        {"privacy_message", {"\033^secret 9\033\\3"s}, {'3'}},
        {"start_of_string", {"\033Xany 45\033\\3"s}, {'3'}},
        {"string_with_controls_and_utf8", {"\033P1$r0m\r\n\tà\033\\3"s}, {'3'}},
        {"string_in_two_reads", {"\033P>|XT"s, "erm(372)\033\\3"s}, {'3'}},
        {"string_broken_by_a_sequence", {"\033]0;ti\033[Ax"s}, {0, 0x48, 'x'}},
        {"string_cancelled", {"\033]0;ti\030x"s}, {'x'}},
        {"string_cut_by_the_timeout", {"\033]0;ti"s, pause, "x"s}, {'x'}},
        {"x10_mouse_report", {"\033[M!!!3"s}, {'3'}},
        {"x10_mouse_report_high_bytes", {"\033[M\xA0\xFF\x80"s + "3"}, {'3'}},
        {"two_replies_back_to_back", {"\033P>|XTerm(372)\033\\\033[M #!8"s}, {'8'}},
        {"device_attributes", {"\033[?64;1;2;6;9;15;18;21;22c3"s}, {'3'}},
    };
}

INSTANTIATE_TEST_SUITE_P(TerminalReplies, KeyDecoderCases, testing::ValuesIn(reply_cases()),
                         test_name);

INSTANTIATE_TEST_SUITE_P(Broken, KeyDecoderCases, testing::ValuesIn(broken_cases()), test_name);

// ---- The reply to a cursor position query: taken, never a key ----

struct ReportCase {
    std::string name;
    std::vector<Step> steps; // after the query was sent
    // The codes of the keys typed around the reply; the reply itself must add nothing here.
    Codes expected;
    // Empty where no step holds a complete reply to the query.
    std::optional<std::pair<unsigned, unsigned>> report; // row and column
};

std::ostream& operator<<(std::ostream& out, const ReportCase& c) {
    return out << c.name;
}

class CursorReportCases : public testing::TestWithParam<ReportCase> {};

TEST_P(CursorReportCases, TakenWholeBesideTheKeys) {
    const ReportCase& c = GetParam();
    KeyDecoder decoder;
    // Has to come before the bytes are fed: with nothing awaited, a reply such as ESC [1;5R is
    // decoded as Ctrl+F3.
    decoder.await_cursor_report();
    EXPECT_EQ(decode(decoder, c.steps), c.expected);
    const auto report = decoder.take_cursor_report();
    // An ASSERT, so that the test stops here when only one side has a value; going on could read
    // the case's empty optional.
    ASSERT_EQ(report.has_value(), c.report.has_value());
    if (report) {
        EXPECT_EQ(std::make_pair(unsigned{report->row}, unsigned{report->column}), *c.report);
    }
    // Taking the report also clears it, so a second call finds nothing and an old position cannot
    // pass for a new one.
    EXPECT_FALSE(decoder.take_cursor_report()) << "taken once";
}

// A reply needs two parameters and no private marker; ESC [5R and ESC [?3;7R are neither replies
// nor keys. After the first reply the decoder stops expecting one, so the second sequence in
// second_reply is Ctrl+F3, 60h. The last case shows that keys and a timeout in between do not end
// the wait.
INSTANTIATE_TEST_SUITE_P(
    Replies, CursorReportCases,
    testing::Values(
        ReportCase{"reply", {"\033[12;34R"s}, {}, {{12, 34}}},
        // Ctrl-F3 sends the same bytes when nothing is awaited.
        ReportCase{"reply_on_row_one", {"\033[1;5R"s}, {}, {{1, 5}}},
        ReportCase{"keys_on_either_side", {"a\033[3;7Rb"s}, {'a', 'b'}, {{3, 7}}},
        ReportCase{"reply_in_two_reads", {"\033[3;"s, "7R"s}, {}, {{3, 7}}},
        ReportCase{"largest_column", {"\033[1;9999R"s}, {}, {{1, 9999}}},
        // Only the reply awaited: the next is a key again.
        ReportCase{"second_reply", {"\033[3;7R\033[1;5R"s}, {0, 0x60}, {{3, 7}}},
        ReportCase{"other_sequences_still_keys", {"\033[A\033[1;5A"s}, {0, 0x48, 0, 0x8D}, {}},
        ReportCase{"one_parameter_no_reply", {"\033[5Rx"s}, {'x'}, {}},
        ReportCase{"private_marker_no_reply", {"\033[?3;7Rx"s}, {'x'}, {}},
        ReportCase{"cut_by_the_timeout", {"\033[3;"s, pause, "x"s}, {'x'}, {}},
        // A reply that comes after the wait for it gave up is still no key.
        ReportCase{"late_after_keys", {"ab"s, pause, "\033[1;5Rc"s}, {'a', 'b', 'c'}, {{1, 5}}}),
    [](const testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

// ---- A single-byte character set: Latin-1, whose bytes are their code points ----

class SingleByteCases : public testing::TestWithParam<Case> {};

TEST_P(SingleByteCases, DecodeToPcCodes) {
    SingleByteCodes latin1{};
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        // Latin-1 bytes equal their code points, so the byte can be looked up as it is: E9h, é,
        // puts 82h at index 69h. A character that CP437 lacks gets 0, which the decoder takes as
        // no key.
        latin1[byte - 0x80] = cp437::from_unicode(byte).value_or(0);
    }
    // With a table the decoder reads each byte from 80h up as one character and no longer as part
    // of UTF-8, so no byte of this kind leaves it waiting.
    KeyDecoder decoder(latin1);
    EXPECT_EQ(decode(decoder, GetParam().steps), GetParam().expected);
    EXPECT_FALSE(decoder.waiting());
}

// The characters at A7h and B6h have the CP437 codes 15h and 14h, which lie in the control range
// and must still come out as typed characters. Escape sequences and Alt work as they do with
// UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Latin1, SingleByteCases,
    testing::Values(Case{"accented_letters", {"\xE9\xE0\xFC"s}, {0x82, 0x85, 0x81}},
                    Case{"section_and_pilcrow_below_80h", {"\xA7\xB6"s}, {0x15, 0x14}},
                    Case{"absent_from_cp437_gives_nothing",
                         {"a\xC0\x80"
                          "b"s},
                         {'a', 'b'}},
                    // Not a UTF-8 lead byte and its continuation: two keys.
                    Case{"no_utf8_sequence", {"\xE9\xA7"s}, {0x82, 0x15}},
                    Case{"alt_with_a_character_gives_nothing", {"\x1B\xE9z"s}, {'z'}},
                    Case{"sequences_as_in_utf8", {"\x1B[A\xE9"s}, {0, 0x48, 0x82}}),
    test_name);

// The counterpart of reply_on_row_one above: the same bytes without await_cursor_report are a key
// and leave no report to take.
TEST(KeyDecoderTest, RowOneReplyUnawaitedIsCtrlF3) {
    KeyDecoder decoder;
    EXPECT_EQ(decode(decoder, {"\033[1;5R"s}), (Codes{0, 0x60}));
    EXPECT_FALSE(decoder.take_cursor_report());
}

// ---- Waiting ----

TEST(KeyDecoderTest, WaitsWhileASequenceIsOpen) {
    // Beginnings of each kind: a bare Escape, the three sequence openers, one with a parameter,
    // and UTF-8 characters cut after one byte of two and after three of four.
    for (const std::string_view begun :
         {"\033", "\033[", "\033[1;", "\033O", "\033[[", "\xC3", "\xF0\x9F\x98"}) {
        KeyDecoder decoder;
        for (const char byte : begun) {
            EXPECT_EQ(decoder.feed(static_cast<std::uint8_t>(byte)).count, 0) << begun;
        }
        EXPECT_TRUE(decoder.waiting()) << begun;
        // What the timeout returns is left aside, since it differs: the lone Escape becomes the
        // key 27, while the other beginnings are dropped.
        decoder.timeout();
        EXPECT_FALSE(decoder.waiting()) << begun;
    }
}

// The 0 and the scan code come together in one PcKey from the last byte's feed, so a caller never
// holds half of an extended key.
TEST(KeyDecoderTest, ExtendedKeyCompletesInOneStepAsOneWholeKey) {
    KeyDecoder decoder;
    decoder.feed(0x1B);
    decoder.feed('[');
    const DecodedKeys keys = decoder.feed('A');
    ASSERT_EQ(keys.count, 1);
    EXPECT_EQ(keys.keys[0], PcKey::extended(0x48));
}

// A Ctrl-C is the key 3 itself; Ctrl-Space's scan code 3 is none.
TEST(KeyDecoderTest, OnlyTheKeyThreeIsCtrlC) {
    KeyDecoder decoder;
    const DecodedKeys ctrl_c = decoder.feed(0x03);
    ASSERT_EQ(ctrl_c.count, 1);
    EXPECT_TRUE(ctrl_c.keys[0].ctrl_c);
    // Ctrl-Space also contains a 3, as the scan code behind a 0. Code that looked for a 3 among
    // the codes would take it for a break, which is why the key carries the ctrl_c flag.
    const DecodedKeys ctrl_space = decoder.feed(0x00);
    ASSERT_EQ(ctrl_space.count, 1);
    EXPECT_EQ(ctrl_space.keys[0], PcKey::extended(0x03));
    EXPECT_FALSE(ctrl_space.keys[0].ctrl_c);
}

} // namespace
} // namespace console::platform
