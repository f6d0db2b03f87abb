// Conformance run over the real-world X12 files of the shared corpus: every file loads without a fault, the fast
// loader agrees row for row with the per-character oracle, and the derived stores keep their invariants.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/naive_loader.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::x12 {
namespace {

std::vector<std::filesystem::path> corpusFiles() {
    std::vector<std::filesystem::path> files;
    std::filesystem::path root = std::filesystem::path(EDI_CORPUS_DIR) / "x12";
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Corpus, EveryFileLoadsAsTheOracleDoes) {
    auto files = corpusFiles();
    if (files.empty()) GTEST_SKIP() << "shared corpus not found next to the repository; conformance run skipped";
    std::size_t withItems = 0;
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        std::string bytes = slurp(path);
        test::ScriptPlatform port;
        SegmentStore s = loadX12(port, path.string());
        // A file that begins with a byte-order mark has its interchange three bytes in.
        const std::size_t start = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        Delims d = readDelims(port, path.string(), start);
        std::size_t count = static_cast<std::size_t>(std::count(bytes.begin() + start, bytes.end(), d.term));
        if (count > maxSegments(bytes.size() - start)) {
            // A text mostly made of its terminator byte (a UTF-16 file) is refused, not split into a row a byte.
            EXPECT_EQ(s.size(), 0u);
            continue;
        }
        ASSERT_EQ(s.size(), count);
        auto naive = test::naiveScan(bytes, count, d.elem, d.term, "1000A", start);
        for (std::size_t r = 1; r <= s.size(); ++r) {
            const auto& want = naive[r - 1];
            if (s.segId(r) != want.segId || s.segText(r) != want.segText ||
                s.numText(r, NumField::Level) != want.level || s.loopId(r) != want.loopId ||
                s.segPos(r) != (want.segPos == INT64_MIN ? kEmpty : want.segPos)) {
                ADD_FAILURE() << "row " << r << " differs from the oracle";
                break;
            }
        }
        // Item numbers never decrease within a set and the index points at rows carrying its numbers.
        auto index = buildItemIndex(s, 1);
        for (std::size_t i = 1; i < index.size(); ++i) {
            ASSERT_LT(index[i - 1], index[i]);
            EXPECT_EQ(s.fileItem(index[i]), static_cast<std::int64_t>(i + 1));
        }
        if (index.size() > 1 || (s.size() > 1 && s.fileItem(index[0]) == 1)) ++withItems;
        // Cutting and merging never fail and never change the source.
        std::size_t sets = countRowsOfKind(s, "ST");
        EXPECT_EQ(envelopeCounts(s).sets, sets);
        EXPECT_EQ(envelopeCounts(s).interchanges, countRowsOfKind(s, "ISA"));
        for (std::size_t k = 1; k <= std::min<std::size_t>(sets, 3); ++k) {
            SegmentStore cut = cutTransactionSet(s, k);
            if (cut.size() >= 3) {
                EXPECT_EQ(envelopeValue(cut, 1, 1, "ST"), envelopeValue(s, k, 1, "ST"));
            }
        }
        SegmentStore merged = mergeTransactionSets(s, sets);
        EXPECT_LE(merged.size(), s.size());
        SegmentStore first = cutInterchange(s, 1);
        EXPECT_LE(first.size(), s.size());
        SegmentStore main = loadForMainWindow(port, path.string(), d.term, d.elem, d.sub, loopIdentifiers());
        EXPECT_EQ(main.size(), std::max<std::size_t>(count, 0));
        EXPECT_EQ(test::TempDir::read(path.string()), bytes);
    }
    EXPECT_GT(withItems, files.size() / 2) << "most corpus files hold numbered items";
}

}  // namespace
}  // namespace edi::x12
