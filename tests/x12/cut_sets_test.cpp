// The stores of every interchange and transaction set, made in one pass over a store, are those the cuts make one
// at a time, and those of the plain scans the cuts always were: on files of several groups, interchanges and sets,
// and on every corpus file.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/script_platform.h"
#include "support/x12_fixtures.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::x12 {
namespace {

// The transaction set cut as a plain scan of the whole store for each set.
SegmentStore plainSetCut(const SegmentStore& store, std::size_t k) {
    SegmentStore out = store.derived();
    const std::size_t n = store.size();
    // The header rows are the first ISA and the first GS anywhere in the store, appended in file
    // order; if only one of them exists, it is appended alone. The search stops once both are
    // found.
    std::size_t firstIsa = 0, firstGs = 0;
    for (std::size_t r = 1; r <= n && !(firstIsa && firstGs); ++r) {
        if (!firstIsa && store.segId(r) == "ISA") firstIsa = r;
        if (!firstGs && store.segId(r) == "GS") firstGs = r;
    }
    if (firstIsa && firstGs) {
        out.appendRowFrom(store, std::min(firstIsa, firstGs));
        out.appendRowFrom(store, std::max(firstIsa, firstGs));
    } else if (firstIsa || firstGs) {
        out.appendRowFrom(store, firstIsa ? firstIsa : firstGs);
    }
    // st counts ST rows, and type is element 1 of the k-th ST row.
    std::size_t st = 0;
    std::string type;
    std::int64_t c = 0;
    bool after = false, geDone = false, ieaDone = false;
    for (std::size_t r = 1; r <= n; ++r) {
        std::string_view id = store.segId(r);
        if (id == "ST") {
            ++st;
            if (st == k) type = store.element(r, 1);
            // Once ST k+1 is reached, only the first GE and the first IEA that follow it are
            // appended. For two sets in one group, set 1 therefore takes the GE and IEA that close
            // set 2. When k is the last set, this flag never turns on, so every row from ST k to
            // the end is copied.
            if (st == k + 1) after = true;
        }
        if (after) {
            if (!geDone && id == "GE") {
                out.appendRowFrom(store, r);
                geDone = true;
            } else if (!ieaDone && id == "IEA") {
                out.appendRowFrom(store, r);
                ieaDone = true;
            }
            if (geDone && ieaDone) break;
            continue;
        }
        // With k == 0, the rows before the first ST would match st == k, so the guard leaves only
        // the header rows.
        if (st != k || k == 0) continue;
        out.appendRowFrom(store, r);
        std::size_t o = out.size();
        // Item numbers restart at 0 inside the cut. For 835 "ST BPR CLP SVC CLP SE", Level becomes
        // 0,0,1,1,2,2. For 837 only HL rows with element 3 equal to "22" count, and 277 counts
        // every HL. Other set types get no setNum call.
        if (type == "837") {
            if (id == "HL" && store.element(r, 3) == "22") ++c;
            out.setNum(o, NumField::SetItem, c);
            out.setNum(o, NumField::FileItem, c);
            out.setNum(o, NumField::IchgItem, c);
        } else if (type == "835") {
            if (id == "CLP") ++c;
            out.setNum(o, NumField::Level, c);
            out.setNum(o, NumField::FileItem, c);
            out.setNum(o, NumField::IchgItem, c);
        } else if (type == "277") {
            if (id == "HL") {
                ++c;
                out.setNum(o, NumField::SetItem, c);
            } else {
                out.setNum(o, NumField::Level, c);
            }
            out.setNum(o, NumField::FileItem, c);
            out.setNum(o, NumField::IchgItem, c);
        }
    }
    return out;
}

// The cut copies the rows from the k-th row whose id starts with "ISA" until the next one appears;
// k == 0 copies nothing.
SegmentStore plainInterchangeCut(const SegmentStore& store, std::size_t k) {
    SegmentStore out = store.derived();
    std::size_t isa = 0;
    for (std::size_t r = 1; r + 1 <= store.size(); ++r) {
        if (store.segId(r).starts_with("ISA")) ++isa;
        if (isa == k && k > 0) out.appendRowFrom(store, r);
        if (isa > k) break;
    }
    return out;
}

// "" when the stores hold the same rows, else where they differ.
std::string difference(const SegmentStore& a, const SegmentStore& b) {
    // Rows are compared on text, loop id and six number fields, and the first row that differs is
    // reported.
    if (a.size() != b.size()) return std::to_string(a.size()) + " rows against " + std::to_string(b.size());
    for (std::size_t r = 1; r <= a.size(); ++r) {
        bool same = a.segText(r) == b.segText(r) && a.loopId(r) == b.loopId(r);
        for (NumField f : {NumField::Level, NumField::SetItem, NumField::SegPos, NumField::FileItem, NumField::IchgItem,
                           NumField::ProviderNo})
            same = same && a.num(r, f) == b.num(r, f);
        if (!same) return "row " + std::to_string(r);
    }
    return "";
}

// Both one-pass walks must report k as 1, 2, and so on in order, and every store they yield must
// equal both the plain scan and the one-at-a-time cut.
void expectSameCuts(const SegmentStore& s) {
    std::size_t visited = 0;
    forEachTransactionSet(s, [&](std::size_t k, const SegmentStore& set) {
        EXPECT_EQ(k, ++visited);
        EXPECT_EQ(difference(set, plainSetCut(s, k)), "") << "set " << k;
        EXPECT_EQ(difference(set, cutTransactionSet(s, k)), "") << "set " << k;
    });
    std::size_t sts = 0;
    for (std::size_t r = 1; r <= s.size(); ++r) sts += s.segId(r) == "ST";
    EXPECT_EQ(visited, sts) << "every ST, the last row too";
    // A set number one past the last must also give the same result from the cut and from the
    // plain scan.
    EXPECT_EQ(difference(cutTransactionSet(s, visited + 1), plainSetCut(s, visited + 1)), "");
    visited = 0;
    forEachInterchange(s, [&](std::size_t k, const SegmentStore& interchange) {
        EXPECT_EQ(k, ++visited);
        EXPECT_EQ(difference(interchange, plainInterchangeCut(s, k)), "") << "interchange " << k;
        EXPECT_EQ(difference(interchange, cutInterchange(s, k)), "") << "interchange " << k;
    });
    EXPECT_EQ(difference(cutInterchange(s, visited + 1), plainInterchangeCut(s, visited + 1)), "");
    // Interchange 0 is checked as well; the plain scan gives it an empty store.
    EXPECT_EQ(difference(cutInterchange(s, 0), plainInterchangeCut(s, 0)), "");
}

TEST(CutSets, EverySetAndInterchangeInOnePassAsTheCutsMakeThem) {
    // Two interchanges, the first with two groups of two and one set, the second with three sets of other types.
    std::vector<std::string> a = test::claims837(1, 2);
    std::vector<std::string> segments(a.begin(), a.end() - 2);  // without GE and IEA
    std::vector<std::string> second(a.begin() + 2, a.end() - 2);
    segments.insert(segments.end(), second.begin(), second.end());
    segments.push_back("GE*2*1");
    segments.push_back("GS*HP*S*R*20261213*1200*2*X*005010X221A1");
    for (const char* set : {"ST*835*0003~BPR*I*1~CLP*A*1~SVC*HC:1*1~CLP*B*1~SE*6*0003",
                            "ST*277*0004~HL*1**20*1~HL*2*1*22*0~TRN*2*X~SE*5*0004"}) {
        std::string text = set;
        // The set text is split at '~'; when no '~' remains, substr takes the rest of the text and
        // the loop ends, so "SE*6*0003" becomes the last segment.
        for (std::size_t from = 0;;) {
            std::size_t at = text.find('~', from);
            segments.push_back(text.substr(from, at - from));
            if (at == std::string::npos) break;
            from = at + 1;
        }
    }
    segments.push_back("GE*2*2");
    segments.push_back("IEA*2*000000001");
    std::vector<std::string> other = test::claims837(2, 3);
    // The second interchange gets its own ISA with control number 000000002.
    other[0] = test::isaSegment('*', ':', "00501", "000000002");
    segments.insert(segments.end(), other.begin(), other.end());
    test::ScriptPlatform port;
    LoadResult l = loadBuffer(port, test::x12File(segments, '*', ':', '~', "\r\n"));
    ASSERT_TRUE(l);
    // There are five ST rows, one per set across both interchanges.
    ASSERT_EQ(countRowsOfKind(l.store, "ST"), 5u);
    expectSameCuts(l.store);
}

TEST(CutSets, EveryCorpusFile) {
    const std::filesystem::path corpus = std::filesystem::path(EDI_CORPUS_DIR) / "x12";
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "the corpus is not beside the repository";
    for (const auto& e : std::filesystem::recursive_directory_iterator(corpus)) {
        if (!e.is_regular_file()) continue;
        SCOPED_TRACE(e.path().string());
        test::ScriptPlatform port;
        // Every corpus file must pass the same checks as the built file.
        expectSameCuts(loadX12(port, e.path().string()));
    }
}

}  // namespace
}  // namespace edi::x12
