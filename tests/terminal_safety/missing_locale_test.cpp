// A locale the environment names but this system lacks: where it is a UTF-8
// one, the page is drawn in UTF-8 all the same, as the terminal expects;
// any other stays printable ASCII and '?'. The locales named here are
// installed nowhere.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cell_echo_layout.hpp"
#include "programs.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

inline constexpr const char* cell_echo_path = CELL_ECHO_PATH;

// Rows 0-7 of cell_echo: every code as its glyph.
std::vector<std::string> glyph_rows(const std::vector<std::string>& env) {
    e2e::SessionOptions options;
    options.argv = {cell_echo_path};
    options.locale = ""; // LANG and LC_ALL unset but as env sets them
    options.env = {"LC_CTYPE"};
    options.env.insert(options.env.end(), env.begin(), env.end());
    e2e::TerminalSession session(options);
    std::vector<std::string> rows;
    if (!session.wait_for_text("echo:", startup)) {
        return {"never started\n" + session.screen_text()};
    }
    session.settle();
    for (int row = 0; row < cell_echo_layout::cell_rows; ++row) {
        rows.push_back(session.row_text(row));
    }
    return rows;
}

struct Named {
    const char* name;
    std::vector<std::string> env;
    bool utf8;
};

void PrintTo(const Named& named, std::ostream* out) {
    *out << named.name;
}

const Named nameds[] = {
    {"lang", {"LANG=xx_XX.UTF-8"}, true},
    {"lang_lower_case", {"LANG=xx_XX.utf8"}, true},
    {"lc_ctype_over_lang", {"LANG=C", "LC_CTYPE=xx_XX.Utf-8"}, true},
    {"lc_all_over_lc_ctype", {"LC_CTYPE=C", "LC_ALL=xx_XX.UTF-8"}, true},
    {"not_utf8", {"LANG=xx_XX.ISO-8859-1"}, false},
};

class MissingLocale : public ::testing::TestWithParam<Named> {};

TEST_P(MissingLocale, DrawsAsTheCharacterSetItNames) {
    const Named& named = GetParam();
    const std::vector<std::string> expected = glyph_rows({named.utf8 ? "LANG=C.UTF-8" : "LANG=C"});
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(cell_echo_layout::cell_rows))
        << expected.front();
    if (named.utf8) {
        ASSERT_NE(expected[0].find("\u263A"), std::string::npos) << "no UTF-8 locale here at all";
    }
    EXPECT_EQ(glyph_rows(named.env), expected);
}

INSTANTIATE_TEST_SUITE_P(Names, MissingLocale, ::testing::ValuesIn(nameds),
                         [](const ::testing::TestParamInfo<Named>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace terminal_safety
