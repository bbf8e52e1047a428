// marquee under random keys and a break at a random point: it writes nothing
// but the mark's columns, 39 down to 01, then from 79 down again.
#include <cstdint>
#include <string_view>

#include "marquee.hpp"
#include "program_fuzz.hpp"

namespace {

constexpr std::uint8_t first_column = 39;
constexpr std::uint8_t column_after_first = 79;

bool writes_the_columns(const console::testing::Run& run) {
    std::string_view written = run.output;
    std::uint8_t column = first_column;
    while (!written.empty()) {
        const char digits[] = {static_cast<char>('0' + column / 10),
                               static_cast<char>('0' + column % 10)};
        const std::string_view expected(digits, written.size() < 2 ? written.size() : 2);
        if (!written.starts_with(expected)) {
            return false;
        }
        written.remove_prefix(expected.size());
        column = column == 1 ? column_after_first : static_cast<std::uint8_t>(column - 1);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const program_fuzz::Program marquee{
        .name = "marquee",
        .run = marquee::run,
        .run_holds = writes_the_columns,
    };
    return program_fuzz::fuzz_one(marquee, data, size);
}
