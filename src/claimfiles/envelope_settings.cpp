#include "claimfiles/envelope_settings.h"

#include <optional>
#include <vector>

#include "base/line_loader.h"
#include "base/settings.h"
#include "base/text.h"
#include "exports/export_files.h"
#include "x12/envelope.h"

namespace edi::claimfiles {

namespace {

constexpr std::size_t kIdWidth = 15;
constexpr std::size_t kControlWidth = 9;
constexpr std::size_t kSetControlLeast = 4;

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool isAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// An interchange ID: blanks on the right are padding, not part of it (an interchange header that is not fixed-width
// may carry more or fewer); the ID is padded again to the field's 15 characters.
std::optional<std::string> interchangeId(std::string_view value) {
    std::string id(trimRight(value));
    if (id.size() > kIdWidth) return std::nullopt;
    id.append(kIdWidth - id.size(), ' ');
    return id;
}

// The repetition separator of a 5010 interchange header. The loaded file's own, when it is a 5010 file with a
// separator that is no letter, digit or blank, keeps what its data was written against; otherwise the usual "^",
// or the first of a few other marks that none of the three delimiters already is.
std::string repetitionSeparator(const x12::SegmentStore& store, x12::Delims d) {
    auto usable = [&](char c) {
        return c != ' ' && !isAlphanumeric(c) && c != d.term && c != d.elem && c != d.sub &&
               static_cast<unsigned char>(c) >= 32;
    };
    for (std::size_t r = 1; r <= store.size(); ++r) {
        if (store.kind(r) != x12::SegKind::ISA) continue;
        const std::string_view own = store.element(r, 11);
        if (store.element(r, 12) == "00501" && own.size() == 1 && usable(own[0])) return std::string(own);
        break;
    }
    for (char c : {'^', '{', '|', '`', '!'})
        if (usable(c)) return std::string(1, c);
    return "^";
}

}  // namespace

std::string envelopeSetting(int selector, const std::string& folder) {
    if (selector < 1 || selector > static_cast<int>(std::size(kEnvelopeKeys))) return {};
    const std::string_view key = kEnvelopeKeys[selector - 1];
    const std::optional<std::string> file = exports::findInFolder(folder, kSettingsFile);
    if (!file) return {};
    bool open = false;
    for (const std::string& line : readSettingsLines(*file)) {
        if (line.starts_with("[X12]")) {
            open = true;
        } else if (line == "COMMAND=0") {
            open = false;
        } else if (open && line.starts_with(key)) {
            return line.substr(key.size());
        }
    }
    return {};
}

Envelope envelopeFor(const x12::SegmentStore& store, x12::Delims delims, const std::string& folder) {
    Envelope e;
    auto setting = [&](int selector, std::string_view headerField, std::string_view fallback) {
        std::string value = envelopeSetting(selector, folder);
        if (value.empty() && !headerField.empty()) value = x12::headerFieldValue(store, headerField);
        if (value.empty()) value = std::string(fallback);
        return value;
    };
    auto note = [&](std::string text) {
        if (e.problem.empty()) e.problem = std::move(text);
    };

    const std::string sender = setting(1, "INTERCHANGESENDERID", "");
    const std::string receiver = setting(2, "INTERCHANGERECEIVERID", "");
    if (auto id = interchangeId(sender))
        e.senderId = *id;
    else
        note("The interchange sender ID \"" + sender +
             "\" (ISA06= in [X12] of vx.ini, or the loaded file's) is longer "
             "than 15 characters.");
    if (auto id = interchangeId(receiver))
        e.receiverId = *id;
    else
        note("The interchange receiver ID \"" + receiver +
             "\" (ISA08= in [X12] of vx.ini, or the loaded file's) is "
             "longer than 15 characters.");

    // The interchange control number is a number of exactly nine digits: a shorter one gets the zeros a receiver
    // expects on its left (blanks there would make it no number at all).
    const std::string control = setting(3, "", "000000001");
    if (allDigits(control) && control.size() <= kControlWidth)
        e.controlNumber = std::string(kControlWidth - control.size(), '0') + control;
    else
        note("The interchange control number \"" + control +
             "\" (ISA13= in [X12] of vx.ini) is not a number of up "
             "to 9 digits.");

    e.usage = setting(4, "", "P");
    if (e.usage.size() > 1) e.usage = "P";
    e.repetition = repetitionSeparator(store, delims);

    e.appSender = setting(5, "APPLICATIONSENDERID", "");
    e.appReceiver = setting(6, "APPLICATIONRECEIVERID", "");

    e.groupControl = setting(7, "", "1001");
    if (!allDigits(e.groupControl) || e.groupControl.size() > kControlWidth)
        note("The group control number \"" + e.groupControl +
             "\" (GS6= in [X12] of vx.ini) is not a number of up "
             "to 9 digits.");

    // A transaction set control number has 4 to 9 characters: the default 101 and other short numbers get zeros on
    // their left.
    e.setControl = setting(8, "", "101");
    if (e.setControl.size() > kControlWidth)
        note("The transaction set control number \"" + e.setControl +
             "\" (ST2= in [X12] of vx.ini) is longer than "
             "9 characters.");
    else if (e.setControl.size() < kSetControlLeast)
        e.setControl = std::string(kSetControlLeast - e.setControl.size(), '0') + e.setControl;
    return e;
}

}  // namespace edi::claimfiles
