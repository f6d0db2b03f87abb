/*
 * Checks the helpers that split a segment into elements and turn it into screen text.
 * splitElements and pieceCount must agree on how many pieces a text holds. segmentBlockText and
 * elementLine render those pieces as lines, and elementDescription gives the dictionary text that
 * a SegmentScreen shows as a tooltip.
 */
#include "x12/element_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "x12/data_view.h"
#include "x12/elements.h"

namespace edi::x12 {
namespace {

// Each case is also checked against pieceCount, so changing the trailing-separator rule in only
// one of the two functions fails here; "**" still yields two empty pieces because only the final
// separator is dropped.
TEST(splitElements, SplitsIntoAsManyPiecesAsThePieceCount) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"NM1*85*2*ACME", {"NM1", "85", "2", "ACME"}},
        {"NM1**2", {"NM1", "", "2"}},
        {"NM1*85*", {"NM1", "85"}},       // a trailing separator adds no entry
        {"NM1*85**", {"NM1", "85", ""}},  // only the last one is dropped
        {"SE", {"SE"}},
        {"", {""}},
        {"*", {""}},
        {"**", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> pieces = splitElements(c.text, '*');
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(pieces.size(), pieceCount(c.text, '*'));
    }
}

TEST(splitElements, UsesTheGivenSeparatorAsAByte) {
    // The separator here is a non-printing byte, so the '*' in "12*3" is plain data and stays
    // inside the third piece.
    const std::string text = std::string("REF") + '\x1d' + "EI" + '\x1d' + "12*3";
    EXPECT_EQ(splitElements(text, '\x1d'), (std::vector<std::string>{"REF", "EI", "12*3"}));
}

TEST(segmentBlockText, ListsEveryElementOnItsOwnLine) {
    struct Case {
        const char* text;
        const char* block;
    };
    // The block is a header, a blank line, then one line per element joined by CR LF with none
    // after the last; a segment with no elements ("SE") ends right after the blank line.
    const Case cases[] = {
        {"REF*EI*123456789", "Segment : REF*EI*123456789\r\n\r\n   Element 1 :  EI\r\n   Element 2 :  123456789"},
        {"CLM*A1**11:B:1",
         "Segment : CLM*A1**11:B:1\r\n\r\n   Element 1 :  A1\r\n   Element 2 :  \r\n"
         "   Element 3 :  11:B:1"},
        {"NM1*85*", "Segment : NM1*85*\r\n\r\n   Element 1 :  85"},
        {"SE", "Segment : SE\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(segmentBlockText(c.text, '*'), c.block);
    }
}

TEST(segmentBlockText, NumbersElementsPastNine) {
    // Element numbers are not padded in the block, and no line break follows the last line, so the
    // block ends in the value "11".
    const std::string block = segmentBlockText("X*1*2*3*4*5*6*7*8*9*10*11", '*');
    EXPECT_NE(block.find("\r\n   Element 10 :  10\r\n   Element 11 :  11"), std::string::npos);
    EXPECT_EQ(block.substr(block.size() - 2), "11");
}

TEST(elementLine, ShowsTheValueOrItsSubElementCount) {
    struct Case {
        int number;
        const char* value;
        const char* line;
    };
    // Numbers below 10 are padded to width 2 and wider ones are written as they are; the count
    // comes from pieceCount, so "11:B:1" shows 3 sub-elements while a one-piece value shows only
    // itself.
    const Case cases[] = {
        {5, "11:B:1", "Element  5 = 3 Subelements 11:B:1"},
        {12, "ABC", "Element 12 = ABC"},
        {1, "", "Element  1 = "},
        {3, "A:", "Element  3 = A:"},  // a trailing separator makes no second sub-element
        {2, ":B", "Element  2 = 2 Subelements :B"},
        {7, "::", "Element  7 = 2 Subelements ::"},
        {100, "X", "Element 100 = X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(elementLine(c.number, c.value, ':'), c.line);
    }
}

TEST(pieceCount, CountsSeparatorsBeforeTheLastCharacter) {
    struct Case {
        const char* text;
        std::size_t count;
    };
    // The count is one more than the separators before the last character: "A::" has one such ':'
    // at index 1, giving 2, while ":" and "A:" have none, giving 1.
    const Case cases[] = {{"", 1}, {"A", 1}, {":", 1}, {"A:", 1}, {":A", 2}, {"11:B:1", 3}, {"A::", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pieceCount(c.text, ':'), c.count);
    }
}

// Screens explain an element by its name in the dictionary table of the set's type and, for a listed code, the
// code's meaning; the segment screen shows it as the tooltip of the element's line.
TEST(ElementText, ElementDescriptionsFromTheDictionary) {
    struct Case {
        const char *type, *seg;
        int element;
        const char *value, *expected;
    } cases[] = {
        {"837", "SBR", 1, "P", "Payer Resposibility Sequence Number Code: P Primary"},
        {"837", "SBR", 2, "18", "Individual Relationship Code: 18 Self"},
        {"835", "CLP", 2, "1", "Claim Status Code: 1 Processed as Primary"},
        {"835", "CLP", 1, "A1", "Claim Submitter's Identifier"},
        {"271", "EB", 3, "1", "Service Type Code: 1 Medical Care"},
        {"271", "EB", 3, "ZZZ", "Service Type Code"},  // an unlisted code: the name alone
        {"837", "ZZZ", 1, "1", ""},
        {"999", "IK5", 1, "A", ""},  // a type the dictionary does not describe
        {"837", "SBR", 0, "P", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.seg + std::to_string(c.element));
        EXPECT_EQ(elementDescription(c.type, c.seg, c.element, c.value), c.expected);
    }
    SegmentScreen screen("SBR", "SBR*P*18", Delims{'~', '*', ':'}, "837");
    EXPECT_EQ(screen.lineTip(1), "Payer Resposibility Sequence Number Code: P Primary");
    // Without a set type there is no dictionary table to look in, so the same line gets no
    // tooltip.
    EXPECT_EQ(SegmentScreen("SBR", "SBR*P*18", Delims{'~', '*', ':'}).lineTip(1), "");
}

}  // namespace
}  // namespace edi::x12
