// trail under random keys: any game ends in its report or in a defined way.
#include "program_fuzz.hpp"
#include "trail.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const program_fuzz::Program trail{
        .name = "trail",
        .run = trail::run,
        .texts = {"\r\nGameOver!", "\r\nSpostamenti a sn.    : ", "\r\nSpostamenti a dx.    : ",
                  "\r\nSpostamenti in alto  : ", "\r\nSpostamenti in basso : ",
                  "\r\nSpostamenti totali   : "},
        .other_bytes = "*", // the trail's marks
        .closing_text = "\r\npress any key...",
    };
    return program_fuzz::fuzz_one(trail, data, size);
}
