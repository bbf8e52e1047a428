// The example run of average: its keys, its bytes and its screen.
#pragma once

#include <string>
#include <vector>

namespace average_test {

inline const std::string prompt = "Inserisci un numero [40-99]: ";
inline const std::string closing = "\r\n\nPress key to exit...";

// The example run: ten entries, then x to end.
inline const std::string example_keys = "75409963584781905266";

inline const std::string example_output = prompt + "75\t4Bh\t113o\t01001011\n\r" + //
                                          prompt + "40\t28h\t050o\t00101000\n\r" + //
                                          prompt + "99\t63h\t143o\t01100011\n\r" + //
                                          prompt + "63\t3Fh\t077o\t00111111\n\r" + //
                                          prompt + "58\t3Ah\t072o\t00111010\n\r" + //
                                          prompt + "47\t2Fh\t057o\t00101111\n\r" + //
                                          prompt + "81\t51h\t121o\t01010001\n\r" + //
                                          prompt + "90\t5Ah\t132o\t01011010\n\r" + //
                                          prompt + "52\t34h\t064o\t00110100\n\r" + //
                                          prompt + "66\t42h\t102o\t01000010\n\r" + //
                                          "67,1" + closing;

inline const std::vector<std::string> example_screen = {
    "Inserisci un numero [40-99]: 75 4Bh     113o    01001011",
    "Inserisci un numero [40-99]: 40 28h     050o    00101000",
    "Inserisci un numero [40-99]: 99 63h     143o    01100011",
    "Inserisci un numero [40-99]: 63 3Fh     077o    00111111",
    "Inserisci un numero [40-99]: 58 3Ah     072o    00111010",
    "Inserisci un numero [40-99]: 47 2Fh     057o    00101111",
    "Inserisci un numero [40-99]: 81 51h     121o    01010001",
    "Inserisci un numero [40-99]: 90 5Ah     132o    01011010",
    "Inserisci un numero [40-99]: 52 34h     064o    00110100",
    "Inserisci un numero [40-99]: 66 42h     102o    01000010",
    "67,1",
    "",
    "Press key to exit...",
};

} // namespace average_test
