// Writes the console's state on a line of its own, for a test to compare
// before and after a program: the input and output modes, the output code
// page and the cursor's size and visibility.
#include <cstdio>

#include "windows/win32.hpp"

int main() {
    DWORD input_mode = 0;
    DWORD output_mode = 0;
    CONSOLE_CURSOR_INFO cursor{};
    GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &input_mode);
    GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &output_mode);
    GetConsoleCursorInfo(GetStdHandle(STD_OUTPUT_HANDLE), &cursor);
    // Two blanks first: trail's obstacle at column 0 may cover the first.
    std::printf("  console: input %lx, output %lx, code page %u, cursor %lu %s\n", input_mode,
                output_mode, GetConsoleOutputCP(), cursor.dwSize,
                cursor.bVisible ? "shown" : "hidden");
}
