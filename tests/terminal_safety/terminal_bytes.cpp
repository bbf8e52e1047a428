/*
 * Scans a program's terminal output and lists the controls it should not contain at the given
 * stage. One pass goes from byte to byte; at an escape it measures the whole sequence, judges it
 * and steps past it, so its parameters are not read as text. An empty reason means permitted, and
 * the leaving stage permits more than the others. A finding does not end the scan, so one call can
 * report several, each with its offset and a printable excerpt.
 */
#include "terminal_bytes.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "support/utf8.hpp"

namespace terminal_safety {

namespace {

constexpr char escape = '\x1b';

// DEC private modes a frame may set: the cursor's visibility and blinking.
constexpr int frame_private_modes[] = {25, 12};
// What ending adds: the alternate screen and the application keypad.
constexpr int leaving_private_modes[] = {1049, 1};
// The ANSI insert mode, which a display may use to insert characters.
constexpr int insert_mode = 4;

// With no digits or semicolons, parameters stays empty, which differs from an explicit 0.
struct ControlSequence {
    bool private_marker = false;
    std::vector<int> parameters;
    char final_byte = 0;
    std::size_t length = 0; // 0: it breaks off before its final byte
};

// Expects ESC [ at start. For "\e[?1049h" it gives the private marker, parameters {1049}, final
// byte 'h' and length 8.
ControlSequence parse_control_sequence(std::string_view bytes, std::size_t start) {
    ControlSequence sequence;
    std::size_t at = start + 2; // past ESC [
    if (at < bytes.size() && bytes[at] == '?') {
        sequence.private_marker = true;
        ++at;
    }
    int parameter = 0;
    bool in_parameter = false;
    for (; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (c >= '0' && c <= '9') {
            parameter = parameter * 10 + (c - '0');
            in_parameter = true;
        } else if (c == ';') {
            sequence.parameters.push_back(parameter);
            parameter = 0;
            in_parameter = false;
        } else if (c >= 0x20 && c <= 0x3F) {
            continue; // intermediate or other parameter bytes
        } else {
            // A parameter left empty beside a semicolon counts as 0, so "4;" gives {4, 0}.
            if (in_parameter || !sequence.parameters.empty()) {
                sequence.parameters.push_back(parameter);
            }
            sequence.final_byte = c;
            sequence.length = at - start + 1;
            return sequence;
        }
    }
    return sequence;
}

bool contains(const auto& list, int value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// One mode outside the lists refuses the whole sequence: "\e[?25;1049h" passes only when leaving.
// Without parameters nothing is refused.
bool mode_permitted(const ControlSequence& sequence, Stage stage) {
    return std::all_of(sequence.parameters.begin(), sequence.parameters.end(), [&](int mode) {
        if (!sequence.private_marker) {
            return mode == insert_mode;
        }
        return contains(frame_private_modes, mode) ||
               (stage == Stage::leaving && contains(leaving_private_modes, mode));
    });
}

// Why a complete control sequence may not appear, or empty.
std::string refusal(const ControlSequence& sequence, Stage stage) {
    const std::vector<int>& p = sequence.parameters;
    switch (sequence.final_byte) {
    case 'J':
        // Erasing from the cursor on, "\e[J" or "\e[0J", passes; "\e[2J" does not.
        return !p.empty() && p.front() >= 2 ? "erase of the whole screen" : "";
    case 'h':
    case 'l':
        return mode_permitted(sequence, stage) ? "" : "mode change";
    case 't':
        return stage == Stage::leaving ? "" : "window or title operation";
    case 'c':
    case 'n':
        return "terminal query";
    case 'p':
        return "terminal reset";
    default:
        return "";
    }
}

// Why the escape sequence at start may not appear, or empty; sets length.
std::string escape_refusal(std::string_view bytes, std::size_t start, Stage stage,
                           std::size_t& length) {
    // Holds for the cases below that set no other length. After a string sequence's two opening
    // bytes the scan therefore goes on inside its payload.
    length = 2;
    if (start + 1 >= bytes.size()) {
        return "escape at the end";
    }
    switch (bytes[start + 1]) {
    case '[': {
        const ControlSequence sequence = parse_control_sequence(bytes, start);
        if (sequence.length == 0) {
            // Takes in all that is left, so the scan ends with this one finding.
            length = bytes.size() - start;
            return "control sequence that breaks off";
        }
        length = sequence.length;
        return refusal(sequence, stage);
    }
    case ']':
    case 'P':
    case '_':
    case '^':
    case 'X':
        return "string sequence (title, device control)";
    case 'c':
        return "terminal reset";
    case '(':
    case ')':
        // May reach past the end when the third byte is absent; substr then shortens the excerpt
        // and the scan loop stops.
        length = 3;
        return start + 2 < bytes.size() && bytes[start + 2] == 'B' ? "" : "character set switch";
    default:
        return "";
    }
}

// A C0 control a display uses to move the cursor or ring the bell.
bool display_control(char c) {
    return c == '\a' || c == '\b' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

std::vector<std::string> unexpected_controls(std::string_view bytes, bool utf8, Stage stage) {
    std::vector<std::string> found;
    const auto report = [&](std::size_t at, std::size_t length, const std::string& why) {
        // The excerpt is cut to 16 bytes, but the scan still advances by the full length.
        found.push_back(why + " at byte " + std::to_string(at) + ": \"" +
                        escaped(bytes.substr(at, std::min<std::size_t>(length, 16))) + "\"");
    };
    for (std::size_t at = 0; at < bytes.size();) {
        const char c = bytes[at];
        // Plain char may be signed, so the range checks below need the unsigned value.
        const auto byte = static_cast<std::uint8_t>(c);
        std::size_t length = 1;
        if (c == escape) {
            if (const std::string why = escape_refusal(bytes, at, stage, length); !why.empty()) {
                report(at, length, why);
            }
        } else if ((byte < 0x20 && !display_control(c)) || byte == 0x7F) {
            report(at, 1, "control character");
        } else if (byte >= 0x80 && !utf8) {
            report(at, 1, "byte with bit 7 set (a C1 control on such a terminal)");
        } else if (byte >= 0x80) {
            // Decoding first keeps continuation bytes from being taken for C1 controls: C2 9B is
            // U+009B and reported, while E2 82 AC is one permitted character.
            const auto character = test_support::first_utf8_character(bytes.substr(at));
            if (!character) {
                // Length stays 1, so the scan resumes at the very next byte.
                report(at, 1, "malformed UTF-8");
            } else {
                length = character->length;
                if (character->code >= 0x80 && character->code <= 0x9F) {
                    report(at, length, "C1 control");
                }
            }
        }
        at += length;
    }
    return found;
}

std::string escaped(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (c == escape) {
            text += "\\e";
        } else if (byte < 0x20 || byte == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            text += hex;
        } else {
            // Bytes from 0x80 up are copied unchanged, which keeps UTF-8 text readable in the
            // message.
            text += c;
        }
    }
    return text;
}

} // namespace terminal_safety
