// The program's arguments as Windows holds them, in wide characters, each
// given as UTF-8: the C runtime's argv has them in the ANSI code page, which
// lacks most characters. A first argument /? asks for the help, as of every
// Windows command.
#pragma once

#include <string>
#include <vector>

namespace console::platform {

class WideArguments {
  public:
    WideArguments();

    [[nodiscard]] int count() const { return static_cast<int>(pointers_.size()) - 1; }
    // count() arguments and a null pointer, as main's argv.
    [[nodiscard]] char** argv() { return pointers_.data(); }

  private:
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
};

} // namespace console::platform
