#pragma once
// Builders of small X12 files for tests: segments written with '*' and ':' are translated to any delimiters, and
// the ISA header is laid out at its fixed width so the delimiters sit at bytes 104 to 106.
#include <string>
#include <vector>

namespace edi::test {

// A fixed-width ISA segment (without terminator) with the given separators, version and control number.
inline std::string isaSegment(char e = '*', char s = ':', const std::string& version = "00501",
                              const std::string& control = "000000001") {
    std::string isa = "ISA*00*          *00*          *ZZ*SENDER         *ZZ*RECEIVER       *261213*1200*^*" + version +
                      "*" + control + "*0*P*:";
    for (char& c : isa) {
        if (c == '*') c = e;
    }
    isa.back() = s;
    return isa;  // 106 bytes with its terminator
}

// Joins segments with `term` (and `after` after each terminator), translating '*' and ':'.
inline std::string x12File(const std::vector<std::string>& segments, char e = '*', char s = ':', char term = '~',
                           const std::string& after = "") {
    std::string out;
    for (const std::string& seg : segments) {
        std::string t = seg;
        for (char& c : t) {
            if (c == '*')
                c = e;
            else if (c == ':')
                c = s;
        }
        out += t;
        out += term;
        out += after;
    }
    return out;
}

// An 837P interchange with `providers` billing-provider HLs, the subscribers spread over them, one claim each.
inline std::vector<std::string> claims837(int providers, int subscribers) {
    std::vector<std::string> s = {isaSegment(),
                                  "GS*HC*S*R*20261213*1200*1*X*005010X222A1",
                                  "ST*837*0001*005010X222A1",
                                  "BHT*0019*00*1*20261213*1200*CH",
                                  "NM1*41*2*SUBMITTER*****46*111",
                                  "PER*IC*JANE*TE*5555551212",
                                  "NM1*40*2*RECEIVER*****46*222"};
    int hl = 0, sub = 0;
    for (int p = 1; p <= providers; ++p) {
        int parent = ++hl;
        s.push_back("HL*" + std::to_string(parent) + "**20*1");
        s.push_back("NM1*85*2*PROVIDER " + std::to_string(p) + "*****XX*1234567893");
        int mine = subscribers / providers + (p <= subscribers % providers ? 1 : 0);
        for (int k = 0; k < mine; ++k) {
            ++sub;
            s.push_back("HL*" + std::to_string(++hl) + "*" + std::to_string(parent) + "*22*0");
            s.push_back("SBR*P*18*******MB");
            s.push_back("NM1*IL*1*DOE" + std::to_string(sub) + "*JOHN****MI*ID" + std::to_string(sub));
            s.push_back("CLM*C" + std::to_string(sub) + "*100***11:B:1*Y*A*Y*Y");
            s.push_back("LX*1");
            s.push_back("SV1*HC:99213*100*UN*1***1");
        }
    }
    s.push_back("SE*" + std::to_string(s.size() - 1) + "*0001");
    s.push_back("GE*1*1");
    s.push_back("IEA*1*000000001");
    return s;
}

}  // namespace edi::test
