// The extended keys' scan codes. An extended key reads as two codes: 0, then
// its scan code on the next read, as read_key gives them on every host. A
// key with more than one modifier gives one code: Ctrl's over Alt's, Alt's
// over Shift's; Shift with a key that has no code of its own gives the
// plain one.
#pragma once

#include <cstdint>

namespace console::key {

// clang-format off
inline constexpr std::uint8_t f1 = 0x3B, f2 = 0x3C, f3 = 0x3D, f4 = 0x3E, f5 = 0x3F,
                              f6 = 0x40, f7 = 0x41, f8 = 0x42, f9 = 0x43, f10 = 0x44,
                              f11 = 0x85, f12 = 0x86;
inline constexpr std::uint8_t shift_f1 = 0x54, shift_f2 = 0x55, shift_f3 = 0x56, shift_f4 = 0x57,
                              shift_f5 = 0x58, shift_f6 = 0x59, shift_f7 = 0x5A, shift_f8 = 0x5B,
                              shift_f9 = 0x5C, shift_f10 = 0x5D, shift_f11 = 0x87, shift_f12 = 0x88;
inline constexpr std::uint8_t ctrl_f1 = 0x5E, ctrl_f2 = 0x5F, ctrl_f3 = 0x60, ctrl_f4 = 0x61,
                              ctrl_f5 = 0x62, ctrl_f6 = 0x63, ctrl_f7 = 0x64, ctrl_f8 = 0x65,
                              ctrl_f9 = 0x66, ctrl_f10 = 0x67, ctrl_f11 = 0x89, ctrl_f12 = 0x8A;
inline constexpr std::uint8_t alt_f1 = 0x68, alt_f2 = 0x69, alt_f3 = 0x6A, alt_f4 = 0x6B,
                              alt_f5 = 0x6C, alt_f6 = 0x6D, alt_f7 = 0x6E, alt_f8 = 0x6F,
                              alt_f9 = 0x70, alt_f10 = 0x71, alt_f11 = 0x8B, alt_f12 = 0x8C;

// The editing and cursor keys; with Shift they give these same codes.
inline constexpr std::uint8_t home = 0x47, up = 0x48, page_up = 0x49, left = 0x4B, right = 0x4D,
                              end = 0x4F, down = 0x50, page_down = 0x51, insert = 0x52, del = 0x53;
inline constexpr std::uint8_t ctrl_home = 0x77, ctrl_up = 0x8D, ctrl_page_up = 0x84,
                              ctrl_left = 0x73, ctrl_right = 0x74, ctrl_end = 0x75,
                              ctrl_down = 0x91, ctrl_page_down = 0x76, ctrl_insert = 0x92,
                              ctrl_del = 0x93;
inline constexpr std::uint8_t alt_home = 0x97, alt_up = 0x98, alt_page_up = 0x99,
                              alt_left = 0x9B, alt_right = 0x9D, alt_end = 0x9F,
                              alt_down = 0xA0, alt_page_down = 0xA1, alt_insert = 0xA2,
                              alt_del = 0xA3;

inline constexpr std::uint8_t shift_tab = 0x0F, ctrl_tab = 0x94;
// Ctrl-Space (and Ctrl-@): NUL's key. After a 0 this 3 is a scan code, no
// Ctrl-C.
inline constexpr std::uint8_t ctrl_space = 0x03;

// Alt with a letter, either case: the codes of the letter keys, which the
// PC numbers by their place on its keyboard.
inline constexpr std::uint8_t alt_q = 0x10, alt_w = 0x11, alt_e = 0x12, alt_r = 0x13, alt_t = 0x14,
                              alt_y = 0x15, alt_u = 0x16, alt_i = 0x17, alt_o = 0x18, alt_p = 0x19;
inline constexpr std::uint8_t alt_a = 0x1E, alt_s = 0x1F, alt_d = 0x20, alt_f = 0x21, alt_g = 0x22,
                              alt_h = 0x23, alt_j = 0x24, alt_k = 0x25, alt_l = 0x26;
inline constexpr std::uint8_t alt_z = 0x2C, alt_x = 0x2D, alt_c = 0x2E, alt_v = 0x2F, alt_b = 0x30,
                              alt_n = 0x31, alt_m = 0x32;
// Alt with the digits of the top row, - and =.
inline constexpr std::uint8_t alt_1 = 0x78, alt_2 = 0x79, alt_3 = 0x7A, alt_4 = 0x7B, alt_5 = 0x7C,
                              alt_6 = 0x7D, alt_7 = 0x7E, alt_8 = 0x7F, alt_9 = 0x80, alt_0 = 0x81,
                              alt_minus = 0x82, alt_equals = 0x83;
// clang-format on

} // namespace console::key
