/*
 * Drives the Utility tab: a file chosen through "Select File to Load" is read into a segment store
 * with whole-file items, its set type is taken from the ST envelope, and an item index and listing
 * are built for it. The tab keeps one current row that the pane text, the item label and the
 * status line follow, and chooseTreeRow and refreshLabels keep them in step. Behaviour that
 * depends on the type (listing lines, item detail, item dialog) comes from the set-type registry,
 * with the segment screen or first segment as fallback when a type has none. OptionsScreen builds
 * per-type buttons, of which only Export runs real work.
 */
#include "shell/utility_tab.h"

#include "base/fileio.h"
#include "exports/export_dialog.h"
#include "shell/select_file_screen.h"
#include "shell/set_types.h"
#include "x12/data_view.h"
#include "x12/element_text.h"
#include "x12/envelope.h"
#include "x12/reader.h"
#include "x12/set_screens.h"

namespace edi::shell {

using namespace x12;

namespace {
// The screens registered for the loaded file's set type; nullptr when it has none.
const SetTypeScreens* screensOf(const std::string& type) {
    // Registering here means every lookup sees the full registry even when start-up did not
    // register.
    registerSetTypes();
    return setTypeScreens(type);
}
}  // namespace

std::size_t firstRowOfItem(const SegmentStore& store, std::size_t item) {
    // Rows are 1-based; a linear scan returns the first row whose file item matches.
    for (std::size_t r = 1; r <= store.size(); ++r)
        if (store.fileItem(r) == static_cast<std::int64_t>(item)) return r;
    // With no match this returns size(), the last row (0 for an empty store), so callers needing a
    // real match must check fileItem of the result, as buildSegmentTree does.
    return store.size();
}

std::string itemLabelOfRow(const SegmentStore& store, std::size_t row, std::string_view type, int form) {
    if (row < 1 || row > store.size()) return {};
    std::string number = store.numText(row, NumField::FileItem);
    // Form 1 asks for the bare number, and an empty number stays empty in every form; item 3 of an
    // 837 in form 0 gives "Claim-3".
    if (number.empty() || form == 1) return number;
    if (type == "837") return "Claim-" + number;
    if (type == "835") return "Remittance-" + number;
    return number;
}

std::string segmentPositionText(std::size_t row, std::size_t count) {
    return "Segment " + std::to_string(row) + " of " + std::to_string(count);
}

SegmentTree buildSegmentTree(const SegmentStore& store, const std::string& file, std::size_t item) {
    SegmentTree tree;
    tree.root = "File:" + file;
    // An empty store gets only the root.
    if (store.size() == 0) return tree;
    // Item 0 means the whole file, rows 1 through size().
    if (item == 0) {
        tree.firstRow = 1;
        tree.lastRow = store.size();
        return tree;
    }
    std::size_t first = firstRowOfItem(store, item);
    // firstRowOfItem falls back to the last row, so this check rejects an item that has no rows.
    if (store.fileItem(first) != static_cast<std::int64_t>(item)) return tree;
    std::size_t last = first;
    while (last + 1 <= store.size() && store.fileItem(last + 1) == static_cast<std::int64_t>(item)) ++last;
    tree.firstRow = first;
    tree.lastRow = last;
    return tree;
}

bool utilityTabEnabled(const std::string& file) {
    return isRegularFile(file);
}

std::vector<std::string> itemListLines(const UtilityTab& tab) {
    // The listing lines in list mode of the types that have a listing (837 claims ...).
    const SetTypeScreens* screens = screensOf(tab.type());
    if (screens && screens->listLines) return screens->listLines(tab.store(), tab.itemIndex());
    return {};
}

std::string claimTypeOf(const SegmentStore& store) {
    std::string guide = envelopeValue(store, 1, 3, "ST");
    // The guide text read from the ST envelope picks the claim type by the first matching code; no
    // match gives "".
    if (guide.find("X222") != std::string::npos || guide.find("X098") != std::string::npos) return "PROFESSIONAL";
    if (guide.find("X223") != std::string::npos || guide.find("X096") != std::string::npos) return "INSTITUTIONAL";
    if (guide.find("X224") != std::string::npos || guide.find("X097") != std::string::npos) return "DENTAL";
    return {};
}

void UtilityTab::loadFile(Platform& port) {
    std::string chosen = selectFileToLoad(port, productCode_, file_, folder_);
    // A cancel returns the current file, which is then loaded again; only an empty result (no file
    // loaded yet) stops here.
    if (chosen.empty()) return;
    load(port, chosen);
}

void UtilityTab::load(Platform& port, const std::string& file) {
    itemLabel_.clear();
    statusLine_ = "Loading file...";
    LoadOptions options;
    options.wholeFileItems = true;
    store_ = x12::loadFile(port, file, options).store;
    file_ = file;
    // type_ must be set before itemListLines, which looks up the screens by type_.
    type_ = envelopeValue(store_, 1, 1, "ST");
    // The current row starts at item 1's first row, or at the last row when no row belongs to item
    // 1.
    currentRow_ = firstRowOfItem(store_, 1);
    itemIndex_ = buildItemIndex(store_, 1);
    listLines_ = itemListLines(*this);
    // listSelection_ is 1-based; 0 means no line is selected.
    listSelection_ = listLines_.empty() ? 0 : 1;
    enabled_ = utilityTabEnabled(file);
    refreshLabels();
    // The tree shows every segment of the file until an item is chosen; the pane shows the current segment.
    tree_ = buildSegmentTree(store_, file_, 0);
    chooseTreeRow(currentRow_);
}

void UtilityTab::refreshLabels() {
    itemLabel_ = itemLabelOfRow(store_, currentRow_, type_, 0);
    statusLine_ = segmentPositionText(currentRow_, store_.size());
}

void UtilityTab::chooseItem(Platform& port, std::size_t item) {
    // Item 0 (no selection) and a disabled tab are ignored.
    if (!enabled_ || item == 0) return;
    listSelection_ = item;
    currentRow_ = firstRowOfItem(store_, item);
    refreshLabels();
    tree_ = buildSegmentTree(store_, file_, item);
    // The item view's text (mode 100) is the item's detail where the type has one (the claim view of an 837);
    // other types show the item's first segment.
    const SetTypeScreens* screens = screensOf(type_);
    if (screens && screens->detail) {
        // The detail text replaces the pane, and the pane then no longer shows the current row's
        // segment.
        paneText_ = screens->detail(port, store_, itemIndex_, static_cast<std::int64_t>(item));
        return;
    }
    chooseTreeRow(currentRow_);
}

void UtilityTab::chooseTreeRow(std::size_t row) {
    // Rows outside 1..size() are ignored, leaving every state unchanged.
    if (row < 1 || row > store_.size()) return;
    // The chosen segment becomes the tab's current row: the status line and the item label follow it.
    currentRow_ = row;
    refreshLabels();
    paneText_ = segmentBlockText(store_.displayText(row), store_.delims().elem);
}

void UtilityTab::openSegment(Platform& port, std::size_t row) {
    if (!enabled_ || row < 1 || row > store_.size()) return;
    chooseTreeRow(row);
    showSegmentScreen(port, store_.segId(row), store_.displayText(row), store_.delims(), type_);
}

std::string UtilityTab::treeChildText(std::size_t i) const {
    // i is 1-based within the tree, so child 1 is firstRow; with firstRow 5, child 3 is row 7, and
    // a tree whose firstRow is 0 has no children.
    std::size_t r = tree_.firstRow + i - 1;
    if (!tree_.firstRow || r > tree_.lastRow || r > store_.size()) return {};
    return std::string(store_.displayText(r));
}

void UtilityTab::search(Platform& port, std::string_view text) {
    if (!enabled_) return;
    // The search starts from the current row, and the found row becomes current.
    currentRow_ = findNextRow(port, store_, text, currentRow_);
    refreshLabels();
    std::int64_t item = store_.fileItem(currentRow_);
    // The list selection moves only when the found row's item has a listing line; lines are
    // 1-based, so item k is line k.
    if (item > 0 && static_cast<std::size_t>(item) <= listLines_.size())
        listSelection_ = static_cast<std::size_t>(item);
    chooseTreeRow(currentRow_);
}

void UtilityTab::select(Platform& port) {
    if (!enabled_) return;
    // The item view's dialog of the current row's item where the type has one (the claim view of an 837);
    // other types open the current segment's screen.
    const SetTypeScreens* screens = screensOf(type_);
    if (screens && screens->select) {
        // Rows outside the store give item 0, which opens nothing.
        std::int64_t item = currentRow_ >= 1 && currentRow_ <= store_.size() ? store_.fileItem(currentRow_) : 0;
        if (item > 0) screens->select(port, store_, itemIndex_, item, file_);
        // This returns even when no item was opened, so a type with an item dialog never falls
        // back to the segment screen.
        return;
    }
    if (currentRow_ >= 1 && currentRow_ <= store_.size())
        showSegmentScreen(port, store_.segId(currentRow_), store_.displayText(currentRow_), store_.delims(), type_);
}

void UtilityTab::options(Platform& port) {
    if (!enabled_) return;
    // Only an 837 gets a claim type, which decides its claim-form button.
    OptionsScreen screen(type_, type_ == "837" ? claimTypeOf(store_) : "", this);
    port.runScreen(screen);
}

OptionsScreen::OptionsScreen(std::string type, std::string claimType, const UtilityTab* tab)
    : type_(std::move(type)), tab_(tab) {
    if (type_ == "835") {
        buttons_ = {{Export, "Export"}, {Format, "Format"}, {Eob, "EOB"}};
    } else if (type_ == "837") {
        buttons_ = {{Export, "Export"}, {Format, "Format"}};
        if (claimType == "INSTITUTIONAL") buttons_.push_back({Cms1450, "CMS-1450"});
        if (claimType == "PROFESSIONAL") buttons_.push_back({Cms1500, "CMS-1500"});
        if (claimType == "DENTAL") buttons_.push_back({AdaForm, "ADA Form"});
    }
    // Exit always comes last; types other than 835 and 837 get only Exit.
    buttons_.push_back({Exit, "Exit"});
}

ScreenAction OptionsScreen::press(int button, Platform& port) {
    switch (button) {
        case Exit:
            return ScreenAction::Close;
        case Export:
            // A screen built without a tab exports nothing.
            if (tab_) {
                exports::ExportRequest request(tab_->store(), tab_->itemIndex(), type_);
                request.productCode = tab_->productCode();
                request.folder = tab_->folder();
                // context[0] carries the loaded file's path into the export.
                request.context[0] = tab_->file();
                exports::exportDialog(port, request, exports::kExportMode);
            }
            break;
        case Format:
            port.showStatus(laterVersion("Formatting"));
            break;
        case Eob:
            port.showStatus(laterVersion("The EOB printout"));
            break;
        // The remaining ids are the three claim-form buttons.
        default:
            port.showStatus(laterVersion("Printing claim forms"));
            break;
    }
    // Every button except Exit leaves the screen open.
    return ScreenAction::Stay;
}

}  // namespace edi::shell
