#pragma once
// The X12 viewer's own screens: the segment data view with its search and go-to, the segment and element screens,
// and the interchange and transaction set choices.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/platform.h"
#include "base/screen_model.h"
#include "base/sink.h"
#include "x12/segment_store.h"

namespace edi::x12 {

// CTL39400A: the line number of row r in the segment data view for `mode`.
std::string dataViewLineNumber(const SegmentStore& store, std::size_t r, int mode);
// The line of row r in interactive mode 1 to 5.
std::string dataViewLine(const SegmentStore& store, std::size_t r, int mode);
// CTL39420A: the first row after `current` (up to n - 1) whose trimmed text contains `text` ignoring case; shows
// text + " Not Found" and returns `current` when none. An empty text changes nothing.
std::size_t findNextRow(Platform& port, const SegmentStore& store, std::string_view text, std::size_t current);
// The search itself, without the message: 0 when no row matches.
std::size_t findText(const SegmentStore& store, std::string_view text, std::size_t current);
// CTL39420C: `target` when 1 < target <= rows, else `current`.
std::size_t validGoToRow(const SegmentStore& store, std::size_t current, std::size_t target);
// CTL39420B: the data view's footer: the row count, " Segments", a line break and the delimiter codes.
std::string dataViewFooter(std::size_t rows, const Delims& delims);
// CTL394SEEK: the "Search" dialog offering `previous`; the text typed padded to 40 characters, "" when cancelled.
std::string askSearchText(Platform& port, std::string_view previous);
// CTL394GOTO: the "Go To Segement" dialog offering `current`; the number typed, 0 when cancelled or not a number.
std::size_t askGoToSegment(Platform& port, std::size_t current);

// The segment data view (CTLD39420) as a screen.
class DataView : public ScreenModel {
  public:
    DataView(const SegmentStore& store, Delims delims, std::string file);
    static constexpr const char* kModeTitles[] = {"",
                                                  "Loop     Segment ID",
                                                  "Data Segment",
                                                  "ID   Segment Error Note",
                                                  "ID   Element Error Note",
                                                  "Data Segment +2"};

    std::string title() const override { return "View X12 "; }
    std::string heading() const override { return "Line Data"; }
    std::string caption() const override { return changed_ ? kModeTitles[mode_] : ""; }
    std::string footer() const override { return dataViewFooter(store_.size(), delims_); }
    std::size_t lineCount() const override { return store_.size(); }
    std::string line(std::size_t i) const override { return dataViewLine(store_, i, mode_); }
    std::size_t current() const override { return current_; }
    void setCurrent(std::size_t i) override { current_ = i; }
    enum Button { ChangeView, GoTo, Search, Select, Print, Exit };
    std::vector<ScreenButton> buttons() const override {
        return {{ChangeView, "Change View"}, {GoTo, "Go To"},  {Search, "Search"},
                {Select, "Select"},          {Print, "Print"}, {Exit, "Exit"}};
    }
    ScreenAction press(int button, Platform& port) override;
    ScreenAction activate(Platform& port) override { return press(Select, port); }
    int cancelButton() const override { return Exit; }

    int mode() const { return mode_; }

  private:
    const SegmentStore& store_;
    Delims delims_;
    std::string file_;
    std::string setType_;
    int mode_ = 2;
    bool changed_ = false;
    std::size_t current_;
    std::string lastSearch_;
};

// CTLD39420: segmentDataView in a text form, written into `out` row by row: 100 (CR LF), 101 ("<BR>", HTML-escaped) or
// 102 ("\par ", RTF-escaped) for rows 1 to n - 1; nothing in mode 103 or when `quiet`. False when the sink failed.
bool segmentDataView(const SegmentStore& store, int mode, Sink& out, bool quiet = false);

// CTLD39420: the segment data view. Modes 1 to 5 run the interactive screen (nothing when `quiet`); 100 (CR LF),
// 101 ("<BR>", HTML-escaped) and 102 ("\par ", RTF-escaped) return the text form of rows 1 to n - 1; 103 hands the
// lines to the PDF output and returns "".
std::string segmentDataView(Platform& port, const std::string& file, const SegmentStore& store, Delims delims, int mode,
                            bool quiet = false);

// The segment screen (CTLD39401): one line per element; "Select" opens the element screen.
class SegmentScreen : public ScreenModel {
  public:
    // The screen of a segment of a set of type `setType` (ST01; it names the elements from the dictionary).
    SegmentScreen(std::string segId, std::string segText, Delims delims, std::string setType = {});
    std::string title() const override { return segId_ + " Segment "; }
    std::string heading() const override { return "Line Data"; }
    std::size_t lineCount() const override { return elements_; }
    std::string line(std::size_t i) const override;
    std::string lineTip(std::size_t i) const override;
    std::size_t current() const override { return current_; }
    void setCurrent(std::size_t i) override { current_ = i; }
    enum Button { Exit, Select };
    std::vector<ScreenButton> buttons() const override { return {{Exit, "Exit"}, {Select, "Select"}}; }
    ScreenAction press(int button, Platform& port) override;
    ScreenAction activate(Platform& port) override { return press(Select, port); }
    int cancelButton() const override { return Exit; }

  private:
    std::string segId_, segText_;
    Delims delims_;
    std::string setType_;
    std::size_t elements_;
    std::size_t current_;
};

// The element screen (CTLD39402): "Current Value:" and the element's value.
class ElementScreen : public ScreenModel {
  public:
    // `tip` explains the element (its name and the code's meaning).
    ElementScreen(std::size_t number, std::string segId, std::string value, std::string tip = {})
        : number_(number), segId_(std::move(segId)), value_(std::move(value)), tip_(std::move(tip)) {}
    std::string title() const override { return "Segment " + segId_ + " Element " + std::to_string(number_); }
    std::string caption() const override { return "Current Value:"; }
    std::size_t lineCount() const override { return 1; }
    std::string line(std::size_t) const override { return value_; }
    std::string lineTip(std::size_t) const override { return tip_; }
    std::size_t current() const override { return 1; }
    void setCurrent(std::size_t) override {}
    enum Button { Exit };
    std::vector<ScreenButton> buttons() const override { return {{Exit, "Exit"}}; }
    ScreenAction press(int, Platform&) override { return ScreenAction::Close; }
    int cancelButton() const override { return Exit; }

  private:
    std::size_t number_;
    std::string segId_, value_, tip_;
};

// A choice of one interchange or transaction set of a store: one line per ISA or ST, a button that cuts the
// highlighted one out and closes, and "View Data" on the whole store.
class ChoiceScreen : public ScreenModel {
  public:
    std::size_t lineCount() const override { return lines_.size(); }
    std::string line(std::size_t i) const override { return lines_[i - 1]; }
    std::size_t current() const override { return current_; }
    void setCurrent(std::size_t i) override { current_ = i; }
    // The buttons of both choices: the select button is "Select Batch" or "Select Set".
    enum Button { Exit, SelectOne, ViewData, Listing };
    ScreenAction press(int button, Platform& port) override;
    ScreenAction activate(Platform& port) override { return press(SelectOne, port); }
    int cancelButton() const override { return Exit; }
    // The chosen interchange or set, once the select button was pressed.
    std::optional<SegmentStore>& chosen() { return chosen_; }

  protected:
    ChoiceScreen(const SegmentStore& store, Delims delims, std::string file, std::vector<std::string> lines,
                 const char* anchor, SegmentStore (*cut)(const SegmentStore&, std::size_t));

  private:
    const SegmentStore& store_;
    Delims delims_;
    std::string file_;
    std::vector<std::string> lines_;
    const char* anchor_;
    SegmentStore (*cut_)(const SegmentStore&, std::size_t);
    std::size_t current_ = 1;
    std::optional<SegmentStore> chosen_;
};

// The interchange choice (CTLD39405): "Select Batch" cuts the highlighted interchange; "Listing" is the
// field-selection listing.
class InterchangeChoiceScreen : public ChoiceScreen {
  public:
    explicit InterchangeChoiceScreen(const SegmentStore& store, Delims delims = {}, std::string file = {});
    std::string title() const override { return "Select Interchange Control Batch (ISA)"; }
    std::string heading() const override { return "Batches"; }
    std::vector<ScreenButton> buttons() const override {
        return {{Exit, "Exit"}, {SelectOne, "Select Batch"}, {ViewData, "View Data"}, {Listing, "Listing"}};
    }
};

// The transaction set choice (CTLD39424): "Select Set" cuts the highlighted set.
class SetChoiceScreen : public ChoiceScreen {
  public:
    explicit SetChoiceScreen(const SegmentStore& store, Delims delims = {}, std::string file = {});
    std::string title() const override { return "Select Transaction Set (ST)"; }
    std::string heading() const override { return "Batch Sets"; }
    std::vector<ScreenButton> buttons() const override {
        return {{Exit, "Exit"}, {SelectOne, "Select Set"}, {ViewData, "View Data"}};
    }
};

// CTLD39401: runs the segment screen of a segment (of a set of type `setType`, which names its elements).
void showSegmentScreen(Platform& port, std::string_view segId, std::string_view segText, Delims delims,
                       std::string_view setType = {});

}  // namespace edi::x12
