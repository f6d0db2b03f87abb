#pragma once
// Files for the claim file tests, laid out as real files arrive (a line break after each terminator), and a loader
// that reads them as the X12 File Utility tab does: items numbered over the whole file.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "claimfiles/create_files.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"
#include "support/x12_fixtures.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::claimfiles::test {

using edi::test::isaSegment;

// One professional 5010 set of three items under one billing provider: item 1 a subscriber who is the patient, item
// 2 a subscriber with a patient level and the claim 12345 (place of service 11, frequency 1, a medical record number,
// a service date range), item 3 a subscriber whose claim has no ID, no place of service and no service date.
inline std::vector<std::string> threeItems837() {
    return {isaSegment('*', ':', "00501", "000000007"),
            "GS*HC*APPSENDER*APPRECEIVER*20260110*0930*77*X*005010X222A1",
            "ST*837*0042*005010X222A1",
            "BHT*0019*00*B1*20260110*0930*CH",
            "NM1*41*2*SUBMITTER CO*****46*S111",
            "PER*IC*JANE*TE*5555551212",
            "NM1*40*2*RECEIVER CO*****46*R222",
            "HL*1**20*1",
            "NM1*85*2*BILLING ONE*****XX*1111111111",
            "N3*1 MAIN ST",
            "N4*TOWN*CA*90001",
            "REF*EI*951234567",
            "HL*2*1*22*0",
            "SBR*P*18*GRP1******CI",
            "NM1*IL*1*ALPHA*ANN****MI*SUB1",
            "DMG*D8*19700101*F",
            "NM1*PR*2*ACME INSURANCE*****PI*PAYER1",
            "CLM*CLAIM-1*100***11:B:1*Y*A*Y*Y",
            "HI*ABK:J449",
            "LX*1",
            "SV1*HC:99213*100*UN*1***1",
            "DTP*472*D8*20260105",
            "HL*3*1*22*1",
            "SBR*P*18*GRP2******CI",
            "NM1*IL*1*BRAVO*BEN*K***MI*SUB2",
            "DMG*D8*19650203*M",
            "NM1*PR*2*BETA HEALTH*****PI*PAYER2",
            "HL*4*3*23*0",
            "PAT*19",
            "NM1*QC*1*BRAVO*BOB",
            "CLM*12345*250.5***11:B:1*Y*A*Y*Y",
            "REF*EA*MRN-77",
            "HI*ABK:R05",
            "LX*1",
            "SV1*HC:99214*250.5*UN*1***1",
            "DTP*472*RD8*20260101-20260103",
            "HL*5*1*22*0",
            "SBR*P*18*GRP3******MB",
            "NM1*IL*1*CHARLIE*CY****MI*SUB3",
            "NM1*PR*2*MEDICARE*****PI*MCR",
            "CLM**75",
            "LX*1",
            "SV1*HC:99212*75*UN*1***1",
            "SE*42*0042",
            "GE*1*77",
            "IEA*1*000000007"};
}

// An 835 whose every claim payment stands in a header number loop of its own (LX, TS3), followed by a provider
// adjustment.
inline std::vector<std::string> loopPerClaim835() {
    return {isaSegment('*', ':', "00501", "000000031"),
            "GS*HP*PAYERAPP*CLINICAPP*20260201*0800*31*X*005010X221A1",
            "ST*835*3101",
            "BPR*I*300*C*CHK************20260201",
            "TRN*1*CHECK31*1512345678",
            "N1*PR*ACME PAYER",
            "N1*PE*CLINIC*XX*1234567893",
            "LX*1",
            "TS3*1111111111*11*20261231*1*100",
            "CLP*P1*1*100*100*0*12*PCN1",
            "NM1*QC*1*ONE*ANN",
            "SVC*HC:99213*100*100**1",
            "LX*2",
            "TS3*2222222222*11*20261231*1*120",
            "CLP*P2*1*120*100*20*12*PCN2",
            "NM1*QC*1*TWO*BEN",
            "SVC*HC:99214*120*100**1",
            "CAS*PR*2*20",
            "LX*3",
            "TS3*3333333333*11*20261231*1*100",
            "CLP*P3*1*100*100*0*12*PCN3",
            "NM1*QC*1*THREE*CY",
            "PLB*1234567893*20261231*WO:ADJ*-0",
            "SE*22*3101",
            "GE*1*31",
            "IEA*1*000000031"};
}

// `segments` from index `from` up to, not including, `to`.
inline std::vector<std::string> slice(const std::vector<std::string>& segments, std::size_t from, std::size_t to) {
    return {segments.begin() + static_cast<std::ptrdiff_t>(from), segments.begin() + static_cast<std::ptrdiff_t>(to)};
}

// The index of the segment `text` in `segments` (fails the test when it is missing).
inline std::size_t at(const std::vector<std::string>& segments, std::string_view text) {
    const auto it = std::find(segments.begin(), segments.end(), text);
    EXPECT_NE(it, segments.end()) << text;
    return static_cast<std::size_t>(it - segments.begin());
}

// The segments of an X12 text: split at `term`, without the line breaks and indentation before each, without the
// end-of-file byte.
inline std::vector<std::string> segmentsOf(std::string_view text, char term = '~') {
    if (!text.empty() && text.back() == '\x1a') text.remove_suffix(1);
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(term, start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view s = text.substr(start, end - start);
        s.remove_prefix(std::min(s.size(), s.find_first_not_of(" \t\r\n")));
        if (!s.empty() || end < text.size()) out.emplace_back(s);
        start = end + 1;
    }
    return out;
}

// A file loaded as the X12 File Utility tab loads it, kept in a folder of its own.
struct LoadedFile {
    edi::test::TempDir dir;
    std::string path;
    x12::LoadResult load;
    std::vector<std::size_t> index;
    // What the create operations read, with the folder as the working folder.
    ItemSource source() const {
        return ItemSource{load.store, load.store.size(), index, load.delims, path, dir.path().string()};
    }
};

inline std::unique_ptr<LoadedFile> loadAsTab(const std::string& bytes, const std::string& name = "claims.x12") {
    auto l = std::make_unique<LoadedFile>();
    l->path = l->dir.write(name, bytes);
    edi::test::ScriptPlatform port;
    FileText text = readFileText(l->path);
    x12::LoadOptions options;
    options.wholeFileItems = true;
    options.isaOffset = x12::findIsaOffset(port, text);
    l->load = x12::loadFile(port, l->path, std::move(text), options);
    l->index = x12::buildItemIndex(l->load.store, 1);
    return l;
}

}  // namespace edi::claimfiles::test
