#include "complement.hpp"
#include "console/host.hpp"

int main() {
    console::run_on_host("complement", complement::run);
}
