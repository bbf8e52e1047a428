/*
 * Compares DOSBox with the scripted machine where their final pages would differ. on_the_model
 * gives the expected side, and the two expect_ functions choose how far each side runs, so that
 * both pages stand for the same point.
 */
#include "dos_checks.hpp"

#include <gtest/gtest.h>

namespace dos_tests {

namespace {

// trail's report, which follows the head's last move.
constexpr std::string_view report = "\r\nGameOver!";

} // namespace

console::testing::Run on_the_model(const examples::ExampleProgram& program,
                                   const console::testing::Keys& keys,
                                   std::optional<std::size_t> stop_after_writes, bool traced) {
    console::testing::Script script;
    script.keys = keys;
    script.stop_after_writes = stop_after_writes;
    script.program_name = program.name;
    script.traced = traced;
    return console::testing::run(program.program, script);
}

void expect_closing_echo(const examples::ExampleProgram& program, const DosRun& run,
                         const ClosingEcho& echo, const std::string& what) {
    const DosResult result = run_in_dosbox(run);
    // Without its last key the model's run ends at the closing read, before any echo, which is the
    // page the echo goes on. The run must hold at least one key.
    const std::vector<Keystroke> before(run.keys.begin(), run.keys.end() - 1);
    const console::testing::Run model = on_the_model(program, codes(before));
    ASSERT_TRUE(result.end_page) << what << "\n" << result.summary();
    EXPECT_EQ(screen_differences(*result.end_page, echoed(model.screen, echo.echo)), "") << what;
    EXPECT_EQ(result.return_code, 0) << what << "\n" << result.summary();
}

// Row 255 is row 0 less one in a byte, and 25 is one below the last row, 24. The run must have
// been traced.
bool leaves_through_top_or_bottom(const console::testing::Run& traced) {
    return traced.trace.find("set_cursor(255,") != std::string::npos ||
           traced.trace.find("set_cursor(25,") != std::string::npos;
}

void expect_report_from_off_the_page(const examples::ExampleProgram& program, DosRun run,
                                     const std::string& what) {
    const console::testing::Run whole = on_the_model(program, codes(run.keys));
    // The report's offset is the number of bytes written before it: at offset 40, both sides give
    // their page after 40 bytes.
    const std::size_t before_report = whole.output.find(report);
    ASSERT_NE(before_report, std::string::npos) << what << ": no report";
    run.page_after_writes = before_report;
    const DosResult result = run_in_dosbox(run);
    const console::testing::Run model = on_the_model(program, codes(run.keys), before_report);
    ASSERT_TRUE(result.page_after_writes) << what << "\n" << result.summary();
    EXPECT_EQ(screen_differences(*result.page_after_writes, model.screen), "") << what;
    EXPECT_EQ(result.return_code, 0) << what << "\n" << result.summary();
}

} // namespace dos_tests
