#pragma once
// The 276 health care claim status request (version 5010, implementation guide 005010X212) made from one item of a
// loaded 837: an interchange of one group and one transaction set asking the payer for the status of the item's first
// claim, with the subscriber, the submitter and the billing provider of the claim.
#include <cstdint>
#include <string>
#include <vector>

#include "base/platform.h"
#include "claimfiles/envelope_settings.h"
#include "x12/segment_store.h"

namespace edi::claimfiles {

// The values of item n that a 276 carries, read through the claim field model (claim-level fields of claim 1,
// item-level fields of the item).
struct StatusRequestFields {
    std::string payerName, payerId;                        // PAYOR / PAYORID, else PAYERNAME / PAYERID
    std::string submitterName, submitterId;                // SUBMITTERNAME, SUBMITTERID
    std::string providerName, providerIdCode, providerId;  // BILLINGPROVIDERNAME, ...IDCODE, ...ID
    std::string subDob, subSex, subLast, subFirst, subMiddle,
        subId;  // SUBDOB, SUBSEX, SUBLNAME, SUBFNAME, SUBMI, SUBID
    std::string claimId, posCode, frequencyCode, medicalRecord, claimAmount, serviceDate;
};

// The 276 values of `item` of `store` (item index `index`, rows below `rowCount`); user-defined fields (PAYOR,
// PAYORID) are read from the settings file of `folder`.
StatusRequestFields statusRequestFields(const x12::SegmentStore& store, std::size_t rowCount,
                                        const std::vector<std::size_t>& index, x12::Delims delims, std::int64_t item,
                                        const std::string& folder = {});

// CTL394CONVA: the text of the 276 for `fields` under `envelope`, created at `at`, written with `delims` (segments
// directly after each other, each ended by the terminator; no end-of-file byte). The header envelope values must be
// valid (envelope.problem empty).
std::string statusRequestText(const StatusRequestFields& fields, const Envelope& envelope, x12::Delims delims,
                              const DateTime& at);

}  // namespace edi::claimfiles
