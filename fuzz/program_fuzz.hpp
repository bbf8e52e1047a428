// Runs a program on the scripted machine with keys taken from fuzz input and
// aborts unless the run ended in a defined way having written only what the
// program can write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "console/testing.hpp"

namespace program_fuzz {

struct Program {
    std::string_view name;
    void (*run)();
    // Every text the program writes but the closing one, without its '$'.
    std::initializer_list<std::string_view> texts;
    // Every other byte it writes: separators and echoed keys. Digits are
    // always allowed.
    std::string_view other_bytes;
    // The text before the closing wait; empty for a program that never ends.
    std::string_view closing_text;
    // Whether the closing wait echoes the key that ends it.
    bool echoes_closing_key = true;
    // A further check of a run, or nullptr.
    bool (*run_holds)(const console::testing::Run&) = nullptr;
};

// Input as fuzz_input.hpp lays it out.
int fuzz_one(const Program& program, const std::uint8_t* data, std::size_t size);

} // namespace program_fuzz
