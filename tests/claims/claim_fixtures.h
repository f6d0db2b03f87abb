/*
 * Turns segment lists into loaded stores and checks claim field values against expected strings.
 * loadSegments joins a fixture's segments by passing '*', ':', '~' and a newline to x12File, then
 * hands the bytes to loadFile. The resulting LoadedFile keeps the store, its item index and the
 * delimiters together, so every later read uses the same three. expectFields runs each FieldCase
 * through fieldValue and compares the returned walked value with the expected string. A field can
 * therefore fail twice: once when the two readers disagree, and once when the walked value is
 * wrong.
 */
#pragma once
// Small 837 files for the claim field tests, and a loader that reads them as the X12 File Utility tab does. Every
// value read through fieldValue() is read twice, by the stateless system entry points (walking the store) and by an
// indexed reader, and the two must agree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "claims/claim_fields.h"
#include "support/script_platform.h"
#include "support/x12_fixtures.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::claims::test {

// A professional 5010 claim file: item 1 is a subscriber with a patient and two claims (the second claim with
// three lines), item 2 a subscriber with one claim. One billing provider with a pay-to provider.
inline std::vector<std::string> professional837() {
    // Besides the layout above, this file carries several unusual segments. REF*LU has no
    // identifier, CLAIM-B has two lines with a zero charge, and CLAIM-C's HI holds eleven codes
    // (ABK:R05 plus A01 to A10). CLAIM-C's line date is six digits under a D8 qualifier, and
    // CLAIM-A's first SV1 carries two modifiers and a two-pointer diagnosis composite.
    return {edi::test::isaSegment('*', ':', "00501"),
            "GS*HC*S*R*20261213*1200*1*X*005010X222A1",
            "ST*837*0001*005010X222A1",
            "BHT*0019*00*REF47*20261213*1200*CH",
            "NM1*41*2*SUBMITTER CO*****46*S111",
            "PER*IC*JANE*TE*5555551212*FX*5555551313",
            "NM1*40*2*RECEIVER CO*****46*R222",
            "HL*1**20*1",
            "NM1*85*2*BILLING ONE*****XX*1111111111",
            "N3*1 MAIN ST",
            "N4*TOWN*CA*90001",
            "REF*G2*BP-G2",
            "REF*EI*951234567",
            "PER*IC*BILLY*TE*5551112222",
            "NM1*87*2*PAYTO ONE*****XX*2222222222",
            "N3*PO BOX 9",
            "N4*CITY*CA*90002",
            "HL*2*1*22*1",
            "SBR*P*18*GRP1*GROUP NAME*****CI",
            "NM1*IL*1*DOE*JOHN*Q**JR*MI*SUB1",
            "N3*10 ELM ST*APT 2",
            "N4*SPRINGFIELD*IL*62701",
            "DMG*D8*19700101*M",
            "NM1*PR*2*ACME INSURANCE*****PI*PAYER1",
            "N3*PO BOX 100",
            "N4*HARTFORD*CT*06101",
            "HL*3*2*23*0",
            "PAT*19",
            "NM1*QC*1*DOE*JANE*R",
            "N3*10 ELM ST",
            "N4*SPRINGFIELD*IL*62701",
            "DMG*D8*20100505*F",
            "CLM*CLAIM-A*100***11:B:1*Y*A*Y*Y*P*AA:NY",
            "DTP*431*D8*20120301",
            "DTP*454*D8*20120302",
            "REF*G1*AUTH-A",
            "K3*ABCDEFG:XYZ",
            "NTE*ADD*NOTE A",
            "HI*ABK:25000*ABF:J449*ABF:E119*ABF:I10",
            "NM1*DN*1*REFER*RITA****XX*3333333333",
            "NM1*82*1*RENDER*RON****XX*4444444444",
            "REF*G2*REN-G2",
            "REF*LU",
            "REF*1G*REN-1G",
            "NM1*77*2*CLINIC SITE*****XX*5555555555",
            "N3*5 SITE RD",
            "N4*SITEVILLE*CA*90003",
            "SBR*S*18*GRP2******CI",
            "AMT*D*40",
            "OI***Y*P**Y",
            "NM1*IL*1*DOEOTHER*JOHN****MI*SUB1-S",
            "REF*SY*999",
            "NM1*PR*2*SECOND PAYER*****PI*PAYER2",
            "N3*2 SECOND ST",
            "N4*ALBANY*NY*12201",
            "LX*1",
            "SV1*HC:99213:25:59*60*UN*1*11**1:2",
            "DTP*472*RD8*20120315-20120320",
            "REF*6R*LINE1",
            "HCP*00*55**REPRICER1",
            "LX*2",
            "SV1*HC:85025*40*UN*2***1",
            "CLM*CLAIM-B*50.5***21:B:1*N*N*N*N",
            "DTP*454*D8*20120401",
            "HI*ABK:J44",
            "LX*1",
            "SV1*HC:99214*50.5*UN*1***1",
            "DTP*472*D8*20120402",
            "LX*2",
            "SV1*HC:36415*0*UN*1***1",
            "LX*3",
            "SV1*HC:81002*0*UN*1***1",
            "DTP*472*D8*20120405",
            "HL*4*1*22*0",
            "SBR*P*18*GRP3******MB",
            "NM1*IL*1*ROE*RICHARD****MI*SUB2",
            "NM1*PR*2*MEDICARE*****PI*MCR",
            "CLM*CLAIM-C*125***11:B:1*Y*A*Y*Y",
            "AMT*C4*12.5",
            "HI*ABK:R05*ABF:A01*ABF:A02*ABF:A03*ABF:A04*ABF:A05*ABF:A06*ABF:A07*ABF:A08*ABF:A09*ABF:A10",
            "LX*1",
            "SV1*HC:99212*125*UN*1***1",
            "DTP*472*D8*120501",
            "SE*87*0001",
            "GE*1*1",
            "IEA*1*000000001"};
}

// An institutional 4010 claim file: item 1 with the HI code families, CL1 and two revenue lines, item 2 one more
// claim with another HI*BF.
inline std::vector<std::string> institutional837() {
    // ICLM1 spreads its BF codes over two HI segments, three each, for six in all. Its DTP*435
    // holds twelve digits under D8. Its BE entries leave components empty before the amount. Its
    // second line is followed by LIN and CTP. ICLM2's only SV2 has an empty procedure element.
    return {edi::test::isaSegment('*', ':', "00401"),
            "GS*HC*S*R*20120110*1200*2*X*004010X096A1",
            "ST*837*0002*004010X096A1",
            "BHT*0019*00*REFI*20120110*1200*CH",
            "NM1*41*2*SUBI*****46*S9",
            "NM1*40*2*RECI*****46*R9",
            "HL*1**20*1",
            "NM1*85*2*HOSPITAL*****24*123456789",
            "N3*1 HOSPITAL DR",
            "N4*CITY*ST*11111",
            "HL*2*1*22*0",
            "SBR*P*18*******MB",
            "NM1*IL*1*SMITH*ANN****MI*ISUB",
            "NM1*PR*2*MEDICARE A*****PI*MCRA",
            "CLM*ICLM1*500***13:A:1**A*Y*Y",
            "DTP*096*TM*1130",
            "DTP*434*RD8*20120101-20120105",
            "DTP*435*D8*201201011200",
            "CL1*3*1*01",
            "REF*EA*MRN1",
            "HI*BK:4659",
            "HI*BF:V700*BF:V701*BF:V702",
            "HI*BF:V710*BF:V711*BF:V712",
            "HI*BR:8901:D8:20120102",
            "HI*BQ:8902:D8:20120103*BQ:8903:D8:20120104",
            "HI*BI:70:RD8:20120101-20120102",
            "HI*BH:11:D8:20111201*BH:22:D8:20111202",
            "HI*BE:80:::12.50:3*BE:81:::7",
            "HI*BG:01*BG:02",
            "HI*TC:T1",
            "NM1*71*1*ATTEND*ALICE****24*AT1",
            "REF*1G*ATT-1G",
            "REF*G2*ATT-G2",
            "NM1*FA*2*FACILITY FA*****XX*FA1",
            "N3*9 FA RD",
            "NM1*77*2*SITE 77*****XX*S77",
            "N3*77 SITE RD",
            "LX*1",
            "SV2*0450*HC:99284:25*300*UN*2*150",
            "DTP*472*D8*20120101",
            "LX*2",
            "SV2*0300*HC:80053*200*DA*1",
            "LIN**N4*12345678901",
            "CTP****2*UN",
            "HL*3*1*22*0",
            "SBR*P*18*******MB",
            "NM1*IL*1*JONES*BOB****MI*ISUB2",
            "CLM*ICLM2*75***13:A:1**A*Y*Y",
            "CL1*9*A*30",
            "HI*BF:X1*BF:X2*BF:X3",
            "LX*1",
            "SV2*0250**75*UN*1",
            "SE*52*0002",
            "GE*1*2",
            "IEA*1*000000001"};
}

// A dental 5010 claim: line 1 without a tooth, line 2 with tooth 3 and three surfaces.
inline std::vector<std::string> dental837() {
    return {edi::test::isaSegment('*', ':', "00501"),
            "GS*HC*S*R*20261213*1200*3*X*005010X224A2",
            "ST*837*0003*005010X224A2",
            "BHT*0019*00*REFD*20261213*1200*CH",
            "NM1*41*2*SUBD*****46*S7",
            "NM1*40*2*RECD*****46*R7",
            "HL*1**20*1",
            "NM1*85*2*DENTIST*****XX*7777777777",
            "HL*2*1*22*0",
            "SBR*P*18*******CI",
            "NM1*IL*1*TOOTHY*TOM****MI*D1",
            "CLM*DCLM*200***11:B:1*Y*A*Y*Y",
            "LX*1",
            "SV3*AD:D0120*80****1",
            "LX*2",
            "SV3*AD:D2150:XX*120****1",
            "TOO*JP*3*M:O:D",
            "SE*14*0003",
            "GE*1*3",
            "IEA*1*000000001"};
}

// Two billing-provider hierarchies: the first (no address, no pay-to) over subscribers ALPHA and BETA, the second
// (address, pay-to provider and secondary IDs, G2 before EI in the file) over GAMMA.
inline std::vector<std::string> twoHierarchies837() {
    // The second billing HL has an empty parent element, like the first. Its pay-to NM1*87 has no
    // identifier elements, and its REF segments follow an N3 with no N4.
    return {edi::test::isaSegment('*', ':', "00501"),
            "GS*HC*S*R*20261213*1200*4*X*005010X222A1",
            "ST*837*0004*005010X222A1",
            "BHT*0019*00*REFH*20261213*1200*CH",
            "NM1*41*2*SUBH*****46*S5",
            "NM1*40*2*RECH*****46*R5",
            "HL*1**20*1",
            "NM1*85*2*FIRST BILLER*****XX*1000000001",
            "REF*G2*FB-G2",
            "HL*2*1*22*0",
            "SBR*P*18",
            "NM1*IL*1*ALPHA*A****MI*A1",
            "CLM*A1*10***11:B:1",
            "LX*1",
            "SV1*HC:99211*10*UN*1",
            "HL*3*1*22*0",
            "SBR*P*18",
            "NM1*IL*1*BETA*B****MI*B1",
            "CLM*B1*20***11:B:1",
            "LX*1",
            "SV1*HC:99212*20*UN*1",
            "HL*4**20*1",
            "NM1*85*2*SECOND BILLER*****XX*2000000002",
            "N3*2 SECOND ST",
            "N4*TOWN2*TX*75001",
            "REF*G2*SB-G2",
            "REF*EI*SB-EI",
            "NM1*87*2*SECOND PAYTO",
            "N3*PAY ST",
            "REF*G2*PT-1",
            "REF*EI*PT-2",
            "HL*5*4*22*0",
            "SBR*P*18",
            "NM1*IL*1*GAMMA*G****MI*G1",
            "CLM*G1*30***11:B:1",
            "LX*1",
            "SV1*HC:99213*30*UN*1",
            "SE*36*0004",
            "GE*1*4",
            "IEA*1*000000001"};
}

// Two billing providers with one subscriber each: the items begin at the billing-provider HL (claim units).
inline std::vector<std::string> claimUnits837() {
    // The order of REF*EI and REF*G2 under UNIT ONE is the reverse of twoHierarchies837. UNIT TWO
    // has a pay-to provider but no address or REF segments of its own.
    return {edi::test::isaSegment('*', ':', "00501"),
            "GS*HC*S*R*20261213*1200*5*X*005010X222A1",
            "ST*837*0005*005010X222A1",
            "BHT*0019*00*REFU*20261213*1200*CH",
            "NM1*41*2*SUBU*****46*S6",
            "NM1*40*2*RECU*****46*R6",
            "HL*1**20*1",
            "NM1*85*2*UNIT ONE*****XX*111",
            "N3*1 UNIT RD",
            "REF*EI*U1-EI",
            "REF*G2*U1-G2",
            "HL*2*1*22*0",
            "SBR*P*18",
            "NM1*IL*1*SUBA****MI*UA",
            "REF*SY*123",
            "CLM*U1*10***11:B:1",
            "LX*1",
            "SV1*HC:99211*10*UN*1",
            "HL*3**20*1",
            "NM1*85*2*UNIT TWO*****XX*222",
            "NM1*87*2*UNIT TWO PAYTO",
            "HL*4*3*22*0",
            "SBR*P*18",
            "NM1*IL*1*SUBB****MI*UB",
            "CLM*U2*20***11:B:1",
            "LX*1",
            "SV1*HC:99212*20*UN*1",
            "SE*25*0005",
            "GE*1*5",
            "IEA*1*000000001"};
}

// A file loaded as the X12 File Utility tab loads it, with its item index over file_item.
struct LoadedFile {
    // The parsed segments. index and delims describe this store only, so they go stale if it is
    // replaced.
    x12::SegmentStore store;
    // Filled by buildItemIndex with argument 1. Each reader takes it alongside the store.
    std::vector<std::size_t> index;
    // Copied from the load result, so readers split elements and components with the characters
    // the file actually used.
    x12::Delims delims;
};

// Returns a heap object so the store, index and delimiters move together as one. The platform
// object lives only for the duration of this call.
inline std::unique_ptr<LoadedFile> loadFile(const std::string& bytes) {
    auto f = std::make_unique<LoadedFile>();
    edi::test::ScriptPlatform port;
    x12::LoadOptions options;
    options.wholeFileItems = true;
    x12::LoadResult loaded = x12::loadBuffer(port, bytes, options);
    // Taken before the store is moved out. The delimiters are a separate member of the load result
    // and are unaffected by the move.
    f->delims = loaded.delims;
    f->store = std::move(loaded.store);
    // Built from f->store, not loaded.store, because loaded.store is moved-from after the line
    // above.
    f->index = x12::buildItemIndex(f->store, 1);
    return f;
}

inline std::unique_ptr<LoadedFile> loadSegments(const std::vector<std::string>& segments) {
    // Builds the file text from the list: '*' between elements, ':' between components, '~' ending
    // each segment, plus a newline. Any fixture above can be loaded this way.
    return loadFile(edi::test::x12File(segments, '*', ':', '~', "\n"));
}

// The value of `name` as the system's entry points read it (claimField above group 200, claimHeaderField otherwise),
// checked against an indexed reader.
inline std::string fieldValue(const LoadedFile& f, const std::string& name, std::int64_t item, std::int64_t k,
                              const std::vector<UserField>* userFields = nullptr) {
    // The userFields overload lets names defined in the list resolve. Without it, only names
    // resolveField(name) knows are accepted.
    const ResolvedField field = userFields ? resolveField(name, *userFields) : resolveField(name);
    std::string walked;
    // User fields go through a ClaimFieldReader in Walk mode rather than the entry points. This is
    // because the entry points take a name, not the user field list.
    if (userFields) {
        ClaimFieldReader walker(f.store, f.index, f.store.size(), f.delims, ClaimFieldReader::Lookup::Walk);
        walked = walker.value(field, item, k);
    } else if (field.group > 200) {
        walked = claimField(k, f.index, f.store, f.store.size(), item, name, f.delims);
    } else {
        walked = claimHeaderField(f.index, f.store, f.store.size(), item, name, f.delims);
    }
    // Built without a Lookup argument, so it uses the reader's default lookup. The same object
    // answers for header and line fields alike, and it always receives k.
    ClaimFieldReader indexed(f.store, f.index, f.store.size(), f.delims);
    // This check is non-fatal: on a mismatch the walked value is still returned, so the caller's
    // own comparison runs too. The streamed text names the field, item and occurrence, since the
    // values alone do not.
    EXPECT_EQ(indexed.value(field, item, k), walked) << name << " item " << item << " occurrence " << k;
    return walked;
}

// One expected value.
struct FieldCase {
    // Resolved with resolveField(name) only, so it must name a built-in field; user fields cannot
    // be tested through FieldCase.
    const char* name;
    std::int64_t item;
    // Passed as k. For header fields the walked path ignores it, but the indexed reader still
    // receives it.
    std::int64_t occurrence;
    // Compared as text with the walked value, so a number must be written exactly as the reader
    // formats it.
    const char* expected;
};

// Runs every case even after a failure, because EXPECT_EQ does not stop the test. Only built-in
// fields are read; for user fields, call fieldValue directly with the list.
inline void expectFields(const LoadedFile& f, std::initializer_list<FieldCase> cases) {
    for (const FieldCase& c : cases) {
        // The trace labels any failure raised inside fieldValue with this case, including a
        // disagreement between the two readers.
        SCOPED_TRACE(std::string(c.name) + " item " + std::to_string(c.item) + " occurrence " +
                     std::to_string(c.occurrence));
        EXPECT_EQ(fieldValue(f, c.name, c.item, c.occurrence), c.expected);
    }
}

}  // namespace edi::claims::test
