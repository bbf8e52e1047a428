#include <stdexcept>

#include "figures.hpp"

namespace performance {

const std::vector<ExampleRun>& example_runs() {
    static const std::vector<ExampleRun> runs{
        {"average", "Inserisci un numero [40-99]: ", "75409963584781905266x",
         "Inserisci un numero [40-99]: 75 4Bh     113o    01001011\n"
         "Inserisci un numero [40-99]: 40 28h     050o    00101000\n"
         "Inserisci un numero [40-99]: 99 63h     143o    01100011\n"
         "Inserisci un numero [40-99]: 63 3Fh     077o    00111111\n"
         "Inserisci un numero [40-99]: 58 3Ah     072o    00111010\n"
         "Inserisci un numero [40-99]: 47 2Fh     057o    00101111\n"
         "Inserisci un numero [40-99]: 81 51h     121o    01010001\n"
         "Inserisci un numero [40-99]: 90 5Ah     132o    01011010\n"
         "Inserisci un numero [40-99]: 52 34h     064o    00110100\n"
         "Inserisci un numero [40-99]: 66 42h     102o    01000010\n"
         "67,1\n"
         "\n"
         "Press key to exit...\n"},
        {"pairsum", "Inserisci un numero compreso tra 1 e 5: ", "212a34ax",
         "Inserisci un numero compreso tra 1 e 5: 2\n"
         "Inserisci due numeri compresi tra 0 e 9 seguiti dal carattera 'a': 12\n"
         "Inserisci due numeri compresi tra 0 e 9 seguiti dal carattera 'a': 34\n"
         "Risultato somma: 046\n"
         "press any key...x\n"},
        {"complement", "Inserire numero [1-5]: ", "20599x",
         "Inserire numero [1-5]: 2\n"
         "Inserire il valore n.1: 05\n"
         "Inserire il valore n.2: 99\n"
         "00000101 11111010 11111011\n"
         "01100011 10011100 10011101\n"
         "00001010 11110101 11110110\n"
         "11000110 00111001 00111010\n"
         "press any key...x\n"},
        {"fibonacci", "Inserisci un numero compreso tra 3 e 9: ", "8x",
         "Inserisci un numero compreso tra 3 e 9: 8\n"
         "R = 21\n"
         "press any key...x\n"},
    };
    return runs;
}

PlayedRun play(const Executables& executables, const ExampleRun& run) {
    PtyChild child({executables.program(run.program)});
    for (const char key : run.keys) {
        child.wait_until_waiting();
        child.type(std::string_view(&key, 1));
    }
    const test_support::ExitStatus exit = child.wait_exit();
    if (exit.code != 0) {
        throw std::runtime_error(run.program + "'s example run ended with " +
                                 std::to_string(exit.code));
    }
    return {child.received(), exit};
}

} // namespace performance
