#include "key_path.hpp"

namespace console::platform {

void KeyPath::arrive_elsewhere(const PcKey& key) {
    break_typed_ = break_typed_ || key.ctrl_break;
    if (key.count == 0 || (next_behind_ == behind_.size() && ring_.push(key))) {
        return; // the break alone, or a key that found room after all
    }
    behind_.push_back(key);
    ctrl_c_behind_ += key.ctrl_c ? 1 : 0;
}

void KeyPath::move_up() {
    while (next_behind_ < behind_.size() && ring_.push(behind_[next_behind_])) {
        ctrl_c_behind_ -= behind_[next_behind_].ctrl_c ? 1 : 0;
        ++next_behind_;
    }
    // What moved up goes once it is the larger part, so that a paste that
    // goes on while the program reads never grows the store past it.
    if (next_behind_ * 2 >= behind_.size()) {
        behind_.erase(behind_.begin(), behind_.begin() + static_cast<std::ptrdiff_t>(next_behind_));
        next_behind_ = 0;
    }
}

void KeyPath::discard() {
    ring_.clear();
    behind_.clear();
    next_behind_ = 0;
    ctrl_c_behind_ = 0;
}

std::size_t KeyPath::codes_waiting() const {
    std::size_t codes = ring_.size();
    for (std::size_t i = next_behind_; i < behind_.size(); ++i) {
        codes += behind_[i].count;
    }
    return codes;
}

} // namespace console::platform
