// Reads what a program sent its terminal for controls that no cell's
// contents or echoed key may cause: screen erases, mode and title changes,
// string sequences, character set switches and C1 controls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace terminal_safety {

enum class Stage {
    running, // frames: the cursor, its visibility, attributes and plain text only
    leaving, // the hand-back may also leave the alternate screen and restore the title
};

// Each unexpected control found, described with where it starts.
std::vector<std::string> unexpected_controls(std::string_view bytes, bool utf8, Stage stage);

// Bytes as C-style escapes, for failure messages.
std::string escaped(std::string_view bytes);

} // namespace terminal_safety
