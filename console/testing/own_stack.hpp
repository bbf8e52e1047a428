// A program's body on a stack of its own, which the run leaves when the
// program ends as a process ends: from any depth, with nothing between
// unwound, so that no catch, destructor or noexcept of the body sees or
// stops the end.
#pragma once

#include <exception>
#include <functional>
#include <memory>

namespace console::testing {

class OwnStack {
  public:
    OwnStack();
    OwnStack(const OwnStack&) = delete;
    OwnStack& operator=(const OwnStack&) = delete;
    ~OwnStack();

    // Runs body on the stack until it returns or calls leave(); an
    // exception that leaves body comes out here, as it left.
    void run(const std::function<void()>& body);
    // From inside the body: back to run(), for good. What the body's frames
    // hold is never destroyed, as a process that ends destroys nothing.
    [[noreturn]] void leave();

  private:
    // The body's first frame.
    static void enter(OwnStack& stack) noexcept;
    // The host's part: the stack, and the switches to it and back.
    struct Switch;
    void switch_to_body();
    [[noreturn]] void switch_to_caller();

    std::unique_ptr<Switch> switch_;
    const std::function<void()>* body_ = nullptr;
    std::exception_ptr escaped_;
};

} // namespace console::testing
