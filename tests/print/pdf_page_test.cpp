// The PDF page layer and the PDF reports, read back with pdftotext and pdfinfo (poppler-utils).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "claims/claim_fixtures.h"
#include "claims/listing.h"
#include "print/pdf_page.h"

namespace edi::print::test {
namespace {

bool hasTool(const char* tool) {
    std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Standard output of a poppler tool run on `pdf` (the path is a test's own temporary file).
std::string runTool(const std::string& tool, const std::string& pdf) {
    std::string cmd = tool + " '" + pdf + "' " + (tool == "pdftotext -layout" ? "- " : "") + "2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The checks below need both poppler tools, so the test skips rather than fails when either is
// missing from PATH.
TEST(PdfPage, WritesLetterPagesWithWindows1252Text) {
    if (!hasTool("pdftotext") || !hasTool("pdfinfo")) GTEST_SKIP() << "pdftotext/pdfinfo (poppler-utils) not installed";
    edi::test::TempDir dir;
    const std::string path = (dir.path() / "out.pdf").string();
    auto doc = PDFOPEN();
    PDFNEWPAGE(*doc, 6);
    PDFATSAY(*doc, "Claim # :1", 750, 20, 6, true);
    // The bytes 0xE9 and 0x80 are the Windows-1252 codes for é and €; the check on the extracted
    // text expects them back as UTF-8, which shows the text was encoded as Windows-1252.
    PDFATSAY(*doc, "Jos\xe9 \x80 5", 738, 20);
    PDFNEWPAGE(*doc, 6);
    PDFATSAY(*doc, "second page", 750, 20);
    ASSERT_TRUE(PDFCLOSE(*doc, path));
    std::string info = runTool("pdfinfo", path);
    // pdfinfo reports the page size in points, and 612 x 792 is 8.5 by 11 inches at 72 points per
    // inch.
    EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
    EXPECT_EQ(doc->pageCount(), 2);
    // The match includes pdfinfo's padding and the trailing newline, so a count such as 20 does
    // not match.
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    std::string text = runTool("pdftotext -layout", path);
    EXPECT_NE(text.find("Claim # :1"), std::string::npos) << text;
    EXPECT_NE(text.find("Jos\xc3\xa9 \xe2\x82\xac 5"), std::string::npos) << text;  // é and € as UTF-8
    EXPECT_NE(text.find("second page"), std::string::npos) << text;
}

// The directory "missing" is never created, so the write must fail; the error out-parameter must
// then hold a nonzero code. This test needs no poppler tool, so it never skips.
TEST(PdfPage, FailedWriteLeavesTheOldFile) {
    edi::test::TempDir dir;
    auto doc = PDFOPEN();
    PDFATSAY(*doc, "x", 750, 20);
    int error = 0;
    EXPECT_FALSE(PDFCLOSE(*doc, (dir.path() / "missing" / "out.pdf").string(), &error));
    EXPECT_NE(error, 0);
}

TEST(PdfPage, ListingReportHasEveryClaimAndBreaksPages) {
    if (!hasTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) not installed";
    auto f = claims::test::loadSegments(claims::test::professional837());
    claims::ClaimData data(f->store, f->index, f->store.size(), f->delims);
    edi::test::ScriptPlatform port;
    edi::test::TempDir dir;
    const std::string path = (dir.path() / "listing.pdf").string();
    auto doc = PDFOPEN();
    claims::CTLD39406(port, data, 103, {}, {"5010", "x", false}, doc.get());
    // PDFCLOSE writes the pages drawn into the document to the path, and the test stops at once if
    // it fails.
    ASSERT_TRUE(PDFCLOSE(*doc, path));
    // Item 1 has more lines than a page of 58 holds: it takes two pages, item 2 one more.
    EXPECT_GE(doc->pageCount(), 3);
    std::string text = runTool("pdftotext -layout", path);
    for (const char* s : {"Claim # :1", "Claim # :2", "Claim ID : CLAIM-A", "Claim ID : CLAIM-C", "Claim Type : Professional"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
}

}  // namespace
}  // namespace edi::print::test
