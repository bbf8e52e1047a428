/*
 * Writes a PC request as trace text by filling the placeholders in its register templates.
 * append_request puts the name and AH first, then runs the given and given-back templates through
 * append_registers, which copies the plain parts and hands each bracketed name to append_value.
 * Everything is appended, so what the caller's string held stays in front.
 */
#include "pc_requests.hpp"

namespace console::platform {

namespace {

void append_value(std::string& text, std::string_view name, const RegisterValues& values) {
    if (name == "first") {
        append_hex_byte(text, values.first);
    } else if (name == "second") {
        append_hex_byte(text, values.second);
    } else if (name == "al") {
        if (values.result) {
            text += "AL=";
            append_hex_byte(text, *values.result);
        } else {
            text += "none";
        }
    } else if (name == "zf") {
        // The flag is the result inverted: a waiting key, result 1, is ZF=0.
        text += !values.result ? "none" : (*values.result != 0 ? "ZF=0" : "ZF=1");
    } else { // <attribute>
        append_hex_byte(text, values.page.cell_at_cursor().attribute);
    }
}

void append_registers(std::string& text, std::string_view registers, const RegisterValues& values) {
    for (std::size_t at = 0; at < registers.size();) {
        const std::size_t open = registers.find('<', at);
        // With no '<' left, open is npos and the count is far too large; substr stops at the end,
        // so the tail is copied whole.
        text += registers.substr(at, open - at);
        if (open == std::string_view::npos) {
            break;
        }
        // Each '<' needs its '>': without one, close + 1 would wrap to 0 and the scan start over.
        const std::size_t close = registers.find('>', open);
        append_value(text, registers.substr(open + 1, close - open - 1), values);
        at = close + 1;
    }
}

} // namespace

void append_request(std::string& text, const PcRequest& request, const RegisterValues& values) {
    append_request_name(text, request);
    text += ": AH=";
    append_hex_byte(text, request.function);
    if (!request.given.empty()) {
        text += ' ';
        append_registers(text, request.given, values);
    }
    if (!request.given_back.empty()) {
        text += " -> ";
        append_registers(text, request.given_back, values);
    }
}

void append_request_name(std::string& text, const PcRequest& request) {
    text += "int ";
    append_hex_byte(text, request.interrupt);
    text += ' ';
    append_hex_byte(text, request.function);
}

void append_hex_byte(std::string& text, std::uint8_t value) {
    constexpr std::string_view digit = "0123456789ABCDEF";
    text += digit[value >> 4];
    text += digit[value & 0x0F];
    text += 'h';
}

} // namespace console::platform
