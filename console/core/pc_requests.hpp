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
// <attribute> (the attribute under the cursor).
struct PcRequest {
    std::uint8_t interrupt;
    std::uint8_t function; // in AH
    std::string_view given;
    std::string_view given_back{};
    bool waits_for_a_key = false;
};

namespace pc_request {

// clang-format off
inline constexpr PcRequest character_output  {0x21, 0x02, "DL=<first>"};
inline constexpr PcRequest string_output     {0x21, 0x09, "DS:DX=text"};
inline constexpr PcRequest input_without_echo{0x21, 0x07, "", "<al>", true};
inline constexpr PcRequest flushed_input     {0x21, 0x0C, "AL=07h", "<al>", true};
inline constexpr PcRequest input_with_echo   {0x21, 0x01, "", "<al>", true};
inline constexpr PcRequest key_status        {0x16, 0x01, "", "<zf>"};
inline constexpr PcRequest cursor_shape      {0x10, 0x01, "CH=20h CL=07h"};
inline constexpr PcRequest cursor_shape_normal{0x10, 0x01, "CH=06h CL=07h"};
inline constexpr PcRequest cursor_position   {0x10, 0x02, "BH=00h DH=<first> DL=<second>"};
inline constexpr PcRequest read_cell         {0x10, 0x08, "BH=00h", "<al> AH=<attribute>"};
inline constexpr PcRequest write_cell        {0x10, 0x0A, "AL=<first> BH=00h CX=0001h"};
inline constexpr PcRequest write_cell_with_attribute{0x10, 0x09, "AL=<first> BH=00h BL=<second> CX=0001h"};
inline constexpr PcRequest terminate         {0x21, 0x4C, "AL=<first>"};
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

// Appends a byte as the registers are written: 38h.
void append_hex_byte(std::string& text, std::uint8_t value);

} // namespace console::platform
