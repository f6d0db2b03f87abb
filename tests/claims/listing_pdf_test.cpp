// The claim listing as a PDF document, read back with pdftotext (poppler-utils).
#include <gtest/gtest.h>

#include "base/pdf_page.h"
#include "claims/claim_fixtures.h"
#include "claims/listing.h"
#include "support/external_tools.h"
#include "support/temp_dir.h"

namespace edi::claims::test {
namespace {

using edi::test::hasTool;
using edi::test::runTool;

TEST(ClaimListingPdf, ReportHasEveryClaimAndBreaksPages) {
    if (!hasTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) not installed";
    auto f = loadSegments(professional837());
    ClaimData data(f->store, f->index, f->store.size(), f->delims);
    edi::test::ScriptPlatform port;
    edi::test::TempDir dir;
    const std::string path = (dir.path() / "listing.pdf").string();
    auto doc = pdf::openPdf();
    claimListing(port, data, 103, {}, {"5010", "x", false}, doc.get());
    ASSERT_TRUE(pdf::closePdf(*doc, path));
    // Item 1 has more lines than a page of 58 holds: it takes two pages, item 2 one more.
    EXPECT_GE(doc->pageCount(), 3);
    std::string text = runTool("pdftotext -layout", path);
    for (const char* s :
         {"Claim # :1", "Claim # :2", "Claim ID : CLAIM-A", "Claim ID : CLAIM-C", "Claim Type : Professional"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
}

}  // namespace
}  // namespace edi::claims::test
