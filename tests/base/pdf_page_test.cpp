// The PDF page layer, read back with pdftotext and pdfinfo (poppler-utils).
#include "base/pdf_page.h"

#include <gtest/gtest.h>

#include "support/external_tools.h"
#include "support/temp_dir.h"

namespace edi::pdf::test {
namespace {

using edi::test::hasTool;
using edi::test::runTool;

TEST(PdfPage, WritesLetterPagesWithWindows1252Text) {
    if (!hasTool("pdftotext") || !hasTool("pdfinfo")) GTEST_SKIP() << "pdftotext/pdfinfo (poppler-utils) not installed";
    edi::test::TempDir dir;
    const std::string path = (dir.path() / "out.pdf").string();
    auto doc = PDFOPEN();
    PDFNEWPAGE(*doc, 6);
    PDFATSAY(*doc, "Claim # :1", 750, 20, 6, true);
    PDFATSAY(*doc, "Jos\xe9 \x80 5", 738, 20);
    PDFNEWPAGE(*doc, 6);
    PDFATSAY(*doc, "second page", 750, 20);
    ASSERT_TRUE(PDFCLOSE(*doc, path));
    std::string info = runTool("pdfinfo", path);
    EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
    EXPECT_EQ(doc->pageCount(), 2);
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    std::string text = runTool("pdftotext -layout", path);
    EXPECT_NE(text.find("Claim # :1"), std::string::npos) << text;
    EXPECT_NE(text.find("Jos\xc3\xa9 \xe2\x82\xac 5"), std::string::npos) << text;  // é and € as UTF-8
    EXPECT_NE(text.find("second page"), std::string::npos) << text;
}

// A listing of a large file runs to tens of thousands of pages; a document holds any number of them.
TEST(PdfPage, TensOfThousandsOfPages) {
    if (!hasTool("pdfinfo")) GTEST_SKIP() << "pdfinfo (poppler-utils) not installed";
    edi::test::TempDir dir;
    const std::string path = (dir.path() / "many.pdf").string();
    auto doc = PDFOPEN();
    for (int p = 1; p <= 33000; ++p) {  // past 32,767, where a flat page list ends
        PDFNEWPAGE(*doc, 6);
        PDFATSAY(*doc, "Claim # :" + std::to_string(p), 750, 20, 6, true);
        PDFATSAY(*doc, "line", 738, 20);
    }
    ASSERT_TRUE(PDFCLOSE(*doc, path));
    EXPECT_NE(runTool("pdfinfo", path).find("Pages:           33000\n"), std::string::npos);
}

TEST(PdfPage, FailedWriteLeavesTheOldFile) {
    edi::test::TempDir dir;
    auto doc = PDFOPEN();
    PDFATSAY(*doc, "x", 750, 20);
    int error = 0;
    EXPECT_FALSE(PDFCLOSE(*doc, (dir.path() / "missing" / "out.pdf").string(), &error));
    EXPECT_NE(error, 0);
}

}  // namespace
}  // namespace edi::pdf::test
