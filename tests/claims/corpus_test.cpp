// Smoke run over the real-world 837 files of the shared corpus: every name of the claim field table, with suffixes
// that reach each of its forms, read for every claim of every file. Nothing may fault, and the indexed reader must
// answer exactly as the system's walking entry points do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "claims/claim_fields.h"
#include "support/script_platform.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::claims {
namespace {

// Gathers every regular file, at any depth, under each folder of the corpus x12 tree whose name
// starts with "837"; the error_code overloads turn a missing or unreadable folder into fewer files
// rather than an exception.
std::vector<std::filesystem::path> corpus837() {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path root = std::filesystem::path(EDI_CORPUS_DIR) / "x12";
    std::error_code ec;
    // A missing corpus yields no files, and the test then skips.
    if (!std::filesystem::is_directory(root, ec)) return files;
    for (const auto& dir : std::filesystem::directory_iterator(root, ec)) {
        if (!dir.is_directory() || !dir.path().filename().string().starts_with("837")) continue;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path(), ec))
            if (e.is_regular_file()) files.push_back(e.path());
    }
    // Sorting gives a stable order, so failures and traces name files the same way on every run.
    std::sort(files.begin(), files.end());
    return files;
}

// Every pattern with the suffixes its row reads, plus a few names outside the table.
std::vector<std::string> everyName() {
    std::vector<std::string> names;
    for (const FieldRow& row : claimFieldTable()) {
        switch (row.suffix) {
            case fields::SuffixKind::None:
                names.push_back(row.pattern);
                break;
            case fields::SuffixKind::Range:
                names.push_back(row.pattern);
                // A range row is read bare and with "_2_3", a start of 2 and a length of 3.
                names.push_back(row.pattern + "_2_3");
                break;
            case fields::SuffixKind::Number:
            case fields::SuffixKind::SubElement:
            case fields::SuffixKind::Dotted:
                // The empty suffix is included, so names a row may reject are also read.
                for (const char* n : {"", "1", "2", "3", "7"}) names.push_back(row.pattern + n);
                break;
            case fields::SuffixKind::TwoDigits:
                for (const char* m : {"01", "02", "12"}) names.push_back(row.pattern + m);
                break;
            case fields::SuffixKind::LetterNumber:
                for (const char* m : {"A01", "B02", "C03"}) names.push_back(row.pattern + m);
                break;
        }
    }
    // Names outside the table reach the lookup's path for unknown names.
    for (const char* other : {"ADJUDID1", "PAYOR", "NOSUCHFIELD"}) names.push_back(other);
    return names;
}

TEST(Corpus837, EveryNameOverEveryClaim) {
    const auto files = corpus837();
    if (files.empty()) GTEST_SKIP() << "shared corpus not found next to the repository; claim field smoke run skipped";
    const std::vector<std::string> names = everyName();
    // Names are resolved once and reused for every file and claim.
    const std::vector<ResolvedField> fields = resolveFields(names);
    std::size_t claims = 0, values = 0;
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        test::ScriptPlatform port;
        // Delimiters are read first because loading the segments needs the terminator, element and
        // sub-element separators.
        const x12::Delims d = x12::readDelims(port, path.string(), 0);
        const x12::SegmentStore store =
            x12::loadForMainWindow(port, path.string(), d.term, d.elem, d.sub, x12::loopIdentifiers());
        const std::vector<std::size_t> index = x12::buildItemIndex(store, 1);
        ClaimFieldReader indexed(store, index, store.size(), d);
        // The reader with Lookup::Walk is the reference; the reader with the default lookup is the
        // one under test.
        ClaimFieldReader walked(store, index, store.size(), d, ClaimFieldReader::Lookup::Walk);
        for (std::int64_t item = 1; item <= static_cast<std::int64_t>(index.size()); ++item) {
            const std::size_t count = indexed.claimCount(item);
            ASSERT_EQ(count, countClaims(index, store, store.size(), item));
            claims += count;
            // At least one occurrence is read even for an item with no claims, so item-level
            // fields are still compared.
            for (std::int64_t k = 1; k <= static_cast<std::int64_t>(std::max<std::size_t>(count, 1)); ++k) {
                for (const ResolvedField& f : fields) {
                    const std::string v = indexed.value(f, item, k);
                    values += !v.empty();
                    if (v != walked.value(f, item, k)) {
                        ADD_FAILURE() << f.name << " item " << item << " occurrence " << k;
                        // Stops at the first mismatch, so one fault does not flood the log.
                        return;
                    }
                }
            }
        }
    }
    // Requires more claims than files, so the run has read real claims.
    EXPECT_GT(claims, files.size());
    // More than ten nonempty values per claim, so a reader that returns empty strings everywhere
    // cannot pass.
    EXPECT_GT(values, claims * 10) << "the claims of the corpus carry many of the named fields";
}

}  // namespace
}  // namespace edi::claims
