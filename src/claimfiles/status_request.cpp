#include "claimfiles/status_request.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "base/text.h"
#include "claims/claim_fields.h"
#include "claims/field_table.h"
#include "claims/user_fields.h"
#include "exports/export_files.h"

namespace edi::claimfiles {

namespace {

std::string digits(int value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

// Appends one segment: the identifier, each element after an element separator, the terminator.
void segment(std::string& out, x12::Delims d, std::string_view id, std::initializer_list<std::string_view> elements) {
    out += id;
    for (std::string_view e : elements) {
        out += d.elem;
        out += e;
    }
    out += d.term;
}

}  // namespace

StatusRequestFields statusRequestFields(const x12::SegmentStore& store, std::size_t rowCount,
                                        const std::vector<std::size_t>& index, x12::Delims delims, std::int64_t item,
                                        const std::string& folder) {
    claims::ClaimFieldReader reader(store, index, rowCount, delims, claims::ClaimFieldReader::Lookup::Walk);
    const std::vector<claims::UserField> userFields = claims::readUserFields(exports::inFolder(folder, "vx.ini"));
    auto claim = [&](std::string_view name) {
        return reader.claimValue(claims::resolveField(name, userFields), item, 1);
    };
    auto header = [&](std::string_view name) {
        return reader.headerValue(claims::resolveField(name, userFields), item);
    };
    StatusRequestFields f;
    // PAYOR and PAYORID are no fields of the claim model: only user-defined fields of those names give them. Without
    // them the payer's name and its ID after the qualifier PI would be empty, which no receiver takes (an ID
    // qualifier needs its ID), so the claim's own payer stands in.
    f.payerName = claim("PAYOR");
    if (isBlank(f.payerName)) f.payerName = claim("PAYERNAME");
    f.payerId = claim("PAYORID");
    if (isBlank(f.payerId)) f.payerId = claim("PAYERID");
    f.submitterName = header("SUBMITTERNAME");
    f.submitterId = header("SUBMITTERID");
    f.providerName = header("BILLINGPROVIDERNAME");
    f.providerIdCode = header("BILLINGPROVIDERIDCODE");
    f.providerId = header("BILLINGPROVIDERID");
    f.subDob = claim("SUBDOB");
    f.subSex = claim("SUBSEX");
    f.subLast = claim("SUBLNAME");
    f.subFirst = claim("SUBFNAME");
    f.subMiddle = claim("SUBMI");
    f.subId = claim("SUBID");
    f.claimId = claim("CLAIMID");
    f.posCode = claim("POSCODE");
    f.frequencyCode = claim("FREQUENCYCODE");
    f.medicalRecord = claim("MEDICALRECORDNUMBER");
    f.claimAmount = claim("CLAIMAMT");
    f.serviceDate = claim("DOS1");
    return f;
}

std::string statusRequestText(const StatusRequestFields& f, const Envelope& env, x12::Delims d, const DateTime& at) {
    const std::string yymmdd = digits(at.year % 100, 2) + digits(at.month, 2) + digits(at.day, 2);
    const std::string ccyymmdd = digits(at.year, 4) + digits(at.month, 2) + digits(at.day, 2);
    const std::string hhmm = digits(at.hour, 2) + digits(at.minute, 2);
    const std::string tenBlanks(10, ' ');
    const std::string_view guide = "005010X212";

    std::string out;
    segment(out, d, "ISA",
            {"00", tenBlanks, "00", tenBlanks, "ZZ", env.senderId, "ZZ", env.receiverId, yymmdd, hhmm, env.repetition,
             "00501", env.controlNumber, "1", env.usage, std::string_view(&d.sub, 1)});
    segment(out, d, "GS", {"HR", env.appSender, env.appReceiver, ccyymmdd, hhmm, env.groupControl, "X", guide});
    std::size_t segments = 0;
    auto add = [&](std::string_view id, std::initializer_list<std::string_view> elements) {
        segment(out, d, id, elements);
        ++segments;
    };
    // The 5010 guide asks for the guide's name in ST03 and the creation date in BHT04; the date stays in BHT03 too,
    // where it serves as the request's reference.
    add("ST", {"276", env.setControl, guide});
    add("BHT", {"0010", "13", ccyymmdd, ccyymmdd});
    add("HL", {"1", "", "20", "1"});
    add("NM1", {"PR", "2", f.payerName, "", "", "", "", "PI", f.payerId});
    add("HL", {"2", "1", "21", "1"});
    add("NM1", {"41", "2", f.submitterName, "", "", "", "", "46", f.submitterId});
    add("HL", {"3", "2", "19", "1"});
    const bool npi = f.providerIdCode == "XX";
    add("NM1", {"1P", "2", f.providerName, "", "", "", "", npi ? "XX" : "SV", f.providerId});
    add("HL", {"4", "3", "22", "0"});
    add("DMG", {"D8", f.subDob, f.subSex});
    // At the subscriber level (HL03 22) the 5010 guide names the subscriber with the qualifier IL.
    add("NM1", {"IL", "1", f.subLast, f.subFirst, f.subMiddle, "", "", "MI", f.subId});
    add("TRN", {"1", f.claimId});
    if (!isBlank(f.posCode)) add("REF", {"BLT", f.posCode + f.frequencyCode});
    if (!isBlank(f.medicalRecord)) add("REF", {"EA", f.medicalRecord});
    add("AMT", {"T3", f.claimAmount});
    // The claim service date has the 5010 qualifier 472. A date range (a line dated with RD8) is the range already;
    // a single date makes the range of that one day; without a date the segment would carry no date and is left out.
    const std::string_view date = trim(f.serviceDate);
    if (!date.empty()) {
        const std::string range =
            date.find('-') != std::string_view::npos ? std::string(date) : std::string(date) + "-" + std::string(date);
        add("DTP", {"472", "RD8", range});
    }
    add("SE", {std::to_string(segments + 1), env.setControl});
    segment(out, d, "GE", {"1", env.groupControl});
    segment(out, d, "IEA", {"1", env.controlNumber});
    return out;
}

}  // namespace edi::claimfiles
