#include "base/pdf_page.h"

#include <libdeflate.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/sink.h"

namespace edi::pdf {

namespace {

// Written to the temporary file in chunks of this size: one system call per megabyte, not per page.
constexpr std::size_t kBodyChunk = 1 << 20;
// Compression level of the content streams (zlib format, /FlateDecode). Level 1 of libdeflate makes the PDF
// listing of a large file about a third faster than level 1 of zlib, for a file 2 % smaller; level 6 of either
// saves 3 to 4 % of the size for a quarter more time.
constexpr int kCompressionLevel = 1;
// The cross-reference table gives each offset in ten digits.
constexpr std::uint64_t kLargestOffset = 9999999999ULL;

// Objects written once at the start: the two fonts and the resources every page shares.
constexpr std::uint32_t kRegularFont = 1;
constexpr std::uint32_t kBoldFont = 2;
constexpr std::uint32_t kResources = 3;
constexpr std::uint32_t kFirstFreeObject = 4;

constexpr std::string_view kHeader =
    "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"
    "1 0 obj\n<</Type/Font/Subtype/Type1/BaseFont/Courier/Encoding/WinAnsiEncoding>>\nendobj\n"
    "2 0 obj\n<</Type/Font/Subtype/Type1/BaseFont/Courier-Bold/Encoding/WinAnsiEncoding>>\nendobj\n"
    "3 0 obj\n<</Font<</F1 1 0 R/F2 2 0 R>>/ProcSet[/PDF/Text]>>\nendobj\n";

void appendInt(std::string& out, std::uint64_t n) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr);
}

// Positions and sizes are kept in hundredths of a point: the differences between positions (the text moves of a
// page) are then exact, and a page of relative moves lands where the absolute positions say.
std::int64_t hundredths(double v) {
    if (!std::isfinite(v)) return 0;
    v = std::clamp(v, -1e9, 1e9);
    return std::llround(v * 100);
}

// `h` hundredths as a PDF number: at most two decimals, trailing zeros dropped ("12", "-0.5", "7.25").
void appendNumber(std::string& out, std::int64_t h) {
    if (h < 0) {
        out += '-';
        h = -h;
    }
    appendInt(out, static_cast<std::uint64_t>(h / 100));
    const int frac = static_cast<int>(h % 100);
    if (frac == 0) return;
    out += '.';
    out += static_cast<char>('0' + frac / 10);
    if (frac % 10 != 0) out += static_cast<char>('0' + frac % 10);
}

// `text` as a PDF literal string. The bytes go as they are (WinAnsiEncoding shows each Windows-1252 byte as its
// character); the delimiters and the backslash are escaped, control bytes written as octal escapes so that no
// line break in the data is read back as another one, and NUL becomes a blank as claim data never means it.
void appendLiteral(std::string& out, std::string_view text) {
    // Report lines rarely hold a byte to escape: those go in one piece.
    if (std::all_of(text.begin(), text.end(), [](char ch) {
            return static_cast<unsigned char>(ch) >= 32 && ch != '(' && ch != ')' && ch != '\\';
        })) {
        out += '(';
        out += text;
        out += ')';
        return;
    }
    const std::size_t start = out.size();
    out.resize(start + 2 + 4 * text.size());
    char* p = out.data() + start;
    *p++ = '(';
    for (unsigned char c : text) {
        if (c >= 32) {
            if (c == '(' || c == ')' || c == '\\') *p++ = '\\';
            *p++ = static_cast<char>(c);
        } else if (c == 0) {
            *p++ = ' ';
        } else {
            *p++ = '\\';
            *p++ = static_cast<char>('0' + (c >> 6));
            *p++ = static_cast<char>('0' + ((c >> 3) & 7));
            *p++ = static_cast<char>('0' + (c & 7));
        }
    }
    *p++ = ')';
    out.resize(static_cast<std::size_t>(p - out.data()));
}

// One compressor for every page: its tables are made once.
class Compressor {
  public:
    Compressor() : c_(libdeflate_alloc_compressor(kCompressionLevel)) {}
    ~Compressor() {
        if (c_) libdeflate_free_compressor(c_);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
    bool ready() const { return c_ != nullptr; }
    // `in` as a zlib stream at the start of `out`: its length, 0 on failure.
    std::size_t compress(std::string_view in, std::string& out) {
        out.resize(libdeflate_zlib_compress_bound(c_, in.size()));
        return libdeflate_zlib_compress(c_, in.data(), in.size(), out.data(), out.size());
    }

  private:
    libdeflate_compressor* c_;
};

void appendRef(std::string& out, std::uint32_t object) {
    appendInt(out, object);
    out += " 0 R";
}

}  // namespace

struct PdfDocument::Impl {
    unsigned perNode = kPagesPerNode;
    bool failed = false;

    // The body: every object written so far, in an unnamed temporary file the system removes when it is closed
    // (or when the process ends, however it ends).
    std::FILE* body = nullptr;
    std::uint64_t bodySize = 0;  // bytes of the body, kept ones included
    std::string kept;            // bytes not yet handed to the file

    // Offset of each object by number (0 for the free object and for objects placed only when saved).
    std::vector<std::uint64_t> offsets;
    std::vector<std::uint32_t> pageObjects;  // the page object of each page; its content stream is the next number
    std::vector<std::uint32_t> leafObjects;  // the tree node holding each run of `perNode` pages

    // The open page: its content not yet compressed, and its one text object with the font, size, line start and
    // leading it is at. A report has tens of lines a page, and a text object and a font selection per line cost more
    // than the lines themselves.
    bool pageOpen = false;
    std::string content;
    bool inText = false;
    int font = 0;  // 0 none yet, 1 regular, 2 bold
    std::int64_t size = 0, x = 0, y = 0, leading = 0;

    Compressor compressor;
    std::string deflated;

    Impl() {
        body = std::tmpfile();
        failed = !compressor.ready() || !body;
        offsets.assign(kFirstFreeObject, 0);
        content.reserve(8192);
        kept.reserve(kBodyChunk + 64 * 1024);
        if (!failed) {
            offsets[kRegularFont] = kHeader.find("1 0 obj");
            offsets[kBoldFont] = kHeader.find("2 0 obj");
            offsets[kResources] = kHeader.find("3 0 obj");
            writeBody(kHeader);
        }
    }

    ~Impl() {
        if (body) std::fclose(body);
    }

    std::uint32_t newObject() {
        offsets.push_back(0);
        return static_cast<std::uint32_t>(offsets.size() - 1);
    }

    void writeBody(std::string_view bytes) {
        kept.append(bytes);
        bodySize += bytes.size();
        if (kept.size() >= kBodyChunk) flushBody();
    }

    bool flushBody() {
        if (failed) return false;
        if (!kept.empty() && std::fwrite(kept.data(), 1, kept.size(), body) != kept.size()) failed = true;
        kept.clear();
        return !failed;
    }

    void startPage() {
        if (pageObjects.size() % perNode == 0) leafObjects.push_back(newObject());
        pageObjects.push_back(newObject());
        newObject();  // the content stream
        pageOpen = true;
        content.clear();
        inText = false;
        font = 0;
        size = 0;
        leading = 0;
    }

    // The open page's content stream and page object, as written at `at` in the file; their offsets go into
    // `offsets`.
    bool pageBytes(std::uint64_t at, std::string& out) {
        if (inText) content += "ET\n";
        const std::size_t length = compressor.compress(content, deflated);
        if (inText) content.resize(content.size() - 3);  // the page stays open until the next one starts
        if (length == 0) {
            failed = true;
            return false;
        }
        const std::uint32_t page = pageObjects.back();
        const std::size_t start = out.size();
        offsets[page + 1] = at;
        appendInt(out, page + 1);
        out += " 0 obj\n<</Length ";
        appendInt(out, length);
        out += "/Filter/FlateDecode>>\nstream\n";
        out.append(deflated.data(), length);
        out += "\nendstream\nendobj\n";
        offsets[page] = at + (out.size() - start);
        appendInt(out, page);
        out += " 0 obj\n<</Type/Page/Parent ";
        appendRef(out, leafObjects.back());
        out += "/MediaBox[0 0 612 792]/Resources ";
        appendRef(out, kResources);
        out += "/Contents ";
        appendRef(out, page + 1);
        out += ">>\nendobj\n";
        return true;
    }

    // Writes the open page to the body: from here on only its offsets are kept.
    void closePage() {
        if (!pageOpen || failed) return;
        const std::size_t before = kept.size();
        if (pageBytes(bodySize, kept)) {
            bodySize += kept.size() - before;
            if (kept.size() >= kBodyChunk) flushBody();
        }
        pageOpen = false;
    }

    void write(std::int64_t row, std::int64_t col, std::string_view text, std::int64_t fontSize, bool bold) {
        if (!inText) {
            content += "BT\n";
            inText = true;
            x = y = 0;
        }
        const int wanted = bold ? 2 : 1;
        if (wanted != font || fontSize != size) {
            content += bold ? "/F2 " : "/F1 ";
            appendNumber(content, fontSize);
            content += " Tf\n";
            font = wanted;
            size = fontSize;
        }
        // Each text starts a new line relative to the last one. A move down sets the leading too ("0 -12 TD"), so
        // that the next row of a report at the same distance is only its text and "'" (next line, show).
        const std::int64_t dx = col - x, dy = row - y;
        x = col;
        y = row;
        if (dx == 0 && dy < 0 && -dy == leading) {
            if (text.empty()) {
                content += "T*\n";
                return;
            }
            appendLiteral(content, text);
            content += "'\n";
            return;
        }
        appendNumber(content, dx);
        content += ' ';
        appendNumber(content, dy);
        if (dy < 0) {
            content += " TD\n";
            leading = -dy;
        } else {
            content += " Td\n";
        }
        if (text.empty()) return;
        appendLiteral(content, text);
        content += " Tj\n";
    }

    // The rest of the document after the body, written to `out` as if the body were in front of it: the open
    // page, the page tree, the catalog, the information dictionary, the cross-reference table and the trailer.
    bool writeEnd(Sink& out) {
        std::uint64_t at = bodySize;
        std::string bytes;
        bytes.reserve(kBodyChunk + 4096);
        auto emit = [&](bool last = false) {
            if (!last && bytes.size() < kBodyChunk) return;
            out.write(bytes);
            at += bytes.size();
            bytes.clear();
        };
        const std::size_t objectsBefore = offsets.size();
        if (pageOpen && !pageBytes(at, bytes)) return false;
        emit();

        // The tree, one level at a time from the leaves: the kids of the nodes of a level are the nodes of the
        // level below (the pages for the leaves); a level of more than one node gets the next level as parents.
        const std::uint32_t* kids = pageObjects.data();
        std::size_t kidTotal = pageObjects.size();
        std::vector<std::uint64_t> kidCounts, nodeCounts;  // pages below each kid and node (none kept for pages)
        std::vector<std::uint32_t> nodes = leafObjects, below, parents;
        for (;;) {
            parents.clear();
            if (nodes.size() > 1)
                for (std::size_t i = 0; i < nodes.size(); i += perNode) parents.push_back(newObject());
            nodeCounts.assign(nodes.size(), 0);
            for (std::size_t n = 0; n < nodes.size(); ++n) {
                const std::size_t first = n * perNode, last = std::min(first + perNode, kidTotal);
                offsets[nodes[n]] = at + bytes.size();
                appendInt(bytes, nodes[n]);
                bytes += " 0 obj\n<</Type/Pages/Kids[";
                for (std::size_t k = first; k < last; ++k) {
                    if (k != first) bytes += ' ';
                    appendRef(bytes, kids[k]);
                    nodeCounts[n] += kidCounts.empty() ? 1 : kidCounts[k];
                }
                bytes += "]/Count ";
                appendInt(bytes, nodeCounts[n]);
                if (!parents.empty()) {
                    bytes += "/Parent ";
                    appendRef(bytes, parents[n / perNode]);
                }
                bytes += ">>\nendobj\n";
                emit();
            }
            if (parents.empty()) break;
            below.swap(nodes);
            kids = below.data();
            kidTotal = below.size();
            kidCounts.swap(nodeCounts);
            nodes.swap(parents);
        }
        const std::uint32_t root = nodes.front();

        const std::uint32_t catalog = newObject(), info = newObject();
        offsets[catalog] = at + bytes.size();
        appendInt(bytes, catalog);
        bytes += " 0 obj\n<</Type/Catalog/Pages ";
        appendRef(bytes, root);
        bytes += ">>\nendobj\n";
        offsets[info] = at + bytes.size();
        appendInt(bytes, info);
        bytes += " 0 obj\n<</Producer(EDI utility)>>\nendobj\n";

        const std::uint64_t xref = at + bytes.size();
        bool fits = xref <= kLargestOffset;
        bytes += "xref\n0 ";
        appendInt(bytes, offsets.size());
        bytes += "\n0000000000 65535 f \n";
        char entry[] = "0000000000 00000 n \n";
        for (std::size_t i = 1; i < offsets.size(); ++i) {
            std::uint64_t v = offsets[i];
            for (int d = 9; d >= 0; --d, v /= 10) entry[d] = static_cast<char>('0' + v % 10);
            bytes.append(entry, sizeof entry - 1);
            emit();
        }
        bytes += "trailer\n<</Size ";
        appendInt(bytes, offsets.size());
        bytes += "/Root ";
        appendRef(bytes, catalog);
        bytes += "/Info ";
        appendRef(bytes, info);
        bytes += ">>\nstartxref\n";
        appendInt(bytes, xref);
        bytes += "\n%%EOF\n";
        emit(true);
        // The objects numbered here belong to this save only; the pages that follow take their numbers.
        offsets.resize(objectsBefore);
        if (!fits) failed = true;
        return fits;
    }

    // Hands the body to `out`, then returns the file to its end for the pages still to come.
    bool copyBody(Sink& out) {
        if (!flushBody() || std::fflush(body) != 0) {
            failed = true;
            return false;
        }
        std::rewind(body);
        std::string chunk(kBodyChunk, '\0');
        std::uint64_t copied = 0;
        std::size_t n;
        while (!out.failed() && (n = std::fread(chunk.data(), 1, chunk.size(), body)) > 0) {
            out.write(std::string_view(chunk.data(), n));
            copied += n;
        }
        const bool complete = out.failed() || copied == bodySize;
        if (std::fseek(body, 0, SEEK_END) != 0 || !complete) failed = true;
        return !failed;
    }
};

PdfDocument::PdfDocument() : impl_(std::make_unique<Impl>()) {}

PdfDocument::PdfDocument(unsigned pagesPerNode) : impl_(std::make_unique<Impl>()) {
    impl_->perNode = std::max(pagesPerNode, 2U);
}

PdfDocument::~PdfDocument() = default;

bool PdfDocument::ok() const {
    return !impl_->failed;
}

void PdfDocument::newPage(double fontSize) {
    if (!ok()) return;
    impl_->closePage();
    impl_->startPage();
    fontSize_ = fontSize > 0 ? fontSize : 10;
    ++pages_;
}

void PdfDocument::text(double row, double col, std::string_view text, double fontSize, bool bold) {
    if (!ok()) return;
    if (!impl_->pageOpen) newPage(fontSize_);
    if (!ok()) return;
    impl_->write(hundredths(row), hundredths(col), text, hundredths(fontSize > 0 ? fontSize : fontSize_), bold);
}

bool PdfDocument::save(const std::string& path, int* error) {
    if (error) *error = 0;
    if (ok() && pages_ == 0) newPage(fontSize_);  // a document without pages is not a valid PDF
    if (!ok()) {
        if (error) *error = -1;
        return false;
    }
    AtomicFileSink out(path);
    if (!out.failed() && (!impl_->copyBody(out) || !impl_->writeEnd(out))) {
        // The sink is dropped without commit: its temporary goes and the destination stays as it was.
        if (error) *error = -1;
        return false;
    }
    if (!out.commit()) {
        if (error) *error = out.error();
        return false;
    }
    return true;
}

std::unique_ptr<PdfDocument> openPdf() {
    return std::make_unique<PdfDocument>();
}

void newPdfPage(PdfDocument& doc, double fontSize) {
    doc.newPage(fontSize);
}

void pdfText(PdfDocument& doc, std::string_view text, double row, double col, double fontSize, bool bold) {
    doc.text(row, col, text, fontSize, bold);
}

bool closePdf(PdfDocument& doc, const std::string& path, int* error) {
    return doc.save(path, error);
}

}  // namespace edi::pdf
