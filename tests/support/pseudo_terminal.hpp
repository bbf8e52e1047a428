// A pseudo-terminal pair of a given size, held as a terminal emulator holds
// one: the master for the test, the slave for a child's controlling terminal.
#pragma once

#include "descriptor.hpp"

namespace test_support {

class PseudoTerminal {
  public:
    // Both ends close on exec; the master never blocks.
    PseudoTerminal(int rows, int columns);

    [[nodiscard]] int master() const { return master_.get(); } // -1 once closed
    [[nodiscard]] int slave() const { return slave_.get(); }   // -1 once closed

    // The size the child reads; its foreground process group gets SIGWINCH.
    void resize(int rows, int columns) const;
    // Hangs the terminal up: the child reads an end and gets SIGHUP.
    void close_master() { master_.close(); }
    // Once the test holds no slave, the master reads the hang-up when every
    // child on the terminal has ended.
    void close_slave() { slave_.close(); }

  private:
    Descriptor master_;
    Descriptor slave_;
};

} // namespace test_support
