/*
 * Drives the export and field-select dialog. exportDialog gathers the output kind, catalogue and
 * field list and runs an ExportScreen; openExportDialog first builds the item index from a view's
 * request. The screen's buttons go through dispatchExportButton. In export mode it wraps the
 * writer between the start and end of the export log; in field-select mode it runs a printout. The
 * screen keeps the header flag and the last run or printout, so callers can read them after the
 * dialog closes. registerExportViews ties both modes to the named store views.
 */
#include "exports/export_dialog.h"

#include "base/text.h"
#include "claims/claim_fields.h"
#include "claims/field_table.h"
#include "claims/output_format.h"
#include "exports/export_files.h"
#include "exports/export_log.h"
#include "x12/envelope.h"

namespace edi::exports {

void toggleHeader(bool& header) {
    header = !header;
}

std::string headerFlagLabel(bool header) {
    return header ? "Header in file is ON" : "Header in file is OFF";
}

std::string exportTitle(std::string_view kind) {
    return kind == kXml ? "Export Data to XML" : "Export Data to CSV";
}

ExportScreen::ExportScreen(const ExportRequest& request, int mode, std::string kind, Catalogue catalogue,
                           std::vector<std::string> fields)
    : request_(request),
      mode_(mode),
      kind_(std::move(kind)),
      catalogue_(std::move(catalogue)),
      fields_(std::move(fields)) {}

std::string ExportScreen::title() const {
    return mode_ == kExportMode ? exportTitle(kind_) : "Print Field Select";
}

std::vector<ScreenButton> ExportScreen::buttons() const {
    // In export mode the Header button is labelled "-"; the header state shows in the footer
    // instead.
    if (mode_ == kExportMode) return {{Exit, "Exit"}, {Header, "-"}, {Begin, "Begin"}};
    return {{Exit, "Exit"}, {Print, "Print"}, {Totals, "Totals"}, {Fields, "Fields"}};
}

ScreenAction ExportScreen::press(int button, Platform& port) {
    if (button == Exit) return ScreenAction::Close;
    if (button == Header) {
        // The header toggles only in export mode; in field-select mode the press changes nothing.
        if (mode_ != kExportMode) return ScreenAction::Stay;
        toggleHeader(header_);
        // Refresh so the footer picks up the new header label.
        return ScreenAction::Refresh;
    }
    const bool exportButton = button == Begin;
    // Exit and Header are handled above, so here a button of the other mode is ignored, such as
    // Begin in field-select mode or Print in export mode.
    if (exportButton != (mode_ == kExportMode)) return ScreenAction::Stay;
    Dispatched done =
        dispatchExportButton(port, request_, DialogState{mode_, kind_, catalogue_, fields_, header_}, button);
    // Only a result the dispatch produced replaces the stored one; an earlier run or printout is
    // kept when nothing came back.
    if (done.run) run_ = std::move(done.run);
    if (done.printed) printed_ = std::move(done.printed);
    // Any dispatched button closes the dialog, whether or not it produced a result.
    return ScreenAction::Close;
}

Dispatched dispatchExportButton(Platform& port, const ExportRequest& request, const DialogState& state, int button) {
    Dispatched done;
    if (state.mode == kExportMode) {
        if (button != ExportScreen::Begin) return done;
        // The log is begun before the writer runs and ended after it. Of the two log steps, only a
        // failure to write export.log is reported to the user.
        startExportLog(port, request.folder, request.productCode);
        done.run = runExportToFile(port, state.kind, state.fields, state.header, request);
        if (!endExportLog(port, request.folder, request.productCode))
            port.messageBox(inFolder(request.folder, kExportLog) + " could not be written.", "Export Log");
        return done;
    }
    FieldSelectButton which;
    switch (button) {
        case ExportScreen::Print:
            which = FieldSelectButton::Print;
            break;
        case ExportScreen::Totals:
            which = FieldSelectButton::Totals;
            break;
        case ExportScreen::Fields:
            which = FieldSelectButton::Fields;
            break;
        default:
            return done;
    }
    // The printout uses an index rebuilt from the request's selector. `rebuilt` borrows this local
    // index, so it must not outlive this call.
    const std::vector<std::size_t> index = x12::buildItemIndex(request.store, request.selector);
    // The constructor takes only store, index, type and selector, so the remaining members are
    // copied one by one.
    ExportRequest rebuilt(request.store, index, request.type, request.selector);
    rebuilt.productCode = request.productCode;
    rebuilt.folder = request.folder;
    rebuilt.context = request.context;
    rebuilt.function = request.function;
    done.printed = fieldSelectPrintout(port, rebuilt, state.catalogue, state.fields, which);
    return done;
}

std::string exportClaimType(const ExportRequest& request) {
    if (request.type != "837") return {};
    const x12::SegmentStore& store = request.store;
    claims::ClaimFieldReader reader(store, request.index, store.size(), store.delims());
    return upperAscii(reader.value(claims::resolveField("CLAIMTYPE", {}), 1, 1));
}

void exportDialog(Platform& port, const ExportRequest& request, int mode) {
    // A store without record units opens nothing, not even the output-format prompt.
    if (recordUnits(request.store) == 0) return;
    const std::string claimType = exportClaimType(request);
    std::string kind;
    if (mode == kExportMode) {
        kind = claims::selectFormat(port, 2);
        // An empty kind means the output-format prompt gave no choice, and the dialog does not
        // open.
        if (kind.empty()) return;
    }
    Catalogue catalogue = fieldCatalogue(request.type, request.folder);
    std::vector<std::string> fields = exportFieldList(port, request.type, claimType, catalogue, request.folder);
    ExportScreen screen(request, mode, kind, std::move(catalogue), std::move(fields));
    port.runScreen(screen);
}

void openExportDialog(Platform& port, const x12::SegmentStore& store, const x12::StoreRequest& request, int mode) {
    const std::vector<std::size_t> index = x12::buildItemIndex(store, request.selector);
    // exportRequest borrows the local index, so it is valid only within this call.
    ExportRequest exportRequest(store, index, request.type, request.selector);
    exportRequest.context[0] = request.file;
    exportDialog(port, exportRequest, mode);
}

void registerExportViews() {
    x12::registerStoreView(x12::kExportView,
                           [](Platform& port, const x12::SegmentStore& store, const x12::StoreRequest& request) {
                               openExportDialog(port, store, request, kExportMode);
                           });
    x12::registerStoreView(x12::kFieldSelectView,
                           [](Platform& port, const x12::SegmentStore& store, const x12::StoreRequest& request) {
                               openExportDialog(port, store, request, kFieldSelectMode);
                           });
}

}  // namespace edi::exports
