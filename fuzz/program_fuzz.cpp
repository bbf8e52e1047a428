/*
 * Turns fuzz input into a script of keys, runs the program on it and checks the result in stages:
 * return code, standard error, ending, alphabet of the output, then the program's own check. Last,
 * the same script runs again with tracing on and must give the same run. The first check that
 * fails prints the run and aborts, which the fuzzer takes as a crash.
 */
#include "program_fuzz.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_input.hpp"

namespace program_fuzz {

namespace {

using console::testing::Key;
using console::testing::Keys;
using console::testing::Run;
using console::testing::Script;

constexpr int finished = 0;
constexpr int input_ended = 1;
constexpr int broken_off = 130;

// Says what failed and shows the run, so a crash file explains itself.
void require(bool holds, const char* what, const Run& run) {
    if (holds) {
        return;
    }
    std::fprintf(stderr, "%s\nreturn code %d, error \"%s\", output:", what, run.return_code,
                 run.error.c_str());
    for (const char c : run.output) {
        std::fprintf(stderr, " %02X", static_cast<unsigned>(static_cast<std::uint8_t>(c)));
    }
    std::fprintf(stderr, "\n");
    std::abort();
}

// Keeping the trace must change nothing the program does, and the trace
// must reach the end however the run ended.
void require_same_when_traced(const Program& program, Script script, const Run& run) {
    // The script is a copy, so the caller's stays untraced.
    script.traced = true;
    const Run traced = console::testing::run(program.run, script);
    require(traced.return_code == run.return_code, "traced: another return code", traced);
    require(traced.output == run.output, "traced: another output", traced);
    require(traced.error == run.error, "traced: another standard error", traced);
    require(traced.screen == run.screen, "traced: another page", traced);
    require(traced.keys_left == run.keys_left, "traced: other keys left", traced);
    require(traced.bells == run.bells, "traced: other bells", traced);
    require(traced.trace.starts_with("# console operations of " + script.program_name + ":"),
            "traced: no heading line", traced);
    require(
        traced.trace.ends_with("ended with return code " + std::to_string(run.return_code) + "\n"),
        "traced: no end line", traced);
}

using ByteSet = std::array<bool, 256>;

// Marks each byte value the program may write, whatever its position. The casts matter because
// plain char can be signed, and a byte from 80h up would then be a negative index.
ByteSet alphabet_of(const Program& program) {
    ByteSet allowed{};
    const auto allow = [&allowed](std::string_view bytes) {
        for (const char c : bytes) {
            allowed[static_cast<std::uint8_t>(c)] = true;
        }
    };
    for (const std::string_view text : program.texts) {
        allow(text);
    }
    allow(program.closing_text);
    allow(program.other_bytes);
    allow("0123456789");
    return allowed;
}

// An ending program is told from an endless one by its closing text. A first byte of 83h means
// redirected output and a break value of 3: an ending program breaks after 3 * 8 = 24 bytes, an
// endless one after 1 + 3 * 2 = 7. The added 1 gives an endless program a break point even at
// value 0.
Script script_of(const Program& program, const std::uint8_t* data, std::size_t size) {
    Script script;
    script.program_name = std::string(program.name);
    if (size == 0) {
        return script;
    }
    const bool endless = program.closing_text.empty();
    const std::size_t break_value = data[0] & break_bits;
    script.output_redirected = (data[0] & redirected_bit) != 0;
    if (endless) {
        script.break_after_writes = 1 + break_value * endless_break_step;
    } else if (break_value != 0) {
        script.break_after_writes = break_value * break_step;
    }
    // Keys are whole pairs, and an odd byte at the end is dropped: an input of 4 bytes holds the
    // settings and one key.
    for (std::size_t i = 1; i + 1 < size; i += 2) {
        script.keys.push_back(Key{data[i], (data[i + 1] & 1) != 0});
    }
    return script;
}

} // namespace

int fuzz_one(const Program& program, const std::uint8_t* data, std::size_t size) {
    const ByteSet allowed = alphabet_of(program);
    const Script script = script_of(program, data, size);
    const Run run = console::testing::run(program.run, script);

    require(run.return_code == finished || run.return_code == input_ended ||
                run.return_code == broken_off,
            "return code outside 0, 1, 130", run);
    const std::string input_ended_message = script.program_name + ": input ended\n";
    // Only a run that ended for lack of input may write to standard error, and then exactly this
    // message.
    require(run.error == (run.return_code == input_ended ? input_ended_message : ""),
            "unexpected standard error", run);
    if (run.return_code == input_ended) {
        require(run.keys_left == 0, "input ended with keys left", run);
    }

    std::string_view written = run.output;
    if (run.return_code == finished) {
        require(!program.closing_text.empty(), "an endless program finished", run);
        if (program.echoes_closing_key) {
            // Keys leave in script order, so the closing one is the last gone.
            require(run.keys_left < script.keys.size(), "finished without a closing key", run);
            // With 5 keys in the script and 2 left, the closing key is at index 2. The check above
            // keeps this subtraction from wrapping below zero.
            const std::size_t closing_key = script.keys.size() - run.keys_left - 1;
            require(!written.empty() &&
                        static_cast<std::uint8_t>(written.back()) == script.keys[closing_key].code,
                    "closing key not echoed last", run);
            // The closing key can be any byte, so its echo is taken off before the closing text
            // and the alphabet are checked.
            written.remove_suffix(1);
        }
        require(written.ends_with(program.closing_text), "finished without the closing text", run);
    }
    // An interrupted run can stop in the middle of a text, so single bytes are checked here, not
    // whole texts.
    for (const char c : written) {
        require(allowed[static_cast<std::uint8_t>(c)], "byte outside the program's alphabet", run);
    }
    if (program.run_holds != nullptr) {
        require(program.run_holds(run), "the program's own check failed", run);
    }
    require_same_when_traced(program, script, run);
    return 0;
}

} // namespace program_fuzz
