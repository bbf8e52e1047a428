#include "trace_text.hpp"

namespace test_support {

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (!text.empty()) {
        lines.emplace_back(text); // a last line without its end
    }
    return lines;
}

std::vector<std::string> untimed_trace(std::string_view trace) {
    std::vector<std::string> lines = lines_of(trace);
    for (std::string& line : lines) {
        if (!line.starts_with("#")) {
            // The time is right-aligned digits: blanks, digits, then the rest.
            const std::size_t digits = line.find_first_not_of(' ');
            line.erase(0, line.find_first_not_of("0123456789", digits));
        }
    }
    return lines;
}

} // namespace test_support
