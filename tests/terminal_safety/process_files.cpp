/*
 * Answers questions about a running process by reading its /proc files as text. Each call reads
 * afresh, so an answer is a snapshot, and an unreadable file comes back as empty text, which the
 * queries turn into 'X', nullopt or "".
 */
#include "process_files.hpp"

#include <fstream>
#include <sstream>

namespace terminal_safety {

namespace {

std::string proc_file(pid_t pid, const std::string& name) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// "PID (NAME) STATE ...": the name may hold blanks, the state follows its
// ')'. 'X' when the process is gone.
char process_state(pid_t pid) {
    const std::string stat = proc_file(pid, "stat");
    // The last ')' counts, since the name may hold one too: "7 (a) b) S 1" gives 'S'.
    const std::size_t name_end = stat.rfind(')');
    return name_end == std::string::npos || name_end + 2 >= stat.size() ? 'X' : stat[name_end + 2];
}

} // namespace

std::optional<long> peak_resident_kib(pid_t pid) {
    std::istringstream status(proc_file(pid, "status"));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            // stol skips the blanks after the colon and stops before the unit.
            return std::stol(line.substr(6));
        }
    }
    return std::nullopt;
}

bool has_ended(pid_t pid) {
    const char state = process_state(pid);
    return state == 'Z' || state == 'X';
}

bool has_stopped(pid_t pid) {
    return process_state(pid) == 'T';
}

std::optional<pid_t> first_child(pid_t pid) {
    // Lists only children that the main thread started.
    std::istringstream children(proc_file(pid, "task/" + std::to_string(pid) + "/children"));
    pid_t child = 0;
    return children >> child ? std::optional(child) : std::nullopt;
}

std::string sleeping_in(pid_t pid) {
    return proc_file(pid, "wchan");
}

bool blocked_in_write(e2e::TerminalSession& session) {
    return session.wait_until([&] {
        const std::string where = sleeping_in(session.pid());
        // Matches part of the name, so "do_sys_poll" counts too.
        return where.find("pipe_write") != std::string::npos ||
               where.find("poll") != std::string::npos;
    });
}

} // namespace terminal_safety
