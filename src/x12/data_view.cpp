/*
 * Builds the text and behaviour of the X12 segment data view and of the screens it opens.
 * dataViewLineNumber and dataViewLine format each row for one of five view modes; DataView cycles
 * those modes and drives the go-to and search dialogs, whose helpers turn typed input into row
 * numbers. The Sink overload of segmentDataView writes rows 1 to n - 1 in mode 2 form as plain,
 * HTML or RTF lines, and the other overload either returns that text or runs DataView. Select
 * opens a SegmentScreen, which in turn opens an ElementScreen; the choice screens cut one
 * interchange or set out of a store they only reference, so the store must outlive them.
 */
#include "x12/data_view.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "base/fileio.h"
#include "base/settings.h"
#include "base/sink.h"
#include "base/text.h"
#include "x12/element_text.h"
#include "x12/elements.h"
#include "x12/envelope.h"
#include "x12/named_actions.h"
#include "x12/reader.h"

namespace edi::x12 {

namespace {

// Pads on the left only; a text already as wide as width or wider comes back unchanged, so a
// number wider than the column is never cut.
std::string padLeft(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// Segment texts and typed searches are compared without the white space around them.
std::string_view trimSpace(std::string_view t) {
    return trim(t, kWhiteSpace);
}

// A store that begins with its ISA numbers its lines from the first ST, two rows below the ISA and GS.
bool countsFromSet(const SegmentStore& store) {
    return store.size() > 0 && store.segId(1) == "ISA";
}

// A note counts only when its first string has two or more characters; an empty list or a
// one-character first string means no error.
bool hasNote(const std::vector<std::string>& note) {
    return !note.empty() && note[0].size() >= 2;
}

}  // namespace

// Example for a store of 12 rows beginning with ISA: rows 1 and 2 give seven spaces, row 3 gives "
// 1>", while mode 5 gives "     3>" for row 3.
std::string dataViewLineNumber(const SegmentStore& store, std::size_t r, int mode) {
    // Numbers take six places; a store of a million rows or more widens the column for all its lines, so the text
    // stays in line.
    const std::size_t width = std::max<std::size_t>(6, std::to_string(store.size()).size());
    if (mode == 5) return padLeft(std::to_string(r), width) + ">";
    if (countsFromSet(store)) {
        if (r <= 2) return std::string(width + 1, ' ');
        return padLeft(std::to_string(r - 2), width) + ">";
    }
    return padLeft(std::to_string(r), width) + ">";
}

std::string dataViewLine(const SegmentStore& store, std::size_t r, int mode) {
    std::string number = dataViewLineNumber(store, r, mode);
    switch (mode) {
        case 1: {
            // Mode 1 puts one asterisk per kind of note before the number, so a row with both
            // starts "**" and its trailing label collapses to "  Error".
            bool seg = hasNote(store.segNote(r)), elem = hasNote(store.elemNote(r));
            std::string out;
            if (seg) out += '*';
            if (elem) out += '*';
            out += number;
            std::string loop(store.loopId(r));
            // Loop identifiers shorter than six characters are padded with spaces; longer ones
            // stay whole.
            loop.resize(std::max<std::size_t>(loop.size(), 6), ' ');
            out += loop;
            std::int64_t level = store.value(r, NumField::Level);
            // One dash per nesting level, capped at 1000 so a large stored level cannot build a
            // huge line; zero or negative levels add none.
            if (level > 0) out.append(static_cast<std::size_t>(std::min<std::int64_t>(level, 1000)), '-');
            out += ' ';
            out += store.displayText(r);
            if (seg && elem) {
                out += "  Error";
            } else {
                if (seg) out += "  Segment Error";
                if (elem) out += "  Element Error";
            }
            return out;
        }
        case 3:
            return number + " - " + std::string(store.segId(r)) + " " + store.segNote(r)[0];
        case 4:
            return number + " - " + std::string(store.segId(r)) + " " + store.elemNote(r)[0];
        case 2:
        case 5:
        default:
            return number + " - " + std::string(store.displayText(r));
    }
}

// Starts just after current and stops before the last row, so the last row is never searched and a
// search from row n - 1 or n finds nothing; 0 can mean no match because rows count from 1.
std::size_t findText(const SegmentStore& store, std::string_view text, std::size_t current) {
    std::string_view needle = trimSpace(text);
    if (needle.empty() || store.size() == 0) return 0;
    for (std::size_t r = current + 1; r + 1 <= store.size() && r < store.size(); ++r)
        if (containsNoCase(trimSpace(store.segText(r)), needle)) return r;
    return 0;
}

std::size_t findNextRow(Platform& port, const SegmentStore& store, std::string_view text, std::size_t current) {
    std::string_view needle = trimSpace(text);
    // A blank search leaves the highlight where it is and shows no message.
    if (needle.empty()) return current;
    std::size_t found = findText(store, needle, current);
    if (found) return found;
    // The message quotes the trimmed text, not the space-padded text the dialog returned.
    port.messageBox(std::string(needle) + " Not Found", "Search");
    return current;
}

// Row 1 is never a target: for 10 rows, 1 and 11 keep current while 2 to 10 are taken.
std::size_t validGoToRow(const SegmentStore& store, std::size_t current, std::size_t target) {
    return (target > 1 && target <= store.size()) ? target : current;
}

std::string dataViewFooter(std::size_t rows, const Delims& delims) {
    // Codes go through unsigned char so a delimiter byte above 127 prints as 128 to 255 rather
    // than a negative number; '~' gives CHR(126).
    auto code = [](char c) { return std::to_string(static_cast<unsigned char>(c)); };
    return std::to_string(rows) + " Segments\r\nST=CHR(" + code(delims.term) + ") DS=CHR(" + code(delims.elem) +
           ") SS=CHR(" + code(delims.sub) + ") ";
}

std::string askSearchText(Platform& port, std::string_view previous) {
    auto text = port.askText("Search", "Search for:", trimSpace(previous), 40);
    if (!text) return {};
    // Cut to 40 characters and padded with spaces to exactly 40, so callers must trim before
    // comparing or testing for empty.
    std::string out = text->substr(0, 40);
    out.resize(40, ' ');
    return out;
}

std::size_t askGoToSegment(Platform& port, std::size_t current) {
    auto text = port.askText("Go To Segement", "Line number:", std::to_string(current), 10);
    if (!text) return 0;
    std::string_view t = trimSpace(*text);
    std::size_t value = 0;
    // The whole trimmed text must parse: "12" gives 12, while "12a", an empty text or a number too
    // large for size_t give 0, the same as cancelling.
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return (ec == std::errc() && p == t.data() + t.size()) ? value : 0;
}

// current_ is 0 for an empty store, which the range check in Select relies on.
DataView::DataView(const SegmentStore& store, Delims delims, std::string file)
    : store_(store),
      delims_(delims),
      file_(std::move(file)),
      setType_(envelopeValue(store, 1, 1, "ST")),
      current_(store.size() ? 1 : 0) {}

ScreenAction DataView::press(int button, Platform& port) {
    switch (button) {
        case ChangeView:
            // Cycles 1 to 5: 2 goes to 3 and 5 wraps to 1; the caption shows the mode title only
            // once the mode has been changed.
            mode_ = mode_ % 5 + 1;
            changed_ = true;
            return ScreenAction::Refresh;
        case GoTo: {
            // The number typed is a line number as the view shows it: counted from the first ST when the store
            // begins with its ISA (mode 5 counts every row), from the first row otherwise (one claim's rows).
            const std::size_t offset = mode_ != 5 && countsFromSet(store_) ? 2 : 0;
            // The dialog offers the current row as the view numbers it; rows 1 and 2, which show
            // no number, are offered unchanged. Typing 1 in a store beginning with ISA reaches row
            // 3.
            std::size_t number = askGoToSegment(port, current_ > offset ? current_ - offset : current_);
            if (number == 0) return ScreenAction::Stay;
            current_ = validGoToRow(store_, current_, number + offset);
            return ScreenAction::Refresh;
        }
        case Search: {
            std::string text = askSearchText(port, lastSearch_);
            // Cancel and a blank text both trim to empty, so neither replaces the previous search.
            if (trimSpace(text).empty()) return ScreenAction::Stay;
            lastSearch_ = text;
            current_ = findNextRow(port, store_, text, current_);
            return ScreenAction::Refresh;
        }
        case Select:
            if (current_ >= 1 && current_ <= store_.size())
                showSegmentScreen(port, store_.segId(current_), store_.displayText(current_), delims_, setType_);
            return ScreenAction::Stay;
        case Print:
            port.showStatus(laterVersion("Printing the segments"));
            return ScreenAction::Stay;
        case Exit:
            return ScreenAction::Close;
    }
    return ScreenAction::Stay;
}

bool segmentDataView(const SegmentStore& store, int mode, Sink& out, bool quiet) {
    // Quiet calls and modes outside 100 to 102, including 103, write nothing but still report an
    // earlier sink failure.
    if (quiet || mode < 100 || mode > 102) return !out.failed();
    std::string text;
    // Row n is left out, the loop stops after the first failed write, and every row uses the mode
    // 2 text.
    for (std::size_t r = 1; r < store.size() && !out.failed(); ++r) {
        std::string line = dataViewLine(store, r, 2);
        switch (mode) {
            case 100:
                out.write(line);
                out.write("\r\n");
                break;
            case 101:
                // HTML is escaped so that a segment holding markup shows as text.
                text.clear();
                appendHtmlEscaped(text, line);
                text += "<BR>";
                out.write(text);
                break;
            default:
                text.clear();
                appendRtfEscaped(text, line);
                // RTF lines end in a paragraph mark followed by CR LF.
                text += "\\par \r\n";
                out.write(text);
                break;
        }
    }
    return !out.failed();
}

std::string segmentDataView(Platform& port, const std::string& file, const SegmentStore& store, Delims delims, int mode,
                            bool quiet) {
    if (quiet) return {};
    if (mode >= 100) {
        // 103: the PDF output takes the lines and writes nothing.
        StringSink out;
        segmentDataView(store, mode, out);
        return out.take();
    }
    // Interactive modes run the screen and return an empty string; the text overload is not used
    // here.
    DataView view(store, delims, file);
    port.runScreen(view);
    return {};
}

SegmentScreen::SegmentScreen(std::string segId, std::string segText, Delims delims, std::string setType)
    : segId_(std::move(segId)), segText_(std::move(segText)), delims_(delims), setType_(std::move(setType)) {
    // The first piece is the segment identifier, so "NM1*IL*1" with '*' gives three pieces and two
    // elements; a text with no pieces gives no elements and current_ 0.
    std::size_t k = pieceCount(segText_, delims_.elem);
    elements_ = k > 0 ? k - 1 : 0;
    current_ = elements_ ? 1 : 0;
}

std::string SegmentScreen::line(std::size_t i) const {
    return elementLine(static_cast<int>(i), element(segText_, i, delims_.elem), delims_.sub);
}

std::string SegmentScreen::lineTip(std::size_t i) const {
    return elementDescription(setType_, segId_, static_cast<int>(i), element(segText_, i, delims_.elem));
}

ScreenAction SegmentScreen::press(int button, Platform& port) {
    if (button == Exit) return ScreenAction::Close;
    // Any button but Exit, including activation, opens the element screen for the highlighted
    // element; with no elements nothing opens.
    if (current_ >= 1 && current_ <= elements_) {
        ElementScreen screen(current_, segId_, std::string(element(segText_, current_, delims_.elem)),
                             lineTip(current_));
        port.runScreen(screen);
    }
    return ScreenAction::Stay;
}

void showSegmentScreen(Platform& port, std::string_view segId, std::string_view segText, Delims delims,
                       std::string_view setType) {
    // The screen gets its own string copies of the views, so it does not depend on the caller's
    // buffers.
    SegmentScreen screen{std::string(segId), std::string(segText), delims, std::string(setType)};
    port.runScreen(screen);
}

// The store is held by reference and must outlive the screen; anchor names the row kind counted
// before a selection is allowed.
ChoiceScreen::ChoiceScreen(const SegmentStore& store, Delims delims, std::string file, std::vector<std::string> lines,
                           const char* anchor, SegmentStore (*cut)(const SegmentStore&, std::size_t))
    : store_(store), delims_(delims), file_(std::move(file)), lines_(std::move(lines)), anchor_(anchor), cut_(cut) {}

ScreenAction ChoiceScreen::press(int button, Platform& port) {
    switch (button) {
        case Exit:
            return ScreenAction::Close;
        case SelectOne:
            // The "Error" line of a store without interchanges or sets selects nothing.
            if (countRowsOfKind(store_, anchor_) == 0 || current_ < 1 || current_ > lines_.size())
                return ScreenAction::Stay;
            // The part is cut by the function given to the constructor and kept in chosen_ for the
            // caller to read after the screen closes.
            chosen_ = cut_(store_, current_);
            return ScreenAction::Close;
        case ViewData:
            // Mode 2 is below 100, so this runs the interactive data view over the whole store.
            segmentDataView(port, file_, store_, delims_, 2);
            return ScreenAction::Stay;
        case Listing:
            // The field-select printouts over the whole store, typed by the first interchange's first set.
            if (const StoreView* view = storeView(kFieldSelectView)) {
                (*view)(port, store_, StoreRequest{file_, envelopeValue(store_, 1, 1, "ISA"), 1});
            } else {
                port.showStatus(laterVersion("The field listing"));
            }
            return ScreenAction::Stay;
    }
    return ScreenAction::Stay;
}

// Anchored on ISA rows; selection cuts with cutInterchange.
InterchangeChoiceScreen::InterchangeChoiceScreen(const SegmentStore& store, Delims delims, std::string file)
    : ChoiceScreen(store, delims, std::move(file), InterchangeChoice::lines(store), "ISA", cutInterchange) {}

// Anchored on ST rows; selection cuts with cutTransactionSet.
SetChoiceScreen::SetChoiceScreen(const SegmentStore& store, Delims delims, std::string file)
    : ChoiceScreen(store, delims, std::move(file), SetChoice::lines(store), "ST", cutTransactionSet) {}

}  // namespace edi::x12
