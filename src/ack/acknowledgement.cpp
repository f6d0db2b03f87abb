/*
 * Builds the text of 997 and 999 acknowledgement views and of the printed data sheet from an
 * acknowledgement's segment store, and reconciles an acknowledgement against a loaded file by
 * writing notes onto that file's rows. Most readers scan rows 1 to rowCount - 1, capped at the
 * store size. ackHeaderValue and errorItemValue pick one value by number, and ackView assembles
 * the header and error lines that AckScreen shows and printAckDataSheet pages. Code texts come
 * from TSV code lists. reconcile matches the acknowledgement's AK1/AK2 control numbers to the
 * loaded file's GS06 and maps AK3/IK3 positions to loaded rows; the summary runs the same walk
 * without writing notes.
 */
#include "ack/acknowledgement.h"

#include <algorithm>
#include <cstdio>

#include "base/fileio.h"
#include "fields/code_lists.h"
#include "fields/value_forms.h"
#include "x12/data_view.h"
#include "x12/elements.h"
#include "x12/reader.h"

namespace edi::ack {

using x12::SegKind;
using x12::SegmentStore;

namespace {

// Looks the code up in the named code-list resource.
std::string codeText(std::string_view table, std::string_view code) {
    return fields::CodeTexts::resource(table).text(code);
}

// Rows 1 to rowCount - 1 that exist in the store.
std::size_t lastRow(const SegmentStore& store, std::size_t rowCount) {
    // For example, rowCount 10 over a 5-row store gives 5, and rowCount 0 gives 0, so loops from
    // row 1 do nothing.
    return std::min(rowCount == 0 ? 0 : rowCount - 1, store.size());
}

// Segment errors and element errors of both the 997 form (AK) and the 999 form (IK).
bool isErrorItem(SegKind k) {
    return k == SegKind::AK3 || k == SegKind::AK4 || k == SegKind::IK3 || k == SegKind::IK4;
}

bool isSegmentError(SegKind k) {
    return k == SegKind::AK3 || k == SegKind::IK3;
}

// A set response: AK5 of a 997, IK5 of a 999 (same elements and codes).
bool isSetResponse(std::string_view id) {
    return id == "AK5" || id == "IK5";
}

// The segment error text as the views show it: codes not listed read "Error Code Not Set".
std::string viewSegmentError(std::string_view code) {
    std::string t = segmentErrorText(code);
    return t.empty() ? "Error Code Not Set" : t;
}

// Zero-pads to two digits: 7 becomes "07".
std::string twoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::string timeText(const DateTime& t) {
    return twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second);
}

// Month/day/year, with only the month and day padded.
std::string dateText(const DateTime& t) {
    return twoDigits(t.month) + "/" + twoDigits(t.day) + "/" + std::to_string(t.year);
}

// The lines of one error item (AK3/IK3 or AK4/IK4), with the counter of segment errors.
void appendItemLines(const SegmentStore& s, std::size_t r, std::size_t& n, std::vector<std::string>& out) {
    if (isSegmentError(s.kind(r))) {
        // n counts only segment errors, so the element lines that follow belong to the numbered
        // segment above them. Each element block ends with a blank line.
        ++n;
        out.push_back(std::to_string(n) + ") In Segment " + std::string(s.element(r, 2)) + ", Loop " +
                      std::string(s.element(r, 3)) + ", the " + std::string(s.element(r, 1)));
        out.push_back("   " + viewSegmentError(s.element(r, 4)) + ".");
        return;
    }
    out.push_back("   - Within this segment, element " + std::string(s.element(r, 1)));
    out.push_back("     which is element " + std::string(s.element(r, 2)) + " of the transaction,");
    out.push_back("     has " + elementErrorText(s.element(r, 3)) + ".");
    out.emplace_back();
}

}  // namespace

// Each of these texts reads its own TSV table through codeText.
std::string segmentErrorText(std::string_view code) {
    return codeText("ack/segment_errors.tsv", code);
}
std::string elementErrorText(std::string_view code) {
    return codeText("ack/element_errors.tsv", code);
}
std::string ackCodeText(std::string_view code) {
    return codeText("ack/ack_codes.tsv", code);
}
std::string summaryCodeText(std::string_view code) {
    return codeText("ack/summary_codes.tsv", code);
}
std::string setErrorText(std::string_view code) {
    return codeText("ack/set_errors.tsv", code);
}
std::string interchangeCodeText(std::string_view code) {
    return codeText("ack/interchange_codes.tsv", code);
}
std::string interchangeNoteText(std::string_view code) {
    return codeText("ack/interchange_notes.tsv", code);
}

// Counts segment and element error rows alike. This differs from the count errorLines reports,
// which covers segment errors only.
std::size_t countErrorRows(const SegmentStore& store, std::size_t rowCount) {
    std::size_t n = 0;
    const std::size_t last = lastRow(store, rowCount);
    for (std::size_t r = 1; r <= last; ++r) n += isErrorItem(store.kind(r));
    return n;
}

// Returns the value of the last matching row in range, because each match overwrites the previous
// one. An unknown `which` returns empty, and an empty range returns empty for any `which`.
std::string ackHeaderValue(const SegmentStore& store, std::size_t rowCount, int which) {
    std::string value;
    const std::size_t last = lastRow(store, rowCount);
    for (std::size_t r = 1; r <= last; ++r) {
        const std::string_view id = store.segId(r);
        const bool set = isSetResponse(id), group = id == "AK9";
        switch (which) {
            case 1:
                if (id == "AK1") value = store.element(r, 2);
                break;
            case 2:
                if (id == "AK2") value = store.element(r, 2);
                break;
            case 3:
                if (set || group)
                    value = ackCodeText(store.element(r, 1)) +
                            (set ? " (Transaction Set Response)" : " (Functional Group Response)");
                break;
            case 4:
                if (set) value = setErrorText(store.element(r, 2));
                break;
            case 5:
            case 6:
            case 7:
                // Cases 5 to 7 read TA1 elements 1 to 3.
                if (id == "TA1") value = store.element(r, static_cast<std::size_t>(which - 4));
                break;
            case 8:
                if (id == "TA1") value = interchangeCodeText(store.element(r, 4));
                break;
            case 9:
                if (id == "TA1") value = interchangeNoteText(store.element(r, 5));
                break;
            case 10:
                if (set || group) value = store.element(r, 1);
                break;
            default:
                return {};
        }
    }
    return value;
}

// k counts error items from 1. With k 0, or fewer than k items, the result is empty. ak202 keeps
// the last AK2-02 met before the chosen row. Values 1 to 4 apply to segment errors and 5 to 7 to
// element errors; the other kind gets an empty string.
std::string errorItemValue(const SegmentStore& store, std::size_t rowCount, std::size_t k, int which) {
    const std::size_t last = lastRow(store, rowCount);
    std::size_t seen = 0, row = 0;
    std::string_view ak202;
    // The loop stops at the first row that matches, because row becomes nonzero.
    for (std::size_t r = 1; r <= last && !row; ++r) {
        if (store.segId(r) == "AK2") ak202 = store.element(r, 2);
        if (isErrorItem(store.kind(r)) && ++seen == k) row = r;
    }
    if (!row) return {};
    const bool segment = isSegmentError(store.kind(row));
    switch (which) {
        case 0:
            return std::string(store.segId(row));
        case 1:
        case 2:
        case 3:
            return segment ? std::string(store.element(row, static_cast<std::size_t>(which))) : std::string();
        case 4:
            return segment ? viewSegmentError(store.element(row, 4)) : std::string();
        case 5:
        case 6:
            return segment ? std::string() : std::string(store.element(row, static_cast<std::size_t>(which - 4)));
        case 7:
            return segment ? std::string() : elementErrorText(store.element(row, 3));
        case 8:
            return std::string(ak202);
        case 9:
            // The group response that closes the item's group.
            for (std::size_t r = row + 1; r <= last; ++r)
                if (store.segId(r) == "AK9") return std::string(store.element(r, 1));
            return {};
        default:
            return {};
    }
}

std::string AckView::countLine() const {
    return "Acknowledgement Error Count :  " + std::to_string(errorCount);
}

// The header lines, then the error lines, then the count line.
std::vector<std::string> AckView::allLines() const {
    std::vector<std::string> out = header;
    out.insert(out.end(), errors.begin(), errors.end());
    out.push_back(countLine());
    return out;
}

// count may be null. When it is given, it receives the number of segment errors.
std::vector<std::string> errorLines(const SegmentStore& store, std::size_t rowCount, std::size_t* count) {
    std::vector<std::string> out;
    std::size_t n = 0;
    const std::size_t last = lastRow(store, rowCount);
    for (std::size_t r = 1; r <= last; ++r)
        if (isErrorItem(store.kind(r))) appendItemLines(store, r, n, out);
    if (count) *count = n;
    return out;
}

// Builds eight header lines with fixed indices that caption() and the printed sheet reorder. The
// errors block starts with the response text and a blank line, and stays empty when there are no
// error items.
AckView ackView(const SegmentStore& store, std::size_t rowCount) {
    AckView v;
    auto value = [&](int which) { return ackHeaderValue(store, rowCount, which); };
    const std::string response = value(3);
    v.header = {"Group Control Number :  " + value(1),
                "Transaction Set Control Number :  " + value(2),
                "Transaction Set Acknowledgement Code :  " + response,
                "Transaction Set Error Code :  " + value(4),
                "Interchange Acknowledgment Control Number :  " + value(5),
                "Interchange Acknowledgement Date-Time :  " + value(6) + " " + value(7),
                "Interchange Acknowledgement Code : " + value(8),
                "Interchange Acknowledgement Note :  " + value(9)};
    std::vector<std::string> items = errorLines(store, rowCount, &v.errorCount);
    if (!items.empty()) {
        v.errors = {response, ""};
        v.errors.insert(v.errors.end(), items.begin(), items.end());
    }
    return v;
}

AckScreen::AckScreen(const SegmentStore& store, std::size_t rowCount, std::string file)
    : store_(store), rowCount_(rowCount), file_(std::move(file)), view_(ackView(store, rowCount)) {}

std::string AckScreen::caption() const {
    // The count line, then the interchange lines, then the group and set lines.
    std::string s = view_.countLine();
    // Indices 4 to 7 are the interchange lines and 0 to 3 the group and set lines.
    for (std::size_t i : {4, 5, 6, 7, 0, 1, 2, 3}) s += "\n" + view_.header[i];
    return s;
}

std::string AckScreen::line(std::size_t i) const {
    // Lines count from 1; a line outside the errors block reads as empty.
    return i >= 1 && i <= view_.errors.size() ? view_.errors[i - 1] : std::string();
}

// Print closes the screen after printing. ViewData opens the segment data view in mode 2 and
// refreshes. Any other button stays.
ScreenAction AckScreen::press(int button, Platform& port) {
    switch (button) {
        case Exit:
            return ScreenAction::Close;
        case Print:
            printAckDataSheet(port, store_, rowCount_, file_);
            return ScreenAction::Close;
        case ViewData:
            x12::segmentDataView(port, file_, store_, store_.delims(), 2);
            return ScreenAction::Refresh;
    }
    return ScreenAction::Stay;
}

std::string showAcknowledgement(Platform& port, const std::string& file, const SegmentStore& store,
                                std::size_t rowCount) {
    // Returns an empty string on every path; the screen is skipped when the file name is empty or
    // not a regular file.
    if (file.empty() || !isRegularFile(file)) return {};
    AckScreen screen(store, rowCount, file);
    port.runScreen(screen);
    return {};
}

void printAckDataSheet(Platform& port, const SegmentStore& store, std::size_t rowCount, const std::string&) {
    port.waitMessage("Printing X12 997 Data Sheet ....", "Print X12 997 Data Sheet ....", 2);
    // A printer job that does not start, or a page with no height, ends without printing; the job
    // is closed in the second case.
    if (!port.printerBegin("Preview X12 997 Data Sheet.", false, true)) return;
    const PageMetrics page = port.printerPage();
    if (page.height <= 0) {
        port.printerEnd();
        return;
    }
    // The sheet is laid out on an 11 by 8 inch page of the printer's resolution: 66 lines of 80 columns.
    const double height = page.dpiY > 0 ? page.dpiY * 11.0 : page.height;
    const double width = page.dpiX > 0 ? page.dpiX * 8.0 : page.width;
    const double lineH = height / 66, colW = width / 80;
    PrinterFont font;
    font.face = "Courier New";
    font.height = height / 60;
    font.width = width / 80;
    auto at = [&](int row, int col, const std::string& text) { port.printerText(row * lineH, col * colW, text, font); };

    const AckView view = ackView(store, rowCount);
    std::size_t count = 0;
    const std::vector<std::string> body = errorLines(store, rowCount, &count);
    const DateTime now = port.now();
    // The 11-line top block takes rows 2 to 12 and the rule row 13. Up to 40 body lines follow
    // from row 15, and "Continued." goes on row 59 while lines remain. The do-while prints one
    // page even when there are no error lines.
    constexpr std::size_t kPerPage = 40;
    constexpr int kTop = 2;
    int pageNo = 0;
    std::size_t next = 0;
    do {
        ++pageNo;
        if (pageNo > 1) port.printerNewPage();
        const std::vector<std::string> top = {"ANSI X12 997 Acknowledgement Data Sheet",
                                              "Total Error Count = " + std::to_string(count),
                                              "",
                                              view.header[4],
                                              view.header[5],
                                              view.header[6],
                                              view.header[7],
                                              view.header[0],
                                              view.header[1],
                                              view.header[2],
                                              view.header[3]};
        for (std::size_t i = 0; i < top.size(); ++i)
            if (!top[i].empty()) at(kTop + static_cast<int>(i), 0, top[i]);
        char num[16];
        // The page number is padded to three characters.
        std::snprintf(num, sizeof num, "%3d", pageNo);
        at(kTop, 52, std::string("      Page :") + num);
        at(kTop + 1, 52, "Print Time : " + timeText(now));
        at(kTop + 2, 52, "Print Date : " + dateText(now));
        const int rule = kTop + static_cast<int>(top.size());
        at(rule, 0, std::string(80, '='));
        int row = rule + 2;
        for (std::size_t i = 0; i < kPerPage && next < body.size(); ++i, ++next, ++row)
            if (!body[next].empty()) at(row, 2, body[next]);
        if (next < body.size()) at(59, 60, "Continued.");
    } while (next < body.size());
    at(59, 36, "End of 997 Acknowledgement Data Sheet.");
    port.printerEnd();
}

// The last GS06 in range, or "?" when there is no GS row.
std::string groupControlNumber(const SegmentStore& store, std::size_t rowCount) {
    std::string gcn = "?";
    const std::size_t last = lastRow(store, rowCount);
    for (std::size_t r = 1; r <= last; ++r)
        if (store.kind(r) == SegKind::GS) gcn = store.element(r, 6);
    return gcn;
}

namespace {

// The reconciliation walk; notes are written only when `notes` is given (the summary reads without writing).
Reconciliation reconcile(const SegmentStore& ack, const SegmentStore& loaded, SegmentStore* notes,
                         std::size_t rowCount) {
    Reconciliation out;
    out.loaded = true;
    out.group = groupControlNumber(loaded, rowCount);
    const std::size_t lastLoaded = lastRow(loaded, rowCount);
    const char sub = ack.delims().sub;
    bool matched = false;
    std::size_t target = 0;  // the loaded row of the last segment error; 0 when outside the store or none yet
    bool noted = false;      // a segment error was met in this matched group
    // Walks every row of the acknowledgement, whatever rowCount is. An AK1 sets matched according
    // to whether its AK1-02 equals the loaded group, so a later group can turn matching off. An
    // AK2 carrying that number turns it on.
    for (std::size_t r = 1; r <= ack.size(); ++r) {
        const std::string_view id = ack.segId(r);
        if (id == "AK1") {
            matched = ack.element(r, 2) == out.group;
        } else if (id == "AK2" && ack.element(r, 2) == out.group) {
            matched = true;
        }
        if (!matched) continue;
        out.matched = true;
        const SegKind kind = ack.kind(r);
        if (kind == SegKind::AK3 || kind == SegKind::IK3) {
            // Segment positions count from ST; the ISA and GS rows come before it.
            const std::int64_t p = fields::leadingNumber(ack.element(r, 2));
            noted = true;
            target = p >= 0 && static_cast<std::size_t>(p) + 2 <= lastLoaded ? static_cast<std::size_t>(p) + 2 : 0;
            if (target && notes) {
                notes->setSegNote(target, {segmentErrorText(ack.element(r, 4))});
                ++out.notesWritten;
            }
        } else if (kind == SegKind::AK4 || kind == SegKind::IK4) {
            if (target && notes) {
                notes->setElemNote(target, {elementErrorText(ack.element(r, 3))});
                ++out.notesWritten;
            }
        } else if (id == "CTX") {
            // The segment note exists here because the AK3/IK3 that set target wrote it. The first
            // two sub-element pieces of CTX01 are appended to that note.
            if (target && noted && notes) {
                const std::string_view ctx01 = ack.element(r, 1);
                std::vector<std::string> note = notes->segNote(target);
                note.front() +=
                    " " + std::string(x12::piece(ctx01, sub, 1)) + " " + std::string(x12::piece(ctx01, sub, 2));
                notes->setSegNote(target, std::move(note));
            }
        } else if (isSetResponse(id)) {
            // The set response texts; the last one in the acknowledgement wins.
            out.acceptance = summaryCodeText(ack.element(r, 1));
            out.setError = setErrorText(ack.element(r, 2));
        }
    }
    return out;
}

}  // namespace

Reconciliation reconcileStores(const SegmentStore& ack, SegmentStore& loaded, std::size_t rowCount) {
    // The loaded store is both the source of the group number and the store that receives the
    // notes.
    return reconcile(ack, loaded, &loaded, rowCount);
}

namespace {

// The result is empty for an empty name, a missing or empty file, or a load that reports not-found
// or empty. The ISA offset is found before loading.
std::optional<SegmentStore> loadAck(Platform& port, const std::string& ackFile) {
    if (ackFile.empty()) return std::nullopt;
    FileText text = readFileText(ackFile);
    if (!text.found() || text.bytes.size() == 0) return std::nullopt;
    x12::LoadOptions options;
    options.isaOffset = x12::findIsaOffset(port, text);
    x12::LoadResult load = x12::loadFile(port, ackFile, std::move(text), options);
    if (load.notFound() || load.status == x12::LoadStatus::Empty) return std::nullopt;
    return std::move(load.store);
}

void notFound(Platform& port, const Reconciliation& r) {
    port.messageBox("The 997/999 for batch " + r.group + " was not found in this file.", "Load 997/999");
}

}  // namespace

Reconciliation reconcileAcknowledgement(Platform& port, const std::string& ackFile, SegmentStore& loaded,
                                        std::size_t rowCount) {
    // An acknowledgement that cannot be loaded gives a default Reconciliation without any message.
    // When the acknowledgement loads but no group matches, the user is told.
    std::optional<SegmentStore> ack = loadAck(port, ackFile);
    if (!ack) return {};
    Reconciliation r = reconcileStores(*ack, loaded, rowCount);
    if (!r.matched) notFound(port, r);
    return r;
}

std::string ackSummary(Platform& port, const std::string& ackFile, const SegmentStore& loaded, std::size_t rowCount,
                       int kind) {
    std::optional<SegmentStore> ack = loadAck(port, ackFile);
    if (!ack) return {};
    Reconciliation rec = reconcile(*ack, loaded, nullptr, rowCount);
    // kind 1 returns the acceptance text and kind 2 the set error text; any other kind returns
    // empty. No notes are written.
    return kind == 1 ? rec.acceptance : kind == 2 ? rec.setError : std::string();
}

std::string noteColumnTitle(int n) {
    switch (n) {
        case 1:
            return "Loop     Segment ID";
        case 2:
            return "Data Segment";
        case 3:
            return "ID   Segment Error Note";
        case 4:
            return "ID   Element Error Note";
        case 5:
            return "Data Segment +2";
        default:
            return {};
    }
}

std::string askAckFile(Platform& port, std::string_view mask) {
    // An empty mask becomes "*.*"; a cancelled dialog gives an empty name.
    std::optional<std::string> chosen = port.openFileDialog(mask.empty() ? "*.*" : mask, "Select 997 File", "");
    return chosen ? *chosen : std::string();
}

std::optional<std::string> loadAcknowledgement(Platform& port, SegmentStore& loaded, std::size_t rowCount) {
    const std::string file = askAckFile(port, "*.*");
    // A cancelled choice gives nullopt. An acknowledgement that fails to load gives the setError
    // of a default Reconciliation.
    if (file.empty()) return std::nullopt;
    return reconcileAcknowledgement(port, file, loaded, rowCount).setError;
}

}  // namespace edi::ack
