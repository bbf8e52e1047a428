// A named pipe filled to the brim and never read: a program whose standard
// output it is blocks in its first write and stays there. Started with room,
// it is read and filled when the test says.
#pragma once

#include <cstdint>
#include <string>

namespace terminal_safety {

class FullPipe {
  public:
    enum class Start : std::uint8_t { full, with_room };

    explicit FullPipe(Start start = Start::full);
    ~FullPipe();
    FullPipe(const FullPipe&) = delete;
    FullPipe& operator=(const FullPipe&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }

    // Fills it to the brim: the writer's next write blocks.
    void fill();
    // Reads all it holds, so that the writer may go on.
    std::string drain();

  private:
    std::string path_;
    int read_end_ = -1; // held open so that the writer neither fails nor sees EPIPE
    int write_end_ = -1;
};

} // namespace terminal_safety
