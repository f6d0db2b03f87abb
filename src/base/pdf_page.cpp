#include "base/pdf_page.h"

#include <hpdf.h>

#include "base/fileio.h"

namespace edi::pdf {

namespace {

// The library reports failures through a callback; remembering them keeps every later call a harmless no-op.
void HPDF_STDCALL onPdfError(HPDF_STATUS, HPDF_STATUS, void* user) {
    *static_cast<bool*>(user) = true;
}

}  // namespace

struct PdfDocument::Impl {
    bool failed = false;
    HPDF_Doc doc = nullptr;
    HPDF_Page page = nullptr;
    HPDF_Font regular = nullptr, bold = nullptr;
    // The page's one text object and the font it is set to: a report has tens of lines a page, and a text object
    // and a font selection per line cost more than the lines themselves.
    bool inText = false;
    HPDF_Font font = nullptr;
    HPDF_REAL size = 0;

    void endText() {
        if (inText && page) HPDF_Page_EndText(page);
        inText = false;
        font = nullptr;
    }
};

PdfDocument::PdfDocument() : impl_(std::make_unique<Impl>()) {
    impl_->doc = HPDF_New(onPdfError, &impl_->failed);
    if (!impl_->doc) {
        impl_->failed = true;
        return;
    }
    HPDF_SetCompressionMode(impl_->doc, HPDF_COMP_ALL);
    // One "Pages" node can hold only a few thousand pages; a tree of nodes of 1000 pages each takes millions.
    HPDF_SetPagesConfiguration(impl_->doc, kPagesPerNode);
    impl_->regular = HPDF_GetFont(impl_->doc, "Courier", "WinAnsiEncoding");
    impl_->bold = HPDF_GetFont(impl_->doc, "Courier-Bold", "WinAnsiEncoding");
}

PdfDocument::~PdfDocument() {
    if (impl_->doc) HPDF_Free(impl_->doc);
}

bool PdfDocument::ok() const {
    return impl_->doc && !impl_->failed;
}

void PdfDocument::newPage(double fontSize) {
    if (!ok()) return;
    impl_->endText();
    impl_->page = HPDF_AddPage(impl_->doc);
    if (!impl_->page) return;
    HPDF_Page_SetSize(impl_->page, HPDF_PAGE_SIZE_LETTER, HPDF_PAGE_PORTRAIT);
    fontSize_ = fontSize > 0 ? fontSize : 10;
    ++pages_;
}

void PdfDocument::text(double row, double col, std::string_view text, double fontSize, bool bold) {
    if (!ok()) return;
    if (!impl_->page) newPage(fontSize_);
    if (!ok() || !impl_->page) return;
    // The library reads a C string: a NUL byte in claim data would cut the line, so it becomes a blank.
    std::string s(text);
    for (char& ch : s)
        if (ch == '\0') ch = ' ';
    if (!impl_->inText) {
        HPDF_Page_BeginText(impl_->page);
        impl_->inText = true;
    }
    HPDF_Font font = bold ? impl_->bold : impl_->regular;
    const auto size = static_cast<HPDF_REAL>(fontSize > 0 ? fontSize : fontSize_);
    if (font != impl_->font || size != impl_->size) {
        HPDF_Page_SetFontAndSize(impl_->page, font, size);
        impl_->font = font;
        impl_->size = size;
    }
    HPDF_Page_TextOut(impl_->page, static_cast<HPDF_REAL>(col), static_cast<HPDF_REAL>(row), s.c_str());
}

bool PdfDocument::save(const std::string& path, int* error) {
    if (error) *error = 0;
    if (ok() && pages_ == 0) newPage(fontSize_);  // a document without pages is not a valid PDF
    impl_->endText();
    if (!ok() || HPDF_SaveToStream(impl_->doc) != HPDF_OK) {
        if (error) *error = -1;
        return false;
    }
    std::string bytes(HPDF_GetStreamSize(impl_->doc), '\0');
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ResetStream(impl_->doc);
    if (HPDF_ReadFromStream(impl_->doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size) != HPDF_OK &&
        size != bytes.size()) {
        if (error) *error = -1;
        return false;
    }
    bytes.resize(size);
    return writeFileAtomic(path, bytes, error);
}

std::unique_ptr<PdfDocument> PDFOPEN() {
    return std::make_unique<PdfDocument>();
}

void PDFNEWPAGE(PdfDocument& doc, double fontSize) {
    doc.newPage(fontSize);
}

void PDFATSAY(PdfDocument& doc, std::string_view text, double row, double col, double fontSize, bool bold) {
    doc.text(row, col, text, fontSize, bold);
}

bool PDFCLOSE(PdfDocument& doc, const std::string& path, int* error) {
    return doc.save(path, error);
}

}  // namespace edi::pdf
