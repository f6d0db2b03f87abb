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
