#pragma once
// The three create operations of the item views: "Create 837" and "Create 276" of the claim view and "Create 835" of
// the remittance claim dialog. Each proposes a name in the working folder, asks for the destination with the file
// dialog and before replacing an existing file, and writes the whole file in one piece, ended by one byte 26, through
// a temporary file renamed over the destination when complete.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "x12/segment_store.h"

namespace edi::claimfiles {

// The loaded data a create operation reads, as the item views hold it.
struct ItemSource {
    const x12::SegmentStore& store;
    std::size_t rowCount;                   // rows from this one on are never examined
    const std::vector<std::size_t>& index;  // the item index (entry i: the first row of item i)
    x12::Delims delims;
    std::string loadedFile;  // the loaded file, which a created file never replaces
    std::string folder;      // the working folder ("" the current directory)
};

// What a create operation did.
struct CreateResult {
    std::string path;          // the destination chosen ("" when none was)
    bool written = false;      // the file was written completely
    std::size_t segments = 0;  // segments written
    bool declined = false;     // the destination exists and the overwrite question was answered No
    std::string problem;       // why nothing was written after a destination was chosen ("" when written)
};

// The dialog titles of the three operations.
inline constexpr std::string_view k276Title = "Create a 276 Claims File";
inline constexpr std::string_view k837Title = "Create a 837 Claims File";
inline constexpr std::string_view k835Title = "Create a 835 Remittance File";

// The name proposed for a file of `extension` ("276", "837" or "835") for the claim `claimId`: the trimmed ID
// followed by the extension ("claimstatus.276", "claims.837" when it is blank; always "remittance.835"). Characters
// that no file name may hold (path separators, ':', '*', '?', '"', '<', '>', '|', control characters) become '_'.
std::string proposedName(std::string_view extension, std::string_view claimId);

// The trimmed CLAIMID of claim `occurrence` of `item`.
std::string claimIdOf(const ItemSource& source, std::int64_t item, std::int64_t occurrence);

// CTL39406AC: asks for the file and writes the 276 claim status request of `item`; the proposed name comes from the
// CLAIMID of claim `occurrence` (the claim view passes the item's claim count). Envelope settings that cannot make a
// valid interchange header are named in a message before the dialog, and nothing is written.
CreateResult createStatusRequest(Platform& port, const ItemSource& source, std::int64_t item, std::int64_t occurrence);

// CTL39406AD: asks for the file and writes the claim extract of 837 item `item`; the proposed name comes from the
// CLAIMID of claim `occurrence`.
CreateResult createClaimExtract(Platform& port, const ItemSource& source, std::int64_t item, std::int64_t occurrence);

// CTL39407AP: asks for the file and writes the claim extract of 835 claim payment `claim`.
CreateResult createRemitExtract(Platform& port, const ItemSource& source, std::int64_t claim);

// Registers the three operations as the named views the item views call (x12::kCreate837View, kCreate276View,
// kCreate835View).
void registerClaimFileViews();

}  // namespace edi::claimfiles
