// The claim extract: which segments an extract of one item holds, in which order and layout, and the trailer that
// counts them.
#include "claimfiles/claim_extract.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "claimfile_fixtures.h"
#include "remit/remit_fixtures.h"

namespace edi::claimfiles::test {
namespace {

using edi::test::claims837;
using edi::test::x12File;

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct ExtractCase {
    std::string name;
    std::vector<std::string> file;  // the segments of the file
    std::string prefix;             // bytes before the first segment (a byte-order mark)
    std::string after;              // the line break after each terminator
    std::int64_t item;
    std::vector<std::string> expected;  // the copied segments
    std::vector<std::string> controls;  // ST02, GS06 and ISA13 that the trailer repeats
};

// SE counting the segments from ST on (SE included), GE and IEA with the copied control numbers.
std::vector<std::string> trailer(const std::vector<std::string>& copied, const std::vector<std::string>& controls) {
    std::size_t st = 0;
    while (st < copied.size() && !copied[st].starts_with("ST*")) ++st;
    return {"SE*" + std::to_string(copied.size() - st + 1) + "*" + controls[0], "GE*1*" + controls[1],
            "IEA*1*" + controls[2]};
}

std::vector<ExtractCase> extractCases() {
    std::vector<ExtractCase> cases;
    const auto t = threeItems837();
    cases.push_back({"837, the second of three items: the header, then the item alone",
                     t,
                     "",
                     "\n",
                     2,
                     join({slice(t, 0, at(t, "HL*2*1*22*0")), slice(t, at(t, "HL*3*1*22*1"), at(t, "HL*5*1*22*0"))}),
                     {"0042", "77", "000000007"}});
    cases.push_back(
        {"837, the first item", t, "", "\n", 1, slice(t, 0, at(t, "HL*3*1*22*1")), {"0042", "77", "000000007"}});
    cases.push_back({"837, the last item",
                     t,
                     "",
                     "\n",
                     3,
                     join({slice(t, 0, at(t, "HL*2*1*22*0")), slice(t, at(t, "HL*5*1*22*0"), at(t, "SE*42*0042"))}),
                     {"0042", "77", "000000007"}});

    // A second interchange with two billing providers; items are numbered over the whole file (4 to 7).
    const auto b = claims837(2, 4);
    const auto both = join({t, b});
    cases.push_back({"837, an item under the second billing provider of the second interchange",
                     both,
                     "",
                     "\r\n",
                     6,
                     join({slice(b, 0, at(b, "HL*1**20*1")), slice(b, at(b, "HL*4**20*1"), at(b, "HL*6*4*22*0"))}),
                     {"0001", "1", "000000001"}});
    cases.push_back({"837, the last item under the first billing provider: not the next provider's level",
                     both,
                     "",
                     "\r\n",
                     5,
                     join({slice(b, 0, at(b, "HL*2*1*22*0")), slice(b, at(b, "HL*3*1*22*0"), at(b, "HL*4**20*1"))}),
                     {"0001", "1", "000000001"}});

    const auto r = segmentsOf(edi::test::remitFile().substr(3));
    cases.push_back(
        {"835, the last claim of a set: its provider adjustments follow it",
         r,
         "\xEF\xBB\xBF",
         "\r\n",
         2,
         join({slice(r, 0, at(r, "LX*1") + 1), slice(r, at(r, "CLP*PAT2*4*100*0*0*MC*CLAIM2"), at(r, "SE*42*0001"))}),
         {"0001", "1", "000000001"}});
    cases.push_back({"835, the claim of the second set: that set's header, not the first's",
                     r,
                     "\xEF\xBB\xBF",
                     "\r\n",
                     3,
                     join({slice(r, 0, 2), slice(r, at(r, "ST*835*0002"), at(r, "SE*9*0002"))}),
                     {"0002", "1", "000000001"}});
    cases.push_back({"835, the claim of the second interchange",
                     r,
                     "\xEF\xBB\xBF",
                     "\r\n",
                     4,
                     slice(r, at(r, "SE*9*0002") + 3, at(r, "SE*12*0003")),
                     {"0003", "2", "000000002"}});

    const auto p = loopPerClaim835();
    cases.push_back({"835, a claim in its own header number loop: that loop, not the first",
                     p,
                     "",
                     "",
                     2,
                     join({slice(p, 0, at(p, "LX*1")), slice(p, at(p, "LX*2"), at(p, "LX*3"))}),
                     {"3101", "31", "000000031"}});
    cases.push_back(
        {"835, the first claim: no later loop", p, "", "", 1, slice(p, 0, at(p, "LX*2")), {"3101", "31", "000000031"}});
    return cases;
}

TEST(ClaimExtract, HoldsTheEnvelopeTheHeaderAndTheItemInTheFilesLayout) {
    for (const ExtractCase& c : extractCases()) {
        SCOPED_TRACE(c.name);
        const auto l = loadAsTab(c.prefix + x12File(c.file, '*', ':', '~', c.after));
        ASSERT_TRUE(l->load) << x12::loadStatusText(l->load.status);
        const ExtractPlan plan = extractPlan(l->load.store, l->load.store.size(), c.item, l->index[c.item - 1]);
        // The copy carries the file's own bytes, commas included, which the store holds as blanks.
        const auto texts = fileTexts(l->load.store, plan, l->path);
        ASSERT_TRUE(texts);
        const std::string text = extractText(l->load.store, plan, l->load.delims, nullptr, &*texts);
        std::string blanked = text;
        std::replace(blanked.begin(), blanked.end(), ',', ' ');
        EXPECT_EQ(claimExtractText(l->load.store, l->load.store.size(), l->load.delims, c.item), blanked);
        std::vector<std::string> want = c.expected;
        for (const std::string& seg : trailer(c.expected, c.controls)) want.push_back(seg);
        EXPECT_EQ(segmentsOf(text), want);
        // Byte for byte: the file's own line break between segments, none before the first or after the last.
        std::string joined;
        for (const std::string& s : want) joined += (joined.empty() ? "" : c.after) + s + "~";
        EXPECT_EQ(text, joined);

        // Our reader takes the extract back: one interchange, one set, one item.
        const auto back = loadAsTab(text);
        ASSERT_TRUE(back->load);
        EXPECT_EQ(x12::countRowsOfKind(back->load.store, "ISA"), 1u);
        EXPECT_EQ(x12::countRowsOfKind(back->load.store, "ST"), 1u);
        EXPECT_EQ(back->index.size(), 1u);
        EXPECT_EQ(back->load.store.setItem(back->index[0]), 1);
    }
}

TEST(ClaimExtract, AFileChangedSinceTheLoadGivesTheLoadedText) {
    const std::string bytes = edi::test::remitFile();
    const auto l = loadAsTab(bytes);
    const ExtractPlan plan = extractPlan(l->load.store, l->load.store.size(), 3);
    ASSERT_TRUE(fileTexts(l->load.store, plan, l->path));
    std::string changed = bytes;
    changed[changed.find("CLAIM3")] = 'K';
    l->dir.write("claims.x12", changed);
    EXPECT_FALSE(fileTexts(l->load.store, plan, l->path));
    EXPECT_FALSE(fileTexts(l->load.store, plan, l->dir.file("missing.x12")));
    l->dir.write("claims.x12", bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(fileTexts(l->load.store, plan, l->path));
}

TEST(ClaimExtract, AnItemIndexEntryFindsTheSameRowsAsTheSearch) {
    const auto l = loadAsTab(x12File(join({threeItems837(), claims837(2, 4)}), '*', ':', '~', "\n"));
    for (std::int64_t item = 1; item <= 7; ++item) {
        SCOPED_TRACE(item);
        const ExtractPlan searched = extractPlan(l->load.store, l->load.store.size(), item);
        const ExtractPlan hinted = extractPlan(l->load.store, l->load.store.size(), item, l->index[item - 1]);
        EXPECT_TRUE(searched.found);
        EXPECT_EQ(searched.rows, hinted.rows);
        EXPECT_EQ(searched.setType, "837");
        // A wrong hint is not taken on trust.
        const ExtractPlan misled = extractPlan(l->load.store, l->load.store.size(), item, 1);
        EXPECT_EQ(misled.rows, searched.rows);
    }
    EXPECT_FALSE(extractPlan(l->load.store, l->load.store.size(), 8).found);
    EXPECT_EQ(claimExtractText(l->load.store, l->load.store.size(), l->load.delims, 0), "");
}

TEST(ClaimExtract, WritesTheFilesOwnDelimiters) {
    const auto l = loadAsTab(x12File(threeItems837(), '|', '^', '\n'));
    ASSERT_TRUE(l->load);
    const std::string text = claimExtractText(l->load.store, l->load.store.size(), l->load.delims, 3);
    EXPECT_TRUE(text.ends_with("\nSE|18|0042\nGE|1|77\nIEA|1|000000007\n")) << text;
    EXPECT_EQ(text.find('*'), std::string::npos);
}

TEST(ClaimExtract, TheTrailerIsIndentedAsTheEnvelopeItCloses) {
    // A file laid out with its envelope nested: GS two blanks in, ST and SE four, the rest six.
    std::string text;
    for (const std::string& seg : threeItems837()) {
        const std::string id = seg.substr(0, seg.find('*'));
        const std::string indent = id == "ISA" || id == "IEA" ? ""
                                   : id == "GS" || id == "GE" ? "  "
                                   : id == "ST" || id == "SE" ? "    "
                                                              : "      ";
        text += (text.empty() ? "" : "\r\n") + indent + seg + "~";
    }
    const auto l = loadAsTab(text);
    for (std::int64_t item : {2, 3}) {
        SCOPED_TRACE(item);
        const std::string got = claimExtractText(l->load.store, l->load.store.size(), l->load.delims, item);
        EXPECT_TRUE(got.starts_with("ISA*00*")) << got;
        EXPECT_NE(got.find("~\r\n      HL*1**20*1~"), std::string::npos) << got;
        EXPECT_TRUE(got.ends_with(item == 2 ? "~\r\n    SE*25*0042~\r\n  GE*1*77~\r\nIEA*1*000000007~"
                                            : "~\r\n    SE*18*0042~\r\n  GE*1*77~\r\nIEA*1*000000007~"))
            << got;
    }
}

TEST(ClaimExtract, AParentLevelThatCannotBeFoundKeepsTheLevelsBeforeTheFirstItem) {
    // The subscriber names a parent 9 that the set does not hold: the billing provider before the first item stays.
    auto s = claims837(2, 4);
    s[at(s, "HL*5*4*22*0")] = "HL*5*9*22*0";
    const auto l = loadAsTab(x12File(s, '*', ':', '~', "\n"));
    const auto got = segmentsOf(claimExtractText(l->load.store, l->load.store.size(), l->load.delims, 3));
    auto want = join({slice(s, 0, at(s, "HL*2*1*22*0")), slice(s, at(s, "HL*5*9*22*0"), at(s, "HL*6*4*22*0"))});
    for (const std::string& seg : trailer(want, {"0001", "1", "000000001"})) want.push_back(seg);
    EXPECT_EQ(got, want);

    // With one subscriber per billing provider the items begin at the provider's level; a subscriber naming a parent
    // the set does not hold stays with the item whose number it carries.
    auto p = claims837(2, 2);
    p[at(p, "HL*4*3*22*0")] = "HL*4*7*22*0";
    const auto pl = loadAsTab(x12File(p, '*', ':', '~', "\n"));
    auto wantP = join({slice(p, 0, at(p, "HL*1**20*1")), slice(p, at(p, "HL*3**20*1"), at(p, "SE*22*0001"))});
    for (const std::string& seg : trailer(wantP, {"0001", "1", "000000001"})) wantP.push_back(seg);
    EXPECT_EQ(segmentsOf(claimExtractText(pl->load.store, pl->load.store.size(), pl->load.delims, 2)), wantP);
}

}  // namespace
}  // namespace edi::claimfiles::test
