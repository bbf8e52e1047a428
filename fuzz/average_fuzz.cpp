// average under random keys: only its prompts, echoed digits and the bases.
#include "average.hpp"
#include "program_fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const program_fuzz::Program average{
        .name = "average",
        .run = average::run,
        .texts = {"Inserisci un numero [40-99]: "},
        .other_bytes = "\t\n\r,ABCDEFho", // the bases' separators, hex digits and suffixes
        .closing_text = "\r\n\nPress key to exit...",
        .echoes_closing_key = false,
    };
    return program_fuzz::fuzz_one(average, data, size);
}
