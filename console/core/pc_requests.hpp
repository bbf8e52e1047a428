// The DOS and BIOS requests that serve the console operations on the PC, and
// their registers as the trace writes them: int 21h 02h: AH=02h DL=38h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "page.hpp"

namespace console::platform {

// A request's registers besides AH, and after "->" those it gives back, with
// the values of one call in place of <first> and <second> (the operation's
// arguments), <al> (AL given back, or none when the end cut the read short),
// <zf> (the zero flag given back: clear for a result that is not 0) and
// <attribute> (the attribute under the cursor); and what it asks of the
// PC, in one line for a reader of the trace.
struct PcRequest {
    std::uint8_t interrupt;
    std::uint8_t function; // in AH
    std::string_view given;
    std::string_view given_back{};
    bool waits_for_a_key = false;
    std::string_view explanation{};
};

namespace pc_request {

// clang-format off
inline constexpr PcRequest character_output{
    .interrupt = 0x21, .function = 0x02, .given = "DL=<first>",
    .explanation = "DOS writes the character in DL to standard output, acting on BEL, BS, TAB, LF "
                   "and CR; a Ctrl-C typed breaks there"};
inline constexpr PcRequest string_output{
    .interrupt = 0x21, .function = 0x09, .given = "DS:DX=text",
    .explanation = "DOS writes the text at DS:DX up to its '$' to standard output, each character "
                   "as function 02h writes it"};
inline constexpr PcRequest input_without_echo{
    .interrupt = 0x21, .function = 0x07, .given = "", .given_back = "<al>", .waits_for_a_key = true,
    .explanation = "DOS waits for a key and gives its code in AL, with no echo and no break test"};
inline constexpr PcRequest flushed_input{
    .interrupt = 0x21, .function = 0x0C, .given = "AL=07h", .given_back = "<al>",
    .waits_for_a_key = true,
    .explanation = "DOS empties the keys typed ahead, then reads as function AL does (07h: a key, "
                   "no echo)"};
inline constexpr PcRequest input_with_echo{
    .interrupt = 0x21, .function = 0x01, .given = "", .given_back = "<al>", .waits_for_a_key = true,
    .explanation = "DOS waits for a key, gives its code in AL and echoes it to standard output; "
                   "a Ctrl-C breaks"};
inline constexpr PcRequest key_status{
    .interrupt = 0x16, .function = 0x01, .given = "", .given_back = "<zf>",
    .explanation = "the BIOS tells whether a key waits in its buffer (ZF clear) without taking "
                   "it or waiting"};
inline constexpr PcRequest cursor_shape{
    .interrupt = 0x10, .function = 0x01, .given = "CH=20h CL=07h",
    .explanation = "the BIOS sets the cursor's first (CH) and last (CL) scan lines; bit 5 of CH "
                   "hides it"};
inline constexpr PcRequest cursor_shape_normal{
    .interrupt = 0x10, .function = 0x01, .given = "CH=06h CL=07h",
    .explanation = "the BIOS sets the cursor's first (CH) and last (CL) scan lines: 6 to 7, "
                   "the normal underline, shown"};
inline constexpr PcRequest cursor_position{
    .interrupt = 0x10, .function = 0x02, .given = "BH=00h DH=<first> DL=<second>",
    .explanation = "the BIOS moves page BH's cursor to row DH, column DL"};
inline constexpr PcRequest read_cell{
    .interrupt = 0x10, .function = 0x08, .given = "BH=00h", .given_back = "<al> AH=<attribute>",
    .explanation = "the BIOS gives the character (AL) and attribute (AH) under page BH's cursor"};
inline constexpr PcRequest write_cell{
    .interrupt = 0x10, .function = 0x0A, .given = "AL=<first> BH=00h CX=0001h",
    .explanation = "the BIOS puts the character in AL into CX cells from page BH's cursor, their "
                   "attributes and the cursor left as they are"};
inline constexpr PcRequest write_cell_with_attribute{
    .interrupt = 0x10, .function = 0x09, .given = "AL=<first> BH=00h BL=<second> CX=0001h",
    .explanation = "the BIOS puts the character in AL with the attribute in BL into CX cells from "
                   "page BH's cursor, the cursor left where it is"};
inline constexpr PcRequest terminate{
    .interrupt = 0x21, .function = 0x4C, .given = "AL=<first>",
    .explanation = "DOS ends the program, with the return code in AL"};
// clang-format on

} // namespace pc_request

// One call's values for a request's registers.
struct RegisterValues {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    std::optional<std::uint8_t> result;
    const Page& page;
};

// Appends the request with its registers: int 21h 07h: AH=07h -> AL=61h.
void append_request(std::string& text, const PcRequest& request, const RegisterValues& values);

// Appends the request's name, as it heads its registers: int 21h 07h.
void append_request_name(std::string& text, const PcRequest& request);

// Appends a byte as the registers are written: 38h.
void append_hex_byte(std::string& text, std::uint8_t value);

} // namespace console::platform
