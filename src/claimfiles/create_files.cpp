/*
 * Turns the item views' create requests into written files. Each public operation works out a
 * proposed name, then hands createFile a builder for the file's content. createFile runs the save
 * dialog, the overwrite question and the destination check before it calls the builder, so no
 * content is built for a refused destination. Extract content comes from extractPlan and
 * extractText, using the file's own bytes through fileTexts when the loaded file still matches the
 * store. The 276 content comes from the status request fields and the envelope settings.
 * registerClaimFileViews binds the three operations to named views and builds an item index when
 * the caller has none.
 */
#include "claimfiles/create_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "base/fileio.h"
#include "base/sink.h"
#include "base/text.h"
#include "claimfiles/claim_extract.h"
#include "claimfiles/envelope_settings.h"
#include "claimfiles/status_request.h"
#include "claims/claim_fields.h"
#include "exports/export_files.h"
#include "x12/envelope.h"
#include "x12/named_actions.h"

namespace edi::claimfiles {

namespace fs = std::filesystem;

namespace {

// The text of a created file, or the message that says why there is none.
struct Content {
    std::string text;
    // For an extract, extractText's count; for a 276, the number of terminator characters in the
    // text.
    std::size_t segments = 0;
    // Non-empty means nothing is written; createFile shows it in a message box.
    std::string problem;
};

// The proposed name as the file dialog is given it: a full path in the working folder.
std::string proposedPath(const std::string& folder, const std::string& name) {
    std::error_code ec;
    // An empty folder means the current directory; when it cannot be made absolute, the folder is
    // used as given, without normalizing.
    fs::path base = fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    return ((ec ? fs::path(folder) : base.lexically_normal()) / name).string();
}

// The steps every create operation shares: the dialog with the proposed name, the overwrite question, the checks of
// the destination, the content, and the write in one piece through a temporary file.
CreateResult createFile(Platform& port, const ItemSource& source, std::string_view extension, std::string_view title,
                        const std::string& name, const std::function<Content()>& build) {
    CreateResult result;
    std::optional<std::string> chosen =
        port.saveFileDialog("*." + std::string(extension), title, proposedPath(source.folder, name));
    // A cancelled dialog or an empty name returns a result with no path and no problem, so nothing
    // is reported.
    if (!chosen || chosen->empty()) return result;
    result.path = *chosen;
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling symbolic link still counts as
    // existing and brings up the question; ec keeps the call from throwing.
    if (fs::exists(fs::symlink_status(result.path, ec)) &&
        !port.askYesNo(result.path + " already exists. Overwrite it?", "Overwite File?", false)) {
        result.declined = true;
        result.problem = result.path + " already exists: it was not replaced";
        return result;
    }
    // The loaded file, a folder, a device or a hard-linked file is never replaced.
    std::vector<std::string> inputs;
    if (!source.loadedFile.empty()) inputs.push_back(source.loadedFile);
    if (std::string problem = writeDestinationProblem(result.path, inputs); !problem.empty()) {
        port.messageBox(problem, title);
        result.problem = problem;
        return result;
    }
    // Built only here, after the destination has passed every check.
    Content content = build();
    if (!content.problem.empty()) {
        port.messageBox(content.problem, title);
        result.problem = content.problem;
        return result;
    }
    AtomicFileSink sink(result.path);
    sink.write(content.text);
    // The content carries no end-of-file byte of its own, so the single byte 26 is added here.
    sink.write(std::string_view(&exports::kEndOfFile, 1));
    if (!sink.commit()) {
        // When the sink names no error number, EIO is reported so the message still gives a
        // reason.
        const int error = sink.error() ? sink.error() : EIO;
        result.problem = result.path + " could not be written (" + std::strerror(error) + ").";
        port.messageBox(result.problem, title);
        return result;
    }
    result.written = true;
    result.segments = content.segments;
    port.showStatus(result.path + " written");
    return result;
}

// The extract of `item`, for an 837 or 835 set as `type` says.
Content extractContent(const ItemSource& source, std::int64_t item, std::string_view type) {
    Content c;
    // Index entry i - 1 holds the first row of item i; an item outside the index gives 0, and
    // extractPlan then searches for the item. For example, item 3 with a two-entry index gets 0.
    const std::size_t hint =
        item >= 1 && static_cast<std::size_t>(item) <= source.index.size() ? source.index[item - 1] : 0;
    const ExtractPlan plan = extractPlan(source.store, source.rowCount, item, hint);
    if (!plan.found) {
        c.problem = "The loaded file holds no item " + std::to_string(item) + ": nothing was written.";
    } else if (plan.setType != type) {
        c.problem =
            "Item " + std::to_string(item) + " is in " +
            (plan.setType.empty() ? std::string("no transaction set") : "a transaction set of type " + plan.setType) +
            ", not " + std::string(type) + ": nothing was written.";
    } else {
        // With nullopt, extractText takes the store's text, in which the file's commas are blanks.
        const std::optional<std::vector<std::string>> texts = fileTexts(source.store, plan, source.loadedFile);
        c.text = extractText(source.store, plan, source.delims, &c.segments, texts ? &*texts : nullptr);
    }
    return c;
}

}  // namespace

std::string proposedName(std::string_view extension, std::string_view claimId) {
    // For example, extension "837" and claim ID " A/B:1 " trim to "A/B:1", which becomes
    // "A_B_1.837".
    std::string base(trim(claimId));
    if (extension == "835")
        base = "remittance";
    else if (base.empty())
        base = extension == "276" ? "claimstatus" : "claims";
    // A claim ID is the sender's text: a separator in it would send the file into another folder.
    for (char& c : base) {
        const unsigned char u = static_cast<unsigned char>(c);
        // A '\0' would match strchr's own terminator, but u < 32 already catches it.
        if (u < 32 || std::strchr("/\\:*?\"<>|", c)) c = '_';
    }
    return base + "." + std::string(extension);
}

std::string claimIdOf(const ItemSource& source, std::int64_t item, std::int64_t occurrence) {
    claims::ClaimFieldReader reader(source.store, source.index, source.rowCount, source.delims,
                                    claims::ClaimFieldReader::Lookup::Walk);
    return std::string(trim(reader.claimValue(claims::resolveField("CLAIMID", {}), item, occurrence)));
}

CreateResult createStatusRequest(Platform& port, const ItemSource& source, std::int64_t item, std::int64_t occurrence) {
    // Checked before the dialog, so a bad setting is reported without asking for a destination,
    // and the result has no path.
    const Envelope envelope = envelopeFor(source.store, source.delims, source.folder);
    if (!envelope.problem.empty()) {
        port.messageBox(envelope.problem + " No 276 was written.", k276Title);
        CreateResult result;
        result.problem = envelope.problem;
        return result;
    }
    return createFile(port, source, "276", k276Title, proposedName("276", claimIdOf(source, item, occurrence)), [&] {
        Content c;
        const StatusRequestFields fields =
            statusRequestFields(source.store, source.rowCount, source.index, source.delims, item, source.folder);
        c.text = statusRequestText(fields, envelope, source.delims, port.now());
        // Each terminator character ends one segment, so their count is the segment count.
        for (char ch : c.text) c.segments += ch == source.delims.term;
        return c;
    });
}

CreateResult createClaimExtract(Platform& port, const ItemSource& source, std::int64_t item, std::int64_t occurrence) {
    return createFile(port, source, "837", k837Title, proposedName("837", claimIdOf(source, item, occurrence)),
                      [&] { return extractContent(source, item, "837"); });
}

CreateResult createRemitExtract(Platform& port, const ItemSource& source, std::int64_t claim) {
    // The 835 name takes no claim ID, so every remittance extract proposes "remittance.835".
    return createFile(port, source, "835", k835Title, proposedName("835", ""),
                      [&] { return extractContent(source, claim, "835"); });
}

void registerClaimFileViews() {
    // The item views hand over their store and item index; a caller without an index gets one over file_item.
    auto run = [](Platform& port, const x12::SegmentStore& store, const x12::StoreRequest& request, auto operation) {
        // ItemSource holds a reference to its index, so own must outlive operation; it is filled
        // only when the request has no index.
        std::vector<std::size_t> own;
        if (!request.index) own = x12::buildItemIndex(store, 1);
        // A rowCount of 0 in the request means every row of the store; the empty folder means the
        // current directory.
        const ItemSource source{store,
                                request.rowCount ? request.rowCount : store.size(),
                                request.index ? *request.index : own,
                                store.delims(),
                                request.file,
                                {}};
        operation(port, source, request);
    };
    x12::registerStoreView(
        x12::kCreate837View, [run](Platform& port, const x12::SegmentStore& store, const x12::StoreRequest& request) {
            run(port, store, request, [](Platform& p, const ItemSource& s, const x12::StoreRequest& r) {
                // The occurrence from the request chooses whose CLAIMID names the file.
                createClaimExtract(p, s, r.item, r.occurrence);
            });
        });
    x12::registerStoreView(
        x12::kCreate276View, [run](Platform& port, const x12::SegmentStore& store, const x12::StoreRequest& request) {
            run(port, store, request, [](Platform& p, const ItemSource& s, const x12::StoreRequest& r) {
                createStatusRequest(p, s, r.item, r.occurrence);
            });
        });
    x12::registerStoreView(
        x12::kCreate835View, [run](Platform& port, const x12::SegmentStore& store, const x12::StoreRequest& request) {
            run(port, store, request,
                [](Platform& p, const ItemSource& s, const x12::StoreRequest& r) { createRemitExtract(p, s, r.item); });
        });
}

}  // namespace edi::claimfiles
