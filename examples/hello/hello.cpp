// The smallest program on the console library: a greeting, one key, the end.
#include <console/console.hpp>
#include <console/host.hpp>

[[noreturn]] static void hello() {
    console::write_text("Hello from the console library\r\npress any key...$");
    console::read_key_echo();
    console::exit_program(0);
}

int main() {
    console::run_on_host("hello", hello);
}
