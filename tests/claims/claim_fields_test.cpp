// The claim field model over small 837 files: the search kinds with the boundaries that end them, claim
// occurrences, translations and formats, header and hierarchy levels, claim counts and item numbers.
#include "claims/claim_fields.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "claim_fixtures.h"
#include "claims/translations.h"

namespace edi::claims::test {
namespace {

// A suite fixture that holds one loaded professional837 shared by every TEST_F below.
class Professional : public ::testing::Test {
  protected:
    // The file is loaded once per suite. release() moves ownership into the static raw pointer,
    // which TearDownTestSuite deletes, so the tests all read one object and must not change it.
    static void SetUpTestSuite() { file_ = loadSegments(professional837()).release(); }
    static void TearDownTestSuite() {
        // The pointer is set back to null after the delete, so a later run of the suite in the
        // same process starts from null, not from freed memory.
        delete file_;
        file_ = nullptr;
    }
    static LoadedFile* file_;
};
// A static data member that is not inline needs this definition outside the class.
LoadedFile* Professional::file_ = nullptr;

TEST_F(Professional, SubscriberPayerAndPatient) {
    // Each row is field name, item, claim occurrence and expected text. Coded and translated forms
    // read the same element, for example SUBORDERCODE "P" and SUBORDER "Primary". SUBIDCODE
    // answers as SUBID. Item 2 has no patient fields. The OI, PRIMARY and SECONDARY prefixes reach
    // the other subscriber and payer rows of item 1, while TERTIARY finds nothing here.
    expectFields(*file_, {
                             {"SUBLNAME", 1, 1, "DOE"},
                             // Subscriber fields always read claim 1: occurrence 2 would pass over the first NM1 and
                             // find the other subscriber of the claim's coordination of benefits.
                             {"SUBLNAME", 1, 2, "DOE"},
                             {"SUBFNAME", 1, 1, "JOHN"},
                             {"SUBMI", 1, 1, "Q"},
                             {"SUBID", 1, 1, "SUB1"},
                             {"SUBIDCODE", 1, 1, "SUB1"},  // recognised as SUBID
                             {"SUBNAMESUFIX", 1, 1, "JR"},
                             {"SUBADDR1", 1, 1, "10 ELM ST"},
                             {"SUBADDR2", 1, 1, "APT 2"},
                             {"SUBCITY", 1, 1, "SPRINGFIELD"},
                             {"SUBST", 1, 1, "IL"},
                             {"SUBZIP", 1, 1, "62701"},
                             {"SUBDOB", 1, 1, "19700101"},
                             {"SUBSEX", 1, 1, "M"},
                             {"SUBORDER", 1, 1, "Primary"},
                             {"SUBORDERCODE", 1, 1, "P"},
                             {"SUBREL", 1, 1, "Self"},
                             {"SUBGROUPID", 1, 1, "GRP1"},
                             {"SUBGROUPNAME", 1, 1, "GROUP NAME"},
                             {"SUBCLMTYPE", 1, 1, "Commercial Insurance Company"},
                             {"SUBCLMTYPECODE", 1, 1, "CI"},
                             {"SUBCLMTYPE", 2, 1, "Medicare Part B"},
                             // NM1*IL then REF*SY: the payer's NM1 ends the walk before the other subscriber's REF.
                             {"SUBSSN", 1, 1, ""},
                             {"PAYERNAME", 1, 1, "ACME INSURANCE"},
                             {"PAYERNAME", 1, 2, "ACME INSURANCE"},
                             {"PAYERADDR1", 1, 1, "PO BOX 100"},
                             {"PAYERCITY", 1, 1, "HARTFORD"},
                             {"PAYERID", 2, 1, "MCR"},
                             {"PATLNAME", 1, 1, "DOE"},
                             {"PATFNAME", 1, 2, "JANE"},
                             {"PATREL", 1, 1, "Child"},
                             {"PATDOB", 1, 1, "20100505"},
                             {"PATSEX", 1, 1, "F"},
                             {"PATLNAME", 2, 1, ""},
                             {"OISUBLNAME", 1, 1, "DOEOTHER"},
                             {"OIPAYERNAME", 1, 1, "SECOND PAYER"},
                             {"OIPAYERCITY", 1, 1, "ALBANY"},
                             {"COBPAYERPAIDAMT", 1, 1, "40"},
                             {"PRIMARYSUBLNAME", 1, 1, "DOE"},
                             {"PRIMARYPAYERADDR1", 1, 1, "PO BOX 100"},
                             {"PRIMARYSUBCITY", 1, 1, "SPRINGFIELD"},
                             {"SECONDARYGROUPID", 1, 1, "GRP2"},
                             {"SECONDARYSUBLNAME", 1, 1, "DOEOTHER"},
                             {"SECONDARYPAYERNAME", 1, 1, "SECOND PAYER"},
                             {"SECONDARYPAYERCITY", 1, 1, "ALBANY"},
                             {"TERTIARYPAYERNAME", 1, 1, ""},
                         });
}

TEST_F(Professional, ClaimOccurrences) {
    // CLAIMID occurrences 0 and 3 both fall outside the item's two claims and give empty text. The
    // _CC form writes the integer and fraction parts separated by a blank: 100 becomes "100 00",
    // but 50.5 becomes "50 5", without padding. MULTICLAIMTOTAL sums every claim of the item, 100
    // + 50.5 = 150.5, whichever occurrence asks. K3DATA_3_4 takes 4 characters from position 3 of
    // "ABCDEFG", giving "CDEF"; a start of 0 returns the whole value, and a start past the end
    // returns empty. An occurrence with no claim gives "Claim Type Error" rather than empty.
    expectFields(*file_, {
                             {"CLAIMID", 1, 1, "CLAIM-A"},
                             {"CLAIMID", 1, 2, "CLAIM-B"},
                             {"CLAIMID", 1, 3, ""},
                             {"CLAIMID", 1, 0, ""},
                             {"CLAIMAMT", 1, 2, "50.5"},
                             {"CLAIMAMTDDDDDD_CC", 1, 1, "100 00"},
                             {"CLAIMAMTDDDDDD_CC", 1, 2, "50 5"},
                             {"MULTICLAIMTOTAL", 1, 1, "150.5"},
                             {"MULTICLAIMTOTAL", 1, 2, "150.5"},
                             {"MULTICLAIMTOTAL", 2, 1, "125"},
                             {"PATSIGNATURESOURCE", 1, 1, "P"},
                             {"RELATEDCAUSECODE", 1, 1, "AA:NY"},
                             {"RELATEDCAUSE", 1, 1, "Auto Accident"},
                             {"PROVSIGNATUREONFILE", 1, 1, "Yes"},
                             {"PROVSIGNATUREONFILE", 1, 2, "No"},
                             {"PROVACCEPTASSIGNMENTCODE", 1, 1, "Assigned"},
                             {"PROVACCEPTASSIGNMENTCODE", 1, 2, "Not Assigned"},
                             {"POSCODE", 1, 1, "11"},
                             {"POSDESC", 1, 1, "Office"},
                             {"POSDESC", 1, 2, "Inpatient"},
                             {"TYPEOFBILL", 1, 1, "111"},
                             {"FREQUENCYCODE", 1, 2, "1"},
                             {"FACILITYCODEQUALIFIER", 1, 1, "B"},
                             // Occurrence 2 passes over the item's first DTP (the 431 of claim 1) whatever its
                             // qualifier, then takes the first DTP with the qualifier.
                             {"ONSETOFILLNESDATE", 1, 1, "20120301"},
                             {"ONSETOFILLNESDATE", 1, 2, ""},
                             {"INITIALTREATMENTDATE", 1, 1, "20120302"},
                             {"INITIALTREATMENTDATE", 1, 2, "20120302"},
                             {"PRIORAUTHORIZATIONNUMBER", 1, 1, "AUTH-A"},
                             {"CLAIMNOTEADD", 1, 1, "NOTE A"},
                             {"K3DATA", 1, 1, "ABCDEFG"},
                             {"K3DATA_3_4", 1, 1, "CDEF"},
                             {"K3DATA_0_4", 1, 1, "ABCDEFG"},
                             {"K3DATA_9_2", 1, 1, ""},
                             // AMT*C4 belongs to item 2: the item's end bounds the search.
                             {"PAYERPRIORPAYMENT", 1, 1, ""},
                             {"PAYERPRIORPAYMENT", 2, 1, "12.5"},
                             {"CLAIMTYPE", 1, 1, "Professional"},
                             {"CLAIMTYPE", 1, 2, "Professional"},
                             {"CLAIMTYPE", 1, 3, "Claim Type Error"},
                         });
}

TEST_F(Professional, Diagnoses) {
    // DX1_XX puts a blank after the third character of "25000", giving "250 00", and leaves the
    // three-character "J44" whole. Item 2 fills diagnoses up to DX11, so DX10 and DX11 are read
    // and DX12 is empty.
    expectFields(*file_, {
                             {"PRINCIPALDX", 1, 1, "25000"},
                             {"DX1", 1, 1, "25000"},
                             {"DX1_XX", 1, 1, "250 00"},
                             {"DX1_XX", 1, 2, "J44"},
                             {"DX2", 1, 1, "J449"},
                             {"DX4", 1, 1, "I10"},
                             {"DX5", 1, 1, ""},
                             {"DX10", 2, 1, "A09"},
                             {"DX11", 2, 1, "A10"},
                             {"DX12", 2, 1, ""},
                             {"DX1", 2, 1, "R05"},
                             {"OTHERDX01", 1, 1, ""},  // no HI of the item begins with ABF or BF
                         });
}

TEST_F(Professional, ServiceLines) {
    // The number after a line field is the service line within the chosen claim occurrence, and it
    // restarts at 1 for each claim: PROC1 of occurrence 2 is 99214. A YYYYMMDD-YYYYMMDD DOS splits
    // into "MM DD YY" for the from and to ends. PROC without a number, and PROC9 past the last
    // line, are empty.
    expectFields(*file_, {
                             {"PROC1", 1, 1, "99213"},
                             {"MODA1", 1, 1, "25"},
                             {"MODB1", 1, 1, "59"},
                             {"MODC1", 1, 1, ""},
                             {"AMT1", 1, 1, "60"},
                             {"DDDDDD_CC1", 1, 1, "60 00"},
                             {"UNITS1", 1, 1, "1"},
                             {"POSLINECODE1", 1, 1, "11"},
                             {"POSLINEDESC1", 1, 1, "Office"},
                             {"DXLINK1", 1, 1, "1"},
                             {"SUPDXLINKB1", 1, 1, "2"},
                             {"DOS1", 1, 1, "20120315-20120320"},
                             {"MM_DD_YY_DOSF1", 1, 1, "03 15 12"},
                             {"MM_DD_YY_DOST1", 1, 1, "03 20 12"},
                             {"MM_DD_YY_DOST1", 1, 2, ""},
                             {"MM_DD_YY_DOSF1", 2, 1, "05 01 12"},
                             {"LINEITEMCONTROLNUMBER1", 1, 1, "LINE1"},
                             {"PRICEAMT1", 1, 1, "55"},
                             {"PRICEREF1", 1, 1, "REPRICER1"},
                             {"PROC2", 1, 1, "85025"},
                             // Line 2 of claim 1 has no date: the next LX ends the walk before claim 2's dates.
                             {"DOS2", 1, 1, ""},
                             // Claim 1's zone ends at the next CLM: claim 2's third line is not claim 1's.
                             {"PROC3", 1, 1, ""},
                             {"PROC3", 1, 2, "81002"},
                             {"DOS2", 1, 2, ""},
                             {"DOS3", 1, 2, "20120405"},
                             {"PROC1", 1, 2, "99214"},
                             {"PROC1", 1, 3, ""},
                             {"PROC", 1, 1, ""},
                             {"PROC9", 1, 1, ""},
                         });
}

TEST_F(Professional, ClaimProviders) {
    // Numbered rendering secondary IDs follow the REF order in the file. Number 2 has its
    // qualifier LU but no REF02, so its ID is empty. FACILITY and SERVICELOCATION read the same
    // NM1*77 in this 5010 file. ATTEND has no source in a professional claim.
    expectFields(*file_, {
                             {"REFLNAME", 1, 1, "REFER"},
                             {"REFFNAME", 1, 1, "RITA"},
                             {"REFID", 1, 1, "3333333333"},
                             {"REFIDTYPE", 1, 1, "National Provider ID"},
                             {"RENLNAME", 1, 1, "RENDER"},
                             {"RENIDTYPECODE", 1, 1, "XX"},
                             {"RENSECONDARYID1", 1, 1, "REN-G2"},
                             {"RENSECONDARYIDTYPE1", 1, 1, "Provider Commercial Number"},
                             {"RENSECONDARYIDCODE2", 1, 1, "LU"},
                             {"RENSECONDARYID2", 1, 1, ""},
                             // The rendering provider's type needs the REF02 to be there.
                             {"RENSECONDARYIDTYPE2", 1, 1, ""},
                             {"RENSECONDARYIDTYPE3", 1, 1, "Provider UPIN Number"},
                             // The next NM1 ends the REF walk (a line REF follows later in the item).
                             {"RENSECONDARYID4", 1, 1, ""},
                             {"RENSECONDARYID0", 1, 1, ""},
                             {"FACILITYNAME", 1, 1, "CLINIC SITE"},  // ISA12 00501: NM1*77
                             {"FACILITYADDR1", 1, 1, "5 SITE RD"},
                             {"FACILITYZIP", 1, 1, "90003"},
                             {"SERVICELOCATIONNAME", 1, 1, "CLINIC SITE"},
                             {"SERVICELOCATIONCITY", 1, 1, "SITEVILLE"},
                             {"ATTENDLNAME", 1, 1, ""},
                         });
}

TEST_F(Professional, HeaderFieldsComeFromTheFirstProviderForEveryItem) {
    // Every item resolves the same first billing provider, so item 2 returns BILLING ONE. The B
    // forms of the submitter PER read its second qualifier and number pair, FX before the fax
    // number. The header and HIERARCHIAL numberings can differ for the same REF rows, as the
    // comments of the rows show.
    expectFields(*file_,
                 {
                     {"TSCONTROLNUMBER", 2, 1, "0001"},
                     {"BHTREFID", 1, 1, "REF47"},
                     {"SUBMITTERNAME", 1, 1, "SUBMITTER CO"},
                     {"SUBMITTERID", 1, 1, "S111"},
                     {"SUBMITTERCONTACT", 1, 1, "JANE"},
                     {"SUBMITTERPHONE", 1, 1, "5555551212"},
                     {"SUBMITTERCOMMQUALB", 1, 1, "FX"},
                     {"SUBMITTERCOMMNUMBERB", 1, 1, "5555551313"},
                     {"RECEIVERNAME", 2, 1, "RECEIVER CO"},
                     {"RECEIVERID", 2, 1, "R222"},
                     {"BILLINGPROVIDERNAME", 2, 1, "BILLING ONE"},
                     {"BILLINGPROVIDERTYPE", 2, 1, "2"},
                     {"BILLINGPROVIDERADDR1", 1, 1, "1 MAIN ST"},
                     {"BILLINGPROVIDERZIP", 1, 1, "90001"},
                     {"BILLINGPROVIDERIDTYPE", 1, 1, "National Provider ID"},
                     {"BILLINGPROVIDERIDCODE", 1, 1, "XX"},
                     {"BILLINGPROVIDERID", 1, 1, "1111111111"},
                     // File order for the header provider's numbered IDs, up to the next HL.
                     {"BILLINGPROVIDERSECONDARYIDCODE1", 1, 1, "G2"},
                     {"BILLINGPROVIDERSECONDARYID2", 1, 1, "951234567"},
                     {"BILLINGPROVIDERSECONDARYIDTYPE2", 1, 1, "Employers Identification Number"},
                     {"BILLINGPROVIDERSECONDARYID3", 1, 1, ""},
                     {"BILLINGPROVIDERCONTACT", 1, 1, "BILLY"},
                     {"BILLINGPROVIDERCOMMNUMBERA", 1, 1, "5551112222"},
                     {"PAYTOPROVIDERNAME", 1, 1, "PAYTO ONE"},
                     {"PAYTOPROVIDERCITY", 2, 1, "CITY"},
                     {"PAYTOPROVIDERSECONDARYID1", 1, 1, ""},
                     {"HIERARCHIALCLAIMBILLINGPROVIDERNAME", 2, 1, "BILLING ONE"},
                     // Numbered in the order of the qualifier list: EI comes before G2 there.
                     {"HIERARCHIALCLAIMBILLINGPROVIDERSECONDARYIDCODE1", 1, 1, "EI"},
                     {"HIERARCHIALCLAIMBILLINGPROVIDERSECONDARYID2", 1, 1, "BP-G2"},
                     {"HIERARCHIALCLAIMBILLINGPROVIDERSECONDARYIDTYPE1", 1, 1, "Employers Identification Number"},
                     {"HIERARCHIALCLAIMPAYTOPROVIDERNAME", 1, 1, "PAYTO ONE"},
                     {"HIERARCHIALCLAIMPAYTOPROVIDERADDR1", 1, 1, "PO BOX 9"},
                     // Items begin at the subscriber HL here, so there is no claim-unit provider.
                     {"CLAIMBILLINGPROVIDERNAME", 1, 1, ""},
                 });
}

TEST(HeaderGuards, SubmitterAndBillingContactNeedTheAnchorsName) {
    // The same file is built twice. The only difference is whether NM103 of the submitter and
    // billing provider names them.
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "NM103 present" : "NM103 empty");
        // claims837(1, 1) gives one provider and one subscriber, so item 1 is the only item.
        std::vector<std::string> segs = edi::test::claims837(1, 1);
        for (auto it = segs.begin(); it != segs.end(); ++it) {
            if (it->starts_with("PER*IC*JANE")) {
                // insert invalidates the iterator. It returns the first inserted row, and + 1
                // moves to N4, so the loop's ++it steps past both new rows instead of revisiting
                // them.
                it = segs.insert(it + 1, {"N3*1 SUB ST", "N4*SUBTOWN*NY*10001"}) + 1;
            } else if (it->starts_with("NM1*41")) {
                *it = named ? "NM1*41*2*SUBMITTER*****46*111" : "NM1*41*2******46*111";
            } else if (it->starts_with("NM1*85")) {
                *it = named ? "NM1*85*2*PROVIDER 1*****XX*1234567893" : "NM1*85*2******XX*1234567893";
                // Reassigning from insert keeps the loop on a valid iterator. The following ++it
                // skips the new PER.
                it = segs.insert(it + 1, "PER*IC*BILL*TE*5550001111");
            }
        }
        auto f = loadSegments(segs);
        // With NM103 empty, the submitter's name, ID, city and contact and the billing contact and
        // number come back empty. The billing provider's ID and the receiver's name do not need
        // the name.
        expectFields(*f, {
                             {"SUBMITTERNAME", 1, 1, named ? "SUBMITTER" : ""},
                             {"SUBMITTERID", 1, 1, named ? "111" : ""},
                             {"SUBMITTERCITY", 1, 1, named ? "SUBTOWN" : ""},
                             {"SUBMITTERCONTACT", 1, 1, named ? "JANE" : ""},
                             {"BILLINGPROVIDERCONTACT", 1, 1, named ? "BILL" : ""},
                             {"BILLINGPROVIDERCOMMNUMBERA", 1, 1, named ? "5550001111" : ""},
                             // The other fields of the same anchors need no name.
                             {"BILLINGPROVIDERID", 1, 1, "1234567893"},
                             {"RECEIVERNAME", 1, 1, "RECEIVER"},
                         });
    }
}

TEST_F(Professional, EmptyAndUnknownNames) {
    // A field that is absent, a name the model does not know, and an empty name all return empty
    // text, not an error.
    expectFields(*file_, {
                             {"PATMSTAT", 1, 1, ""},
                             {"PAYERST", 1, 1, ""},
                             {"RETURNTOWORK", 1, 1, ""},
                             {"NOSUCHFIELD", 1, 1, ""},
                             {"", 1, 1, ""},
                         });
}

TEST_F(Professional, ItemNumbersOutsideTheIndex) {
    const LoadedFile& f = *file_;
    // Item 0 and negative items are outside the 1-based index. Every entry point returns empty
    // text or a count of zero for them.
    for (std::int64_t item : {0, -3}) {
        SCOPED_TRACE(item);
        // Arguments run occurrence, index, store, row count, item, field name, delimiters.
        // claimHeaderField takes no occurrence.
        EXPECT_EQ(claimField(1, f.index, f.store, f.store.size(), item, "CLAIMID", f.delims), "");
        EXPECT_EQ(claimHeaderField(f.index, f.store, f.store.size(), item, "BILLINGPROVIDERNAME", f.delims), "");
        EXPECT_EQ(countClaims(f.index, f.store, f.store.size(), item), 0u);
    }
    // Above the number of items: the last item.
    EXPECT_EQ(claimField(1, f.index, f.store, f.store.size(), 99, "CLAIMID", f.delims), "CLAIM-C");
    EXPECT_EQ(countClaims(f.index, f.store, f.store.size(), 99), 1u);
}

TEST_F(Professional, ClaimAndLineCounts) {
    const LoadedFile& f = *file_;
    // Item 1 holds claims CLAIM-A and CLAIM-B; item 2 holds one.
    EXPECT_EQ(countClaims(f.index, f.store, f.store.size(), 1), 2u);
    EXPECT_EQ(countClaims(f.index, f.store, f.store.size(), 2), 1u);
    // Lines are counted over the whole item, not per claim: claim 1's two lines plus claim 2's
    // three give 5.
    EXPECT_EQ(countServiceLines(f.index, f.store, f.store.size(), 1), 5u);
    EXPECT_EQ(countServiceLines(f.index, f.store, f.store.size(), 2), 1u);
    // A row count that cuts the store short: scans stop before that row.
    const std::size_t secondClm = [&] {
        std::size_t seen = 0;
        for (std::size_t r = 1; r <= f.store.size(); ++r)
            if (f.store.segId(r) == "CLM" && ++seen == 2) return r;
        // With fewer than two CLM rows the result is 0, which would pass a row count of zero.
        return std::size_t{0};
    }();
    // Passing the second CLM's row as the row count ends every scan before it. Item 1 then shows
    // one claim, and claim 2's ID reads empty.
    EXPECT_EQ(countClaims(f.index, f.store, secondClm, 1), 1u);
    EXPECT_EQ(claimField(2, f.index, f.store, secondClm, 1, "CLAIMID", f.delims), "");
}

TEST(Institutional, CodeFamiliesRevenueLinesAnd4010Qualifiers) {
    auto f = loadSegments(institutional837());
    // A 4010 institutional file. The two-digit OTHER forms read the same values as their A forms,
    // while B and C read other code lists. Unit fields split into type, quantity and rate, and
    // IUNITS equals IUNITSQTY. Item 2 has its own admission type, source and status translations.
    expectFields(*f, {
                         {"PRINCIPALDX", 1, 1, "4659"},  // 4010: HI*BK
                         {"OTHERDX01", 1, 1, "V700"},
                         {"OTHERDX03", 1, 1, "V702"},
                         {"OTHERDXA01", 1, 1, "V700"},
                         {"OTHERDXB03", 1, 1, "V712"},
                         {"OTHERDXC01", 1, 1, ""},  // item 2's HI*BF is past the item's end
                         {"OTHERDXA01", 2, 1, "X1"},
                         {"OTHERDX1", 1, 1, ""},  // the plain form needs two digits
                         {"OTHERDX13", 1, 1, ""},
                         {"PRINCIPLEPROC", 1, 1, "8901"},
                         {"PRINCIPLEPROCDATE", 1, 1, "20120102"},
                         {"OTHERPROC01", 1, 1, "8902"},
                         {"OTHERPROC02", 1, 1, "8903"},
                         {"OTHERPROCDATE02", 1, 1, "20120104"},
                         {"OTHERPROCA02", 1, 1, "8903"},
                         {"OTHERPROCDATEA01", 1, 1, "20120103"},
                         {"OCCURRENCESPAN01", 1, 1, "70"},
                         {"OCCURRENCECODE01", 1, 1, "11"},
                         {"OCCURRENCECODEA02", 1, 1, "22"},
                         {"OCCURRENCEDATE02", 1, 1, "20111202"},
                         {"VALUECODE02", 1, 1, "81"},
                         {"VALUEAMOUNT01", 1, 1, "12.50"},
                         {"VALUEQTY01", 1, 1, "3"},
                         {"VALUEAMOUNT02", 1, 1, "7"},
                         {"CONDITIONCODE02", 1, 1, "02"},
                         {"TREATMENTCODE01", 1, 1, "T1"},
                         {"ADMISSIONTYPE", 1, 1, "Elective"},
                         {"ADMISSIONTYPECODE", 1, 1, "3"},
                         {"ADMISSIONSOURCE", 1, 1, "Physician Referal"},
                         {"ADMISSIONSOURCE", 2, 1, "Transfer form a Rural Primary Care Hospital"},
                         {"PATIENTSTATUS", 1, 1, "Discharged to home or self care (routine discharge)"},
                         {"PATIENTSTATUS", 2, 1, "Still patient or or expected to return to outpatient services"},
                         {"ADMISSIONTYPE", 2, 1, "Information Not Available"},
                         {"STATEMENTDATE", 1, 1, "20120101-20120105"},
                         {"ADMISSIONDATETIME", 1, 1, "201201011200"},
                         {"DISCHARGEHOUR", 1, 1, "1130"},
                         {"DISCHARGEDATE", 1, 1, "1130"},  // no CR6: DTP*096
                         {"MEDICALRECORDNUMBER", 1, 1, "MRN1"},
                         {"TYPEOFBILL", 1, 1, "131"},
                         {"ATTENDLNAME", 1, 1, "ATTEND"},
                         {"ATTENDIDTYPE", 1, 1, "Employers ID"},
                         {"ATTENDSECONDARYID2", 1, 1, "ATT-G2"},
                         {"ATTENDSECONDARYIDTYPE1", 1, 1, "Provider UPIN Number"},
                         {"ATTENDSECONDARYID3", 1, 1, ""},
                         {"FACILITYNAME", 1, 1, "FACILITY FA"},  // ISA12 00401: NM1*FA
                         {"FACILITYADDR1", 1, 1, "9 FA RD"},
                         {"SERVICELOCATIONADDR1", 1, 1, "77 SITE RD"},
                         {"ILINE1", 1, 1, "SV2"},
                         {"IREVCODE1", 1, 1, "0450"},
                         {"IPROCTYPE1", 1, 1, "HC"},
                         {"IPROC1", 1, 1, "99284"},
                         {"IMODA1", 1, 1, "25"},
                         {"IAMT1", 1, 1, "300"},
                         {"IUNITSTYPE1", 1, 1, "Unit"},
                         {"IUNITSQTY1", 1, 1, "2"},
                         {"IUNITS1", 1, 1, "2"},
                         {"IUNITSRATE1", 1, 1, "150"},
                         {"IDOS1", 1, 1, "20120101"},
                         {"IUNITSTYPE2", 1, 1, "Days"},
                         {"NDCCODE2", 1, 1, "12345678901"},
                         {"NDCUNITS2", 1, 1, "2"},
                         {"IDOS2", 1, 1, ""},
                         {"ILINE3", 1, 1, ""},
                         {"CLAIMTYPE", 1, 1, "Institutional"},
                         {"SUBCLMTYPE", 1, 1, "Medicare Part B"},
                         {"SUBREL", 1, 1, "Self"},
                     });
    EXPECT_EQ(revenueCodeText(fieldValue(*f, "IREVCODE1", 1, 1)), "EMERGENCY ROOM");
}

TEST(Dental, LinesTeethAndSurfaces) {
    auto f = loadSegments(dental837());
    // Dental lines use the D prefix. TOOTH follows the line number, while TOOTHSURFACE's suffix
    // picks a surface from one shared TOO. Surface 4 is empty because that TOO lists three.
    expectFields(*f, {
                         {"CLAIMTYPE", 1, 1, "Dental"},
                         {"DPROC1", 1, 1, "D0120"},
                         {"DAMT1", 1, 1, "80"},
                         {"DPROC2", 1, 1, "D2150"},
                         {"DMODA2", 1, 1, "XX"},
                         // Line 1 has no tooth: the next LX ends the walk.
                         {"TOOTH1", 1, 1, ""},
                         {"TOOTH2", 1, 1, "3"},
                         // The surfaces are read from the first TOO after the claim's first LX, past later LX
                         // rows; the suffix picks the surface.
                         {"TOOTHSURFACE1", 1, 1, "Mesial"},
                         {"TOOTHSURFACE2", 1, 1, "Occlusal"},
                         {"TOOTHSURFACE3", 1, 1, "Distal"},
                         {"TOOTHSURFACE4", 1, 1, ""},
                     });
}

TEST(Hierarchies, EachItemReadsItsOwnBillingProviderHierarchy) {
    auto f = loadSegments(twoHierarchies837());
    // Items 1 and 2 fall under the first billing HL and item 3 under the second. The hierarchy
    // fields follow the item, while plain BILLINGPROVIDER fields read the first hierarchy even for
    // item 3.
    expectFields(*f, {
                         {"SUBLNAME", 3, 1, "GAMMA"},
                         {"BILLINGPROVIDERNAME", 3, 1, "FIRST BILLER"},
                         {"BILLINGPROVIDERSECONDARYID1", 3, 1, "FB-G2"},
                         {"BILLINGPROVIDERSECONDARYID2", 3, 1, ""},  // the next HL ends the walk
                         // The pay-to NM1 is past the second HL: outside the header search.
                         {"PAYTOPROVIDERNAME", 1, 1, ""},
                         {"HIERARCHIALCLAIMBILLINGPROVIDERNAME", 1, 1, "FIRST BILLER"},
                         {"HIERARCHIALCLAIMBILLINGPROVIDERNAME", 2, 1, "FIRST BILLER"},
                         {"HIERARCHIALCLAIMBILLINGPROVIDERNAME", 3, 1, "SECOND BILLER"},
                         {"HIERARCHIALCLAIMBILLINGPROVIDERNAME", 3, 2, "SECOND BILLER"},
                         {"HIERARCHIALCLAIMBILLINGPROVIDERID", 3, 1, "2000000002"},
                         {"HIERARCHIALCLAIMBILLINGPROVIDERIDTYPE", 3, 1, "National Provider ID"},
                         // The first hierarchy has no address: the second hierarchy's is not its.
                         {"HIERARCHIALCLAIMBILLINGPROVIDERADDR1", 1, 1, ""},
                         {"HIERARCHIALCLAIMBILLINGPROVIDERADDR1", 3, 1, "2 SECOND ST"},
                         {"HIERARCHIALCLAIMBILLINGPROVIDERCITY", 3, 1, "TOWN2"},
                         {"HIERARCHIALCLAIMBILLINGPROVIDERSECONDARYIDCODE1", 3, 1, "EI"},
                         {"HIERARCHIALCLAIMBILLINGPROVIDERSECONDARYID1", 3, 1, "SB-EI"},
                         {"HIERARCHIALCLAIMBILLINGPROVIDERSECONDARYIDTYPE2", 3, 1, "Provider Commercial Number"},
                         {"HIERARCHIALCLAIMBILLINGPROVIDERSECONDARYID2", 3, 1, "SB-G2"},
                         // The billing provider's REF walk stops at the pay-to NM1.
                         {"HIERARCHIALCLAIMBILLINGPROVIDERSECONDARYIDCODE3", 3, 1, ""},
                         {"HIERARCHIALCLAIMBILLINGPROVIDERSECONDARYIDCODE1", 1, 1, "G2"},
                         {"HIERARCHIALCLAIMPAYTOPROVIDERNAME", 1, 1, ""},
                         {"HIERARCHIALCLAIMPAYTOPROVIDERNAME", 3, 1, "SECOND PAYTO"},
                         {"HIERARCHIALCLAIMPAYTOPROVIDERADDR1", 3, 1, "PAY ST"},
                         {"HIERARCHIALCLAIMPAYTOPROVIDERSECONDARYID2", 3, 1, "PT-2"},
                         {"HIERARCHIALCLAIMPAYTOPROVIDERSECONDARYIDCODE1", 3, 1, "G2"},
                         {"HIERARCHIALCLAIMPAYTOPROVIDERSECONDARYIDTYPE2", 3, 1, "Employers Identification Number"},
                         {"HIERARCHIALCLAIMPAYTOPROVIDERSECONDARYID3", 3, 1, ""},
                     });
    // The hierarchy fields answer the same through both entry points.
    for (std::int64_t item : {1, 2, 3})
        EXPECT_EQ(
            claimHeaderField(f->index, f->store, f->store.size(), item, "HIERARCHIALCLAIMBILLINGPROVIDERNAME",
                             f->delims),
            claimField(1, f->index, f->store, f->store.size(), item, "HIERARCHIALCLAIMBILLINGPROVIDERNAME", f->delims));
}

TEST(ClaimUnits, ProviderOfTheItemsOwnBillingHierarchy) {
    auto f = loadSegments(claimUnits837());
    // The two claim-unit items are confirmed first, so the item numbers in the rows below refer to
    // them.
    ASSERT_EQ(f->index.size(), 2u);
    // CLAIMBILLINGPROVIDER fields read the billing HL that owns each item. Item 2's provider has
    // no address, and item 1's walk never reaches item 2's pay-to rows.
    expectFields(*f, {
                         {"CLAIMBILLINGPROVIDERNAME", 1, 1, "UNIT ONE"},
                         {"CLAIMBILLINGPROVIDERNAME", 2, 1, "UNIT TWO"},
                         {"CLAIMBILLINGPROVIDERADDR1", 1, 1, "1 UNIT RD"},
                         {"CLAIMBILLINGPROVIDERADDR1", 2, 1, ""},
                         {"CLAIMBILLINGPROVIDERIDTYPE", 2, 1, "National Provider ID"},
                         {"CLAIMBILLINGPROVIDERSECONDARYID2", 1, 1, "U1-G2"},
                         {"CLAIMBILLINGPROVIDERSECONDARYIDTYPE1", 1, 1, "Employers Identification Number"},
                         // The subscriber HL ends the walk before the subscriber's REF.
                         {"CLAIMBILLINGPROVIDERSECONDARYID3", 1, 1, ""},
                         // Item 2's pay-to provider is past item 1's end.
                         {"CLAIMPAYTOPROVIDERNAME", 1, 1, ""},
                         {"CLAIMPAYTOPROVIDERNAME", 2, 1, "UNIT TWO PAYTO"},
                         {"SUBLNAME", 1, 1, "SUBA"},
                         {"SUBLNAME", 2, 1, "SUBB"},
                         {"CLAIMID", 2, 1, "U2"},
                     });
}

TEST(ItemWithTwoClaims, BuiltWithTheSharedFixture) {
    // One provider, one subscriber whose item gets a second CLM appended after its line.
    std::vector<std::string> segs = edi::test::claims837(1, 1);
    // This needs the fixture to hold an SV1. The new rows go right after the first one, so they
    // end up inside item 1.
    auto sv1 = std::find_if(segs.begin(), segs.end(), [](const std::string& s) { return s.starts_with("SV1"); });
    // A second CLM with its own LX and SV1 makes the item hold two claim occurrences.
    segs.insert(sv1 + 1, {"CLM*C1B*23.25***11:B:1*N", "LX*1", "SV1*HC:99215*23.25*UN*1***1"});
    auto f = loadSegments(segs);
    // 123.25 − 23.25 shows the fixture's first claim carries 100. The second claim takes its
    // subscriber and billing provider from the item it was added to.
    expectFields(*f, {
                         {"CLAIMID", 1, 2, "C1B"},
                         {"MULTICLAIMTOTAL", 1, 1, "123.25"},
                         {"PROC1", 1, 2, "99215"},
                         {"SUBLNAME", 1, 2, "DOE1"},
                         {"BILLINGPROVIDERNAME", 1, 2, "PROVIDER 1"},
                     });
    EXPECT_EQ(countClaims(f->index, f->store, f->store.size(), 1), 2u);
}

TEST(FileWithoutItems, EveryFieldIsEmpty) {
    // An empty input loads without items, so the index is empty.
    auto f = loadFile("");
    for (const char* name : {"CLAIMID", "SUBLNAME", "BILLINGPROVIDERNAME", "HIERARCHIALCLAIMBILLINGPROVIDERNAME"}) {
        SCOPED_TRACE(name);
        // Every kind of field, including the header and hierarchy ones, gives empty text on a file
        // without items.
        EXPECT_EQ(fieldValue(*f, name, 1, 1), "");
    }
    // No items means no claims, even for item 1.
    EXPECT_EQ(countClaims(f->index, f->store, f->store.size(), 1), 0u);
}

}  // namespace
}  // namespace edi::claims::test
