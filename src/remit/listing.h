#pragma once
// The remittance listing (CTLD39407) and the remittance claim dialog (CTLD39413) of a loaded 835: one row per claim
// payment with its billed, paid and patient-responsibility amounts and the totals, shown in a dialog, returned as
// rows for the X12 File Utility tab (mode 200) or written as a text, HTML, RTF or PDF report; and one claim's detail
// view, loop summary view and explanation of benefits in the same forms.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "base/screen_model.h"
#include "base/sink.h"
#include "remit/remit_fields.h"

namespace edi::pdf {
class PdfDocument;
}

namespace edi::remit {

// The listing rows and totals of a loaded 835.
struct RemitListing {
    std::vector<std::string> rows;                        // one per CLP; a single empty row when there is none
    std::size_t claims = 0;                               // number of CLP rows
    std::string billed = "0", paid = "0", patient = "0";  // totals of CLP03, CLP04 and CLP05
};

// Walks the rows once: a row per CLP (name part from its NM1*QC padded to 32, then the amounts) and the totals.
RemitListing buildRemitListing(const RemitData& data);
// The two summary lines under the listing.
std::vector<std::string> summaryLines(const RemitListing& listing);

// What the listing needs beside the data: the set type and version shown in its title and the file's name.
struct RemitContext {
    std::string type = "835";
    std::string version;
    std::string file;
    bool merged = false;  // the viewer merged the file's sets: the segment data view shows nothing
};

// The remittance listing dialog as a screen.
class RemitListingScreen : public ScreenModel {
  public:
    RemitListingScreen(RemitData& data, RemitContext context);

    std::string title() const override { return "View X12 " + context_.type + " Version " + context_.version; }
    std::string heading() const override {
        return "Remittance Items                        Billed    Paid    Patient Responsibility";
    }
    std::string footer() const override;
    std::size_t lineCount() const override { return listing_.rows.size(); }
    std::string line(std::size_t i) const override;
    std::size_t current() const override { return listing_.rows.empty() ? 0 : current_; }
    void setCurrent(std::size_t i) override { current_ = i; }
    enum Button { Search, ViewData, Select, Exit, Format, Listing, PrintAll, EobAll };
    std::vector<ScreenButton> buttons() const override {
        return {{Search, "Search"}, {ViewData, "View Data"}, {Select, "Select"},      {Exit, "Exit"},
                {Format, "Format"}, {Listing, "Listing"},    {PrintAll, "Print All"}, {EobAll, "EOB All"}};
    }
    ScreenAction press(int button, Platform& port) override;
    ScreenAction activate(Platform& port) override { return press(Select, port); }
    int cancelButton() const override { return Exit; }

    const RemitListing& listing() const { return listing_; }

  private:
    RemitData& data_;
    RemitContext context_;
    RemitListing listing_;
    std::size_t current_ = 1;
    std::string lastSearch_;
};

// The remittance claim dialog (" Remittance Data ") as a screen: claim n's detail view or loop summary view.
class RemitClaimScreen : public ScreenModel {
  public:
    // `file`: the loaded file, which a created 835 never replaces.
    RemitClaimScreen(RemitData& data, std::int64_t n, std::string file = {});

    std::string title() const override { return " Remittance Data "; }
    std::string heading() const override { return "Remittance Data Detail"; }
    std::size_t lineCount() const override { return lines_.size(); }
    std::string line(std::size_t i) const override { return i >= 1 && i <= lines_.size() ? lines_[i - 1] : ""; }
    std::size_t current() const override { return lines_.empty() ? 0 : current_; }
    void setCurrent(std::size_t i) override { current_ = i; }
    enum Button { ChangeView, Create835, Eob, Print, Exit };
    std::vector<ScreenButton> buttons() const override {
        return {{ChangeView, "Change View"}, {Create835, "Create 835"}, {Eob, "EOB"}, {Print, "Print"}, {Exit, "Exit"}};
    }
    ScreenAction press(int button, Platform& port) override;
    int cancelButton() const override { return Exit; }

    int view() const { return view_; }

  private:
    void rebuild();

    RemitData& data_;
    std::int64_t n_;
    std::string file_;
    int view_ = 1;
    std::size_t current_ = 1;
    std::vector<std::string> lines_;  // without the closing empty entry
};

// The lines of a claim text without its closing empty entry.
std::vector<std::string> shownLines(std::vector<std::string> lines);

// CTLD39413: claim n's detail lines (`view` 1 detail, 2 loop summary, 3 the EOB) in `mode`: 100 joined with CR LF,
// 101 joined with "<BR>" (escaped), 102 each followed by "\par" and CR LF (escaped); 103 writes them on pages of
// `pdf` under "Claim # :" n; any other mode runs the remittance claim dialog (over the loaded `file`).
std::string claimPaymentView(Platform& port, RemitData& data, std::int64_t n, int mode, pdf::PdfDocument* pdf = nullptr,
                             int view = 1, const std::string& file = {});

// CTLD39407: the remittance listing in `mode`: 100 text, 101 HTML body, 102 RTF body written into `out` claim by
// claim; 103 writes every claim into `pdf`; 200 writes the rows, each followed by LF; any other mode runs the listing
// dialog. False when the sink failed (the output stops at the claim where it failed).
bool remittanceListing(Platform& port, RemitData& data, int mode, const RemitContext& context, Sink& out,
                       pdf::PdfDocument* pdf = nullptr);

// The viewer's entry for an 835 set: runs the listing dialog over `store` (item index `index`).
void openRemitListing(Platform& port, const x12::SegmentStore& store, const std::vector<std::size_t>& index,
                      x12::Delims delims, const RemitContext& context);

}  // namespace edi::remit
