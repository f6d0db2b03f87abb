#pragma once
// The X12 File Utility tab of the main window as a core model: one file stays loaded and is shown as an item list,
// a segment tree and a text pane, with search, item detail and an options dialog.
#include <cstddef>
#include <string>
#include <vector>

#include "base/platform.h"
#include "base/screen_model.h"
#include "x12/segment_store.h"

namespace edi::shell {

// The segment tree: a root node and, under it, the texts of a run of rows.
struct SegmentTree {
    std::string root = "Ready to load an X12 file";
    std::size_t firstRow = 0;  // 0: no children
    std::size_t lastRow = 0;
    std::size_t childCount() const { return firstRow ? lastRow - firstRow + 1 : 0; }
};

// CTL49700Q: the first row whose file_item equals `item`; the last row when none.
std::size_t firstRowOfItem(const x12::SegmentStore& store, std::size_t item);
// CTL49700F: the item label of `row`: form 0 "Claim-"/"Remittance-" + file_item for 837/835, the number alone for
// other types, "" when the row has no item; form 1 the number alone.
std::string itemLabelOfRow(const x12::SegmentStore& store, std::size_t row, std::string_view type, int form);
// CTL49700H: "Segment " row " of " count.
std::string segmentPositionText(std::size_t row, std::size_t count);
// CTL49700S: the tree of item `item` (0: every segment) under the node "File:" + file.
SegmentTree buildSegmentTree(const x12::SegmentStore& store, const std::string& file, std::size_t item);
// CTL49700I: true when `file` exists (the tab's controls are enabled then).
bool utilityTabEnabled(const std::string& file);
class UtilityTab {
  public:
    explicit UtilityTab(std::string productCode = "VXK4R208", std::string folder = {})
        : productCode_(std::move(productCode)), folder_(std::move(folder)) {}

    // "Load File": chooses the file with "Select File to Load" and loads it.
    void loadFile(Platform& port);
    // Loads `file` as "Load File" does once the file is chosen.
    void load(Platform& port, const std::string& file);
    // A line of the item list was chosen (1-based item number).
    void chooseItem(Platform& port, std::size_t item);
    // A node of the segment tree was chosen: its row becomes the current row and the pane shows its segment block.
    void chooseTreeRow(std::size_t row);
    // Enter or a double click on a node of the segment tree: the segment screen of its row.
    void openSegment(Platform& port, std::size_t row);
    // "Search" with the text of the search field.
    void search(Platform& port, std::string_view text);
    // "Select": the interactive detail of the current row's item.
    void select(Platform& port);
    // "Options": the options dialog of the file's type.
    void options(Platform& port);

    const std::string& file() const { return file_; }
    // The product code named in the logs and the recent-list file.
    const std::string& productCode() const { return productCode_; }
    // The working folder: the recent-list file, the field maps, the export settings and logs ("" = the working
    // directory).
    const std::string& folder() const { return folder_; }
    const x12::SegmentStore& store() const { return store_; }
    const std::string& type() const { return type_; }
    const std::vector<std::size_t>& itemIndex() const { return itemIndex_; }
    const std::vector<std::string>& listLines() const { return listLines_; }
    // The list line to highlight (1-based; 0 none).
    std::size_t listSelection() const { return listSelection_; }
    std::size_t currentRow() const { return currentRow_; }
    const std::string& itemLabel() const { return itemLabel_; }
    const std::string& statusLine() const { return statusLine_; }
    const std::string& paneText() const { return paneText_; }
    const SegmentTree& tree() const { return tree_; }
    // Text of tree child i (1-based).
    std::string treeChildText(std::size_t i) const;
    // Search, Select, Options and the item list are enabled.
    bool controlsEnabled() const { return enabled_; }

  private:
    void refreshLabels();
    std::string productCode_, folder_;
    std::string file_, type_;
    x12::SegmentStore store_;
    std::vector<std::size_t> itemIndex_;
    std::vector<std::string> listLines_;
    std::size_t listSelection_ = 0;
    std::size_t currentRow_ = 1;
    std::string itemLabel_, statusLine_, paneText_;
    SegmentTree tree_;
    bool enabled_ = false;
};

// CTL49700P: the item list lines of the loaded file (the listings of claims and claim payments in list mode).
std::vector<std::string> itemListLines(const UtilityTab& tab);
// The claim type of an 837 store ("PROFESSIONAL", "INSTITUTIONAL", "DENTAL" or "").
std::string claimTypeOf(const x12::SegmentStore& store);

// The options dialog (CTL49700R) as a screen.
class OptionsScreen : public ScreenModel {
  public:
    // The options of the file loaded in `tab` ("Export" exports it); without a tab the buttons only show.
    OptionsScreen(std::string type, std::string claimType, const UtilityTab* tab = nullptr);
    std::string title() const override { return "Additional " + type_ + " Options"; }
    std::size_t lineCount() const override { return 0; }
    std::string line(std::size_t) const override { return {}; }
    std::size_t current() const override { return 0; }
    void setCurrent(std::size_t) override {}
    enum Button { Export, Format, Eob, Cms1450, Cms1500, AdaForm, Exit };
    std::vector<ScreenButton> buttons() const override { return buttons_; }
    ScreenAction press(int button, Platform& port) override;
    int cancelButton() const override { return Exit; }

  private:
    std::string type_;
    const UtilityTab* tab_;
    std::vector<ScreenButton> buttons_;
};

}  // namespace edi::shell
