/*
 * Checks that printSpacedLine emits each character of its text, blanks included, as its own
 * placement on one row, stepping the column by a fixed amount, and that empty text emits nothing.
 */
#include "print/print_line.h"

#include <gtest/gtest.h>

#include "support/script_platform.h"

namespace edi::print {
namespace {

using test::ScriptPlatform;

TEST(Printing, SpacedTextPlacesOneCharacterPerStep) {
    ScriptPlatform port;
    PrinterFont font{"Times New Roman", 0, 10, false, false, false};
    // With start column 10 and step 2, the five characters land at 10, 12, 14, 16 and 18; the
    // blank still uses up its step.
    printSpacedLine(port, 10, 7, 2, "AB DE", font);
    ASSERT_EQ(port.placements.size(), 5u);
    const double columns[] = {10, 12, 14, 16, 18};
    const char* texts[] = {"A", "B", " ", "D", "E"};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(port.placements[i].col, columns[i]);
        EXPECT_EQ(port.placements[i].row, 7);
        EXPECT_EQ(port.placements[i].text, texts[i]);
        EXPECT_EQ(port.placements[i].font.face, "Times New Roman");
    }
    // Empty text adds no placement, so the count stays at 5.
    printSpacedLine(port, 10, 7, 2, "", font);
    EXPECT_EQ(port.placements.size(), 5u);
}

}  // namespace
}  // namespace edi::print
