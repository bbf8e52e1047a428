// The cells of page 0 and its cursor as the BIOS's video services give them.
#include "console/console.hpp"

namespace console {

namespace {

constexpr std::uint16_t page_zero = 0x0000; // BH
constexpr std::uint16_t one_cell = 1;       // CX

void set_cursor_shape(std::uint16_t lines) {
    std::uint16_t ax = 0x0100; // 01h: first scan line in CH, last in CL
    asm volatile("int $0x10" : "+a"(ax) : "c"(lines) : "cc", "memory");
}

// 08h: the character (AL) and attribute (AH) under the cursor.
std::uint16_t cell_at_cursor() {
    std::uint16_t ax = 0x0800;
    asm volatile("int $0x10" : "+a"(ax) : "b"(page_zero) : "cc", "memory");
    return ax;
}

} // namespace

void hide_cursor() {
    set_cursor_shape(0x2007); // bit 5 of CH hides it
}

void show_cursor() {
    set_cursor_shape(0x0607); // the normal underline
}

void set_cursor(std::uint8_t row, std::uint8_t column) {
    std::uint16_t ax = 0x0200; // 02h: row in DH, column in DL
    const auto position = static_cast<std::uint16_t>(row << 8 | column);
    asm volatile("int $0x10" : "+a"(ax) : "b"(page_zero), "d"(position) : "cc", "memory");
}

std::uint8_t read_cell() {
    return static_cast<std::uint8_t>(cell_at_cursor());
}

Cell read_cell_with_attribute() {
    const std::uint16_t cell = cell_at_cursor();
    return {.character = static_cast<std::uint8_t>(cell),
            .attribute = static_cast<std::uint8_t>(cell >> 8)};
}

void put_cell(std::uint8_t c) {
    auto ax = static_cast<std::uint16_t>(0x0A00 | c); // 0Ah: the character alone
    asm volatile("int $0x10" : "+a"(ax) : "b"(page_zero), "c"(one_cell) : "cc", "memory");
}

void put_cell_with_attribute(std::uint8_t c, std::uint8_t attribute) {
    auto ax = static_cast<std::uint16_t>(0x0900 | c); // 09h: attribute in BL
    const auto bx = static_cast<std::uint16_t>(page_zero | attribute);
    asm volatile("int $0x10" : "+a"(ax) : "b"(bx), "c"(one_cell) : "cc", "memory");
}

} // namespace console
