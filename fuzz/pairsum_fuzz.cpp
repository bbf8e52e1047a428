// pairsum under random keys, bit 7 set or not.
#include "pairsum.hpp"
#include "program_fuzz.hpp"

// An echoed 'a' needs no place in other_bytes: the second prompt contains one, and fuzz_one allows
// every byte that occurs in the texts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const program_fuzz::Program pairsum{
        .name = "pairsum",
        .run = pairsum::run,
        .texts = {"Inserisci un numero compreso tra 1 e 5: ",
                  "Inserisci due numeri compresi tra 0 e 9 seguiti dal carattera 'a': ",
                  "Risultato somma: "},
        .other_bytes = "\r\n",
        .closing_text = "press any key...",
    };
    return program_fuzz::fuzz_one(pairsum, data, size);
}
