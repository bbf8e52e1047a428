// fibonacci under random keys, bit 7 set or not.
#include "fibonacci.hpp"
#include "program_fuzz.hpp"

// The echoes_closing_key default of true fits fibonacci::run, which ends on an echoing read, so
// the output must end with that key.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const program_fuzz::Program fibonacci{
        .name = "fibonacci",
        .run = fibonacci::run,
        .texts = {"Inserisci un numero compreso tra 3 e 9: ", "R = "},
        .other_bytes = "\r\n",
        .closing_text = "press any key...",
    };
    return program_fuzz::fuzz_one(fibonacci, data, size);
}
