#pragma once
// The PDF page layer: the output modes hand over pages and texts at positions, and a PDF 1.4 writer of our own
// streams the document out as it grows. Each page's content stream is compressed (libdeflate) and written to an unnamed
// temporary file when the next page starts, so memory stays flat whatever the number of pages: only the byte
// offsets of the objects and the page object numbers are kept. On close the page tree, the catalog and the
// cross-reference table are added and the whole is written to its file in one piece (temporary file beside it,
// then rename). Letter pages, portrait; positions are in points from the bottom-left corner. Texts are
// Windows-1252 bytes printed with the base-14 Courier fonts in WinAnsiEncoding, so every byte shows as it is.
#include <memory>
#include <string>
#include <string_view>

namespace edi::pdf {

class PdfDocument {
  public:
    PdfDocument();
    // A document whose page tree nodes hold at most `pagesPerNode` kids (at least 2): tests build deep trees from
    // few pages with it.
    explicit PdfDocument(unsigned pagesPerNode);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // True while the document can take pages (false once its temporary file or the compressor failed).
    bool ok() const;
    // Number of pages started.
    int pageCount() const { return pages_; }

    // Starts a new letter page in portrait with the given default font size.
    void newPage(double fontSize);
    // Writes `text` with its baseline at `row` points from the bottom and its left edge at `col` points.
    void text(double row, double col, std::string_view text, double fontSize, bool bold);
    // Writes the document as it stands to `path`; false (with the errno in `error`, or -1 for a failure of the
    // writer) when it fails. A failed destination leaves the document as it was, to be saved elsewhere.
    bool save(const std::string& path, int* error = nullptr);

    // Kids per node of the document's page tree: nodes are nested as deep as the number of pages needs.
    static constexpr unsigned kPagesPerNode = 1000;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int pages_ = 0;
    double fontSize_ = 10;
};

// PDFOPEN: a new, empty document.
std::unique_ptr<PdfDocument> openPdf();
// PDFNEWPAGE: starts a letter portrait page whose texts default to `fontSize`.
void newPdfPage(PdfDocument& doc, double fontSize);
// PDFATSAY: writes `text` at line position `row` (points from the bottom) and column `col`, in `fontSize` (0: the
// page's size), bold when asked.
void pdfText(PdfDocument& doc, std::string_view text, double row, double col, double fontSize = 0, bool bold = false);
// PDFCLOSE: writes the document to `path` and reports success.
bool closePdf(PdfDocument& doc, const std::string& path, int* error = nullptr);

}  // namespace edi::pdf
