/*
 * Loads the example runs from a folder and refuses a malformed one with an exception. Each line of
 * the list is parsed first, and the name it gives then leads to the three files holding that run's
 * keys, output and screen. The default folder's runs are loaded once and shared by every later
 * lookup, while load_example_runs() reads afresh from whatever folder it is given.
 */
#include "example_runs.hpp"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace examples {

namespace {

// Binary mode keeps line ends as they are stored, so a "\r\n" in the expected output survives on
// every host.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> screen_rows(const std::filesystem::path& path) {
    const std::string text = read_file(path);
    // This needs the raw text, since getline gives the same last row with or without its line end.
    // An empty file passes and means a blank page.
    if (!text.empty() && text.back() != '\n') {
        throw std::runtime_error(path.string() + ": the last row has no line end");
    }
    std::vector<std::string> rows;
    std::istringstream lines(text);
    for (std::string row; std::getline(lines, row);) {
        // The row number counts from 0, as rows holds just the rows before this one: "38 \n" is
        // reported as row 0.
        if (!row.empty() && row.back() == ' ') {
            throw std::runtime_error(path.string() + ": row " + std::to_string(rows.size()) +
                                     " ends in a blank");
        }
        rows.push_back(row);
    }
    // Blank rows between others are kept; "38\n\n" is refused because its second row is blank and
    // last.
    if (!rows.empty() && rows.back().empty()) {
        throw std::runtime_error(path.string() + ": ends in a blank row");
    }
    return rows;
}

template <typename Number> Number number_in(const std::string& field, const std::string& where) {
    Number value{};
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    // The whole field must be used up: "12x" stops at the x. For an unsigned Number "-1" fails
    // too, as does a value out of range.
    if (error != std::errc{} || stop != end) {
        throw std::runtime_error(where + ": " + field + " is not a number");
    }
    return value;
}

// "NAME CODE [WRITES]"; an empty line or one starting with # is none.
std::optional<ExampleRun> parse_line(const std::string& line, const std::string& where) {
    std::istringstream stream(line);
    const std::vector<std::string> fields{std::istream_iterator<std::string>(stream),
                                          std::istream_iterator<std::string>()};
    if (fields.empty() || fields[0].starts_with('#')) {
        return std::nullopt;
    }
    if (fields.size() < 2 || fields.size() > 3) {
        throw std::runtime_error(where + ": not a name, a return code and maybe a count");
    }
    ExampleRun run;
    run.name = fields[0];
    run.return_code = number_in<int>(fields[1], where);
    if (fields.size() == 3) {
        run.break_after_writes = number_in<std::size_t>(fields[2], where);
    }
    return run;
}

} // namespace

std::vector<ExampleRun> load_example_runs(const std::filesystem::path& dir) {
    const std::filesystem::path list = dir / "runs";
    std::istringstream lines(read_file(list));
    std::vector<ExampleRun> runs;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counted before parsing, so comments and empty lines count too and the number matches the
        // one an editor shows.
        ++number;
        std::optional<ExampleRun> run =
            parse_line(line, list.string() + ":" + std::to_string(number));
        if (!run) {
            continue;
        }
        run->keys = read_file(dir / (run->name + ".keys"));
        run->output = read_file(dir / (run->name + ".out"));
        run->screen = screen_rows(dir / (run->name + ".screen"));
        runs.push_back(std::move(*run));
    }
    return runs;
}

// A failed load throws and leaves the static unset, so a later call reads the files again.
const std::vector<ExampleRun>& example_runs() {
    static const std::vector<ExampleRun> runs = load_example_runs(EXAMPLES_DIR);
    return runs;
}

const ExampleRun& example_run(std::string_view name) {
    for (const ExampleRun& run : example_runs()) {
        if (run.name == name) {
            return run;
        }
    }
    throw std::invalid_argument("no example run of " + std::string(name));
}

} // namespace examples
