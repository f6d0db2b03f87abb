#pragma once
// The export dialog and the field-select dialog (CTLD39404): the fields of the export field list in a browse, the
// header toggle and "Begin" of an export (mode 1), or the three printouts of the field select (mode 2).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "base/screen_model.h"
#include "exports/export_request.h"
#include "exports/export_writer.h"
#include "exports/field_maps.h"
#include "exports/field_select.h"
#include "x12/named_actions.h"

namespace edi::exports {

// The modes of exportDialog.
inline constexpr int kExportMode = 1;
inline constexpr int kFieldSelectMode = 2;

// CTL39404M: toggles the header flag.
void toggleHeader(bool& header);
// CTL39404N: the label of the header flag: "Header in file is ON" or "Header in file is OFF".
std::string headerFlagLabel(bool header);

// The window title of the export dialog of output kind `kind` ("Export Data to CSV", "Export Data to XML").
std::string exportTitle(std::string_view kind);

// The export dialog (mode 1) or the field-select dialog (mode 2) as a screen.
class ExportScreen : public ScreenModel {
  public:
    // `kind` is the output kind of an export ("A" or "B"; unused in mode 2).
    ExportScreen(const ExportRequest& request, int mode, std::string kind, Catalogue catalogue,
                 std::vector<std::string> fields);

    std::string title() const override;
    std::string heading() const override { return mode_ == kExportMode ? "Export Fields" : "Print Fields"; }
    std::string footer() const override { return mode_ == kExportMode ? headerFlagLabel(header_) : std::string(); }
    std::size_t lineCount() const override { return fields_.size(); }
    std::string line(std::size_t i) const override { return fieldListLine(catalogue_, fields_, i); }
    std::size_t current() const override { return fields_.empty() ? 0 : current_; }
    void setCurrent(std::size_t i) override { current_ = i; }

    enum Button { Exit, Header, Begin, Print, Totals, Fields };
    std::vector<ScreenButton> buttons() const override;
    ScreenAction press(int button, Platform& port) override;
    int cancelButton() const override { return Exit; }

    // Dialog size in dialog units.
    int width() const { return 200; }
    int height() const { return 400; }

    int mode() const { return mode_; }
    bool header() const { return header_; }
    const std::vector<std::string>& fields() const { return fields_; }
    const Catalogue& catalogue() const { return catalogue_; }
    // The last export run ("Begin"); nullopt before it.
    const std::optional<ExportRun>& run() const { return run_; }
    // The lists of the last field-select printout; nullopt before one.
    const std::optional<FieldSelectLines>& printed() const { return printed_; }

  private:
    const ExportRequest& request_;
    int mode_;
    std::string kind_;
    Catalogue catalogue_;
    std::vector<std::string> fields_;
    std::size_t current_ = 1;
    bool header_ = false;
    std::optional<ExportRun> run_;
    std::optional<FieldSelectLines> printed_;
};

// What the dialog's buttons work on: its mode, the output kind, the catalogue, the field list and the header flag.
struct DialogState {
    int mode = kExportMode;
    std::string kind;
    const Catalogue& catalogue;
    const std::vector<std::string>& fields;
    bool header = false;
};

// What a dispatched button did: the export run, or the lists of a field-select printout.
struct Dispatched {
    std::optional<ExportRun> run;
    std::optional<FieldSelectLines> printed;
};

// CTL39404A: the dispatch of the dialog's buttons (ExportScreen::Button): in mode 1 "Begin" starts the export log,
// runs the writer and ends the log; in mode 2 "Print", "Totals" and "Fields" rebuild the item index for the request's
// counter selector and run the printout.
Dispatched dispatchExportButton(Platform& port, const ExportRequest& request, const DialogState& state, int button);

// The claim type the export's field list follows: CLAIMTYPE of item 1, claim 1, upper-cased ("" for other types
// than 837).
std::string exportClaimType(const ExportRequest& request);

// CTLD39404: the export (mode 1) or field-select (mode 2) entry: counts the record units (nothing opens without any),
// asks for the output kind of an export, builds the catalogue and the field list and runs the dialog.
void exportDialog(Platform& port, const ExportRequest& request, int mode);

// exportDialog in `mode` for a screen's store as the named views hand it over: the item index on the request's counter
// selector, the working directory as the working folder, the loaded file as run context item 1.
void openExportDialog(Platform& port, const x12::SegmentStore& store, const x12::StoreRequest& request, int mode);

// Registers the export and field-select views (x12::kExportView, x12::kFieldSelectView).
void registerExportViews();

}  // namespace edi::exports
