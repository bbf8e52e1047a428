// The body's stack on POSIX: mapped memory with a guard page below it, run
// through ucontext; under AddressSanitizer each switch is announced, so
// that it follows the stacks and forgets the body's when the run leaves it.
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <new>

#include "own_stack.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define CONSOLE_OWN_STACK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CONSOLE_OWN_STACK_ASAN 1
#endif
#endif
#ifdef CONSOLE_OWN_STACK_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace console::testing {

namespace {

// As much as a main thread has; only the pages the body touches are used.
constexpr std::size_t body_stack_size = std::size_t{8} << 20;

std::size_t page_size() {
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

} // namespace

struct OwnStack::Switch {
    ucontext_t caller{};
    ucontext_t body{};
    void* mapping = nullptr;
    std::size_t mapping_size = 0;
#ifdef CONSOLE_OWN_STACK_ASAN
    void* caller_fake_stack = nullptr;
    const void* caller_bottom = nullptr;
    std::size_t caller_size = 0;
#endif

    Switch() {
        mapping_size = page_size() + body_stack_size;
        mapping = mmap(nullptr, mapping_size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
        if (mapping == MAP_FAILED) {
            throw std::bad_alloc();
        }
        // An overflow of the body's stack faults here rather than writing below it.
        mprotect(mapping, page_size(), PROT_NONE);
    }
    Switch(const Switch&) = delete;
    Switch& operator=(const Switch&) = delete;
    ~Switch() {
#ifdef CONSOLE_OWN_STACK_ASAN
        // The frames left on it are gone; the memory may come back as any other.
        ASAN_UNPOISON_MEMORY_REGION(stack(), body_stack_size);
#endif
        munmap(mapping, mapping_size);
    }

    [[nodiscard]] void* stack() const {
        return static_cast<char*>(mapping) + page_size();
    }

    // The body's first frame; makecontext passes ints, so the run's address
    // comes in two halves.
    static void begin(unsigned int high, unsigned int low) {
        const std::uint64_t address = (std::uint64_t{high} << 32U) | low;
        auto& stack = *reinterpret_cast<OwnStack*>(static_cast<std::uintptr_t>(address));
#ifdef CONSOLE_OWN_STACK_ASAN
        Switch& s = *stack.switch_;
        __sanitizer_finish_switch_fiber(nullptr, &s.caller_bottom, &s.caller_size);
#endif
        enter(stack);
    }
};

OwnStack::OwnStack() : switch_(std::make_unique<Switch>()) {}
OwnStack::~OwnStack() = default;

void OwnStack::switch_to_body() {
    Switch& s = *switch_;
    getcontext(&s.body);
    s.body.uc_stack.ss_sp = s.stack();
    s.body.uc_stack.ss_size = body_stack_size;
    s.body.uc_link = nullptr; // the body never returns: it leaves
    const std::uint64_t address = reinterpret_cast<std::uintptr_t>(this);
    makecontext(&s.body, reinterpret_cast<void (*)()>(&Switch::begin), 2,
                static_cast<unsigned int>(address >> 32U), static_cast<unsigned int>(address));
#ifdef CONSOLE_OWN_STACK_ASAN
    __sanitizer_start_switch_fiber(&s.caller_fake_stack, s.stack(), body_stack_size);
#endif
    swapcontext(&s.caller, &s.body);
#ifdef CONSOLE_OWN_STACK_ASAN
    __sanitizer_finish_switch_fiber(s.caller_fake_stack, nullptr, nullptr);
#endif
}

void OwnStack::switch_to_caller() {
    Switch& s = *switch_;
#ifdef CONSOLE_OWN_STACK_ASAN
    __sanitizer_start_switch_fiber(nullptr, s.caller_bottom, s.caller_size); // the body's for good
#endif
    setcontext(&s.caller);
    __builtin_unreachable();
}

} // namespace console::testing
