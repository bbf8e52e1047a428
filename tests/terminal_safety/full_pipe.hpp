// A named pipe filled to the brim and never read: a program whose standard
// output it is blocks in its first write and stays there.
#pragma once

#include <string>

namespace terminal_safety {

class FullPipe {
  public:
    FullPipe();
    ~FullPipe();
    FullPipe(const FullPipe&) = delete;
    FullPipe& operator=(const FullPipe&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }

  private:
    std::string path_;
    int read_end_ = -1; // held open so that the writer neither fails nor sees EPIPE
    int write_end_ = -1;
};

} // namespace terminal_safety
