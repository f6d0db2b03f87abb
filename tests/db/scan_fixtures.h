/*
 * Builds the scan tests' data folder out of segment lists. envelope wraps a body in ISA and GS
 * headers and GE and IEA trailers. claimSet builds one 837 transaction set. writeDataFolder
 * combines both with hand-written sets and writes each file through x12File with its own line
 * ending. Every envelope gets the same GS and GE whatever its body, so envelopes differ only in
 * their interchange control number and version.
 */
#pragma once
// A data folder as users have them: an 837P (behind a byte-order mark, CR LF after each segment) whose first claim
// has four service lines of which the third has no procedure, an 835 of two claim payments, a 277 of three
// subscribers, a 997, a text file, an 837 of two interchanges and one of two transaction sets.
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/x12_fixtures.h"

namespace edi::test {

// IEA repeats the ISA control number passed in, so two envelopes in one file are told apart by it
// alone, as 000000011 and 000000012 below.
inline std::vector<std::string> envelope(std::vector<std::string> body, const std::string& control = "000000001",
                                         const std::string& version = "00501") {
    std::vector<std::string> s = {isaSegment('*', ':', version, control), "GS*HC*S*R*20240115*1345*1*X*005010X222A1"};
    s.insert(s.end(), body.begin(), body.end());
    s.push_back("GE*1*1");
    s.push_back("IEA*1*" + control);
    return s;
}

// Each service line charges 40 and the CLM amount is 40 times the line count, so a claim's total
// matches its lines. With lines = 2 this gives CLM*C0001*80, SV1 codes 99211 and 99212, and dates
// 20240111 and 20240112.
inline std::vector<std::string> claimSet(const std::string& st02, const std::string& subscriber, int lines = 1) {
    std::vector<std::string> s = {"ST*837*" + st02 + "*005010X222A1",
                                  "BHT*0019*00*B" + st02 + "*20240115*1345*CH",
                                  "NM1*41*2*SUBMITTER*****46*111",
                                  "NM1*40*2*RECEIVER*****46*222",
                                  "HL*1**20*1",
                                  "NM1*85*2*CLINIC*****XX*1234567893",
                                  "HL*2*1*22*0",
                                  "SBR*P*18*******MB",
                                  "NM1*IL*1*" + subscriber + "*ANN****MI*ID9",
                                  "CLM*C" + st02 + "*" + std::to_string(40 * lines) + "***11:B:1*Y*A*Y*Y"};
    for (int l = 1; l <= lines; ++l) {
        s.push_back("LX*" + std::to_string(l));
        s.push_back("SV1*HC:9921" + std::to_string(l) + "*40*UN*1***1");
        s.push_back("DTP*472*D8*2024011" + std::to_string(l));
    }
    // SE counts the segments from ST through SE; SE is not pushed yet, hence size + 1. With one
    // line, 10 header segments and 3 line segments give SE*14.
    s.push_back("SE*" + std::to_string(s.size() + 1) + "*" + st02);
    return s;
}

// Writes the data folder's files into `dir` and returns the folder's path.
inline std::string writeDataFolder(const TempDir& dir) {
    // Claim C100's 310 is the sum of its four lines, 100 + 60 + 50 + 100, and the third SV1 has
    // nothing after HC:. The second subscriber's HL*3 has a child HL*4 of code 23 whose PAT and
    // NM1*QC make claim C200's patient a dependent.
    const std::vector<std::string> claims = envelope({
        "ST*837*0001*005010X222A1",
        "BHT*0019*00*B1*20240115*1345*CH",
        "NM1*41*2*SUBMITTER*****46*111",
        "NM1*40*2*RECEIVER*****46*222",
        "HL*1**20*1",
        "NM1*85*2*CLINIC*****XX*1234567893",
        "HL*2*1*22*0",
        "SBR*P*18*******MB",
        "NM1*IL*1*DOE*JOHN*Q***MI*ID1",
        "CLM*C100*310***11:B:1*Y*A*Y*Y",
        "LX*1",
        "SV1*HC:99213*100*UN*1***1",
        "DTP*472*D8*20240110",
        "LX*2",
        "SV1*HC:85025*60*UN*1***1",
        "DTP*472*D8*20240111",
        "LX*3",
        "SV1*HC:*50*UN*1***1",
        "DTP*472*D8*20240112",
        "LX*4",
        "SV1*HC:36415*100*UN*1***1",
        "DTP*472*D8*20240113",
        "HL*3*1*22*1",
        "SBR*P*01*******MB",
        "NM1*IL*1*ROE*RICHARD****MI*ID2",
        "HL*4*3*23*0",
        "PAT*19",
        "NM1*QC*1*ROE*RITA*M",
        "CLM*C200*75***11:B:1*Y*A*Y*Y",
        "LX*1",
        "SV1*HC:99212*75*UN*1***1",
        "DTP*472*D8*20240114",
        "SE*32*0001",
    });
    // The three bytes are the UTF-8 byte-order mark, placed before ISA.
    dir.write("a837.x12", "\xEF\xBB\xBF" + x12File(claims, '*', ':', '~', "\r\n"));

    // The amounts agree across levels: PCN1 charges 160 (100 + 60) and is paid 120 (80 + 40 on its
    // SVCs), PCN2 is paid its 75 in full, and BPR's 195 is 120 + 75.
    const std::vector<std::string> remittance = envelope({
        "ST*835*0001",
        "BPR*I*195*C*CHK************20240120",
        "TRN*1*TRACE123*1512345678",
        "N1*PR*PAYER",
        "N1*PE*CLINIC*XX*1234567893",
        "LX*1",
        "CLP*PCN1*1*160*120**12*ICN1",
        "NM1*QC*1*DOE*JANE*Q***MI*M1",
        "NM1*IL*1*DOE*JOHN****MI*S1",
        "SVC*HC:99213*100*80",
        "DTM*472*20240110",
        "AMT*B6*90",
        "SVC*HC:85025*60*40",
        "DTM*472*20240111",
        "AMT*B6*50",
        "CLP*PCN2*1*75*75**12*ICN2",
        "NM1*QC*1*ROE*RITA****MI*M2",
        "SVC*HC:99212*75*75",
        "DTM*472*20240114",
        "SE*20*0001",
    });
    dir.write("b835.x12", x12File(remittance, '*', ':', '~', "\n"));

    // Three subscriber levels of code 22 sit under one provider, each with its own TRN and STC;
    // the third subscriber has a dependent level of code 23.
    const std::vector<std::string> status = envelope({
        "ST*277*0001*005010X212",
        "BHT*0010*08*277X212*20050916*0810*DG",
        "HL*1**20*1",
        "NM1*PR*2*ABC INSURANCE*****PI*12345",
        "HL*2*1*21*1",
        "NM1*41*2*XYZ SERVICE*****46*X67E",
        "HL*3*2*19*1",
        "NM1*1P*2*HOME HOSPITAL*****XX*1666666661",
        "HL*4*3*22*0",
        "NM1*IL*1*SMITH*FRED****MI*123456789A",
        "TRN*2*ABCXYZ1",
        "STC*P3:317*20050913**8513.88",
        "HL*5*3*22*0",
        "NM1*IL*1*JONES*MARY****MI*234567890A",
        "TRN*2*ABCXYZ2",
        "STC*F0:3*20050915**7599.00*7599.00",
        "HL*6*3*22*1",
        "NM1*IL*1*MANN*JOHN****MI*345678901",
        "HL*7*6*23",
        "NM1*QC*1*MANN*JOSEPH",
        "TRN*2*ABCXYC3",
        "STC*F2:88:QC*20050612**150.00*0.00",
        "SE*23*0001",
    });
    dir.write("c277.x12", x12File(status, '*', ':', '~', "\r\n"));

    // Built without envelope, so it carries version 00401 and its own GS; GE and IEA repeat its
    // group and interchange control numbers.
    dir.write(
        "d997.x12",
        x12File({isaSegment('*', ':', "00401", "903041036"), "GS*FA*S*R*20090304*103618*3444*X*004010", "ST*997*0001",
                 "AK1*HP*3444", "AK2*835*40731", "AK5*A", "AK9*A*1*1*1", "SE*6*0001", "GE*1*3444", "IEA*1*903041036"},
                '*', ':', '~', "\n"));
    // This file does not begin with ISA, so it is the folder's one non-X12 file.
    dir.write("e.txt", "Claims for January\r\n");

    // Two interchanges in one file, one claim each.
    std::vector<std::string> two = envelope(claimSet("0001", "FIRST"), "000000011");
    const std::vector<std::string> second = envelope(claimSet("0001", "SECOND", 2), "000000012");
    two.insert(two.end(), second.begin(), second.end());
    dir.write("f_interchanges.x12", x12File(two, '*', ':', '~', "\n"));

    // Two transaction sets in one group.
    std::vector<std::string> sets = claimSet("0001", "ALPHA");
    const std::vector<std::string> other = claimSet("0002", "BETA", 3);
    sets.insert(sets.end(), other.begin(), other.end());
    dir.write("g_sets.x12", x12File(envelope(sets, "000000013"), '*', ':', '~', "\n"));
    // The files sit directly in the returned directory.
    return dir.path().string();
}

}  // namespace edi::test
