#include "scripted_machine.hpp"

#include <algorithm>
#include <deque>

#include "core/control_codes.hpp"
#include "core/machine.hpp"

namespace console::testing {

Keys keys(std::string_view text) {
    Keys result;
    for (const char c : text) {
        result.push_back({static_cast<std::uint8_t>(c), false});
    }
    return result;
}

Keys keys_ahead(std::string_view text) {
    Keys result = keys(text);
    for (Key& key : result) {
        key.typed_ahead = true;
    }
    return result;
}

Keys operator+(Keys first, const Keys& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::string Run::row_text(std::uint8_t row) const {
    std::string text;
    for (const platform::Cell& cell : page.row(row)) {
        text.push_back(static_cast<char>(cell.character));
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

namespace {

struct Ended {
    int code;
};

class ScriptedMachine final : public platform::Machine {
  public:
    ScriptedMachine(const Script& script, Run& run)
        : Machine(run.page), script_(script), run_(run) {
        if (script.prepare_page) {
            script.prepare_page(run_.page);
        }
        arrive_typed_ahead();
    }

    void write_output(std::uint8_t c) override {
        run_.output.push_back(static_cast<char>(c));
        if (!script_.output_redirected) {
            run_.page.teletype(c);
            run_.bells += c == platform::control::bell ? 1 : 0;
        }
        if (script_.break_after_writes && run_.output.size() >= *script_.break_after_writes) {
            interrupted_ = true;
        }
    }

    bool look_for_break() override {
        return interrupted_ ||
               std::find(waiting_.begin(), waiting_.end(), ctrl_c) != waiting_.end();
    }

    std::uint8_t take_key() override {
        if (waiting_.empty()) {
            if (next_ == script_.keys.size()) {
                run_.error += script_.program_name + ": input ended\n";
                end_program(1);
            }
            waiting_.push_back(script_.keys[next_++].code);
            arrive_typed_ahead();
        }
        const std::uint8_t key = waiting_.front();
        waiting_.pop_front();
        return key;
    }

    void discard_keys() override { waiting_.clear(); }

    void end(std::uint8_t code) override { throw Ended{code}; }

    [[nodiscard]] std::size_t keys_left() const {
        return waiting_.size() + (script_.keys.size() - next_);
    }

  private:
    void arrive_typed_ahead() {
        while (next_ < script_.keys.size() && script_.keys[next_].typed_ahead) {
            waiting_.push_back(script_.keys[next_++].code);
        }
    }

    const Script& script_;
    Run& run_;
    std::deque<std::uint8_t> waiting_;
    std::size_t next_ = 0;
    bool interrupted_ = false;
};

} // namespace

Run run(const std::function<void()>& program, const Script& script) {
    Run result;
    ScriptedMachine machine(script, result);
    platform::install(&machine);
    try {
        program();
        result.error += script.program_name + ": returned without exit_program\n";
    } catch (const Ended& ended) {
        result.return_code = ended.code;
    }
    platform::install(nullptr);
    result.keys_left = machine.keys_left();
    return result;
}

} // namespace console::testing
