/*
 * Tests the text helpers: trimming a chosen character set from either end, ASCII-only case folding
 * with case-insensitive comparison and search, escaping for HTML, RTF and XML, decoding XML
 * character references, and reading and writing tagged elements. tagElement and tagValue are
 * checked together, so a value written as an element and read back comes out unchanged.
 * Table-driven cases wrap each check in SCOPED_TRACE so that a failure names its input.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include <string>

namespace edi {
namespace {

TEST(Text, BlanksAndCase) {
    EXPECT_EQ(trimBlanks("  a b  "), "a b");
    EXPECT_EQ(trimBlanks("   "), "");
    // Only a to z are uppercased; the byte 0xE9 passes through unchanged.
    EXPECT_EQ(upperAscii("ab\xe9z"), "AB\xe9Z");
    EXPECT_TRUE(equalsNoCase("MRU-Files", "mru-FILES"));
    // Strings of different length never compare equal.
    EXPECT_FALSE(equalsNoCase("abc", "abcd"));
    EXPECT_TRUE(startsWithNoCase("[cms1500-x]", "[CMS1500-"));
}

TEST(Text, TrimFamiliesAndCaseInsensitiveSearch) {
    struct Case {
        std::string_view text, chars, left, right, both;
    } cases[] = {
        {"  a b  ", kBlank, "a b  ", "  a b", "a b"},
        {"\r\n\tx\t ", kWhiteSpace, "x\t ", "\r\n\tx", "x"},
        {"x \t", kBlankTab, "x \t", "x", "x"},
        {" \t ", kBlankTab, "", "", ""},
        {"", kBlank, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(trimLeft(c.text, c.chars), c.left);
        EXPECT_EQ(trimRight(c.text, c.chars), c.right);
        EXPECT_EQ(trim(c.text, c.chars), c.both);
    }
    // The result is the offset of the first match at or after the start position, so a search from
    // 2 finds "BC" at 4.
    EXPECT_EQ(findNoCase("abcABC", "Bc"), 1u);
    EXPECT_EQ(findNoCase("abcABC", "Bc", 2), 4u);
    // An empty needle gives npos here, though containsNoCase below counts it as contained.
    EXPECT_EQ(findNoCase("abc", ""), std::string_view::npos);
    EXPECT_EQ(findNoCase("ab", "abc"), std::string_view::npos);
    EXPECT_TRUE(containsNoCase("NM1*IL*1*DOE", "il*1"));
    EXPECT_TRUE(containsNoCase("x", ""));
    // Bytes above 0x7F are Windows-1252 letters: never folded, whatever the locale.
    EXPECT_FALSE(equalsNoCase("\xe9", "\xc9"));
}

TEST(Text, EscapesForHtmlRtfAndXml) {
    EXPECT_EQ(htmlEscape("<a href='x'>T&M \"q\"</a>"), "&lt;a href=&#39;x&#39;&gt;T&amp;M &quot;q&quot;&lt;/a&gt;");
    EXPECT_EQ(rtfEscape("{\\b} x"), "\\{\\\\b\\} x");
    std::string xml;
    appendXmlEscaped(xml, "a<b & c>\"d\"");
    // Quotes are left as they are, unlike in htmlEscape.
    EXPECT_EQ(xml, "a&lt;b &amp; c&gt;\"d\"");
    std::string decoded;
    // Only the five named references are decoded; an unknown one is kept as written.
    appendXmlDecoded(decoded, "&lt;&amp;&gt;&quot;&apos;&unknown;");
    EXPECT_EQ(decoded, "<&>\"'&unknown;");
}

TEST(TaggedText, ValueOfEveryElementConcatenated) {
    struct Case {
        const char* name;
        std::string text, tag, expected;
    } cases[] = {
        {"one element", "<ARTSWITCH>ON</ARTSWITCH><VERTICAL>  5</VERTICAL>", "vertical", "  5"},
        {"tags without regard to case", "<artswitch>OFF</ArtSwitch>", "ARTSWITCH", "OFF"},
        {"every element concatenated", "<FIELD>A</FIELD>x<FIELD>B</FIELD>", "field", "AB"},
        {"no such tag", "<A>1</A>", "B", ""},
        {"cut-off element", "<A>12", "A", "12"},
        {"character references decoded", "<A>R&amp;D &lt;1&gt;</A>", "A", "R&D <1>"},
        {"empty text", "", "A", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tagValue(c.text, c.tag), c.expected);
    }
}

TEST(TaggedText, ElementRoundTrips) {
    // The tag name is written uppercased, and the value is XML-escaped.
    EXPECT_EQ(tagElement("0805", "formrevision"), "<FORMREVISION>0805</FORMREVISION>");
    EXPECT_EQ(tagElement("A<B & C>", "f"), "<F>A&lt;B &amp; C&gt;</F>");
    // Leading blanks, markup characters and an already escaped reference must all survive escaping
    // and decoding unchanged.
    for (std::string value : {"", "ON", "  0", "a&b<c>d", "&amp;"}) {
        SCOPED_TRACE(value);
        // Text before and after the element must not leak into the value.
        EXPECT_EQ(tagValue("x" + tagElement(value, "Tag") + "y", "TAG"), value);
    }
}

// ---- writeTextFile

TEST(Escaping, HtmlAndRtf) {
    EXPECT_EQ(htmlEscape("<script>a&\"b'</script>"), "&lt;script&gt;a&amp;&quot;b&#39;&lt;/script&gt;");
    EXPECT_EQ(rtfEscape("{\\par}x"), "\\{\\\\par\\}x");
}

}  // namespace
}  // namespace edi
