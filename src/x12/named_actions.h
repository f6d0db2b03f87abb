#pragma once
// Actions by name: what a screen of a lower layer asks of a feature above it (the claim listing's "Load 997/999"
// reaches the acknowledgement reconciliation). The shell registers the actions at start-up, so the lower screen
// never includes the feature that serves it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "x12/segment_store.h"

namespace edi::x12 {

// An action over a loaded store: it may write notes into the store's rows below `rowCount`. It returns the text the
// screen shows afterwards, or nullopt when the user cancelled and nothing changed.
using StoreAction = std::function<std::optional<std::string>(Platform&, SegmentStore&, std::size_t rowCount)>;

// The name of the action that reads an acknowledgement (997/999) file and notes its errors in the loaded 837.
inline constexpr std::string_view kLoadAcknowledgement = "load-acknowledgement";

// Registers (or replaces) the action named `name`.
void registerStoreAction(std::string_view name, StoreAction action);
// The action named `name`; nullptr when no feature registered it.
const StoreAction* storeAction(std::string_view name);

// What a screen hands a feature that reads its loaded store without changing it: the file, the transaction type and
// the counter selector its items are numbered by (1 file_item, 2 set_item, 3 ichg_item); for a feature that acts on
// one item (the create buttons of the item views), the item, its claim occurrence and the screen's item index.
struct StoreRequest {
    std::string file;
    std::string type;
    int selector = 1;
    std::int64_t item = 0;
    std::int64_t occurrence = 0;
    const std::vector<std::size_t>* index = nullptr;  // the screen's item index; null: the feature builds its own
    std::size_t rowCount = 0;                         // rows examined; 0: the whole store
};

// A feature's screen over a loaded store that it only reads (the export, the field-select printouts).
using StoreView = std::function<void(Platform&, const SegmentStore&, const StoreRequest&)>;

// The name of the view that exports the loaded 837 or 835 to CSV or XML.
inline constexpr std::string_view kExportView = "export";
// The name of the view that prints the fields of the export field list (the "Listing" buttons).
inline constexpr std::string_view kFieldSelectView = "field-select";
// The names of the views that write one item of the loaded file as a new X12 file: the claim view's "Create 837"
// and "Create 276" and the remittance claim dialog's "Create 835".
inline constexpr std::string_view kCreate837View = "create-837";
inline constexpr std::string_view kCreate276View = "create-276";
inline constexpr std::string_view kCreate835View = "create-835";

// Registers (or replaces) the view named `name`.
void registerStoreView(std::string_view name, StoreView view);
// The view named `name`; nullptr when no feature registered it.
const StoreView* storeView(std::string_view name);

}  // namespace edi::x12
