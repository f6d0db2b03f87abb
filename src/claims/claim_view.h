#pragma once
// The claim view (CTLD39403): one item of a loaded 837 (a subscriber with all of its claims) as report lines in
// three views (0 claim detail, 1 loop view, 2 form view), as text, HTML, RTF or PDF, and as the claim view dialog.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "base/screen_model.h"
#include "base/sink.h"
#include "claims/claim_fields.h"
#include "x12/segment_store.h"

namespace edi::pdf {
class PdfDocument;
}

namespace edi::claims {

// A loaded 837 as the listing and the views read it: the store, its item index and a field reader whose resolved
// names are kept for the whole run (each name is resolved against the field table once).
class ClaimData {
  public:
    ClaimData(const x12::SegmentStore& store, const std::vector<std::size_t>& index, std::size_t rowCount,
              x12::Delims delims);

    // The value of field `name` for claim `occurrence` of `item` (claim-level or header-level by its group).
    std::string field(std::string_view name, std::int64_t item, std::int64_t occurrence);
    // Number of claims (CLM rows) of the item.
    std::size_t claimCount(std::int64_t item) { return reader_.claimCount(item); }
    // Number of NM1*85 rows of the store (rows 1 to rowCount - 1).
    std::size_t billingProviderCount();

    const x12::SegmentStore& store() const { return store_; }
    const std::vector<std::size_t>& index() const { return index_; }
    std::size_t rowCount() const { return rowCount_; }
    x12::Delims delims() const { return delims_; }

  private:
    const x12::SegmentStore& store_;
    const std::vector<std::size_t>& index_;
    std::size_t rowCount_;
    x12::Delims delims_;
    ClaimFieldReader reader_;
    // The field of `name`, resolved against the field table on its first use. The names are looked up several
    // hundred times per claim, as views: an open-addressed table of hashes over the resolved fields, so a lookup is
    // one hash of a few words, one probe and one comparison.
    const ResolvedField& resolved(std::string_view name);
    struct NameSlot {
        std::uint64_t hash = 0;
        std::uint64_t tail = 0;      // the name's bytes after its whole words, as one word
        const char* name = nullptr;  // the name's bytes, kept in names_
        std::uint32_t size = 0;
        std::uint32_t entry = 0;  // 1-based index into fields_; 0 for an empty slot
    };
    std::vector<NameSlot> slots_;
    std::vector<ResolvedField> fields_;
    std::deque<std::string> names_;  // a deque: its strings never move, so the slots may point into them
    std::int64_t billingProviders_ = -1;
};

// CTL39403C: appends the report lines of `item` in `view` (0, 1 or 2) for an item of `claimCount` claims.
void appendClaimViewLines(std::vector<std::string>& lines, ClaimData& data, std::int64_t item, int view,
                          std::size_t claimCount);
// The report lines of `item` in `view`.
std::vector<std::string> claimReportLines(ClaimData& data, std::int64_t item, int view);
// CTL39403B: all lines joined, each followed by CR LF.
std::string joinViewLines(const std::vector<std::string>& lines);
// Writes the claim view text of `item` in mode 100 (CR LF), 101 (HTML) or 102 (RTF) into `out`, line by line.
void writeClaimText(Sink& out, ClaimData& data, std::int64_t item, int mode, int view = 0);
// CTL39403A: line n (1-based) of the report; "" outside the lines.
std::string viewLine(const std::vector<std::string>& lines, std::size_t n);
// CTL39403E: the view after `view`: 0, 1, 2, then 0 again.
int nextView(int view);

// The claim view dialog as a screen (" Claim Data "): a browse of the report lines with its buttons.
class ClaimViewScreen : public ScreenModel {
  public:
    // `mode` 1 from the listing, 2 from the main window; `merged` when the viewer merged the file's sets.
    ClaimViewScreen(ClaimData& data, std::int64_t item, int mode = 1, bool merged = false, std::string file = {});

    std::string title() const override { return " Claim Data "; }
    std::string heading() const override { return "Claim Data"; }
    std::size_t lineCount() const override { return lines_.size(); }
    std::string line(std::size_t i) const override { return viewLine(lines_, i); }
    std::size_t current() const override { return lines_.empty() ? 0 : current_; }
    void setCurrent(std::size_t i) override { current_ = i; }
    enum Button { Exit, Print, Cms1500, Create837, Create276, ViewData, ChangeView };
    std::vector<ScreenButton> buttons() const override;
    ScreenAction press(int button, Platform& port) override;
    int cancelButton() const override { return Exit; }

    int view() const { return view_; }
    const std::vector<std::string>& lines() const { return lines_; }
    const std::string& claimType() const { return claimType_; }

  private:
    ClaimData& data_;
    std::int64_t item_;
    int mode_;
    bool merged_;
    std::string file_;
    std::string claimType_;
    int view_ = 0;
    std::size_t current_ = 1;
    std::vector<std::string> lines_;
};

// CTLD39403: claimView in a text mode (100 text, 101 HTML, 102 RTF body) of `view`, written into `out`; other modes
// write nothing. False when the sink failed.
bool claimView(ClaimData& data, std::int64_t item, int mode, Sink& out, int view = 0);

// CTLD39403: the claim view of `item` in `mode`: 100 text (CR LF), 101 HTML ("<BR>", escaped), 102 RTF body
// ("\par" CR LF, escaped) of `view` (0 detail, 1 loops, 2 form) are returned; 103 writes the view's pages into
// `pdf`; 1 and 2 run the dialog.
std::string claimView(Platform& port, ClaimData& data, std::int64_t item, int mode, pdf::PdfDocument* pdf = nullptr,
                      bool merged = false, const std::string& file = {}, int view = 0);

}  // namespace edi::claims
