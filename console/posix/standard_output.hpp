// Standard output as exact bytes (a file, a pipe, a terminal with no
// display), buffered and written out before every blocking read and at exit.
#pragma once

#include <functional>

#include "core/output_buffer.hpp"

namespace console::platform {

// What a write that waits for a slow reader keeps watching meanwhile.
struct WhileWriting {
    int keys_fd = -1;                // the terminal keys come from, or -1
    std::function<void()> read_keys; // it has bytes: read them in
    std::function<bool()> ending;    // true once the program is to end
};

class StandardOutput : public OutputBuffer {
  public:
    // Pipes, sockets and terminals wait for their reader; files and other
    // devices never do.
    explicit StandardOutput(int fd);
    ~StandardOutput();
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    void watch(WhileWriting watched) { watched_ = std::move(watched); }

    // Writes out what is buffered; returns 0 or the errno of the failure.
    // Gives way once the program is to end (a break, a signal), leaving the
    // rest buffered: a blocked write must not hold it.
    int flush();

    // As flush(), but without blocking: gives up when the reader has taken
    // nothing for timeout_ms, leaving the rest unwritten.
    int flush_within(int timeout_ms);

    // What is buffered, in one write, none of it kept: a crash's last
    // output. Async-signal-safe.
    void write_once() const noexcept;

  private:
    // Writes what a non-blocking write takes; false when it would block.
    bool write_ready(int& error);
    // Waits until the reader can take more; false when the program is to
    // end. refused: the last write took nothing.
    bool wait_for_reader(bool refused);

    int fd_;
    // A terminal is written through a non-blocking description of its own:
    // one that stopped reading must not hold a write past a typed Ctrl-C,
    // and the shared description's flags stay the shell's.
    int terminal_fd_ = -1;
    bool waits_for_reader_;
    WhileWriting watched_;
};

} // namespace console::platform
