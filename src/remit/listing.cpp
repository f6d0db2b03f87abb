/*
 * Builds the per-claim listing of a loaded 835 and drives its two dialogs and its reports.
 * buildRemitListing walks the rows once, pairing each CLP with the last NM1*QC before the next
 * CLP, and its rows and totals feed both the listing screen and mode 200. The screens hold a
 * RemitData reference and call claimPaymentView, which either runs the claim dialog or renders a
 * claim's lines as text, HTML, RTF or PDF. remittanceListing writes whole-file reports through
 * writeClaimParts, which builds claim parts in blocks, possibly on several threads with a reader
 * each, and writes them to the sink in claim order while moving the progress meter.
 */
#include "remit/listing.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "base/ordered_blocks.h"
#include "base/pdf_page.h"
#include "base/text.h"
#include "fields/value_forms.h"
#include "remit/views.h"
#include "x12/data_view.h"
#include "x12/named_actions.h"

namespace edi::remit {

namespace {

// Copies the text with every comma turned into a blank, so its length is unchanged; the listing
// row's amounts go through this before fields::moneyForm.
std::string commasToBlanks(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), ',', ' ');
    return out;
}

// The amount as the totals add it: commas are thousands separators (the loader has already made them blanks), so
// both are dropped before it is read.
std::string withoutCommas(std::string_view text) {
    // Both commas and blanks are dropped, so "1 234.50" is added as "1234.50"; every other
    // character is kept as is.
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ',' && c != ' ') out += c;
    return out;
}

// A total as the HTML listing writes it: right-aligned in ten characters before the decimal point.
std::string numericWidth(const std::string& number) {
    // Without a dot the width is 10. "1234.50" has its dot at 4 and two decimals, so the width is
    // 13 and six blanks lead it. A number already that wide or wider is returned unchanged.
    const std::size_t dot = number.find('.');
    const std::size_t width = dot == std::string::npos ? 10 : 11 + (number.size() - dot - 1);
    return number.size() >= width ? number : std::string(width - number.size(), ' ') + number;
}

}  // namespace

namespace {

// A row counts as the patient only when it is an NM1 whose first element is QC; NM1 rows for other
// entities are passed over.
bool isPatient(const RemitData& d, std::size_t r) {
    return d.store().kind(r) == x12::SegKind::NM1 && d.elementOf(r, 1) == "QC";
}

// The CLP rows of the data, in order.
std::vector<std::size_t> clpRows(const RemitData& d) {
    // Rows are numbered from 1 and the scan stops before rowCount(), so row 0 is never looked at.
    std::vector<std::size_t> rows;
    const x12::SegmentStore& store = d.store();
    for (std::size_t r = 1; r < d.rowCount(); ++r)
        if (store.kind(r) == x12::SegKind::CLP) rows.push_back(r);
    return rows;
}

// The listing row's patient: the last NM1*QC among rows [clp + 1, end); 0 when there is none.
std::size_t patientRow(const RemitData& d, std::size_t clp, std::size_t end) {
    // A later NM1*QC replaces an earlier one, which matches the choice the one-pass walk in
    // buildRemitListing makes.
    std::size_t patient = 0;
    for (std::size_t r = clp + 1; r < end; ++r)
        if (isPatient(d, r)) patient = r;
    return patient;
}

// Appends a listing row: the patient's name (row `patient`, 0: none) in 32 characters, then the claim's charge,
// payment and patient share. A claim without a patient name still shows its amounts: its name part is blank.
void appendListingRow(const RemitData& d, std::size_t patient, std::string_view charge, std::string_view payment,
                      std::string_view share, std::string& out) {
    // `out` may already hold text (the text report appends after a CR LF pair), so every width
    // below is measured from `start` or `amounts`, not from the string's beginning.
    out.reserve(out.size() + 64);
    const std::size_t start = out.size();
    if (patient) {
        // The name is NM104, a blank, then " MI. " when NM105 is not blank, then NM103: "ANN",
        // "B", "LEE" gives "ANN  B. LEE". Commas become blanks in the name part only.
        const std::string_view mi = d.elementOf(patient, 5);
        out += d.elementOf(patient, 4);
        out += ' ';
        if (!isBlank(mi)) {
            out += ' ';
            out += mi;
            out += ". ";
        }
        out += d.elementOf(patient, 3);
        std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), ',', ' ');
    }
    // The name part is padded to 32 characters but never cut, so a longer name pushes the amounts
    // to the right.
    if (out.size() - start < 32) out.append(32 - (out.size() - start), ' ');
    const std::size_t amounts = out.size();
    // The payment starts at column 11 and the share at column 22 of the amounts part, both counted
    // from where the charge began; a wide amount shifts the next one instead of being truncated.
    out += fields::moneyForm(commasToBlanks(charge));
    if (out.size() - amounts < 11) out.append(11 - (out.size() - amounts), ' ');
    out += fields::moneyForm(commasToBlanks(payment));
    if (out.size() - amounts < 22) out.append(22 - (out.size() - amounts), ' ');
    out += fields::moneyForm(commasToBlanks(share));
}

// Appends the listing row of the claim whose CLP is row `clp` and whose rows end before `end`.
void appendListingRow(const RemitData& d, std::size_t clp, std::size_t end, std::string& out) {
    // The claim's rows end at `end`, so the patient is sought only between this CLP and the next.
    appendListingRow(d, patientRow(d, clp, end), d.elementOf(clp, 3), d.elementOf(clp, 4), d.elementOf(clp, 5), out);
}

}  // namespace

RemitListing buildRemitListing(const RemitData& d) {
    // One pass over the rows: a claim's row is written when the next claim (or the end) is reached.
    RemitListing l;
    const x12::SegmentStore& store = d.store();
    fields::DecimalSum billed, paid, patient;
    std::size_t clp = 0, name = 0;
    // finish writes the pending claim, if there is one, with the last patient row seen since its
    // CLP. It runs at each CLP and once more after the loop, so the final claim is not lost.
    auto finish = [&] {
        if (!clp) return;
        const std::string_view charge = d.elementOf(clp, 3), payment = d.elementOf(clp, 4), share = d.elementOf(clp, 5);
        appendListingRow(d, name, charge, payment, share, l.rows.emplace_back());
        // The totals add the raw CLP03 to CLP05 text with commas and blanks removed, while the row
        // shows the same values through moneyForm.
        billed.add(withoutCommas(charge));
        paid.add(withoutCommas(payment));
        patient.add(withoutCommas(share));
    };
    for (std::size_t r = 1; r < d.rowCount(); ++r) {
        if (store.kind(r) == x12::SegKind::CLP) {
            finish();
            clp = r;
            // The patient is reset here, so a claim without its own NM1*QC never shows the
            // previous claim's patient.
            name = 0;
            ++l.claims;
        } else if (clp && isPatient(d, r)) {
            name = r;
        }
    }
    finish();
    // With no CLP the listing keeps one empty row so the dialog still has a line to show. claims
    // stays 0, which Select checks.
    if (l.rows.empty()) l.rows.emplace_back();
    l.billed = billed.text();
    l.paid = paid.text();
    l.patient = patient.text();
    return l;
}

std::vector<std::string> summaryLines(const RemitListing& l) {
    // "claim" is singular only for exactly one claim: "1 claim  Billed = $..." against "3 claims
    // Billed = $...".
    return {std::to_string(l.claims) + (l.claims == 1 ? " claim  Billed = $" : " claims  Billed = $") + l.billed +
                "   Paid = $" + l.paid,
            "Patient Responsibility = $" + l.patient};
}

// ---- the listing dialog

RemitListingScreen::RemitListingScreen(RemitData& data, RemitContext context)
    : data_(data), context_(std::move(context)), listing_(buildRemitListing(data)) {}

std::string RemitListingScreen::footer() const {
    const std::vector<std::string> s = summaryLines(listing_);
    return s[0] + "\n" + s[1];
}

std::string RemitListingScreen::line(std::size_t i) const {
    // Lines are numbered from 1, and 0 or a number past the last row gives an empty string. The
    // shown line starts with its row number, which Search also matches against.
    if (i < 1 || i > listing_.rows.size()) return {};
    return std::to_string(i) + " " + listing_.rows[i - 1];
}

ScreenAction RemitListingScreen::press(int button, Platform& port) {
    switch (button) {
        case Exit:
            return ScreenAction::Close;
        case Select:
            // Select is refused when there are no claims or current_ lies outside 1..claims. The
            // claim number passed is the listing position, which the claim dialog reads by
            // file_item. Mode 1 makes claimPaymentView run that dialog.
            if (listing_.claims == 0 || current_ < 1 || current_ > listing_.claims) return ScreenAction::Stay;
            claimPaymentView(port, data_, static_cast<std::int64_t>(current_), 1, nullptr, 1, context_.file);
            return ScreenAction::Refresh;
        case ViewData:
            // Opens the segment view at row 1 over the whole store.
            x12::segmentDataView(port, context_.file, data_.store(), data_.delims(), 1, context_.merged);
            return ScreenAction::Refresh;
        case Search: {
            // The previous search text is handed to the prompt. Trailing blanks and tabs are
            // trimmed, and an empty result leaves both the cursor and lastSearch_ as they were.
            const std::string typed = x12::askSearchText(port, lastSearch_);
            const std::string_view text = trimRight(typed, kBlankTab);
            if (text.empty()) return ScreenAction::Stay;
            lastSearch_ = std::string(text);
            // The search moves forward from the row after the cursor to the last row without
            // wrapping. The first numbered line that contains the text, ignoring case, becomes
            // current.
            for (std::size_t i = current_ + 1; i <= listing_.rows.size(); ++i) {
                if (containsNoCase(line(i), text)) {
                    current_ = i;
                    return ScreenAction::Refresh;
                }
            }
            // Reaching the end without a match leaves the cursor where it was.
            port.messageBox(std::string(text) + " Not Found", "Search");
            return ScreenAction::Stay;
        }
        case Format:
            port.showStatus(laterVersion("Formatting the remittance listing"));
            return ScreenAction::Stay;
        case Listing:
            // The field-select printouts of the export, over the claims as this listing numbers them (set_item).
            if (const x12::StoreView* view = x12::storeView(x12::kFieldSelectView)) {
                (*view)(port, data_.store(), x12::StoreRequest{context_.file, context_.type, 2});
            } else {
                // When no field-select view is registered, only a status message is shown.
                port.showStatus(laterVersion("The field-selection listing of the 835"));
            }
            return ScreenAction::Stay;
        case PrintAll:
            port.showStatus(laterVersion("Printing every remittance"));
            return ScreenAction::Stay;
        case EobAll:
            port.showStatus(laterVersion("Printing the EOB of every remittance"));
            return ScreenAction::Stay;
    }
    return ScreenAction::Stay;
}

// ---- the remittance claim dialog

RemitClaimScreen::RemitClaimScreen(RemitData& data, std::int64_t n, std::string file)
    : data_(data), n_(n), file_(std::move(file)) {
    // The lines are built at once so that lineCount and line work before any button is pressed.
    rebuild();
}

void RemitClaimScreen::rebuild() {
    // Each rebuild reads claim n_ by file_item in the current view and moves the cursor back to
    // the first line.
    lines_ = shownLines(claimPaymentViewLines(data_, n_, kFileItem, view_));
    current_ = 1;
}

ScreenAction RemitClaimScreen::press(int button, Platform& port) {
    switch (button) {
        case Exit:
            return ScreenAction::Close;
        case ChangeView:
            // Toggles between the detail view (1) and the loop summary view (2); the EOB view (3)
            // cannot be reached from this dialog.
            view_ = view_ == 1 ? 2 : 1;
            rebuild();
            return ScreenAction::Refresh;
        case Create835:
            // The claim files are written by a feature above the remittance screens, reached by the name of its view.
            if (const x12::StoreView* create = x12::storeView(x12::kCreate835View)) {
                // The request carries the claim number, the item index and the row count. If no
                // writer is registered, only a status message appears.
                x12::StoreRequest request{file_, "835", 2};
                request.item = n_;
                request.index = &data_.index();
                request.rowCount = data_.rowCount();
                (*create)(port, data_.store(), request);
            } else {
                port.showStatus(laterVersion("Creating an 835 file"));
            }
            return ScreenAction::Stay;
        case Eob:
            port.showStatus(laterVersion("Printing the EOB"));
            return ScreenAction::Stay;
        case Print:
            port.showStatus(laterVersion("Printing the remittance"));
            return ScreenAction::Stay;
    }
    return ScreenAction::Stay;
}

std::vector<std::string> shownLines(std::vector<std::string> lines) {
    // Only one trailing empty entry is dropped; empty lines before it stay.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

namespace {

// The lines of a claim text in a report form, appended to `out`: 100 joined with CR LF, 101 joined with "<BR>"
// (escaped), 102 each followed by "\par" and CR LF (escaped). The closing empty entry is left out.
void appendClaimText(std::string& out, const std::vector<std::string>& lines, int mode) {
    std::size_t count = lines.size();
    // The same closing-entry rule as shownLines, applied by count instead of by copying the
    // vector.
    if (count && lines.back().empty()) --count;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& l = lines[i];
        switch (mode) {
            case 100:
                // Modes 100 and 101 put separators between lines, so neither ends with CR LF or
                // <BR>. Mode 102, and any other mode, ends every line with \par and CR LF.
                if (i) out += "\r\n";
                out += l;
                break;
            case 101:
                if (i) out += "<BR>";
                appendHtmlEscaped(out, l);
                break;
            default:
                appendRtfEscaped(out, l);
                out += "\\par\r\n";
                break;
        }
    }
}

// Claim n's lines for a report: the views read claims by file_item, the EOB by set_item.
std::vector<std::string> claimText(RemitData& data, std::int64_t n, int view) {
    return view == 3 ? eobLines(data, n, kSetItem) : claimPaymentViewLines(data, n, kFileItem, view);
}

// Appends claim n's part of a report to `out`, reading through `data`.
using ClaimPart = std::function<void(RemitData& data, std::int64_t n, std::string& out)>;

// Builds the parts of claims [first + 1, last] with a reader of its own.
class ClaimPartBuilder : public BlockBuilder {
  public:
    // Each builder gets its own RemitData over the same store, index, row count and delimiters, so
    // readers and caches are never shared between threads. part_ refers to the caller's function,
    // which must outlive the builder.
    ClaimPartBuilder(const RemitData& d, const ClaimPart& part)
        : data_(d.store(), d.index(), d.rowCount(), d.delims()), part_(part) {}
    void build(std::size_t first, std::size_t last, std::string& out) override {
        // Block positions count from 0 and claims from 1: the block [0, 256) builds claims 1 to
        // 256.
        for (std::size_t i = first; i < last; ++i) part_(data_, static_cast<std::int64_t>(i + 1), out);
    }

  private:
    RemitData data_;
    const ClaimPart& part_;
};

// Claims per block of a report built on several threads.
constexpr std::size_t kReportBlock = 256;

// Writes the parts of claims 1 to n in order, built in blocks on several threads (the store is only read, each
// thread has its own reader and caches); `advance` follows the claims written. False when the sink failed.
bool writeClaimParts(const RemitData& d, std::int64_t n, Sink& out, const ClaimPart& part,
                     const std::function<void(std::int64_t)>& advance) {
    // A negative n counts as no claims. Fewer than 1024 claims (four blocks) are built on one
    // thread.
    const auto count = static_cast<std::size_t>(std::max<std::int64_t>(n, 0));
    const unsigned threads = count >= 4 * kReportBlock ? blockThreads() : 1;
    return buildBlocksInOrder(
        count, kReportBlock, threads, [&] { return std::make_unique<ClaimPartBuilder>(d, part); },
        [&](std::size_t last, std::string& text) {
            // Blocks reach this callback in claim order. `last` is the number of claims written so
            // far and drives the meter; returning false once the sink has failed stops the
            // writing.
            out.write(text);
            advance(static_cast<std::int64_t>(last));
            return !out.failed();
        });
}

}  // namespace

std::string claimPaymentView(Platform& port, RemitData& data, std::int64_t n, int mode, pdf::PdfDocument* pdf, int view,
                             const std::string& file) {
    // Any mode outside 100 to 104 opens the claim dialog and returns an empty string.
    if (mode < 100 || mode > 104) {
        RemitClaimScreen screen(data, n, file);
        port.runScreen(screen);
        return {};
    }
    std::string out;
    if (mode >= 100 && mode <= 102) {
        appendClaimText(out, claimText(data, n, view), mode);
        return out;
    }
    const std::vector<std::string> lines = shownLines(claimText(data, n, view));
    switch (mode) {
        case 103: {
            // Without a document, mode 103 writes nothing.
            if (!pdf) return {};
            // EOB pages use 6-point text and the other views 8-point text.
            const double size = view == 3 ? 6 : 8;
            pdf::newPdfPage(*pdf, size);
            pdf::pdfText(*pdf, "Claim # :" + std::to_string(n), 750, 20, size, true);
            // The heading takes row 750 and the lines start at 730, going down 12 each. A line
            // that would fall below 40 starts a new page at 750, so the first page holds 58 lines
            // (730 down to 46) and each further page holds 60.
            double row = 730;
            for (const std::string& l : lines) {
                if (row < 40) {
                    pdf::newPdfPage(*pdf, size);
                    row = 750;
                }
                pdf::pdfText(*pdf, l, row, 20, size, true);
                row -= 12;
            }
            return {};
        }
        default:
            // Mode 104 returns the shown lines, each ended by LF.
            for (const std::string& l : lines) out += l + "\n";
            return out;
    }
}

bool remittanceListing(Platform& port, RemitData& d, int mode, const RemitContext& context, Sink& out,
                       pdf::PdfDocument* pdf) {
    // Mode 200 only writes to the sink: the rows, each followed by LF, and the result is the
    // sink's state.
    if (mode == 200) {
        for (const std::string& row : buildRemitListing(d).rows) {
            out.write(row);
            out.write("\n");
        }
        return !out.failed();
    }
    if (mode < 100 || mode > 103) {
        RemitListingScreen screen(d, context);
        port.runScreen(screen);
        return true;
    }
    // Claims are counted as the CLP segments in rows [1, rowCount).
    const auto n = static_cast<std::int64_t>(d.segmentCount("CLP"));
    static constexpr const char* kMeters[] = {"Creating Text file ", "Creating HTML file ", "Creating RTF file ",
                                              "Creating PDF file "};
    // mode - 100 picks the meter title: 100 text, 101 HTML, 102 RTF, 103 PDF.
    port.meterOpen(kMeters[mode - 100], "");
    int shown = -1;
    auto advance = [&](std::int64_t i) {
        // The percent is the number of claims done times 100, divided by n in integers. The meter
        // is set only when that value changes, and a file with no claims shows 100.
        const int percent = n ? static_cast<int>(i * 100 / n) : 100;
        if (percent != shown) port.meterSetPercent(shown = percent);
    };
    std::string chunk;
    if (mode == 100) {
        // Each claim's listing row is built with its text.
        const std::vector<std::size_t> clps = clpRows(d);
        writeClaimParts(
            d, n, out,
            [&clps](RemitData& data, std::int64_t i, std::string& text) {
                text += "\r\n\r\n";
                // Claim i's text is paired with the i-th CLP row by position, and that listing row
                // spans up to the next CLP or the end of the data. A claim number past the CLP
                // count gets only its text.
                const auto k = static_cast<std::size_t>(i - 1);
                if (k < clps.size())
                    appendListingRow(data, clps[k], k + 1 < clps.size() ? clps[k + 1] : data.rowCount(), text);
                text += "\r\n";
                appendClaimText(text, claimText(data, i, 1), 100);
            },
            advance);
    } else if (mode == 102) {
        writeClaimParts(
            d, n, out,
            [](RemitData& data, std::int64_t i, std::string& text) {
                text += "Remit # :" + std::to_string(i) + "\\par\r\n";
                appendClaimText(text, claimText(data, i, 1), 102);
                text += "\\par \\par\r\n";
            },
            advance);
    } else if (mode == 103) {
        // PDF pages are written one claim at a time on this thread, so this mode does not build in
        // blocks.
        for (std::int64_t i = 1; i <= n; ++i) {
            claimPaymentView(port, d, i, 103, pdf);
            advance(i);
        }
    } else {
        // The listing's own lookups read claims by set_item.
        fields::DecimalSum charges, payments;
        for (std::int64_t i = 1; i <= n; ++i) {
            charges.add(withoutCommas(d.claimField(i, named<"CLAIMTOTALCHARGE">(), kSetItem)));
            payments.add(withoutCommas(d.claimField(i, named<"CLAIMTOTALPAID">(), kSetItem)));
        }
        const std::string q = "\"";
        // The HTML report has a header anchored 0000 with the claim count and totals, then a
        // linked entry per claim, a rule, and the claim bodies anchored by their numbers with
        // links back to the top. It ends with a Segment Data section anchored 9999 that holds the
        // file name.
        chunk = "<A name=0000><H2>835 Remittance Data.</H2><HR>";
        chunk += "Remittances in file=" + numericWidth(std::to_string(n)) + "<BR>";
        chunk += "Total charges in file=" + numericWidth(charges.text()) + "<BR>";
        chunk += "Total paid in file=" + numericWidth(payments.text()) + "<BR>";
        chunk += "<A HREF=" + q + "#9999" + q + "> [Segment Data]</A><HR>";
        out.write(chunk);
        // The table of contents stops at the first sink failure; the bodies then go through
        // writeClaimParts, which stops on its own.
        for (std::int64_t i = 1; i <= n && !out.failed(); ++i) {
            const std::string k = std::to_string(i), mi = d.claimField(i, named<"PATMI">(), kSetItem);
            chunk = "<A HREF=" + q + "#" + k + q + "><I>Remittance " + k + " -  </I>";
            // The middle initial and its ". " appear only when the initial is present: "ANN B.
            // LEE" or "ANN LEE".
            appendHtmlEscaped(chunk, d.claimField(i, named<"PATFNAME">(), kSetItem) + " " +
                                         (mi.empty() ? "" : mi + ". ") +
                                         d.claimField(i, named<"PATLNAME">(), kSetItem));
            chunk += "<BR>- Control Number ";
            appendHtmlEscaped(chunk, d.claimField(i, named<"CLAIMPATCTL">(), kSetItem));
            chunk += "<BR>- Charges - $";
            appendHtmlEscaped(chunk, d.claimField(i, named<"CLAIMTOTALCHARGE">(), kSetItem));
            chunk += "<BR>- Paid - $";
            appendHtmlEscaped(chunk, d.claimField(i, named<"CLAIMTOTALPAID">(), kSetItem));
            chunk += "</A><BR><BR>";
            out.write(chunk);
        }
        out.write("<HR>");
        writeClaimParts(
            d, n, out,
            [&q](RemitData& data, std::int64_t i, std::string& text) {
                const std::string k = std::to_string(i);
                text +=
                    "<A name=" + k + "><A HREF=" + q + "#0000" + q + "> [TOP] - </A><B>Remittance # :" + k + "</B><BR>";
                appendClaimText(text, claimText(data, i, 1), 101);
                text += "<BR><BR>";
            },
            advance);
        chunk = "<A name=9999><A HREF=" + q + "#0000" + q + "> [TOP]</A><H3>Segment Data</H3>File=";
        appendHtmlEscaped(chunk, context.file);
        chunk += "<BR><BR>";
        out.write(chunk);
    }
    // Every report mode reaches this line. The sink's state decides the result, because the return
    // values of writeClaimParts are not used.
    port.meterClose();
    return !out.failed();
}

void openRemitListing(Platform& port, const x12::SegmentStore& store, const std::vector<std::size_t>& index,
                      x12::Delims delims, const RemitContext& context) {
    // Passing store.size() covers every row, since RemitData caps the count at store.size() + 1.
    // Mode 1 runs the dialog, so the StringSink receives nothing.
    RemitData data(store, index, store.size(), delims);
    StringSink none;
    remittanceListing(port, data, 1, context, none);
}

}  // namespace edi::remit
