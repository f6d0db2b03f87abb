#pragma once
// Small 835 files for the remittance tests, laid out as real files arrive: a byte-order mark, CR LF after each
// terminator, a 5010 interchange with two transaction sets and a 4010 interchange after it.
#include <memory>
#include <string>
#include <vector>

#include "remit/remit_fields.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"
#include "support/x12_fixtures.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::test {

// Set 0001: claim 1 (two claim-level CAS, a copay in the third triple, MOA, the REF families) and claim 2 (no NM1*QC,
// denied, followed by two PLB segments); set 0002: claim 3 with commas in its amounts. The 4010 interchange holds
// claim 4 with an MIA and one PLB. The payee of set 0001 has no N3 and no REF.
inline std::string remitFile() {
    const std::vector<std::string> s = {isaSegment('*', ':', "00501", "000000001"),
                                        "GS*HP*SENDER*RECEIVER*20260115*1200*1*X*005010X221A1",
                                        "ST*835*0001",
                                        "BPR*I*1250*D*CHK************20260115",
                                        "TRN*1*TRACE1*1512345678*SUPP1",
                                        "REF*EV*RECEIVER1",
                                        "DTM*405*20260110",
                                        "N1*PR*ACME PAYER",
                                        "N3*PO BOX 1*SUITE 2",
                                        "N4*HARTFORD*CT*06101",
                                        "N1*PE*CLINIC*XX*1234567893",
                                        "N4*ALBANY*NY*12207",
                                        "LX*1",
                                        "CLP*PAT1*19*1250*950*150*AM*CLAIM1*11*1",
                                        "CAS*CO*45*30**253*20",
                                        "CAS*OA*23*0",
                                        "NM1*QC*1*DOE*JANE*Q***MI*MEMBER1",
                                        "NM1*IL*1*DOE*JOHN****MI*SUB1",
                                        "NM1*82*1*SMITH*ANN****XX*1999999984",
                                        "MOA***MA01*MA02",
                                        "REF*EA*MRN1",
                                        "REF*1L*GRP1",
                                        "DTM*232*20260101",
                                        "DTM*233*20260102",
                                        "DTM*050*20260105",
                                        "AMT*AU*1250",
                                        "QTY*CA*2",
                                        "SVC*HC:99213:25:59*1000*800**1",
                                        "DTM*472*20260101",
                                        "CAS*PR*1*50**2*30**3*20",
                                        "CAS*CO*45*100",
                                        "AMT*B6*900",
                                        "REF*6R*LINE1",
                                        "LQ*HE*N130",
                                        "SVC*HC:85025*250*200**1",
                                        "CAS*PR*45*10**2*40",
                                        "CAS*CO*45*0",
                                        "AMT*B6*240",
                                        "CLP*PAT2*4*100*0*0*MC*CLAIM2",
                                        "SVC*HC:99214*100*0**1",
                                        "CAS*CO*50*100",
                                        "PLB*1234567893*20261231*WO:ADJ1*-10*FB:ADJ2*5",
                                        "PLB*1234567893*20261231*L6:INT1*2.5",
                                        "SE*42*0001",
                                        "ST*835*0002",
                                        "BPR*I*1000*C*ACH",
                                        "N1*PR*SECOND PAYER",
                                        "N1*PE*CLINIC*XX*1234567893",
                                        "LX*1",
                                        "CLP*PAT3*2*1,250.00*1,000.00*250*12*CLAIM3",
                                        "NM1*QC*1*POE*ANN",
                                        "SVC*HC:99215*1,250.00*1,000.00**1",
                                        "CAS*PR*3*250",
                                        "SE*9*0002",
                                        "GE*2*1",
                                        "IEA*1*000000001",
                                        isaSegment('*', ':', "00401", "000000002"),
                                        "GS*HP*SENDER*RECEIVER*20260115*1200*2*X*004010X091A1",
                                        "ST*835*0003",
                                        "BPR*I*10.5*C*ACH",
                                        "TRN*1*TRACE2*1512345678",
                                        "N1*PR*OTHER PAYER",
                                        "N1*PE*CLINIC2*XX*1234567893",
                                        "REF*TJ*999999999",
                                        "LX*1",
                                        "CLP*PAT4*21*10*10.5*0*12*CLAIM4",
                                        "NM1*QC*1*ROE*JIM",
                                        "MIA*0*1*2",
                                        "SVC*HC:99215*10*10.5**1",
                                        "PLB*1234567893*20261231*WO*3",
                                        "SE*12*0003",
                                        "GE*1*2",
                                        "IEA*1*000000002"};
    return "\xEF\xBB\xBF" + x12File(s, '*', ':', '~', "\r\n");
}

// A loaded file with its item index over file_item.
struct LoadedRemit {
    TempDir dir;
    x12::Delims delims;
    x12::SegmentStore store;
    std::vector<std::size_t> index;
};

// `bytes` loaded as the X12 File Utility tab loads (every counter numbers over the whole file) or, with
// `tabLoad` false, as the viewer loads (set_item and ichg_item restart at each ST and ISA).
inline std::unique_ptr<LoadedRemit> loadRemit(const std::string& bytes, bool tabLoad = true) {
    auto l = std::make_unique<LoadedRemit>();
    const std::string path = l->dir.write("remit.835", bytes);
    ScriptPlatform port;
    const std::uint64_t isa = x12::findIsaOffset(port, path);
    l->delims = x12::readDelims(port, path, isa);
    l->store = tabLoad ? x12::loadForMainWindow(port, path, l->delims.term, l->delims.elem, l->delims.sub,
                                                x12::loopIdentifiers())
                       : x12::loadX12(port, path, isa);
    l->index = x12::buildItemIndex(l->store, 1);
    return l;
}

}  // namespace edi::test
