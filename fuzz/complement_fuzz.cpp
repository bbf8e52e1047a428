// complement under random keys: prompts, echoed digits and binary rows only.
#include "complement.hpp"
#include "program_fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const program_fuzz::Program complement{
        .name = "complement",
        .run = complement::run,
        .texts = {"Inserire numero [1-5]: ", "\r\nInserire il valore n."},
        .other_bytes = ": \n\r", // after a value's number, between and ahead of the rows
        .closing_text = "\r\npress any key...",
    };
    return program_fuzz::fuzz_one(complement, data, size);
}
