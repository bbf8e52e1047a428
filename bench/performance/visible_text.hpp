// The text a terminal would show from a stream of its bytes, escape
// sequences and control characters left out; fed piece by piece.
#pragma once

#include <string>
#include <string_view>

namespace performance {

class VisibleText {
  public:
    void feed(std::string_view bytes);
    [[nodiscard]] const std::string& text() const { return text_; }

  private:
    enum class State { ground, escape, control_sequence, string_sequence, charset };
    State state_ = State::ground;
    std::string text_;
};

} // namespace performance
