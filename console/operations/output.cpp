/*
 * Sends characters to the machine one at a time, each after a break test, within one traced call
 * per request.
 */
#include "break_test.hpp"
#include "console/console.hpp"
#include "traced.hpp"

namespace console {

namespace {

constexpr char text_end = '$';

} // namespace

using platform::Operation;

void write_char(std::uint8_t c) {
    on_machine([c]<typename Traced>(platform::Machine& m, Traced) {
        const TracedCall<Traced> call(m, {Operation::write_char, c});
        put_char<Traced>(m, c);
        call.done();
    });
}

void write_text(std::string_view text) {
    on_machine([text]<typename Traced>(platform::Machine& m, Traced) {
        const TracedCall<Traced> call(m, {.operation = Operation::write_text, .text = text});
        for (const char c : text) {
            // Stops before put_char, so "AB$C" sends 41h and 42h with two break tests.
            if (c == text_end) {
                break;
            }
            put_char<Traced>(m, static_cast<std::uint8_t>(c));
        }
        // Reached for an empty text too, which closes its trace line with nothing written.
        call.done();
    });
}

} // namespace console
