// The claim files of the corpus: the first three items of every 837 and 835 file written as extracts and read back by
// our reader, and the 276 of a professional and an institutional claim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "claimfile_fixtures.h"
#include "claimfiles/claim_extract.h"
#include "claimfiles/status_request.h"

namespace edi::claimfiles::test {
namespace {

namespace fs = std::filesystem;
using edi::test::ScriptPlatform;
using edi::test::TempDir;

fs::path corpusRoot() {
    const char* env = std::getenv("EDI_CORPUS_DIR");
    return fs::path(env && *env ? env : EDI_CORPUS_DIR) / "x12";
}

// The file's own bytes of row r (the store holds them with commas made blanks), without the line break before them.
std::string fileSegment(const x12::SegmentStore& s, std::size_t r, std::string_view file) {
    const std::string_view t = s.segText(r);
    const auto offset = static_cast<std::size_t>(t.data() - s.text()->view().data());
    std::string_view bytes = file.substr(offset, t.size());
    bytes.remove_prefix(std::min(bytes.size(), bytes.find_first_not_of(" \t\r\n")));
    return std::string(bytes);
}

bool isHl(const x12::SegmentStore& s, std::size_t r, std::string_view level) {
    return s.kind(r) == x12::SegKind::HL && s.element(r, 3) == level;
}

// Checks the extract of `item` written into `written` against the source store; the number of segments checked.
void checkExtract(const LoadedFile& source, std::int64_t item, const std::string& written) {
    const x12::SegmentStore& s = source.load.store;
    const std::string file = TempDir::read(source.path);
    const ExtractPlan plan = extractPlan(s, s.size(), item, source.index[item - 1]);
    const bool claims = plan.setType == "837";

    // One byte 26, directly after the last terminator.
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written.back(), '\x1a');
    EXPECT_EQ(written[written.size() - 2], source.load.delims.term);

    // Read back by our reader: one interchange of one set.
    const auto back = loadAsTab(written.substr(0, written.size() - 1));
    ASSERT_TRUE(back->load) << x12::loadStatusText(back->load.status);
    const x12::SegmentStore& b = back->load.store;
    EXPECT_EQ(x12::countRowsOfKind(b, "ISA"), plan.isaRow ? 1u : 0u);
    EXPECT_EQ(x12::countRowsOfKind(b, "ST"), 1u);
    EXPECT_EQ(x12::envelopeValue(b, 1, 1, "ST"), plan.setType);
    // SE, then GE and IEA where the set had a group and an interchange header.
    const std::size_t trailers = 1 + (plan.gsRow ? 1 : 0) + (plan.isaRow ? 1 : 0);
    ASSERT_EQ(b.size(), plan.rows.size() + trailers);

    // Byte for byte and in order: the copied rows as the file holds them, then SE, GE and IEA.
    std::size_t st = 0;
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        if (i) {
            EXPECT_LT(plan.rows[i - 1], plan.rows[i]);
        }
        const std::string_view read = b.displayText(i + 1);
        EXPECT_EQ(read, s.displayText(plan.rows[i]));
        if (b.kind(i + 1) == x12::SegKind::ST) st = i + 1;
    }
    const auto copied = segmentsOf(written, source.load.delims.term);
    for (std::size_t i = 0; i < plan.rows.size(); ++i)
        EXPECT_EQ(copied[i], fileSegment(s, plan.rows[i], file)) << "row " << plan.rows[i];
    const std::size_t se = plan.rows.size() + 1;
    ASSERT_EQ(b.segId(se), "SE");
    EXPECT_EQ(b.element(se, 1), std::to_string(se - st + 1));
    EXPECT_EQ(b.element(se, 2), b.element(st, 2));
    if (plan.gsRow) {
        EXPECT_EQ(b.segId(se + 1), "GE");
        EXPECT_EQ(b.element(se + 1, 1), "1");
        EXPECT_EQ(b.element(se + 1, 2), s.element(plan.gsRow, 6));
    }
    if (plan.isaRow) {
        EXPECT_EQ(b.segId(b.size()), "IEA");
        EXPECT_EQ(b.element(b.size(), 1), "1");
        EXPECT_EQ(b.element(b.size(), 2), s.element(plan.isaRow, 13));
    }

    // What the extract must hold: the set's header, then every row of the item up to the next branch of the
    // hierarchy (a billing provider level, a header number loop) or the set's end.
    const auto holds = [&](std::size_t r) { return std::binary_search(plan.rows.begin(), plan.rows.end(), r); };
    std::size_t r = plan.stRow + 1;
    for (; r < s.size(); ++r) {
        const x12::SegKind k = s.kind(r);
        if (k == x12::SegKind::HL || k == x12::SegKind::CLP || s.segId(r) == "LX" || k == x12::SegKind::SE) break;
        if (!s.displayText(r).empty()) {
            EXPECT_TRUE(holds(r)) << "header row " << r;
        }
    }
    const std::size_t first = source.index[item - 1];
    const bool fromBillingLevel = isHl(s, first, "20");
    for (r = first; r < s.size() && s.setItem(r) == item; ++r) {
        const x12::SegKind k = s.kind(r);
        if (k == x12::SegKind::SE || (r > first && (isHl(s, r, "20") && !fromBillingLevel)) ||
            (r > first && s.segId(r) == "LX"))
            break;
        EXPECT_TRUE(holds(r)) << "item row " << r;
    }

    // Of the levels and loops above the item, only its own: one billing provider level, the one its subscriber
    // names as parent (837); one header number loop, the last before the claim (835).
    std::size_t levels = 0, loops = 0;
    for (std::size_t row : plan.rows) {
        levels += isHl(s, row, "20");
        loops += s.segId(row) == "LX" && !claims;
        const std::int64_t number = s.setItem(row);
        const bool envelope = row == plan.isaRow || row == plan.gsRow || row == plan.stRow;
        if (!envelope && number != item && number != x12::kEmpty && number != 0) {
            // Another item's number: only the rows of the level or loop that stands between items.
            std::size_t opener = row;
            while (opener > plan.stRow && s.kind(opener) != x12::SegKind::HL && s.segId(opener) != "LX") --opener;
            EXPECT_TRUE(isHl(s, opener, "20") || s.segId(opener) == "LX") << "row " << row << " of item " << number;
        }
    }
    EXPECT_LE(levels, 1u);
    EXPECT_LE(loops, 1u);
    if (claims && isHl(s, first, "22") && !s.element(first, 2).empty()) {
        for (std::size_t p = first; p-- > plan.stRow;) {
            if (s.kind(p) == x12::SegKind::HL && s.element(p, 1) == s.element(first, 2)) {
                EXPECT_TRUE(holds(p)) << "parent level " << p;
                break;
            }
        }
    }
    if (!claims) {
        for (std::size_t p = first; p-- > plan.stRow;) {
            if (s.segId(p) == "LX") {
                EXPECT_TRUE(holds(p)) << "header number loop " << p;
                break;
            }
        }
    }
}

TEST(Corpus, TheFirstThreeItemsOfEveryClaimAndPaymentFileReadBackAsTheyWereCut) {
    const fs::path root = corpusRoot();
    if (!fs::is_directory(root)) GTEST_SKIP() << "corpus not found at " << root << " (set EDI_CORPUS_DIR)";
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(entry.path(), root).string();
        if (entry.is_regular_file() && (rel.starts_with("837") || rel.starts_with("835"))) files.push_back(entry);
    }
    std::sort(files.begin(), files.end());
    std::map<std::string, std::size_t> extracts;
    for (const fs::path& path : files) {
        const std::string rel = fs::relative(path, root).string();
        SCOPED_TRACE(rel);
        const auto l = loadAsTab(TempDir::read(path.string()), path.filename().string());
        if (!l->load) continue;
        registerClaimFileViews();
        for (std::int64_t item = 1; item <= 3 && static_cast<std::size_t>(item) <= l->index.size(); ++item) {
            SCOPED_TRACE("item " + std::to_string(item));
            const ExtractPlan plan = extractPlan(l->load.store, l->load.store.size(), item, l->index[item - 1]);
            if (!plan.found || (plan.setType != "837" && plan.setType != "835")) continue;
            ScriptPlatform port;
            const std::string out = l->dir.file("extract-" + std::to_string(item));
            port.answerDialog(out);
            const ItemSource source = l->source();
            const CreateResult result = plan.setType == "837" ? createClaimExtract(port, source, item, 1)
                                                              : createRemitExtract(port, source, item);
            ASSERT_TRUE(result.written) << result.problem;
            checkExtract(*l, item, TempDir::read(out));
            ++extracts[plan.setType];
        }
    }
    // The corpus holds dozens of claim files of each kind.
    EXPECT_GT(extracts["837"], 100u);
    EXPECT_GT(extracts["835"], 50u);
}

// The 276 of item 1 of a corpus file, in an empty working folder, created at 2026-01-02 03:04.
std::vector<std::string> corpus276(const std::string& rel) {
    const auto l = loadAsTab(TempDir::read((corpusRoot() / rel).string()));
    EXPECT_TRUE(l->load);
    const std::string folder = l->dir.path().string();
    const Envelope envelope = envelopeFor(l->load.store, l->load.delims, folder);
    const StatusRequestFields fields =
        statusRequestFields(l->load.store, l->load.store.size(), l->index, l->load.delims, 1, folder);
    const std::string text = statusRequestText(fields, envelope, l->load.delims, DateTime{2026, 1, 2, 3, 4, 0});
    // Read back by our reader as a 5010 276.
    const auto back = loadAsTab(text);
    EXPECT_TRUE(back->load);
    EXPECT_EQ(x12::envelopeValue(back->load.store, 1, 1, "ST"), "276");
    EXPECT_EQ(x12::envelopeValue(back->load.store, 1, 4, "ISA"), "5010");
    EXPECT_EQ(x12::envelopeValue(back->load.store, 1, 3, "ST"), "005010X212");
    return segmentsOf(text, l->load.delims.term);
}

TEST(Corpus, TheStatusRequestsOfAProfessionalAndAnInstitutionalClaim) {
    if (!fs::is_directory(corpusRoot())) GTEST_SKIP() << "corpus not found at " << corpusRoot();
    EXPECT_EQ(
        corpus276("837P/lfh__demo.837"),
        (std::vector<std::string>{
            "ISA*00*          *00*          *ZZ*000000005      *ZZ*12345          *260102*0304*^*00501*000000001*1*"
            "P*:",
            "GS*HR*000000005*54321*20260102*0304*1001*X*005010X212",
            "ST*276*0101*005010X212",
            "BHT*0010*13*20260102*20260102",
            "HL*1**20*1",
            "NM1*PR*2*KEY INSURANCE COMPANY*****PI*999996666",
            "HL*2*1*21*1",
            "NM1*41*2*PREMIER BILLING SERVICE*****46*TGJ23",
            "HL*3*2*19*1",
            "NM1*1P*2*BEN KILDARE SERVICE*****XX*1912301953",
            "HL*4*3*22*0",
            "DMG*D8**",
            "NM1*IL*1*SMITH*JANE****MI*JS00111223333",
            "TRN*1*26463774",
            "REF*BLT*111",
            "AMT*T3*100",
            "DTP*472*RD8*20061003-20061003",
            "SE*16*0101",
            "GE*1*1001",
            "IEA*1*000000001"}));
    EXPECT_EQ(
        corpus276("837I/lfh__institutional.837"),
        (std::vector<std::string>{
            "ISA*00*          *00*          *ZZ*000000005      *ZZ*12345          *260102*0304*^*00501*000000001*1*"
            "P*:",
            "GS*HR*000000005*54321*20260102*0304*1001*X*005010X212",
            "ST*276*0101*005010X212",
            "BHT*0010*13*20260102*20260102",
            "HL*1**20*1",
            "NM1*PR*2*MEDICARE B*****PI*00435",
            "HL*2*1*21*1",
            "NM1*41*2*MEDICARE*****46*00120",
            "HL*3*2*19*1",
            "NM1*1P*2*JONES HOSPITAL*****XX*330127",
            "HL*4*3*22*0",
            "DMG*D8*19261111*M",
            "NM1*IL*1*DOE*JOHN*T***MI*030005074A",
            "TRN*1*756048Q",
            "REF*BLT*141",
            "AMT*T3*89.93",
            "DTP*472*RD8*19960911-19960911",
            "SE*16*0101",
            "GE*1*1001",
            "IEA*1*000000001"}));
}

}  // namespace
}  // namespace edi::claimfiles::test
