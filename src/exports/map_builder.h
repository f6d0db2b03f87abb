#pragma once
// The field map builder ("Create Map" on the Tools tab, runMapBuilder): the user chooses a transaction type, answers
// yes/no and number questions about the groups of fields to include, and the builder writes the names of the chosen
// groups as an XML field map in the working folder, which the export then follows.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "base/screen_model.h"

namespace edi::exports {

// One transaction of "Select Transaction Type": its button, the map file it writes and the label of its questions.
struct MapTransaction {
    std::string_view button;
    std::string_view file;
    std::string_view label;
};

// The eight transactions in button order (1 "837I" to 8 "277").
const std::array<MapTransaction, 8>& mapTransactions();

// The dialog "Select Transaction Type" (CTL394MAPE) as a screen: one button per transaction.
class TransactionTypeScreen : public ScreenModel {
  public:
    std::string title() const override { return "Select Transaction Type"; }
    std::size_t lineCount() const override { return 0; }
    std::string line(std::size_t) const override { return {}; }
    std::size_t current() const override { return 0; }
    void setCurrent(std::size_t) override {}
    std::vector<ScreenButton> buttons() const override;
    ScreenAction press(int button, Platform& port) override;
    // The transaction chosen, 1 to 8 (1 when the dialog was closed without a choice).
    int choice() const { return choice_; }

  private:
    int choice_ = 1;
};

// CTL394MAPE: runs "Select Transaction Type"; 1 to 8 (default 1).
int selectTransactionType(Platform& port);

// CTL394MAPB: the number dialog: the question as title and text, an edit field holding `defaultText` (3 digits);
// the text typed ("Continue"), or the default when the dialog was closed.
std::string askNumber(Platform& port, std::string_view question, std::string_view defaultText);

// The names of a map as the builder collects them.
class FieldMapNames {
  public:
    // CTL394MAPD: appends one field name.
    void addName(std::string_view name) { names_.emplace_back(name); }
    // The names in the order they were added.
    const std::vector<std::string>& names() const { return names_; }
    // The CSV form: the names joined by commas.
    std::string csv() const;

  private:
    std::vector<std::string> names_;
};

// The XML form of a field map: the prolog, <CONFIGURATION>, one <FIELD> line per name and </CONFIGURATION>, each line
// ended by CR LF (the byte 26 that ends the file is added when it is written).
std::string fieldMapXml(const std::vector<std::string>& names);

// True for the transactions whose map the builder writes (all but the 270 and 276).
bool mapHasQuestions(int choice);

// Asks the questions of transaction `choice` (1 to 8) and returns the names of the groups chosen, in order. The 270
// and 276 have no questions.
std::vector<std::string> mapQuestions(Platform& port, int choice);

// What the builder did: the map file of the transaction and whether it was written.
struct MapBuilt {
    std::string file;
    bool written = false;
};

// The builder after the choice of transaction `choice`: the replace or create question, the questions, the map
// written whole (atomically) in `folder`, and the map opened in the text editor when it exists afterwards.
MapBuilt buildFieldMap(Platform& port, const std::string& folder, int choice);

// CTL394MAPA: the builder with the working folder `folder`: "Select Transaction Type", then buildFieldMap.
MapBuilt runMapBuilder(Platform& port, const std::string& folder);

}  // namespace edi::exports
