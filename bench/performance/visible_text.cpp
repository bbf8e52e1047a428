/*
 * Runs each byte of terminal output through a small state machine and appends the printable ones
 * to text_. The state outlives the call, so a sequence cut between two calls of feed goes on where
 * it stopped.
 */
#include "visible_text.hpp"

namespace performance {

namespace {
constexpr char escape = '\x1b';
constexpr char bell = '\x07';
} // namespace

void VisibleText::feed(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (state_) {
        case State::ground:
            if (c == escape) {
                state_ = State::escape;
            } else if (byte >= 0x20 && byte != 0x7f) {
                // Bytes from 0x80 up pass, so UTF-8 text stays whole; line ends do not, so
                // "ab\r\ncd" gives "abcd".
                text_ += c;
            }
            break;
        case State::escape:
            if (c == '[') {
                state_ = State::control_sequence;
            } else if (c == ']' || c == 'P') {
                state_ = State::string_sequence;
            } else if (c == '(' || c == ')' || c == '*' || c == '+') {
                state_ = State::charset;
            } else {
                // A two-byte sequence ends here, as does the backslash of a string terminator.
                state_ = State::ground;
            }
            break;
        case State::control_sequence:
            // Parameters lie below 0x40: in ESC [ 1 ; 1 H only the H, 0x48, ends the sequence.
            if (byte >= 0x40 && byte <= 0x7e) {
                state_ = State::ground;
            }
            break;
        case State::string_sequence:
            // Ends at BEL, or at the ESC that begins the string terminator.
            if (c == bell) {
                state_ = State::ground;
            } else if (c == escape) {
                state_ = State::escape;
            }
            break;
        case State::charset:
            state_ = State::ground;
            break;
        }
    }
}

} // namespace performance
