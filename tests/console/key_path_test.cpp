/*
 * Checks the path from arriving keys to a program that reads them one code at a time. arrive()
 * takes a whole key and take() hands out a single code, so an extended key comes out as 0 and then
 * its scan code. Keys that find the ring full wait behind it, and order, counts and the Ctrl-C
 * state must hold across both places. A console break is kept apart from the keys and outlives a
 * discard.
 */
#include "core/key_path.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace console::platform {
namespace {

using Codes = std::vector<std::uint8_t>;

const PcKey idle = PcKey::code('x');
const PcKey left = PcKey::extended(0x4B);
const PcKey ctrl_c = PcKey::code(3);
// Its second code is 3 too, which shows that a waiting Ctrl-C is recognised by the key and not by
// the number.
const PcKey ctrl_space = PcKey::extended(0x03);

std::vector<PcKey> times(std::size_t n, const PcKey& key) {
    return std::vector<PcKey>(n, key);
}

// Takes the left side by value, so in a chain of several parts the growing list is extended and
// not copied each time.
std::vector<PcKey> operator+(std::vector<PcKey> first, const std::vector<PcKey>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Codes codes_of(const std::vector<PcKey>& keys) {
    Codes codes;
    for (const PcKey& key : keys) {
        codes.insert(codes.end(), key.codes.begin(), key.codes.begin() + key.count);
    }
    return codes;
}

// Keys that arrive before the program reads any: whether a Ctrl-C waits
// then, and every code the program reads after, in order.
struct Case {
    std::string name;
    std::vector<PcKey> arriving;
    bool ctrl_c_waiting;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

class KeysArriving : public testing::TestWithParam<Case> {};

TEST_P(KeysArriving, AreReadWholeAndInOrderWithNoneLost) {
    const Case& c = GetParam();
    KeyPath path;
    for (const PcKey& key : c.arriving) {
        path.arrive(key);
    }
    // Asked before anything is read. Where a case has a Ctrl-C, it stands behind at least a full
    // ring of keys, so looking at the ring alone would miss it.
    EXPECT_EQ(path.ctrl_c_waiting(), c.ctrl_c_waiting);
    const Codes expected = codes_of(c.arriving);
    // Counts codes, not keys: an arrow counts as two.
    EXPECT_EQ(path.codes_waiting(), expected.size());
    Codes read;
    while (path.has_key()) {
        read.push_back(path.take());
    }
    EXPECT_EQ(read, expected);
    EXPECT_FALSE(path.ctrl_c_waiting());
}

// With one place free the two codes of the arrow do not fit, and the key after it must not slip
// into that place ahead of it. With two places free the arrow just fits, and the next key is the
// first to wait.
INSTANTIATE_TEST_SUITE_P(
    KeyPath, KeysArriving,
    testing::Values(
        Case{"one_key", {idle}, false},
        Case{"arrow_into_a_ring_one_code_short_of_full",
             times(KeyRing::capacity - 1, idle) + std::vector{left, idle}, false},
        Case{"arrow_into_a_ring_two_codes_short_of_full",
             times(KeyRing::capacity - 2, idle) + std::vector{left, idle}, false},
        Case{"ctrl_c_into_a_full_ring", times(KeyRing::capacity, idle) + std::vector{ctrl_c}, true},
        Case{"ctrl_space_into_a_full_ring_is_no_ctrl_c",
             times(KeyRing::capacity, idle) + std::vector{ctrl_space}, false},
        Case{"a_paste_far_beyond_the_ring",
             times(5000, idle) + std::vector{left} + times(5000, idle) + std::vector{ctrl_c},
             true}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// Reading and arriving in turn, as a program that reads while a paste comes.
TEST(KeyPathTest, KeysArrivingWhileTheProgramReadsKeepTheirOrder) {
    KeyPath path;
    Codes arrived;
    Codes read;
    // Codes arrive faster than they are read, so the backlog grows: 1000 keys, 143 of them
    // extended, bring 1143 codes, and the loop takes 334 of them.
    for (unsigned i = 0; i < 1000; ++i) {
        const PcKey key = i % 7 == 0 ? PcKey::extended(static_cast<std::uint8_t>(0x3B + i % 10))
                                     : PcKey::code(static_cast<std::uint8_t>('a' + i % 26));
        path.arrive(key);
        const Codes codes = codes_of({key});
        arrived.insert(arrived.end(), codes.begin(), codes.end());
        if (i % 3 == 0) {
            // A read may fall between the two codes of a key. At i = 0 it takes the 0 of the
            // extended key, and its scan code 0x3B comes out at i = 3, with other keys arriving in
            // between.
            read.push_back(path.take());
        }
    }
    while (path.has_key()) {
        read.push_back(path.take());
    }
    EXPECT_EQ(read, arrived);
}

// A flush drops what the ring holds and what waits behind it, a Ctrl-C
// among them; the console break itself stays.
TEST(KeyPathTest, DiscardDropsEveryKeyButNotTheBreak) {
    KeyPath path;
    for (const PcKey& key : times(KeyRing::capacity, idle) + std::vector{ctrl_c}) {
        path.arrive(key);
    }
    // The break comes when the ring is full and a Ctrl-C already waits behind it, and it must
    // still be noted.
    path.arrive({.ctrl_break = true});
    path.discard();
    EXPECT_FALSE(path.has_key());
    EXPECT_FALSE(path.ctrl_c_waiting());
    EXPECT_EQ(path.codes_waiting(), 0U);
    EXPECT_TRUE(path.break_typed());
    // The path has to work on after a discard: the first codes read are those of the new key, with
    // nothing old before them.
    path.arrive(left);
    EXPECT_EQ(path.take(), 0);
    EXPECT_EQ(path.take(), 0x4B);
}

} // namespace
} // namespace console::platform
