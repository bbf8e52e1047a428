#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "body_runs.hpp"
#include "console/console.hpp"
#include "core/page.hpp"
#include "testing/scripted_machine.hpp"

namespace console {
namespace {

using body_runs::on_console;

// A cell as a failure shows it best: its character and attribute.
std::string cell_text(Cell cell) {
    return std::to_string(cell.character) + "/" + std::to_string(cell.attribute);
}

std::string cell_text(const testing::Run& run, std::uint8_t row, std::uint8_t column) {
    return cell_text(run.screen.cells[row][column]);
}

TEST(PutCellWithAttribute, StoresBothAtTheCursorWithoutMovingIt) {
    Cell read{};
    const testing::Run run = on_console([&] {
        set_cursor(24, 79);
        put_cell_with_attribute(13,
                                0x00); // a control code and attribute 00h are stored as they are
        set_cursor(0, 0);
        put_cell_with_attribute('A', 0x9E);
        read = read_cell_with_attribute();
    });
    EXPECT_EQ(read.character, 'A');
    EXPECT_EQ(read.attribute, 0x9E);
    EXPECT_EQ(cell_text(run, 0, 0), cell_text({'A', 0x9E}));
    EXPECT_EQ(cell_text(run, 24, 79), cell_text({13, 0x00}));
    EXPECT_EQ(run.screen.cursor_row, 0);
    EXPECT_EQ(run.screen.cursor_column, 0);
    EXPECT_EQ(run.row_text(23), ""); // nothing scrolled at the corner
}

// The attribute belongs to the cell: what writes only a character keeps it.
TEST(PutCellWithAttribute, ItsAttributeStaysUnderACharacterWrittenLater) {
    const testing::Run run = on_console([] {
        set_cursor(5, 10);
        put_cell_with_attribute('x', 0x4F);
        put_cell('y');
        set_cursor(5, 11);
        put_cell_with_attribute('z', 0x1E);
        set_cursor(5, 11);
        write_char('w');
    });
    EXPECT_EQ(cell_text(run, 5, 10), cell_text({'y', 0x4F}));
    EXPECT_EQ(cell_text(run, 5, 11), cell_text({'w', 0x1E}));
}

TEST(ReadCellWithAttribute, ReadsWhatThePageStartedWith) {
    Cell blank{};
    Cell prepared{};
    testing::run(
        [&] {
            blank = read_cell_with_attribute();
            set_cursor(2, 3);
            prepared = read_cell_with_attribute();
            exit_program(0);
        },
        {},
        [](platform::Page& page) {
            page.set_cursor(2, 3);
            page.put_cell('#', 0x70);
            page.set_cursor(0, 0);
        });
    EXPECT_EQ(blank.character, ' ');
    EXPECT_EQ(blank.attribute, 0x07);
    EXPECT_EQ(prepared.character, '#');
    EXPECT_EQ(prepared.attribute, 0x70);
}

// As put_cell and read_cell: nothing is written off the page, and a blank of
// the normal attribute is read there.
TEST(CellWithAttribute, OffThePageWritesNothingAndReadsANormalBlank) {
    struct Place {
        std::uint8_t row;
        std::uint8_t column;
    };
    for (const Place off : {Place{25, 0}, Place{0, 80}, Place{255, 255}}) {
        Cell read{};
        const testing::Run run = on_console([&] {
            set_cursor(off.row, off.column);
            put_cell_with_attribute('Q', 0x1E);
            read = read_cell_with_attribute();
        });
        const std::string at = std::to_string(off.row) + "," + std::to_string(off.column);
        EXPECT_EQ(read.character, ' ') << at;
        EXPECT_EQ(read.attribute, 0x07) << at;
        for (const testing::Screen::Row& row : run.screen.cells) {
            for (const Cell cell : row) {
                ASSERT_EQ(cell_text(cell), cell_text({' ', 0x07})) << at;
            }
        }
    }
}

} // namespace
} // namespace console
