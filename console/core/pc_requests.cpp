#include "pc_requests.hpp"

namespace console::platform {

namespace {

std::uint8_t attribute_at_cursor(const Page& page) {
    return page.cursor_on_page() ? page.cell(page.cursor_row(), page.cursor_column()).attribute
                                 : normal_attribute;
}

std::string value(std::string_view name, const RegisterValues& values) {
    if (name == "first") {
        return hex_byte(values.first);
    }
    if (name == "second") {
        return hex_byte(values.second);
    }
    if (name == "al") {
        return values.result ? "AL=" + hex_byte(*values.result) : std::string("none");
    }
    return hex_byte(attribute_at_cursor(values.page)); // <attribute>
}

void append_registers(std::string& text, std::string_view registers, const RegisterValues& values) {
    for (std::size_t at = 0; at < registers.size();) {
        const std::size_t open = registers.find('<', at);
        text += registers.substr(at, open - at);
        if (open == std::string_view::npos) {
            break;
        }
        const std::size_t close = registers.find('>', open);
        text += value(registers.substr(open + 1, close - open - 1), values);
        at = close + 1;
    }
}

} // namespace

std::string request_text(const PcRequest& request, const RegisterValues& values) {
    std::string text = "int " + hex_byte(request.interrupt) + " " + hex_byte(request.function) +
                       ": AH=" + hex_byte(request.function);
    if (!request.given.empty()) {
        text += ' ';
        append_registers(text, request.given, values);
    }
    if (!request.given_back.empty()) {
        text += " -> ";
        append_registers(text, request.given_back, values);
    }
    return text;
}

std::string hex_byte(std::uint8_t value) {
    constexpr std::string_view digit = "0123456789ABCDEF";
    return {digit[value >> 4], digit[value & 0x0F], 'h'};
}

} // namespace console::platform
