#include "key_path.hpp"

namespace console::platform {

void KeyPath::arrive(const PcKey& key) {
    break_typed_ = break_typed_ || key.ctrl_break;
    if (key.count == 0) {
        return;
    }
    // Keys keep their order: none passes one already waiting behind the ring.
    if (behind_.empty() && ring_.push(key)) {
        return;
    }
    behind_.push_back(key);
    ctrl_c_behind_ += key.ctrl_c ? 1 : 0;
}

std::uint8_t KeyPath::take() {
    const std::uint8_t code = ring_.pop();
    while (!behind_.empty() && ring_.push(behind_.front())) {
        ctrl_c_behind_ -= behind_.front().ctrl_c ? 1 : 0;
        behind_.pop_front();
    }
    return code;
}

void KeyPath::discard() {
    ring_.clear();
    behind_.clear();
    ctrl_c_behind_ = 0;
}

std::size_t KeyPath::codes_waiting() const {
    std::size_t codes = ring_.size();
    for (const PcKey& key : behind_) {
        codes += key.count;
    }
    return codes;
}

} // namespace console::platform
