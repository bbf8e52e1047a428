/*
 * Writes line breaks and tabs as control characters through write_char; the two breaks differ only
 * in whether LF or CR goes first.
 */
#include "console/console.hpp"
#include "routine_trace.hpp"

namespace console {

using platform::Operation;

void write_lf_cr() {
    as_routine({Operation::write_lf_cr}, [] {
        write_char('\n');
        write_char('\r');
    });
}

void write_cr_lf() {
    as_routine({Operation::write_cr_lf}, [] {
        write_char('\r');
        write_char('\n');
    });
}

void write_tab() {
    as_routine({Operation::write_tab}, [] { write_char('\t'); });
}

} // namespace console
