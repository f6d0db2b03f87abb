// The PDF page layer, read back with pdftotext and pdfinfo (poppler-utils) and checked with qpdf where installed.
#include "base/pdf_page.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/folder_snapshot.h"
#include "support/external_tools.h"
#include "support/temp_dir.h"

namespace edi::pdf::test {
namespace {

using edi::test::hasTool;
using edi::test::runTool;

// pdfinfo's page count of the file ("" when it could not read it).
std::string pageCountOf(const std::string& path) {
    const std::string info = runTool("pdfinfo", path);
    const auto at = info.find("Pages:");
    if (at == std::string::npos) return {};
    const auto from = info.find_first_not_of(' ', at + 6);
    return info.substr(from, info.find('\n', from) - from);
}

// The text pdftotext reads on page `page`.
std::string pageText(const std::string& path, int page) {
    const std::string n = std::to_string(page);
    return runTool("pdftotext -layout -f " + n + " -l " + n, path);
}

// qpdf's verdict on the file's structure (page tree, cross-reference table, streams); nothing is checked where
// qpdf is not installed.
void expectQpdfAccepts(const std::string& path) {
    if (!hasTool("qpdf")) return;
    const std::string check = runTool("qpdf --check", path);
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
}

// Every stream of the file inflated, in file order (the page contents, as the writer has no other streams).
std::vector<std::string> inflatedStreams(const std::string& pdf) {
    std::vector<std::string> out;
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    for (std::size_t at = pdf.find("stream\n"); at != std::string::npos; at = pdf.find("stream\n", at)) {
        at += 7;
        const std::size_t end = pdf.find("\nendstream", at);
        std::string text(1 << 16, '\0');
        std::size_t size = 0;
        if (libdeflate_zlib_decompress(d, pdf.data() + at, end - at, text.data(), text.size(), &size) !=
            LIBDEFLATE_SUCCESS)
            size = 0;
        text.resize(size);
        out.push_back(text);
        at = end + 10;
    }
    libdeflate_free_decompressor(d);
    return out;
}

TEST(PdfPage, WritesLetterPagesWithWindows1252Text) {
    if (!hasTool("pdftotext") || !hasTool("pdfinfo")) GTEST_SKIP() << "pdftotext/pdfinfo (poppler-utils) not installed";
    edi::test::TempDir dir;
    const std::string path = (dir.path() / "out.pdf").string();
    auto doc = openPdf();
    newPdfPage(*doc, 6);
    pdfText(*doc, "Claim # :1", 750, 20, 6, true);
    pdfText(*doc, "Jos\xe9 \x80 5", 738, 20);
    newPdfPage(*doc, 6);
    pdfText(*doc, "second page", 750, 20);
    ASSERT_TRUE(closePdf(*doc, path));
    std::string info = runTool("pdfinfo", path);
    EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
    EXPECT_EQ(doc->pageCount(), 2);
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("PDF version:     1.4\n"), std::string::npos) << info;
    std::string text = runTool("pdftotext -layout", path);
    EXPECT_NE(text.find("Claim # :1"), std::string::npos) << text;
    EXPECT_NE(text.find("Jos\xc3\xa9 \xe2\x82\xac 5"), std::string::npos) << text;  // é and € as UTF-8
    EXPECT_NE(text.find("second page"), std::string::npos) << text;
    expectQpdfAccepts(path);
}

// Texts that would end the literal string early, open an escape, or break the line of the content stream.
TEST(PdfPage, TextBytesAreEscapedAndShowAsWritten) {
    if (!hasTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) not installed";
    struct Case {
        const char* name;
        std::string text;
        std::string shown;  // as pdftotext gives it, in UTF-8
    };
    const Case cases[] = {
        {"parentheses", "SMITH (JR) ) ( (", "SMITH (JR) ) ( ("},
        {"backslash", "C:\\CLAIMS\\ \\n \\(", "C:\\CLAIMS\\ \\n \\("},
        {"Windows-1252",
         "REN\xc9"
         "E M\xfcLLER \x93Q\x94 \x96 \xa7",
         "REN\xc3\x89"
         "E M\xc3\xbcLLER \xe2\x80\x9cQ\xe2\x80\x9d "
         "\xe2\x80\x93 \xc2\xa7"},
        {"NUL", std::string("A\0B", 3), "A B"},
        {"line breaks and tab", "LEFT\r\nRIGHT\tEND", "LEFT"},
    };
    edi::test::TempDir dir;
    const std::string path = (dir.path() / "escapes.pdf").string();
    auto doc = openPdf();
    double row = 750;
    for (const Case& c : cases) {
        pdfText(*doc, std::string(c.name) + ":", row, 20, 6, true);
        pdfText(*doc, c.text, row, 150);
        row -= 12;
    }
    ASSERT_TRUE(closePdf(*doc, path));
    const std::string text = runTool("pdftotext -layout", path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t line = text.find(std::string(c.name) + ":");
        ASSERT_NE(line, std::string::npos) << text;
        const std::string shown = text.substr(line, text.find('\n', line) - line);
        EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    }
    // Control bytes go as octal escapes: a raw CR LF inside a string would be read back as a single LF.
    const auto streams = inflatedStreams(edi::test::TempDir::read(path));
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_NE(streams[0].find("(LEFT\\015\\012RIGHT\\011END) Tj\n"), std::string::npos) << streams[0];
    expectQpdfAccepts(path);
}

// Where pdftotext places `word` on page 1: left edge and top, in points from the top-left corner.
struct WordBox {
    double x = -1, top = -1;
};
WordBox wordBox(const std::string& bbox, const std::string& word) {
    const std::size_t end = bbox.find(">" + word + "</word>");
    const std::size_t start = bbox.rfind("<word ", end);
    if (end == std::string::npos || start == std::string::npos) return {};
    const std::string tag = bbox.substr(start, end - start);
    auto attribute = [&](const char* name) { return std::stod(tag.substr(tag.find(name) + std::strlen(name) + 2)); };
    return {attribute("xMin"), attribute("yMin")};
}

// One text object per page, a font selection only where the font or size changes, and positions as relative moves
// (two decimals at most) that land where the absolute positions say.
TEST(PdfPage, PageContentSelectsFontsOnlyOnChange) {
    if (!hasTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) not installed";
    struct Text {
        const char* text;
        double row, col, size;
        bool bold;
    };
    const Text texts[] = {
        {"HEAD", 750, 20, 6, true}, {"one", 738, 20, 0, false},          {"two", 726, 20, 6, false},
        {"", 714, 20, 0, false},    {"half", 701.5, 100.25, 7.5, false}, {"BOLD", 690, 20.004, 7.5, true},
        {"up", 760, 300, 0, true},  {"down", 748, 300, 0, true},         {"again", 736, 300, 0, true},
    };
    edi::test::TempDir dir;
    const std::string path = (dir.path() / "fonts.pdf").string();
    auto doc = openPdf();
    newPdfPage(*doc, 6);
    for (const Text& t : texts) pdfText(*doc, t.text, t.row, t.col, t.size, t.bold);
    newPdfPage(*doc, 10);
    pdfText(*doc, "next", 750, 20);
    ASSERT_TRUE(closePdf(*doc, path));
    const auto streams = inflatedStreams(edi::test::TempDir::read(path));
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0],
              "BT\n/F2 6 Tf\n20 750 Td\n(HEAD) Tj\n/F1 6 Tf\n0 -12 TD\n(one) Tj\n(two)'\nT*\n/F1 7.5 Tf\n"
              "80.25 -12.5 TD\n(half) Tj\n/F2 7.5 Tf\n-80.25 -11.5 TD\n(BOLD) Tj\n/F2 6 Tf\n280 70 Td\n(up) Tj\n"
              "0 -12 TD\n(down) Tj\n(again)'\nET\n");
    EXPECT_EQ(streams[1], "BT\n/F1 10 Tf\n20 750 Td\n(next) Tj\nET\n");
    if (hasTool("pdffonts")) {
        const std::string fonts = runTool("pdffonts", path);
        EXPECT_NE(fonts.find("Courier-Bold"), std::string::npos) << fonts;
        EXPECT_NE(fonts.find("Courier "), std::string::npos) << fonts;
    }
    // Every text where it was asked for: the left edge at its column, the tops of texts of one size as far apart
    // as their rows.
    const std::string bbox = runTool("pdftotext -bbox -f 1 -l 1", path);
    const WordBox head = wordBox(bbox, "HEAD");
    for (const Text& t : texts) {
        if (*t.text == '\0') continue;
        SCOPED_TRACE(t.text);
        const WordBox box = wordBox(bbox, t.text);
        EXPECT_NEAR(box.x, std::round(t.col * 100) / 100, 1e-6) << bbox;
        if (t.size != 7.5) {
            EXPECT_NEAR(box.top - head.top, 750 - t.row, 1e-6) << bbox;
        }
    }
}

// A listing of a large file runs to tens of thousands of pages; a document holds any number of them.
TEST(PdfPage, TensOfThousandsOfPages) {
    if (!hasTool("pdfinfo")) GTEST_SKIP() << "pdfinfo (poppler-utils) not installed";
    edi::test::TempDir dir;
    const std::string path = (dir.path() / "many.pdf").string();
    auto doc = openPdf();
    for (int p = 1; p <= 33000; ++p) {  // past 32,767, where a flat page list ends
        newPdfPage(*doc, 6);
        pdfText(*doc, "Claim # :" + std::to_string(p), 750, 20, 6, true);
        pdfText(*doc, "line", 738, 20);
    }
    ASSERT_TRUE(closePdf(*doc, path));
    EXPECT_NE(runTool("pdfinfo", path).find("Pages:           33000\n"), std::string::npos);
    // Pages stay in order across the nodes of the tree.
    for (int p : {1001, 33000}) {
        SCOPED_TRACE(p);
        EXPECT_NE(pageText(path, p).find("Claim # :" + std::to_string(p) + "\n"), std::string::npos);
    }
}

// The page tree with nodes of three kids: one leaf, full and part-filled leaves, and trees of two to four levels.
TEST(PdfPage, PageTreeNestsAsDeepAsThePagesNeed) {
    if (!hasTool("pdftotext") || !hasTool("pdfinfo")) GTEST_SKIP() << "pdftotext/pdfinfo (poppler-utils) not installed";
    edi::test::TempDir dir;
    for (int pages : {1, 3, 4, 9, 10, 27, 28, 82}) {
        SCOPED_TRACE(pages);
        const std::string path = (dir.path() / ("tree" + std::to_string(pages) + ".pdf")).string();
        PdfDocument doc(3);
        for (int p = 1; p <= pages; ++p) {
            doc.newPage(6);
            doc.text(750, 20, "page " + std::to_string(p), 0, false);
        }
        ASSERT_TRUE(doc.save(path));
        EXPECT_EQ(pageCountOf(path), std::to_string(pages));
        for (int p : {1, (pages + 1) / 2, pages}) {
            SCOPED_TRACE(p);
            EXPECT_NE(pageText(path, p).find("page " + std::to_string(p) + "\n"), std::string::npos);
        }
        expectQpdfAccepts(path);
    }
}

TEST(PdfPage, EmptyDocumentGetsOnePage) {
    if (!hasTool("pdfinfo")) GTEST_SKIP() << "pdfinfo (poppler-utils) not installed";
    edi::test::TempDir dir;
    const std::string path = (dir.path() / "empty.pdf").string();
    auto doc = openPdf();
    ASSERT_TRUE(closePdf(*doc, path));
    EXPECT_EQ(pageCountOf(path), "1");
    expectQpdfAccepts(path);
}

#ifdef __linux__
int openDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}
#endif

// A destination that cannot be written reports its errno and leaves nothing behind; the document stays whole, so
// it is saved elsewhere afterwards, and pages added after a save are in the next one.
TEST(PdfPage, FailedWriteLeavesNoFileAndTheDocumentSavesElsewhere) {
    edi::test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder");
    std::filesystem::create_directory(dir.path() / "out");
#ifdef __linux__
    const int descriptors = openDescriptors();
#endif
    {
        auto doc = openPdf();
        pdfText(*doc, "first", 750, 20);
        struct Case {
            const char* name;
            std::string path;
            int error;
        };
        const Case cases[] = {
            {"missing folder", (dir.path() / "missing" / "out.pdf").string(), ENOENT},
            {"a folder", (dir.path() / "folder").string(), EISDIR},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            int error = 0;
            EXPECT_FALSE(closePdf(*doc, c.path, &error));
            EXPECT_EQ(error, c.error);
            EXPECT_TRUE(doc->ok());
        }
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
        EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "folder"));

        const std::string one = (dir.path() / "out" / "one.pdf").string();
        const std::string two = (dir.path() / "out" / "two.pdf").string();
        int error = 1;
        ASSERT_TRUE(closePdf(*doc, one, &error));
        EXPECT_EQ(error, 0);
        pdfText(*doc, "same page", 738, 20);
        newPdfPage(*doc, 6);
        pdfText(*doc, "second", 750, 20);
        ASSERT_TRUE(closePdf(*doc, two));
        EXPECT_EQ(edi::test::folderSnapshot(dir.path() / "out").size(), 2u);  // no temporary beside them
        if (hasTool("pdftotext")) {
            EXPECT_EQ(pageCountOf(one), "1");
            EXPECT_EQ(runTool("pdftotext -layout", one).find("same page"), std::string::npos);
            EXPECT_EQ(pageCountOf(two), "2");
            EXPECT_NE(pageText(two, 1).find("same page"), std::string::npos);
            EXPECT_NE(pageText(two, 2).find("second"), std::string::npos);
        }
        expectQpdfAccepts(one);
        expectQpdfAccepts(two);
    }
#ifdef __linux__
    // The document's temporary file is closed (and so removed) with the document.
    EXPECT_EQ(openDescriptors(), descriptors);
#endif
}

}  // namespace
}  // namespace edi::pdf::test
