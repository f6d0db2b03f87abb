#pragma once
// Functional and implementation acknowledgements (997/999): the values the acknowledgement view shows (interchange
// acknowledgement TA1, group and set responses AK1, AK2, AK5/IK5, AK9, and every segment and element error
// AK3/AK4, IK3/IK4), the view's lines and dialog, the 997 data sheet on the printer, and the reconciliation that
// notes an acknowledgement's errors in the rows of the loaded 837.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "base/screen_model.h"
#include "x12/segment_store.h"

namespace edi::ack {

// The text of a segment syntax error code (AK304, IK304); "" for a code not listed.
std::string segmentErrorText(std::string_view code);
// The text of an element syntax error code (AK403, IK403); "" for a code not listed.
std::string elementErrorText(std::string_view code);
// The text of an acknowledgement code (AK501, IK501, AK901) as the view shows it; "" for a code not listed.
std::string ackCodeText(std::string_view code);
// The text of an acknowledgement code in the wording of the reconciliation summary; "" for a code not listed.
std::string summaryCodeText(std::string_view code);
// The text of a transaction set syntax error code (AK502, IK502); "" for a code not listed.
std::string setErrorText(std::string_view code);
// The text of an interchange acknowledgement code (TA104); "" for a code not listed.
std::string interchangeCodeText(std::string_view code);
// The text of an interchange note code (TA105); "" for a code not listed.
std::string interchangeNoteText(std::string_view code);

// CTL39408AA: number of AK3, AK4, IK3 and IK4 rows among rows 1 to rowCount - 1.
std::size_t countErrorRows(const x12::SegmentStore& store, std::size_t rowCount);
// CTL39408AC: header value `which` (1 to 10) from the last row that qualifies: 1 AK102, 2 AK202, 3 the
// acknowledgement text of the last AK5/AK9 with the response it came from, 4 the set error text of AK502, 5 to 7
// TA101 to TA103, 8 and 9 the TA104 and TA105 texts, 10 the code of the last AK5/AK9.
std::string ackHeaderValue(const x12::SegmentStore& store, std::size_t rowCount, int which);
// CTL39408AB: value `which` (0 to 9) of error item k (the k-th AK3, AK4, IK3 or IK4 row): 0 its segment identifier,
// 1 to 4 the segment error's elements (4 as text), 5 to 7 the element error's elements (7 as text), 8 AK202 of the
// set it belongs to, 9 AK901 of the group it belongs to.
std::string errorItemValue(const x12::SegmentStore& store, std::size_t rowCount, std::size_t k, int which);

// What the acknowledgement view shows.
struct AckView {
    std::vector<std::string> header;  // the eight header lines
    std::vector<std::string> errors;  // the error information lines (with the leading response lines)
    std::size_t errorCount = 0;       // segment errors counted
    // The count line: "Acknowledgement Error Count :  " + the count.
    std::string countLine() const;
    // Every line: header, error lines, count line.
    std::vector<std::string> allLines() const;
};

// The acknowledgement view's lines of a loaded 997 or 999.
AckView ackView(const x12::SegmentStore& store, std::size_t rowCount);
// The error lines of every error item without the leading response lines (the data sheet's body).
std::vector<std::string> errorLines(const x12::SegmentStore& store, std::size_t rowCount, std::size_t* count);

// The acknowledgement dialog ("997/999 Acknowledgement") over a loaded 997 or 999.
class AckScreen : public ScreenModel {
  public:
    // The screen over `store` (rows below `rowCount`) loaded from `file`.
    AckScreen(const x12::SegmentStore& store, std::size_t rowCount, std::string file);

    std::string title() const override { return "997/999 Acknowledgement"; }
    std::string heading() const override { return "Error Information"; }
    std::string caption() const override;
    std::size_t lineCount() const override { return view_.errors.size(); }
    std::string line(std::size_t i) const override;
    std::size_t current() const override { return view_.errors.empty() ? 0 : current_; }
    void setCurrent(std::size_t i) override { current_ = i; }
    enum Button { Exit, Print, ViewData };
    std::vector<ScreenButton> buttons() const override {
        return {{Exit, "Exit"}, {Print, "Print"}, {ViewData, "View Data"}};
    }
    ScreenAction press(int button, Platform& port) override;
    int cancelButton() const override { return Exit; }

    // The lines the view computed.
    const AckView& view() const { return view_; }

  private:
    const x12::SegmentStore& store_;
    std::size_t rowCount_;
    std::string file_;
    AckView view_;
    std::size_t current_ = 1;
};

// CTLD39408: the acknowledgement dialog for `file`; nothing is shown when the name is empty or no file is there.
// Returns "".
std::string showAcknowledgement(Platform& port, const std::string& file, const x12::SegmentStore& store,
                                std::size_t rowCount);

// CTL394PRTE: prints the 997 data sheet of the acknowledgement in `store` (loaded from `file`) on the printer.
void printAckDataSheet(Platform& port, const x12::SegmentStore& store, std::size_t rowCount, const std::string& file);

// The group control number of a loaded file: GS06 of its last GS among rows 1 to rowCount - 1; "?" without a GS.
std::string groupControlNumber(const x12::SegmentStore& store, std::size_t rowCount);

// What a reconciliation found.
struct Reconciliation {
    bool loaded = false;     // the acknowledgement file was there and not empty
    bool matched = false;    // a group of the acknowledgement answers the loaded file's group
    std::string group;       // the loaded file's group control number
    std::string acceptance;  // summary kind 1: the acknowledgement text of the last matched AK5/IK5
    std::string setError;    // summary kind 2: the set error text of the last matched AK5/IK5
    std::size_t notesWritten = 0;
};

// Reconciles the acknowledgement `ack` with the loaded store: the errors of every matched group are written into
// seg_note and elem_note of rows below `rowCount` (segment position + 2). Shows nothing.
Reconciliation reconcileStores(const x12::SegmentStore& ack, x12::SegmentStore& loaded, std::size_t rowCount);

// CTL39400O: reads the acknowledgement file and writes its errors as notes into the loaded store; a file that
// answers no group of the loaded file gets the not-found message. A missing or empty file changes nothing.
Reconciliation reconcileAcknowledgement(Platform& port, const std::string& ackFile, x12::SegmentStore& loaded,
                                        std::size_t rowCount);
// CTL39400P: the acknowledgement summary: kind 1 the acknowledgement text, kind 2 the set error text of the last
// AK5 of a matched group; "" without one. Writes no notes into `loaded`.
std::string ackSummary(Platform& port, const std::string& ackFile, const x12::SegmentStore& loaded,
                       std::size_t rowCount, int kind);
// CTL39400N: the column titles the segment data view uses for notes (n from 1 to 5).
std::string noteColumnTitle(int n);
// CTL39400Q: asks for the acknowledgement file ("Select 997 File"); "" when cancelled.
std::string askAckFile(Platform& port, std::string_view mask);

// "Load 997/999" of the claim listing: asks for the file, reconciles it with the loaded store and returns the
// summary the listing shows (kind 2); nullopt when the user cancelled.
std::optional<std::string> loadAcknowledgement(Platform& port, x12::SegmentStore& loaded, std::size_t rowCount);

}  // namespace edi::ack
