#pragma once
// The interchange, group and transaction set values of a created 276: the envelope settings of section "[X12]" of the
// settings file "vx.ini" in the working folder, with the loaded file's header values and fixed defaults where a
// setting is empty, made fit for the fixed-width interchange header.
#include <string>
#include <string_view>

#include "x12/segment_store.h"

namespace edi::claimfiles {

// The keys of section "[X12]", in the order of envelopeSetting's selectors 1 to 8.
inline constexpr std::string_view kEnvelopeKeys[] = {
    "ISA06=", "ISA08=", "ISA13=", "ISA15=", "GS2=", "GS3=", "GS6=", "ST2="};

// CTL39406L: the value of envelope setting `selector` (1 "ISA06=" to 8 "ST2=") in section "[X12]" of the settings
// file of `folder` ("" the working directory), upper-cased as the line loader delivers it; "" when the file, the
// section or the key is missing, or the selector is not 1 to 8.
std::string envelopeSetting(int selector, const std::string& folder = {});

// The envelope of a created 276.
struct Envelope {
    std::string senderId;       // ISA06, 15 characters
    std::string receiverId;     // ISA08, 15 characters
    std::string controlNumber;  // ISA13 and IEA02, 9 digits
    std::string usage;          // ISA15
    std::string repetition;     // ISA11, the repetition separator of a 5010 interchange
    std::string appSender;      // GS02
    std::string appReceiver;    // GS03
    std::string groupControl;   // GS06 and GE02
    std::string setControl;     // ST02 and SE02, 4 to 9 characters
    std::string problem;        // why no valid header can be made of the values ("" when one can)
};

// The envelope of a 276 made from item data of `store` (delimiters `delims`): each value from its setting in `folder`,
// or, when that is empty, from the loaded file's interchange and group header (sender and receiver IDs and codes) or
// the default ("000000001", "P", "1001", "101"). The IDs are padded with blanks to 15 characters and the control
// numbers with zeros to 9 (ISA13) and 4 (ST02) characters, as their fixed or least widths ask; a value that cannot
// fit (an ID over 15 characters, a control number that is not a number of up to 9 digits) is named in `problem`.
Envelope envelopeFor(const x12::SegmentStore& store, x12::Delims delims, const std::string& folder = {});

}  // namespace edi::claimfiles
