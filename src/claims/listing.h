#pragma once
// The claim listing (CTLD39406): one line per item of a loaded 837, shown in a dialog, returned for the X12 File
// Utility tab (mode 200), or turned into a text, HTML, RTF or PDF report over all items (modes 100 to 103).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "base/screen_model.h"
#include "base/sink.h"
#include "claims/claim_view.h"
#include "x12/segment_store.h"

namespace edi::pdf {
class PdfDocument;
}

namespace edi::claims {

// One configured listing column: a claim field name and its width (0: the value followed by one blank).
struct ListingColumn {
    std::string field;
    std::size_t width = 0;
};

// The listing columns of section [X12837VIEWER] of the settings file (selectors 100 and 101); lines without a
// field name are left out. Empty when the section has no usable line (the default line is used then).
std::vector<ListingColumn> listingColumns(const std::string& settingsFile = "vx.ini");
// The listing columns from the two parallel lists of field names and widths.
std::vector<ListingColumn> listingColumns(const std::vector<std::string>& names,
                                          const std::vector<std::string>& widths);

// CTL39410W: the amount with ".00" appended when it holds no ".".
std::string amountWithCents(std::string_view amount);

// The listing of a loaded 837: lines, totals and the texts built from them.
struct Listing {
    std::vector<std::string> lines;  // style 1, or the single line "No Claims Detected"
    std::size_t items = 0;           // N: subscriber HL rows (HL03 "22")
    std::size_t claims = 0;          // C: the sum of the claim counts
    double total = 0;                // T: the sum of the item amounts
    std::string claimType;           // CLAIMTYPE of item N, claim 1, upper-cased
    std::string summary;             // "<C> claim(s) with a total of $<T>", "" when there are no items
};

// Number of HL rows whose HL03 is "22" among rows 1 to rowCount - 1.
std::size_t subscriberCount(const x12::SegmentStore& store, std::size_t rowCount);
// A number as the summary and the HTML report write it: two decimals, no blanks.
std::string totalText(double value);
// The whole listing in style 1.
Listing buildListing(ClaimData& data, const std::vector<ListingColumn>& columns);
// The style-1 line of `item` (default line without columns).
std::string listingLine(ClaimData& data, std::int64_t item, const std::vector<ListingColumn>& columns);
// The style-2 (acknowledgement status) line of `item`.
std::string statusLine(ClaimData& data, std::int64_t item);

// CTL39406B: sets entry `item` of `lines` to its line in style 1 (claim data) or 2 (acknowledgement status).
void setListingLine(std::vector<std::string>& lines, ClaimData& data, std::int64_t item, int style,
                    const std::vector<ListingColumn>& columns);
// CTL39406E: rebuilds every entry of `lines` in style 2, with one pass over the store.
void rebuildAckStatusLines(std::vector<std::string>& lines, ClaimData& data);
// CTL39406V: row n of the browse: n left-aligned in five characters, a blank and line n.
std::string listingBrowseRow(const std::vector<std::string>& lines, std::size_t n);
// CTL39406AI: the next line after `current` holding `text` (case ignored, trailing blanks of each line dropped);
// `current` unchanged, with the message text + " Not Found", when there is none. An empty text moves nothing.
std::size_t findNextLine(Platform& port, const std::vector<std::string>& lines, std::size_t current,
                         std::string_view text);

// What the listing reports need beside the store: transaction version, the file's name and whether sets were merged.
struct ListingContext {
    std::string version;  // "4010" or "5010"
    std::string file;
    bool merged = false;
    x12::SegmentStore* notes = nullptr;  // the listed store, where "Load 997/999" writes its notes (nullptr: none)
};

// The claim listing dialog as a screen.
class ListingScreen : public ScreenModel {
  public:
    ListingScreen(ClaimData& data, std::vector<ListingColumn> columns, ListingContext context);

    std::string title() const override;
    std::string heading() const override { return "Claim"; }
    std::string footer() const override { return status_; }
    std::size_t lineCount() const override { return listing_.lines.size(); }
    std::string line(std::size_t i) const override;
    std::size_t current() const override { return listing_.lines.empty() ? 0 : current_; }
    void setCurrent(std::size_t i) override { current_ = i; }
    enum Button { Exit, Select, Print, LoadAck, ViewData, Search };
    std::vector<ScreenButton> buttons() const override {
        return {{Exit, "Exit"},          {Select, "Select"}, {Print, "Print"}, {LoadAck, "Load 997/999"},
                {ViewData, "View Data"}, {Search, "Search"}};
    }
    ScreenAction press(int button, Platform& port) override;
    ScreenAction activate(Platform& port) override { return press(Select, port); }
    int cancelButton() const override { return Exit; }

    // The listing with every line made.
    const Listing& listing() const;

  private:
    ClaimData& data_;
    std::vector<ListingColumn> columns_;
    ListingContext context_;
    // Makes every line not made yet.
    void buildAllLines() const;

    mutable Listing listing_;
    mutable std::vector<std::uint8_t> built_;  // 1 for each line made
    std::string status_;
    std::size_t current_ = 1;
    std::string lastSearch_;
};

// CTLD39406: claimListing in an output mode, written into `out` item by item: 100 text report, 101 HTML report, 102 RTF
// body, 200 the listing lines each followed by LF; other modes write nothing. False when the sink failed (the output
// stops at the item where it failed).
bool claimListing(ClaimData& data, int mode, const std::vector<ListingColumn>& columns, const ListingContext& context,
                  Sink& out);

// CTLD39406: the claim listing in `mode`: 1 runs the dialog; 100 text report, 101 HTML report and 102 RTF body are
// returned; 103 writes every item into `pdf`; 200 returns the listing lines joined by LF (see buildListing for the
// lines themselves).
std::string claimListing(Platform& port, ClaimData& data, int mode, const std::vector<ListingColumn>& columns,
                         const ListingContext& context, pdf::PdfDocument* pdf = nullptr);

// The viewer's entry for an 837 set: runs the listing dialog over `store` (item index `index`); `fieldLists` are
// the settings lists of selectors 100 to 111 (the first two give the listing columns).
void openClaimListing(Platform& port, const x12::SegmentStore& store, const std::vector<std::size_t>& index,
                      x12::Delims delims, const std::vector<std::vector<std::string>>& fieldLists,
                      const ListingContext& context);

}  // namespace edi::claims
