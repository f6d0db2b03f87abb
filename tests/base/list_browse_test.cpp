/*
 * Drives ListBrowse, a cursor over lines whose position counts from 1 and is 0 only when the list
 * is empty. It also checks that a platform message of several lines shows them joined by line
 * feeds.
 */
#include "base/list_browse.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/script_platform.h"

namespace edi {
namespace {

using test::ScriptPlatform;

TEST(ListBrowse, MovesWithinTheList) {
    enum Op { Top, Bottom, Skip };
    struct Case {
        const char* name;
        std::size_t length;
        Op op;
        long long k;
        std::size_t start;
        std::size_t expected;
        long long moved;
    } cases[] = {
        {"top", 5, Top, 0, 4, 1, 0},
        {"bottom", 5, Bottom, 0, 2, 5, 0},
        {"skip down", 5, Skip, 2, 1, 3, 2},
        {"skip up", 5, Skip, -2, 4, 2, -2},
        {"skip past the end stops at the last", 5, Skip, 10, 3, 5, 2},
        {"skip before the start stops at the first", 5, Skip, -10, 3, 1, -2},
        {"huge skip does not wrap", 5, Skip, LLONG_MAX, 1, 5, 4},
        {"huge skip back does not wrap", 5, Skip, LLONG_MIN, 5, 1, -4},
        {"empty list: top", 0, Top, 0, 0, 0, 0},
        {"empty list: bottom", 0, Bottom, 0, 0, 0, 0},
        {"empty list: skip", 0, Skip, 3, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        for (std::size_t i = 1; i <= c.length; ++i) lines.push_back("line " + std::to_string(i));
        ListBrowse browse(lines, "Heading");
        browse.goTo(c.start);
        long long moved = 0;
        switch (c.op) {
            case Top:
                browse.top();
                break;
            case Bottom:
                browse.bottom();
                break;
            case Skip:
                moved = browse.skip(c.k);
                break;
        }
        EXPECT_EQ(browse.position(), c.expected);
        EXPECT_EQ(moved, c.moved);
        // current() is the line at the position, or empty at position 0.
        EXPECT_EQ(browse.current(), c.expected ? "line " + std::to_string(c.expected) : "");
    }
}

TEST(ListBrowse, NewLinesKeepThePositionInRange) {
    ListBrowse browse({"a", "b", "c"});
    browse.bottom();
    browse.setLines({"x"});
    EXPECT_EQ(browse.position(), 1u);
    browse.setLines({});
    EXPECT_EQ(browse.position(), 0u);
    EXPECT_EQ(browse.current(), "");
    browse.setLines({"p", "q"});
    EXPECT_EQ(browse.position(), 1u);
}

TEST(Messages, MessageBoxOfLinesShowsEveryValue) {
    ScriptPlatform port;
    port.messageLines({"Cfile <ERROR> FC-Open # 2", "File : x.ini"}, "Errors");
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].title, "Errors");
    EXPECT_EQ(port.messages[0].text, "Cfile <ERROR> FC-Open # 2\nFile : x.ini");
}

}  // namespace
}  // namespace edi
