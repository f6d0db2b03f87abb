// Conformance run over the real-world 835 files of the shared corpus: every claim through both views, the EOB and
// the listing without a fault, and a balance check. For each claim the charge less the payment must equal the sum of
// its adjustments as the field model reads them (the claim-level CAS blocks and each service line's CAS segments),
// wherever the file itself balances; claims whose own segments do not balance are reported, not hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "remit/listing.h"
#include "remit/remit_fields.h"
#include "remit/views.h"
#include "support/script_platform.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::remit {
namespace {

// The result lists every regular file under EDI_CORPUS_DIR/x12 whose bytes contain an 835 ST
// header. A missing or unreadable root returns an empty list, and both tests then skip.
std::vector<std::filesystem::path> corpus835() {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path root = std::filesystem::path(EDI_CORPUS_DIR) / "x12";
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return files;
    // The dot in the pattern matches any single separator byte, so files with any element
    // delimiter are found.
    const std::regex st835("ST.835");
    for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (std::regex_search(bytes, st835)) files.push_back(e.path());
    }
    // Sorting fixes the order of the files, which keeps traces and the balance report the same
    // from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// An amount in ten-thousandths; blanks (the loader's commas) are dropped first. False when it is not a number.
bool amount(std::string_view text, long long& out) {
    std::string t;
    for (char c : text)
        if (c != ' ') t += c;
    out = 0;
    // Blank text counts as zero and as a success.
    if (t.empty()) return true;
    std::size_t i = 0;
    const bool negative = t[0] == '-';
    if (negative || t[0] == '+') ++i;
    long long whole = 0, fraction = 0;
    int decimals = 0;
    bool dot = false, digits = false;
    for (; i < t.size(); ++i) {
        // Only the first dot is taken as the decimal point; a second dot reaches the else branch
        // and fails.
        if (t[i] == '.' && !dot) {
            dot = true;
        } else if (t[i] >= '0' && t[i] <= '9') {
            digits = true;
            if (!dot) {
                whole = whole * 10 + (t[i] - '0');
            } else if (decimals < 4) {
                fraction = fraction * 10 + (t[i] - '0');
                ++decimals;
            }
        } else {
            return false;
        }
    }
    // The fraction is padded to four places: "10.5" gives whole 10 and fraction 5, padded to 5000,
    // for a result of 105000.
    for (; decimals < 4; ++decimals) fraction *= 10;
    out = (whole * 10000 + fraction) * (negative ? -1 : 1);
    // A sign or a dot with no digit, such as "-", sets out to 0 but returns false.
    return digits;
}

long long sumOf(const std::vector<std::string>& amounts) {
    long long total = 0, v = 0;
    // Amounts that do not parse add nothing to the total.
    for (const std::string& a : amounts) total += amount(a, v) ? v : 0;
    return total;
}

struct Loaded {
    x12::SegmentStore store;
    std::vector<std::size_t> index;
};

// The file is loaded the way the utility tab loads it: the delimiters are read at the ISA offset,
// and the item index is built over counter 1.
Loaded loadAsTab(const std::filesystem::path& file) {
    test::ScriptPlatform port;
    const x12::Delims d = x12::readDelims(port, file.string(), x12::findIsaOffset(port, file.string()));
    Loaded l;
    l.store = x12::loadForMainWindow(port, file.string(), d.term, d.elem, d.sub, x12::loopIdentifiers());
    l.index = x12::buildItemIndex(l.store, 1);
    return l;
}

TEST(Corpus835, EveryClaimThroughTheViewsTheEobAndTheListing) {
    const auto files = corpus835();
    if (files.empty()) GTEST_SKIP() << "no 835 files under " << EDI_CORPUS_DIR << "/x12";
    std::size_t claims = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        test::ScriptPlatform port;
        // Loaded for viewing (counters restart per set and interchange) and as the utility tab loads.
        const x12::SegmentStore viewed = x12::loadX12(port, file.string(), x12::findIsaOffset(port, file.string()));
        const std::vector<std::size_t> index = x12::buildItemIndex(viewed, 1);
        RemitData v(viewed, index, viewed.size(), viewed.delims());
        const Loaded tab = loadAsTab(file);
        RemitData t(tab.store, tab.index, tab.store.size(), tab.store.delims());
        // Both loads must give the same outcomes: one listing row per CLP, and at least one row
        // for a file without claims.
        for (RemitData* d : {&v, &t}) {
            const RemitListing listing = buildRemitListing(*d);
            EXPECT_EQ(listing.claims, d->segmentCount("CLP"));
            EXPECT_EQ(listing.rows.size(), std::max<std::size_t>(listing.claims, 1));
            for (std::int64_t n = 1; n <= static_cast<std::int64_t>(d->claimCount()); ++n) {
                // Each claim's two payment views and its EOB must end with a blank line.
                for (int view : {1, 2}) EXPECT_EQ(claimPaymentViewLines(*d, n, kFileItem, view).back(), "");
                EXPECT_EQ(eobLines(*d, n, kSetItem).back(), "");
            }
        }
        claims += t.claimCount();
        StringSink sink;
        // The HTML listing must be produced and must contain a file header.
        EXPECT_TRUE(remittanceListing(port, t, 101, {}, sink));
        EXPECT_NE(sink.text().find("</H3>File="), std::string::npos);
    }
    // Without this check, a corpus whose 835 files hold no claims would pass unnoticed.
    EXPECT_GT(claims, 0u);
}

TEST(Corpus835, EveryClaimBalancesWhereTheFileDoes) {
    const auto files = corpus835();
    if (files.empty()) GTEST_SKIP() << "no 835 files under " << EDI_CORPUS_DIR << "/x12";
    std::vector<std::string> unbalanced;
    std::size_t checked = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        const Loaded l = loadAsTab(file);
        RemitData d(l.store, l.index, l.store.size(), l.store.delims());
        for (std::int64_t n = 1; n <= static_cast<std::int64_t>(d.claimCount()); ++n) {
            SCOPED_TRACE("claim " + std::to_string(n));
            // The file's own figures: every CAS amount from the CLP to the next CLP or SE.
            long long charge = 0, paid = 0, own = 0, v = 0;
            // Index entry n-1 is used as the row of claim n's CLP, and CLP03 and CLP04 are read
            // from it as charge and payment.
            const std::size_t clp = l.index[static_cast<std::size_t>(n - 1)];
            amount(d.elementOf(clp, 3), charge);
            amount(d.elementOf(clp, 4), paid);
            for (std::size_t r = clp + 1; r < l.store.size(); ++r) {
                const std::string_view id = l.store.segId(r);
                // The scan covers the claim's own CAS segments and its service lines' CAS
                // segments, up to the next claim, set, LX header or PLB.
                if (id == "CLP" || id == "SE" || id == "LX" || id == "PLB") break;
                if (id != "CAS") continue;
                // Each CAS holds up to six triples after the group code, with amounts at elements
                // 3, 6, ..., 18. A blank amount counts as zero.
                for (std::size_t j = 0; j < 6; ++j) own += amount(d.elementOf(r, 3 + 3 * j), v) ? v : 0;
            }
            // For example, a charge of 100 with 0 paid and one CAS of 100 balances: 1000000 - 0
            // equals 1000000. A claim that does not balance is recorded and skipped, not failed.
            if (charge - paid != own) {
                unbalanced.push_back(file.filename().string() + " claim " + std::to_string(n));
                continue;
            }
            // The same figures through the field model.
            std::vector<std::string> adjustments;
            // Numbered claim adjustments are read in order until the first empty group code.
            for (int c = 1; !d.claimField(n, "CLMADJGRPCODE" + std::to_string(c), kFileItem).empty(); ++c)
                adjustments.push_back(d.claimField(n, "XCLMADJAMT" + std::to_string(c), kFileItem));
            const auto lines = static_cast<std::int64_t>(d.lineCount(n, kFileItem));
            for (std::int64_t k = 1; k <= lines; ++k) {
                const std::string line = std::to_string(k) + ".";
                for (int c = 1; !d.lineField(n, "PROCADJGRPCODE" + line + std::to_string(c), k, kFileItem).empty(); ++c)
                    adjustments.push_back(d.lineField(n, "XPROCADJAMT" + line + std::to_string(c), k, kFileItem));
            }
            long long modelCharge = 0, modelPaid = 0;
            amount(d.claimField(n, "CLAIMTOTALCHARGE", kFileItem), modelCharge);
            amount(d.claimField(n, "CLAIMTOTALPAID", kFileItem), modelPaid);
            // The field model's charge less its payment must equal the sum of every adjustment it
            // reports.
            EXPECT_EQ(modelCharge - modelPaid, sumOf(adjustments));
            ++checked;
        }
    }
    std::string report;
    for (const std::string& u : unbalanced) report += "\n  " + u;
    // Unbalanced claims are printed for inspection rather than counted as failures.
    std::printf("[ balance  ] %zu claims balance; %zu claims whose own segments do not:%s\n", checked,
                unbalanced.size(), report.c_str());
    // At least one claim must actually be checked, or the run proves nothing.
    EXPECT_GT(checked, 0u);
}

}  // namespace
}  // namespace edi::remit
