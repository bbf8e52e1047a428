// Seeded random keys, typed into the DOS edition in DOSBox and given to the
// scripted machine: the same final page, cursor and return code from a PC
// written elsewhere as from the project's model of it. Each program draws
// from the keys it accepts and from keys of every kind, until the model's
// run of them ends (marquee's, at a random count of bytes).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/keys.hpp"
#include "departures.hpp"
#include "dos_checks.hpp"

namespace dos_tests {
namespace {

namespace key = console::key;

// Keys of every kind, each as DOSBox was seen to read it; none of those
// that DOSBox keeps for itself (Departure::dosbox_keys).
const std::vector<Keystroke>& every_kind() {
    static const std::vector<Keystroke> keys =
        character_keys("abdswxzABDWZ0123456789 -!") +
        std::vector<Keystroke>{
            x_key("Return", {{'\r', false}}),
            x_key("Escape", {{0x1B, false}}),
            x_key("BackSpace", {{0x08, false}}),
            x_key("Tab", {{0x09, false}}),
            x_key("ctrl+c", {{console::testing::ctrl_c, false}}),
            x_key("ctrl+a", {{0x01, false}}),
            x_key("ctrl+g", {{0x07, false}}),
            x_key("ctrl+z", {{0x1A, false}}),
            extended_key("F1", key::f1),
            extended_key("F10", key::f10),
            extended_key("F11", key::f11),
            extended_key("F12", key::f12),
            extended_key("shift+F1", key::shift_f1),
            extended_key("alt+F1", key::alt_f1),
            grey_key("Left", key::left),
            grey_key("Right", key::right),
            grey_key("Up", key::up),
            grey_key("Down", key::down),
            grey_key("Home", key::home),
            grey_key("End", key::end),
            grey_key("Insert", key::insert),
            grey_key("Delete", key::del),
            grey_key("Prior", key::page_up),
            grey_key("Next", key::page_down),
            extended_key("KP_Left", key::left),
            extended_key("KP_Home", key::home),
            extended_key("KP_Delete", key::del),
            grey_key("ctrl+Left", key::ctrl_left),
            grey_key("ctrl+Right", key::ctrl_right),
            grey_key("ctrl+Home", key::ctrl_home),
            grey_key("alt+Left", key::alt_left),
            extended_key("shift+Tab", key::shift_tab),
            extended_key("ctrl+Tab", key::ctrl_tab),
            extended_key("alt+a", key::alt_a),
            extended_key("alt+b", key::alt_b),
            extended_key("alt+n", key::alt_n),
            extended_key("alt+m", key::alt_m),
            extended_key("alt+1", key::alt_1),
            extended_key("alt+0", key::alt_0),
            extended_key("ctrl+at", key::ctrl_space),
            alt_code(0x80),
            alt_code(0xB0),
            alt_code(0xB3),
            alt_code(0xB9),
            alt_code(0xE1),
            alt_code(0xFF),
        };
    return keys;
}

Keystroke named(std::string_view name) {
    for (const Keystroke& key : every_kind()) {
        if (key.name == name) {
            return key;
        }
    }
    throw std::invalid_argument("no key " + std::string(name));
}

// Each program's keys that do something, drawn as often as all the others
// together: its digits, letters and the codes that count as them; each such
// key drawn comes up to longest_run times in a row.
struct RandomProgram {
    const char* name;
    std::vector<Keystroke> accepted;
    std::size_t longest_run = 1;
};

const std::vector<RandomProgram>& random_programs() {
    static const std::vector<RandomProgram> programs{
        // z ends the game; ctrl+Left and ctrl+Home give s's and w's codes.
        // Runs of moves take the head to the edges.
        {"trail",
         character_keys("aaddsswwaaddsswwz") + std::vector{named("ctrl+Left"), named("ctrl+Home")},
         14},
        {"marquee", character_keys("b")},
        {"average", character_keys("01234567894567894")},
        // Seven-bit reads: B0h to B9h count as digits, E1h as a.
        {"pairsum", character_keys("123450123456789aaa") +
                        std::vector{named("Alt+176"), named("Alt+179"), named("Alt+185"),
                                    named("Alt+225"), named("alt+b")}},
        // Alt with b, n and m: 0, then 30h to 32h, the digits 0 to 2.
        {"complement", character_keys("123450123456789") +
                           std::vector{named("alt+b"), named("alt+n"), named("alt+m")}},
        {"fibonacci", character_keys("3456789") + std::vector{named("Alt+185")}},
    };
    return programs;
}

constexpr std::uint32_t seeds[] = {1, 2, 3, 4, 5, 6, 7, 8};

struct RandomCase {
    const RandomProgram* program;
    std::uint32_t seed;
};

void PrintTo(const RandomCase& c, std::ostream* out) {
    *out << c.program->name << " seed " << c.seed;
}

std::vector<RandomCase> random_cases() {
    std::vector<RandomCase> cases;
    for (const RandomProgram& program : random_programs()) {
        for (const std::uint32_t seed : seeds) {
            cases.push_back({&program, seed});
        }
    }
    return cases;
}

bool input_ended(const console::testing::Run& run) {
    return run.error.find("input ended") != std::string::npos;
}

// The engine's own numbers, the same from every standard library.
std::size_t draw(std::mt19937& random, std::size_t count) {
    return random() % count;
}

class DosRandomKeys : public ::testing::TestWithParam<RandomCase> {};

TEST_P(DosRandomKeys, LeaveTheModelsPageCursorAndCode) {
    const RandomCase& c = GetParam();
    covered_by(Departure::dosbox_keys);
    const examples::ExampleProgram& program = examples::example_program(c.program->name);
    std::mt19937 random(c.seed);
    const bool marquee = program.name == "marquee";
    const std::optional<std::size_t> bytes =
        marquee ? std::optional<std::size_t>(draw(random, 300)) : std::nullopt;

    // Keys until the model's run of them ends.
    DosRun run{.program = std::string(program.executable),
               .page_after_writes = bytes,
               .stop_at_that_page = marquee};
    console::testing::Run model = on_the_model(program, {}, bytes, true);
    while (input_ended(model)) {
        ASSERT_LT(run.keys.size(), 2000U) << "seed " << c.seed << ": the keys never end it";
        const bool accepted = draw(random, 2) == 0;
        const std::vector<Keystroke>& from = accepted ? c.program->accepted : every_kind();
        const Keystroke& key = from[draw(random, from.size())];
        const std::size_t times = accepted ? 1 + draw(random, c.program->longest_run) : 1;
        for (std::size_t i = 0; i < times && input_ended(model); ++i) {
            run.keys.push_back(key);
            model = on_the_model(program, codes(run.keys), bytes, true);
        }
    }
    const std::string keys = "seed " + std::to_string(c.seed) + ", keys " + names(run.keys);

    if (marquee) {
        covered_by(Departure::no_break);
        const DosResult result = run_in_dosbox(run);
        ASSERT_TRUE(result.page_after_writes) << keys << "\n" << result.summary();
        EXPECT_EQ(screen_differences(*result.page_after_writes, model.screen), "") << keys;
        return;
    }
    if (leaves_through_top_or_bottom(model)) {
        covered_by(Departure::off_the_page);
        expect_report_from_off_the_page(program, run, keys);
        return;
    }
    if (closes_with_echo(program.name)) {
        if (const std::optional<ClosingEcho> echo = dosbox_closing_echo(run.keys.back())) {
            covered_by(echo->departure);
            expect_closing_echo(program, run, *echo, keys);
            return;
        }
    }
    const DosResult result = run_in_dosbox(run);
    ASSERT_TRUE(result.end_page) << keys << "\n" << result.summary();
    EXPECT_EQ(screen_differences(*result.end_page, model.screen), "") << keys;
    EXPECT_EQ(result.return_code, model.return_code) << keys << "\n" << result.summary();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DosRandomKeys, ::testing::ValuesIn(random_cases()),
                         [](const auto& info) {
                             return std::string(info.param.program->name) + "_seed_" +
                                    std::to_string(info.param.seed);
                         });

} // namespace
} // namespace dos_tests
