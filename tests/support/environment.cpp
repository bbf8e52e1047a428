/*
 * Copies this process's environment into strings and edits the copy, so that a child's changes
 * never reach this process. Each change first erases the entries of its name and is then appended
 * if it assigns a value; terminal_variables builds a list of such changes, in which a bare name
 * means removal.
 */
#include "environment.hpp"

#include <vector>

extern char** environ;

namespace test_support {

namespace {

bool names_variable(std::string_view entry, std::string_view name) {
    // The size test comes first to keep the index in range; the "=" keeps NAME from matching
    // NAME_LONGER=x.
    return entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=';
}

std::string set_or_unset(std::string_view name, std::string_view value) {
    return value.empty() ? std::string(name) : std::string(name) + "=" + std::string(value);
}

} // namespace

std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    for (const std::string& change : changes) {
        // With no "=", find gives npos and name is the whole change, which the size comparison
        // below takes as a removal. "TERM=" gives 4 < 5, so it sets an empty value.
        const std::string name = change.substr(0, change.find('='));
        std::erase_if(environment,
                      [&](const std::string& entry) { return names_variable(entry, name); });
        if (name.size() < change.size()) {
            environment.push_back(change);
        }
    }
    return environment;
}

std::vector<std::string> terminal_variables(std::string_view term, std::string_view locale) {
    return {set_or_unset("TERM", term), set_or_unset("LANG", locale),
            set_or_unset("LC_ALL", locale), "LINES", "COLUMNS"};
}

} // namespace test_support
