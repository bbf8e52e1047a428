// The final page of a program run on the scripted machine, for the browser
// tests to compare the page in the browser with:
//   scripted_page PROGRAM CODE...   (each key code in decimal, awaited in turn)
// prints {"code":N,"cursor":[ROW,COLUMN],"rows":["...",...]} with each row's
// glyphs in UTF-8, trailing blanks dropped.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>

#include "average.hpp"
#include "complement.hpp"
#include "console/testing.hpp"
#include "core/cp437.hpp"
#include "core/utf8.hpp"
#include "fibonacci.hpp"
#include "marquee.hpp"
#include "pairsum.hpp"
#include "trail.hpp"

namespace {

// Looks up PROGRAM in a fixed table, turns the remaining arguments into a key script and runs the
// program through console::testing::run with it. The finished run then supplies the return code,
// cursor and rows for one JSON object. Arguments are checked before the run, so an unknown program
// or a bad key code ends with 2 and no JSON. The program's own return code appears only in the
// JSON, while this process ends with 0 once the page is written.
struct Program {
    std::string_view name;
    void (*run)();
};

constexpr Program programs[] = {
    {"trail", trail::run},     {"marquee", marquee::run},       {"average", average::run},
    {"pairsum", pairsum::run}, {"complement", complement::run}, {"fibonacci", fibonacci::run},
};

std::string json_string(const std::string& cp437_text) {
    std::string out = "\"";
    for (const char byte : cp437_text) {
        // Where char is signed, the byte 82h is held as -126; the cast turns it back into 130.
        const char32_t u = console::platform::cp437::to_unicode(static_cast<std::uint8_t>(byte));
        if (u == U'"' || u == U'\\') {
            out += '\\';
        }
        char glyph[console::platform::max_glyph_bytes];
        out.append(glyph, console::platform::put_utf8(glyph, u));
    }
    return out + "\"";
}

} // namespace

int main(int argc, char** argv) {
    const Program* program = nullptr;
    for (const Program& p : programs) {
        if (argc > 1 && p.name == argv[1]) {
            program = &p;
        }
    }
    if (program == nullptr) {
        std::cerr << "usage: scripted_page PROGRAM CODE...\n";
        return 2;
    }
    console::testing::Script script;
    script.program_name = std::string(program->name);
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long code = std::strtol(argv[i], &end, 10);
        // The range is checked before the code is narrowed to a byte, where 256 would become 0.
        // Text such as 12x fails because end stops at the x.
        if (*end != '\0' || code < 0 || code > 255) {
            std::cerr << "scripted_page: not a key code: " << argv[i] << "\n";
            return 2;
        }
        script.keys.push_back({static_cast<std::uint8_t>(code), false});
    }
    const console::testing::Run run = console::testing::run(program->run, script);
    // int{} makes a byte-sized coordinate print as a number, not as a character.
    std::cout << "{\"code\":" << run.return_code << ",\"cursor\":[" << int{run.screen.cursor_row}
              << "," << int{run.screen.cursor_column} << "],\"rows\":[";
    for (std::uint8_t row = 0; row < console::testing::Screen::rows; ++row) {
        std::cout << (row == 0 ? "" : ",") << json_string(run.row_text(row));
    }
    std::cout << "]}\n";
    return 0;
}
