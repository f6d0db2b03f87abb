#include "claims/field_table.h"

#include <charconv>

namespace edi::claims {

namespace {

using K = SearchKind;
using T = Transform;

// An anchor with its element.
constexpr Source S(std::string_view seg, std::string_view qual, int element, int sub = 0) {
    return Source{seg, qual, {}, {}, {}, static_cast<std::uint8_t>(element), static_cast<std::uint8_t>(sub), {}};
}
// An anchor and a follower whose element is returned.
constexpr Source F(std::string_view seg, std::string_view qual, std::string_view follower,
                   std::string_view followerQual, int element, int sub = 0) {
    return Source{
        seg, qual, follower, followerQual, {}, static_cast<std::uint8_t>(element), static_cast<std::uint8_t>(sub), {}};
}
// An anchor, a follower and a second follower whose element is returned.
constexpr Source C(std::string_view seg, std::string_view qual, std::string_view follower,
                   std::string_view followerQual, std::string_view second, int element) {
    return Source{seg, qual, follower, followerQual, second, static_cast<std::uint8_t>(element), 0, {}};
}

// A row under construction: the builder keeps the table below readable as one line per field.
struct R {
    FieldRow row;
    R(std::string pattern, int group, K search, std::initializer_list<Source> sources = {}) {
        row.pattern = std::move(pattern);
        row.group = static_cast<std::uint16_t>(group);
        row.search = search;
        for (const Source& s : sources) row.sources[row.sourceCount++] = s;
    }
    R& tr(T t) {
        row.transform = t;
        return *this;
    }
    R& list(CodeList l, T t = T::Describe) {
        row.list = l;
        row.transform = t;
        return *this;
    }
    R& suffix(SuffixKind s) {
        row.suffix = s;
        return *this;
    }
    R& end(NameEnd e) {
        row.end = e;
        return *this;
    }
    R& bound(int b) {
        row.bound = static_cast<std::uint8_t>(b);
        return *this;
    }
    R& anchorGuard(int e) {
        row.anchorGuard = static_cast<std::uint8_t>(e);
        return *this;
    }
    R& valueGuard(int e) {
        row.valueGuard = static_cast<std::uint8_t>(e);
        return *this;
    }
    R& qual5010(std::string_view q) {
        for (std::uint8_t i = 0; i < row.sourceCount; ++i) row.sources[i].qual5010 = q;
        return *this;
    }
};

class Table {
  public:
    std::vector<FieldRow> rows;
    void add(const R& r) { rows.push_back(r.row); }
};

// Dates of the claim: DTP with the qualifier, DTP03.
void claimDates(Table& t) {
    static constexpr std::pair<std::string_view, std::string_view> kDates[] = {
        {"ADJUDDATE", "573"},
        {"ORDERDATE", "938"},
        {"INITIALTREATMENTDATE", "454"},
        {"REFERRALDATE", "330"},
        {"DATELASTSEEN", "304"},
        {"ONSETOFILLNESDATE", "431"},
        {"ACUTEMANIFESTATIONDATE", "453"},
        {"SIMILARILLNESSONSETDATE", "438"},
        {"ACCIDENTDATE", "439"},
        {"LMPDATE", "484"},
        {"LASTXRAYDATE", "455"},
        {"ESTIMATEDDATEOFBIRTH", "ABC"},
        {"HEARINGVISIONPRESCRIPTIONDATE", "471"},
        {"DISABILITYBEGINDATE", "360"},
        {"DISABILITYENDDATE", "361"},
        {"DATELASTWORKED", "297"},
        {"RETURNTOWORKDATE", "296"},
    };
    for (const auto& [name, qual] : kDates) t.add(R(std::string(name), 202, K::Item, {S("DTP", qual, 3)}));
}

// The plain (composite m of the first HI) and lettered (composite m of the L-th HI) forms of an HI code family.
void hiFamily(Table& t, const std::string& family, int group, std::string_view qual, int sub) {
    t.add(
        R(family, group, K::LetteredHi, {S("HI", qual, 0, sub)}).end(NameEnd::Letter).suffix(SuffixKind::LetterNumber));
    t.add(R(family, group, K::Item, {S("HI", qual, 0, sub)}).end(NameEnd::NotLetter).suffix(SuffixKind::TwoDigits));
}

// The fields of a claim provider (groups 219 to 223) after its NM1.
void claimProvider(Table& t, const std::string& p, int group, std::string_view qual, std::string_view qual5010 = {}) {
    const bool facility = group == 223;
    std::vector<R> rows;
    if (!facility) {
        rows.push_back(R(p + "LNAME", group, K::Item, {S("NM1", qual, 3)}));
        rows.push_back(R(p + "FNAME", group, K::Item, {S("NM1", qual, 4)}));
    } else {
        rows.push_back(R(p + "NAME", group, K::Item, {S("NM1", qual, 3)}));
        rows.push_back(R(p + "ADDR1", group, K::Item, {F("NM1", qual, "N3", "", 1)}));
        rows.push_back(R(p + "ADDR2", group, K::Item, {F("NM1", qual, "N3", "", 2)}));
        rows.push_back(R(p + "CITY", group, K::Item, {F("NM1", qual, "N4", "", 1)}));
        rows.push_back(R(p + "ST", group, K::Item, {F("NM1", qual, "N4", "", 2)}));
        rows.push_back(R(p + "ZIP", group, K::Item, {F("NM1", qual, "N4", "", 3)}));
    }
    if (group == 222) rows.push_back(R(p + "IDTYPECODE", group, K::Item, {S("NM1", qual, 8)}));
    rows.push_back(R(p + "IDTYPE", group, K::Item, {S("NM1", qual, 8)}).list(CodeList::IdQualifier));
    if (facility) rows.push_back(R(p + "IDCODE", group, K::Item, {S("NM1", qual, 8)}));
    rows.push_back(R(p + "ID", group, K::Item, {S("NM1", qual, 9)}));
    R type(p + "SECONDARYIDTYPE", group, K::ItemRef, {S("NM1", qual, 1)});
    type.list(CodeList::RefQualifier).suffix(SuffixKind::Number);
    if (group == 222) type.valueGuard(2);
    rows.push_back(type);
    rows.push_back(R(p + "SECONDARYIDCODE", group, K::ItemRef, {S("NM1", qual, 1)}).suffix(SuffixKind::Number));
    rows.push_back(R(p + "SECONDARYID", group, K::ItemRef, {S("NM1", qual, 2)}).suffix(SuffixKind::Number));
    for (R& r : rows) {
        if (!qual5010.empty()) r.qual5010(qual5010);
        t.add(r);
    }
}

// Service location, independent lab and testing lab (groups 224 to 226).
void location(Table& t, const std::string& p, int group, std::string_view qual) {
    t.add(R(p + "NAME", group, K::Item, {S("NM1", qual, 3)}));
    t.add(R(p + "ADDR1", group, K::Item, {F("NM1", qual, "N3", "", 1)}));
    t.add(R(p + "ADDR2", group, K::Item, {F("NM1", qual, "N3", "", 2)}));
    t.add(R(p + "CITY", group, K::Item, {F("NM1", qual, "N4", "", 1)}));
    t.add(R(p + "ST", group, K::Item, {F("NM1", qual, "N4", "", 2)}));
    t.add(R(p + "ZIP", group, K::Item, {F("NM1", qual, "N4", "", 3)}));
    t.add(R(p + "ID", group, K::Item, {S("NM1", qual, 9)}));
}

// A billing or pay-to provider read at claim-unit or hierarchy level: groups g (name and address), g + 1 (IDs),
// g + 2 (numbered secondary IDs).
void unitProvider(Table& t, const std::string& p, int g, std::string_view qual, bool hierarchy) {
    const K nm1 = hierarchy ? K::Hierarchy : K::ClaimUnit;
    t.add(R(p + "NAME", g, nm1, {S("NM1", qual, 3)}));
    t.add(R(p + "ADDR1", g, nm1, {F("NM1", qual, "N3", "", 1)}));
    t.add(R(p + "ADDR2", g, nm1, {F("NM1", qual, "N3", "", 2)}));
    t.add(R(p + "CITY", g, nm1, {F("NM1", qual, "N4", "", 1)}));
    t.add(R(p + "ST", g, nm1, {F("NM1", qual, "N4", "", 2)}));
    t.add(R(p + "ZIP", g, nm1, {F("NM1", qual, "N4", "", 3)}));
    t.add(R(p + "IDTYPE", g + 1, nm1, {S("NM1", qual, 8)}).list(CodeList::IdQualifier));
    t.add(R(p + "IDCODE", g + 1, nm1, {S("NM1", qual, 8)}));
    t.add(R(p + "ID", g + 1, nm1, {S("NM1", qual, 9)}));
    const bool coded = hierarchy && qual == "85";
    const K ref = !hierarchy ? K::ClaimUnitRef : coded ? K::HierarchyCoded : K::HierarchyRef;
    t.add(R(p + "SECONDARYIDTYPE", g + 2, ref, {S("NM1", qual, 1)})
              .list(CodeList::RefQualifier)
              .suffix(SuffixKind::Number));
    t.add(R(p + "SECONDARYIDCODE", g + 2, ref, {S("NM1", qual, 1)}).suffix(SuffixKind::Number));
    t.add(R(p + "SECONDARYID", g + 2, ref, {S("NM1", qual, 2)}).suffix(SuffixKind::Number));
}

// Payers by responsibility (group 238): the SBR with SBR01 P, S or T and what follows it.
void payerByOrder(Table& t, const std::string& p, std::string_view sbr01, bool primary) {
    t.add(R(p + "GROUPID", 238, K::Item, {S("SBR", sbr01, 3)}));
    t.add(R(p + "GROUPNAME", 238, K::Item, {S("SBR", sbr01, 4)}));
    t.add(R(p + "INSURANCETYPECODE", 238, K::Item, {S("SBR", sbr01, 5)}));
    t.add(R(p + "SUBID", 238, K::Item, {F("SBR", sbr01, "NM1", "IL", 9)}));
    t.add(R(p + "SUBLNAME", 238, K::Item, {F("SBR", sbr01, "NM1", "IL", 3)}));
    t.add(R(p + "SUBFNAME", 238, K::Item, {F("SBR", sbr01, "NM1", "IL", 4)}));
    t.add(R(p + "SUBMI", 238, K::Item, {F("SBR", sbr01, "NM1", "IL", 5)}));
    if (primary) {
        t.add(R(p + "SUBADDR1", 238, K::ItemChain, {C("SBR", sbr01, "NM1", "IL", "N3", 1)}));
        t.add(R(p + "SUBADDR2", 238, K::ItemChain, {C("SBR", sbr01, "NM1", "IL", "N3", 2)}));
        t.add(R(p + "SUBCITY", 238, K::ItemChain, {C("SBR", sbr01, "NM1", "IL", "N4", 1)}));
        t.add(R(p + "SUBSTATE", 238, K::ItemChain, {C("SBR", sbr01, "NM1", "IL", "N4", 2)}));
        t.add(R(p + "SUBZIP", 238, K::ItemChain, {C("SBR", sbr01, "NM1", "IL", "N4", 3)}));
        t.add(R(p + "SUBDOB", 238, K::Item, {F("SBR", sbr01, "DMG", "", 2)}));
        t.add(R(p + "SUBSEX", 238, K::Item, {F("SBR", sbr01, "DMG", "", 3)}));
    }
    t.add(R(p + "PAYERNAME", 238, K::Item, {F("SBR", sbr01, "NM1", "PR", 3)}));
    t.add(R(p + "PAYERID", 238, K::Item, {F("SBR", sbr01, "NM1", "PR", 9)}));
    t.add(R(p + "PAYERADDR1", 238, K::ItemChain, {C("SBR", sbr01, "NM1", "PR", "N3", 1)}));
    t.add(R(p + "PAYERADDR2", 238, K::ItemChain, {C("SBR", sbr01, "NM1", "PR", "N3", 2)}));
    t.add(R(p + "PAYERCITY", 238, K::ItemChain, {C("SBR", sbr01, "NM1", "PR", "N4", 1)}));
    t.add(R(p + "PAYERSTATE", 238, K::ItemChain, {C("SBR", sbr01, "NM1", "PR", "N4", 2)}));
    t.add(R(p + "PAYERZIP", 238, K::ItemChain, {C("SBR", sbr01, "NM1", "PR", "N4", 3)}));
}

// Billing or pay-to provider of the header (the first in the file): groups g (name, address), g + 1 (IDs and
// contact), g + 2 (numbered secondary IDs).
void headerProvider(Table& t, const std::string& p, int g, std::string_view qual, bool billing) {
    if (billing) {
        t.add(R(p + "TYPE", g, K::Header, {S("NM1", qual, 2)}).bound(2));
        t.add(R(p + "FIRSTNAME", g, K::Header, {S("NM1", qual, 4)}).bound(2));
        t.add(R(p + "LASTNAME", g, K::Header, {S("NM1", qual, 3)}).bound(2));
    }
    t.add(R(p + "NAME", g, K::Header, {S("NM1", qual, 3)}).bound(2));
    t.add(R(p + "ADDR1", g, K::Header, {F("NM1", qual, "N3", "", 1)}).bound(2));
    t.add(R(p + "ADDR2", g, K::Header, {F("NM1", qual, "N3", "", 2)}).bound(2));
    t.add(R(p + "CITY", g + 1, K::Header, {F("NM1", qual, "N4", "", 1)}).bound(2));
    t.add(R(p + "ST", g + 1, K::Header, {F("NM1", qual, "N4", "", 2)}).bound(2));
    t.add(R(p + "ZIP", g + 1, K::Header, {F("NM1", qual, "N4", "", 3)}).bound(2));
    t.add(R(p + "IDTYPE", g + 1, K::Header, {S("NM1", qual, 8)}).bound(2).list(CodeList::IdQualifier));
    t.add(R(p + "IDCODE", g + 1, K::Header, {S("NM1", qual, 8)}).bound(2));
    t.add(R(p + "ID", g + 1, K::Header, {S("NM1", qual, 9)}).bound(2));
    t.add(R(p + "SECONDARYIDTYPE", g + 2, K::HeaderRef, {S("NM1", qual, 1)})
              .suffix(SuffixKind::Number)
              .list(CodeList::RefQualifier));
    t.add(R(p + "SECONDARYIDCODE", g + 2, K::HeaderRef, {S("NM1", qual, 1)}).suffix(SuffixKind::Number));
    t.add(R(p + "SECONDARYID", g + 2, K::HeaderRef, {S("NM1", qual, 2)}).suffix(SuffixKind::Number));
    if (billing) {
        t.add(R(p + "CONTACT", g + 1, K::Header, {F("NM1", qual, "PER", "", 2)}).bound(2).anchorGuard(3));
        static constexpr std::pair<std::string_view, int> kComm[] = {{"COMMQUALA", 3},   {"COMMQUALB", 5},
                                                                     {"COMMQUALC", 7},   {"COMMNUMBERA", 4},
                                                                     {"COMMNUMBERB", 6}, {"COMMNUMBERC", 8}};
        for (const auto& [name, e] : kComm)
            t.add(R(p + std::string(name), g + 1, K::Header, {F("NM1", qual, "PER", "", e)}).bound(2).anchorGuard(3));
    }
}

void headerGroups(Table& t) {
    t.add(R("TSCONTROLNUMBER", 101, K::Header, {S("ST", "837", 2)}).bound(1));
    t.add(R("BHTREFID", 101, K::Header, {S("BHT", "", 3)}).bound(1));
    t.add(R("SUBMITTERNAME", 101, K::Header, {S("NM1", "41", 3)}).bound(1));
    // The other submitter fields are given only when the submitter's NM103 is there.
    struct Sub {
        std::string_view name;
        int group;
        Source source;
    };
    static constexpr Sub kSubmitter[] = {
        {"SUBMITTERADDR1", 101, F("NM1", "41", "N3", "", 1)},
        {"SUBMITTERADDR2", 102, F("NM1", "41", "N3", "", 2)},
        {"SUBMITTERCITY", 102, F("NM1", "41", "N4", "", 1)},
        {"SUBMITTERST", 102, F("NM1", "41", "N4", "", 2)},
        {"SUBMITTERZIP", 103, F("NM1", "41", "N4", "", 3)},
        {"SUBMITTERPHONE", 103, F("NM1", "41", "PER", "", 4)},
        {"SUBMITTERCOMMQUALA", 103, F("NM1", "41", "PER", "", 3)},
        {"SUBMITTERCOMMQUALB", 103, F("NM1", "41", "PER", "", 5)},
        {"SUBMITTERCOMMQUALC", 103, F("NM1", "41", "PER", "", 7)},
        {"SUBMITTERCOMMNUMBERA", 103, F("NM1", "41", "PER", "", 4)},
        {"SUBMITTERCOMMNUMBERB", 103, F("NM1", "41", "PER", "", 6)},
        {"SUBMITTERCOMMNUMBERC", 103, F("NM1", "41", "PER", "", 8)},
        {"SUBMITTERCONTACT", 103, F("NM1", "41", "PER", "", 2)},
        {"SUBMITTERID", 103, S("NM1", "41", 9)},
    };
    for (const Sub& s : kSubmitter)
        t.add(R(std::string(s.name), s.group, K::Header, {s.source}).bound(1).anchorGuard(3));
    t.add(R("RECEIVERID", 104, K::Header, {S("NM1", "40", 9)}).bound(1));
    t.add(R("RECEIVERNAME", 104, K::Header, {S("NM1", "40", 3)}).bound(1));
    t.add(R("RECEIVERADDITIONALNAME", 104, K::Header, {F("NM1", "40", "N2", "", 1)}).bound(1));
    t.add(R("RECEIVERADDR1", 104, K::Header, {F("NM1", "40", "N3", "", 1)}).bound(2));
    t.add(R("RECEIVERADDR2", 104, K::Header, {F("NM1", "40", "N3", "", 2)}).bound(2));
    t.add(R("RECEIVERCITY", 105, K::Header, {F("NM1", "40", "N4", "", 1)}).bound(2));
    t.add(R("RECEIVERST", 105, K::Header, {F("NM1", "40", "N4", "", 2)}).bound(2));
    t.add(R("RECEIVERZIP", 105, K::Header, {F("NM1", "40", "N4", "", 3)}).bound(2));
    headerProvider(t, "BILLINGPROVIDER", 106, "85", true);
    headerProvider(t, "PAYTOPROVIDER", 109, "87", false);
}

std::vector<FieldRow> buildTable() {
    Table t;
    // 201: the claim segment.
    t.add(R("PATSIGNATURESOURCE", 201, K::Item, {S("CLM", "", 10)}));
    t.add(R("RELATEDCAUSECODE", 201, K::Item, {S("CLM", "", 11)}));
    t.add(R("CLAIMID", 201, K::Item, {S("CLM", "", 1)}));
    t.add(R("CLAIMAMTDDDDDD_CC", 201, K::Item, {S("CLM", "", 2)}).tr(T::DollarsCents));
    t.add(R("CLAIMAMT", 201, K::Item, {S("CLM", "", 2)}));
    t.add(R("CLEARINGIDNUMBER", 201, K::Item, {F("CLM", "", "REF", "D9", 2)}));
    t.add(R("MULTICLAIMTOTAL", 201, K::ClaimTotal, {S("CLM", "", 2)}));

    // 202: claim information.
    claimDates(t);
    t.add(R("RETURNTOWORK", 202, K::Empty));  // the date must be named in full
    t.add(R("ASSUMEDCAREDATE", 202, K::Item, {S("DTP", "090", 3)}));
    t.add(R("RELINQUISHEDCAREDATE", 202, K::Item, {S("DTP", "091", 3)}));
    t.add(R("PROVSIGNATUREONFILE", 202, K::Item, {S("CLM", "", 6)}).tr(T::YesNo));
    t.add(R("PROVACCEPTASSIGNMENTCODE", 202, K::Item, {S("CLM", "", 7)}).tr(T::Assignment));
    t.add(R("BENEFITINDICATOR", 202, K::Item, {S("CLM", "", 8)}).tr(T::YesNo));
    t.add(R("RELEASEOFINFORMATION", 202, K::Item, {S("CLM", "", 9)}).tr(T::YesNo));
    t.add(R("RELATEDCAUSE", 202, K::Item, {S("CLM", "", 11, 1)}).tr(T::RelatedCause));
    t.add(R("DISCHARGEHOUR", 202, K::Item, {S("DTP", "096", 3)}));
    t.add(R("DISCHARGEDATE", 202, K::Item, {S("CR6", "", 5), S("DTP", "096", 3)}));
    t.add(R("STATEMENTDATE", 202, K::Item, {S("DTP", "434", 3)}));
    t.add(R("ADMISSIONDATETIME", 202, K::Item, {S("DTP", "435", 3)}));
    t.add(R("ADMISSIONTYPECODE", 202, K::Item, {S("CL1", "", 1)}));
    t.add(R("ADMISSIONTYPE", 202, K::Item, {S("CL1", "", 1)}).tr(T::AdmissionType));
    t.add(R("ADMISSIONSOURCECODE", 202, K::Item, {S("CL1", "", 2)}));
    t.add(R("ADMISSIONSOURCE", 202, K::Item, {S("CL1", "", 2)}).tr(T::AdmissionSource));
    t.add(R("PATIENTSTATUSCODE", 202, K::Item, {S("CL1", "", 3)}));
    t.add(R("PATIENTSTATUS", 202, K::Item, {S("CL1", "", 3)}).tr(T::PatientStatus));
    t.add(R("MEDICALRECORDNUMBER", 202, K::Item, {S("REF", "EA", 2)}));
    t.add(R("PRIORAUTHORIZATIONNUMBER", 202, K::Item, {S("REF", "G1", 2)}));
    t.add(R("ICNDCN", 202, K::Item, {S("REF", "F8", 2)}));
    t.add(R("TAXONOMYCODE", 202, K::Item, {S("PRV", "PE", 3)}));
    t.add(R("EMPLOYERIDNUM", 202, K::Item, {S("REF", "EI", 2)}));
    t.add(R("PATIENTAMOUNTPAID", 202, K::Item, {S("AMT", "F5", 2)}));
    t.add(R("TOTALPURCHASEDSERVICEAMOUNT", 202, K::Item, {S("AMT", "NE", 2)}));
    for (std::string_view note : {"ADD", "CER", "DCP", "DGN", "PMT", "TPO"})
        t.add(R("CLAIMNOTE" + std::string(note), 202, K::Item, {S("NTE", note, 2)}));

    // 203: coordination of benefits.
    static constexpr std::pair<std::string_view, std::string_view> kCob[] = {
        {"COBPAYERPAIDAMT", "D"}, {"COBAPPROVEDAMT", "AAE"}, {"COBPAYERALLOWEDAMT", "B6"}, {"COBPATRESPONSE", "F2"},
        {"COBCOVEREDAMT", "AU"},  {"COBDISCOUNTAMT", "D8"},  {"COBPERDAYLIMIT", "DY"},     {"COBPATPAIDAMT", "F5"},
        {"COBTAX", "T"},          {"COBCLMTOTTAX", "T2"}};
    for (const auto& [name, qual] : kCob) t.add(R(std::string(name), 203, K::Item, {S("AMT", qual, 2)}));
    t.add(R("OIPAYERMEMNUM", 203, K::Item, {F("OI", "", "REF", "1W", 2)}));
    t.add(R("OIPAYERCLINUM", 203, K::Item, {F("OI", "", "REF", "23", 2)}));
    t.add(R("OIPAYERPOLNUM", 203, K::Item, {F("OI", "", "REF", "IG", 2)}));
    t.add(R("OIPAYERSSN", 203, K::Item, {F("OI", "", "REF", "SY", 2)}));
    t.add(R("OISUBORDER", 203, K::Item, {F("OI", "", "SBR", "", 1)}).list(CodeList::Sbr01));
    t.add(R("OISUBID", 203, K::Item, {F("OI", "", "NM1", "IL", 9)}));
    t.add(R("OISUBLNAME", 203, K::Item, {F("OI", "", "NM1", "IL", 3)}));
    t.add(R("OISUBFNAME", 203, K::Item, {F("OI", "", "NM1", "IL", 4)}));
    t.add(R("OISUBMI", 203, K::Item, {F("OI", "", "NM1", "IL", 5)}));
    t.add(R("OIPAYERADDR1", 203, K::Item, {F("OI", "", "N3", "", 1)}));
    t.add(R("OIPAYERADDR2", 203, K::Item, {F("OI", "", "N3", "", 2)}));
    t.add(R("OIPAYERCITY", 203, K::Item, {F("OI", "", "N4", "", 1)}));
    t.add(R("OIPAYERSTATE", 203, K::Item, {F("OI", "", "N4", "", 2)}));
    t.add(R("OIPAYERZIP", 203, K::Item, {F("OI", "", "N4", "", 3)}));
    t.add(R("OIPAYERID", 203, K::Item, {F("OI", "", "NM1", "PR", 9)}));
    t.add(R("OIPAYERNAME", 203, K::Item, {F("OI", "", "NM1", "PR", 3)}));

    // 204: claim codes.
    t.add(R("SEGMENTNOTE", 204, K::Item, {F("NM1", "IL", "DMG", "", 3)}));
    t.add(R("POSDESC", 204, K::Item, {S("CLM", "", 5, 1)}).list(CodeList::FacilityCode));
    t.add(R("FACILITYCODEVALUE", 204, K::Item, {S("CLM", "", 5, 1)}));
    t.add(R("FACILITYCODEQUALIFIER", 204, K::Item, {S("CLM", "", 5, 2)}));
    t.add(R("FREQUENCYTYPECODE", 204, K::Item, {S("CLM", "", 5, 3)}));
    t.add(R("POSLINECODE", 229, K::Line, {F("LX", "", "SV1", "", 5)}).suffix(SuffixKind::Number));
    t.add(R("POSCODE", 204, K::Item, {S("CLM", "", 5, 1)}));
    t.add(R("TYPEOFBILL", 204, K::Item, {S("CLM", "", 5)}).tr(T::TypeOfBill));
    t.add(R("FREQUENCYCODE", 204, K::Item, {S("CLM", "", 5, 3)}));
    t.add(R("PRINCIPALDX", 204, K::Item, {S("HI", "ABK", 1, 2), S("HI", "BK", 1, 2)}));
    t.add(R("ADMITDX", 204, K::Item, {S("HI", "ABJ", 2, 2), S("HI", "BJ", 2, 2)}));
    t.add(R("ECODE", 204, K::Item, {S("HI", "ABN", 3, 2), S("HI", "BN", 3, 2)}));
    t.add(R("DRG", 204, K::Item, {S("HI", "DR", 1, 2)}));
    t.add(R("K3DATA", 204, K::Item, {S("K3", "", 1, 1)}).tr(T::K3).suffix(SuffixKind::K3Range));

    // 205, 206, 245: other diagnoses and procedures; the composite comes from the suffix.
    t.add(R("PRINCIPLEPROCDATE", 206, K::Item, {S("HI", "BP", 1, 4), S("HI", "BR", 1, 4)}));
    t.add(R("PRINCIPLEPROC", 206, K::Item, {S("HI", "BBR", 1, 2), S("HI", "BR", 1, 2), S("HI", "BP", 1, 2)}));
    t.add(R("OTHERPROCDATE", 206, K::Item, {S("HI", "BBQ", 0, 4), S("HI", "BQ", 0, 4), S("HI", "BO", 0, 4)})
              .end(NameEnd::Digit)
              .suffix(SuffixKind::TwoDigits));
    t.add(R("OTHERPROCDATE", 245, K::LetteredHi, {S("HI", "BO", 0, 4), S("HI", "BQ", 0, 4)})
              .end(NameEnd::Letter)
              .suffix(SuffixKind::LetterNumber));
    t.add(R("OTHERDX", 205, K::Item, {S("HI", "ABF", 0, 2), S("HI", "BF", 0, 2)})
              .end(NameEnd::NotLetter)
              .suffix(SuffixKind::TwoDigits));
    t.add(
        R("OTHERDX", 205, K::LetteredHi, {S("HI", "BF", 0, 2)}).end(NameEnd::Letter).suffix(SuffixKind::LetterNumber));
    t.add(R("OTHERPROC", 245, K::Item, {S("HI", "BO", 0, 2), S("HI", "BQ", 0, 2)})
              .end(NameEnd::NotLetter)
              .suffix(SuffixKind::TwoDigits));
    t.add(R("OTHERPROC", 245, K::LetteredHi, {S("HI", "BO", 0, 2), S("HI", "BQ", 0, 2)})
              .end(NameEnd::Letter)
              .suffix(SuffixKind::LetterNumber));

    // 207 to 215: institutional code families.
    hiFamily(t, "OCCURRENCESPAN", 207, "BI", 2);
    hiFamily(t, "OCCURRENCECODE", 208, "BH", 2);
    hiFamily(t, "OCCURRENCEDATE", 209, "BH", 4);
    hiFamily(t, "VALUECODE", 210, "BE", 2);
    hiFamily(t, "VALUEAMOUNT", 211, "BE", 5);
    hiFamily(t, "VALUEQTY", 212, "BE", 6);
    hiFamily(t, "CONDITIONCODE", 213, "BG", 2);
    hiFamily(t, "CONDITIONDATE", 214, "BG", 4);
    hiFamily(t, "TREATMENTCODE", 215, "TC", 2);

    // 216: subscriber (always the first claim); 217: payer.
    t.add(R("SUBCLMTYPECODE", 216, K::Item, {S("SBR", "", 9)}).list(CodeList::Sbr09, T::Listed));
    t.add(R("SUBCLMTYPE", 216, K::Item, {S("SBR", "", 9)}).list(CodeList::Sbr09));
    t.add(R("SUBID", 216, K::Item, {S("NM1", "IL", 9)}));
    t.add(R("SUBLNAME", 216, K::Item, {S("NM1", "IL", 3)}));
    t.add(R("SUBFNAME", 216, K::Item, {S("NM1", "IL", 4)}));
    t.add(R("SUBMI", 216, K::Item, {S("NM1", "IL", 5)}).end(NameEnd::Exact));
    t.add(R("SUBADDR1", 216, K::Item, {F("NM1", "IL", "N3", "", 1)}));
    t.add(R("SUBADDR2", 216, K::Item, {F("NM1", "IL", "N3", "", 2)}));
    t.add(R("SUBCITY", 216, K::Item, {F("NM1", "IL", "N4", "", 1)}));
    t.add(R("SUBST", 216, K::Item, {F("NM1", "IL", "N4", "", 2)}));
    t.add(R("SUBZIP", 216, K::Item, {F("NM1", "IL", "N4", "", 3)}));
    t.add(R("SUBDOB", 216, K::Item, {F("NM1", "IL", "DMG", "", 2)}));
    t.add(R("SUBNAMEPREFIX", 216, K::Item, {S("NM1", "IL", 6)}));
    t.add(R("SUBNAMESUFIX", 216, K::Item, {S("NM1", "IL", 7)}));
    t.add(R("SUBMSTATUS", 216, K::Item, {F("NM1", "IL", "DMG", "", 4)}));
    t.add(R("SUBACCOUNTID", 216, K::Item, {F("NM1", "IL", "REF", "FY", 2)}));
    t.add(R("SUBORDERCODE", 216, K::Item, {S("SBR", "", 1)}));
    t.add(R("SUBORDER", 216, K::Item, {S("SBR", "", 1)}).list(CodeList::Sbr01));
    t.add(R("SUBREL", 216, K::Item, {S("SBR", "", 2)}).list(CodeList::Sbr02));
    t.add(R("SUBGROUPNAME", 216, K::Item, {S("SBR", "", 4)}));
    t.add(R("SUBGROUPID", 216, K::Item, {S("SBR", "", 3)}));
    t.add(R("SUBSEX", 216, K::Item, {F("NM1", "IL", "DMG", "", 3)}));
    t.add(R("SUBSSN", 216, K::Item, {F("NM1", "IL", "REF", "SY", 2)}));
    t.add(R("PAYERADDR1", 217, K::Item, {F("NM1", "PR", "N3", "", 1)}));
    t.add(R("PAYERADDR2", 217, K::Item, {F("NM1", "PR", "N3", "", 2)}));
    t.add(R("PAYERCITY", 217, K::Item, {F("NM1", "PR", "N4", "", 1)}));
    t.add(R("PAYERSTATE", 217, K::Item, {F("NM1", "PR", "N4", "", 2)}));
    t.add(R("PAYERZIP", 217, K::Item, {F("NM1", "PR", "N4", "", 3)}));
    t.add(R("PAYERID", 217, K::Item, {S("NM1", "PR", 9)}));
    t.add(R("PAYERNAME", 217, K::Item, {S("NM1", "PR", 3)}));

    // 218: patient (always the first claim).
    t.add(R("PATLNAME", 218, K::Item, {S("NM1", "QC", 3)}));
    t.add(R("PATFNAME", 218, K::Item, {S("NM1", "QC", 4)}));
    t.add(R("PATMI", 218, K::Item, {S("NM1", "QC", 5)}));
    t.add(R("PATADDR1", 218, K::Item, {F("NM1", "QC", "N3", "", 1)}));
    t.add(R("PATADDR2", 218, K::Item, {F("NM1", "QC", "N3", "", 2)}));
    t.add(R("PATCITY", 218, K::Item, {F("NM1", "QC", "N4", "", 1)}));
    t.add(R("PATST", 218, K::Item, {F("NM1", "QC", "N4", "", 2)}));
    t.add(R("PATZIP", 218, K::Item, {F("NM1", "QC", "N4", "", 3)}));
    t.add(R("PATDOB", 218, K::Item, {F("NM1", "QC", "DMG", "", 2)}));
    t.add(R("PATSEX", 218, K::Item, {F("NM1", "QC", "DMG", "", 3)}));
    t.add(R("PATREL", 218, K::Item, {S("PAT", "", 1)}).list(CodeList::Pat01));
    t.add(R("PROPERYCASUALTYCLAIMNUMBER", 218, K::Item, {F("NM1", "QC", "REF", "", 2)}));

    // 219 to 226: claim providers and further locations.
    claimProvider(t, "REF", 219, "DN");
    claimProvider(t, "ATTEND", 220, "71");
    claimProvider(t, "OPERATE", 221, "72");
    claimProvider(t, "REN", 222, "82");
    claimProvider(t, "FACILITY", 223, "FA", "77");
    location(t, "SERVICELOCATION", 224, "77");
    location(t, "ILAB", 225, "LI");
    location(t, "TLAB", 226, "TL");

    // 227: diagnosis codes of the claim's first HI, whatever its qualifier.
    for (int i = 1; i <= 4; ++i)
        t.add(R("DX" + std::to_string(i) + "_XX", 227, K::Item, {S("HI", "", i, 2)}).tr(T::Diagnosis));
    for (int i : {10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9})
        t.add(R("DX" + std::to_string(i), 227, K::Item, {S("HI", "", i, 2)}));

    // 228: claim type and dental lines.
    t.add(R("CLAIMPAIDDATE", 228, K::Item, {S("DTP", "573", 3)}));
    t.add(R("CLAIMTYPE", 228, K::ClaimType));
    const auto line = [&t](const char* name, int group, Source s, T tr = T::None) {
        t.add(R(name, group, K::Line, {s}).suffix(SuffixKind::Number).tr(tr));
    };
    line("DPROC", 228, F("LX", "", "SV3", "", 1, 2));
    line("DMODA", 228, F("LX", "", "SV3", "", 1, 3));
    line("DMODB", 228, F("LX", "", "SV3", "", 1, 4));
    line("DMODC", 228, F("LX", "", "SV3", "", 1, 5));
    line("DAMT", 228, F("LX", "", "SV3", "", 2));
    // The suffix of TOOTHSURFACE is the sub-element of TOO03 on the claim's first line, not a line number.
    t.add(R("TOOTHSURFACE", 228, K::Line, {F("LX", "", "TOO", "", 3)})
              .suffix(SuffixKind::SubElement)
              .tr(T::ToothSurface));
    line("TOOTH", 228, F("LX", "", "TOO", "", 2));

    // 229: professional lines (POSLINECODE is recognised with the claim codes above).
    line("PROC", 229, F("LX", "", "SV1", "", 1, 2));
    line("PPROC", 229, F("LX", "", "SV1", "", 1, 2));
    line("MODA", 229, F("LX", "", "SV1", "", 1, 3));
    line("MODB", 229, F("LX", "", "SV1", "", 1, 4));
    line("MODC", 229, F("LX", "", "SV1", "", 1, 5));
    line("DOS", 229, F("LX", "", "DTP", "472", 3));
    line("DDOS", 229, F("LX", "", "DTP", "472", 3));
    line("MM_DD_YY_DOSF", 229, F("LX", "", "DTP", "472", 3), T::FirstDate);
    line("MM_DD_YY_DOST", 229, F("LX", "", "DTP", "472", 3), T::SecondDate);
    line("AMT", 229, F("LX", "", "SV1", "", 2));
    line("DDDDDD_CC", 229, F("LX", "", "SV1", "", 2), T::DollarsCents);
    line("UNITS", 229, F("LX", "", "SV1", "", 4));
    line("DXLINK", 229, F("LX", "", "SV1", "", 7, 1));
    line("SUPDXLINKA", 229, F("LX", "", "SV1", "", 7, 1));
    line("SUPDXLINKB", 229, F("LX", "", "SV1", "", 7, 2));
    line("SUPDXLINKC", 229, F("LX", "", "SV1", "", 7, 3));
    line("SUPDXLINKD", 229, F("LX", "", "SV1", "", 7, 4));
    line("LINEITEMCONTROLNUMBER", 229, F("LX", "", "REF", "6R", 2));

    // 230: institutional lines.
    line("ILINE", 230, F("LX", "", "SV2", "", 0));
    line("IPROCTYPE", 230, F("LX", "", "SV2", "", 2, 1));
    line("IREVCODE", 230, F("LX", "", "SV2", "", 1));
    line("IPROC", 230, F("LX", "", "SV2", "", 2, 2));
    line("IMODA", 230, F("LX", "", "SV2", "", 2, 3));
    line("IMODB", 230, F("LX", "", "SV2", "", 2, 4));
    line("IMODC", 230, F("LX", "", "SV2", "", 2, 5));
    line("IMODD", 230, F("LX", "", "SV2", "", 2, 6));
    line("IAMT", 230, F("LX", "", "SV2", "", 3));
    line("IUNITSTYPE", 230, F("LX", "", "SV2", "", 4), T::Units);
    line("IUNITSQTY", 230, F("LX", "", "SV2", "", 5));
    line("IUNITSRATE", 230, F("LX", "", "SV2", "", 6));
    line("IUNITS", 230, F("LX", "", "SV2", "", 5));
    line("NDCUNITS", 230, F("LX", "", "CTP", "", 4));
    line("NDCCODE", 230, F("LX", "", "LIN", "", 3));
    line("NDCUNITPRICE", 230, F("LX", "", "CTP", "", 3));
    line("IADJUDDATE", 230, F("LX", "", "DTP", "573", 3));
    line("IADJUDID", 230, F("LX", "", "SVD", "", 1));
    line("IADJUDAMT", 230, F("LX", "", "SVD", "", 2));
    line("IDOS", 230, F("LX", "", "DTP", "472", 3));

    // 231: line extras.
    t.add(R("POSLINEDESC", 231, K::Line, {F("LX", "", "SV1", "", 5)})
              .suffix(SuffixKind::Number)
              .list(CodeList::FacilityCode));
    line("PRICEAMT", 231, F("LX", "", "HCP", "", 2));
    line("PRICEREF", 231, F("LX", "", "HCP", "", 4));

    // 232 to 237: billing and pay-to provider of a claim unit; 238: payers by responsibility.
    unitProvider(t, "CLAIMBILLINGPROVIDER", 232, "85", false);
    unitProvider(t, "CLAIMPAYTOPROVIDER", 235, "87", false);
    payerByOrder(t, "PRIMARY", "P", true);
    payerByOrder(t, "SECONDARY", "S", false);
    payerByOrder(t, "TERTIARY", "T", false);

    // 239 to 244: billing and pay-to provider of the item's hierarchy; 246: prior payment.
    unitProvider(t, "HIERARCHIALCLAIMBILLINGPROVIDER", 239, "85", true);
    unitProvider(t, "HIERARCHIALCLAIMPAYTOPROVIDER", 242, "87", true);
    t.add(R("PAYERPRIORPAYMENT", 246, K::Item, {S("AMT", "C4", 2)}));

    headerGroups(t);

    // 999: recognised names that are always empty.
    for (const char* name : {"PATMSTAT", "PATNAMEPREFIX", "PATNAMESUFIX", "PAYERST"}) t.add(R(name, 999, K::Empty));
    return std::move(t.rows);
}

bool isLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

bool endMatches(NameEnd end, std::string_view rest) {
    switch (end) {
        case NameEnd::Any:
            return true;
        case NameEnd::Exact:
            return rest.empty();
        case NameEnd::Digit:
            return !rest.empty() && rest.front() >= '0' && rest.front() <= '9';
        case NameEnd::Letter:
            return !rest.empty() && isLetter(rest.front());
        case NameEnd::NotLetter:
            return rest.empty() || !isLetter(rest.front());
    }
    return false;
}

// The digits at the start of a text as a number; 0 when there are none (the system's reading of a number).
std::int64_t digitsAt(std::string_view text) {
    std::int64_t v = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && v < 100000000000LL; ++i) v = v * 10 + (text[i] - '0');
    return v;
}

void parseSuffix(ResolvedField& f, std::string_view rest) {
    switch (f.row->suffix) {
        case SuffixKind::None:
            break;
        case SuffixKind::Number:
        case SuffixKind::SubElement:
            // A line or REF family name without its number names nothing (TOOTHSURFACE too: no sub-element).
            f.number = digitsAt(rest);
            f.suffixOk = !rest.empty();
            break;
        case SuffixKind::TwoDigits: {
            // The plain form reads exactly two digits "01" to "12".
            const bool two = rest.size() >= 2 && rest[0] >= '0' && rest[0] <= '9' && rest[1] >= '0' && rest[1] <= '9';
            f.composite = two ? (rest[0] - '0') * 10 + (rest[1] - '0') : 0;
            f.suffixOk = f.composite >= 1 && f.composite <= 12;
            break;
        }
        case SuffixKind::LetterNumber:
            f.letter = rest.empty() ? 0 : rest.front() - 'A' + 1;
            f.composite = static_cast<int>(std::min<std::int64_t>(digitsAt(rest.substr(rest.empty() ? 0 : 1)), 99));
            f.suffixOk = f.letter >= 1 && f.composite >= 1;
            break;
        case SuffixKind::K3Range: {
            // "_s_l": both numbers positive, or the whole K301.
            if (rest.size() >= 2 && rest[0] == '_') {
                std::size_t second = rest.find('_', 1);
                if (second != std::string_view::npos) {
                    std::int64_t s = digitsAt(rest.substr(1, second - 1));
                    std::int64_t l = digitsAt(rest.substr(second + 1));
                    if (s > 0 && l > 0) {
                        f.k3Start = static_cast<std::size_t>(s);
                        f.k3Length = static_cast<std::size_t>(l);
                    }
                }
            }
            break;
        }
    }
}

}  // namespace

const std::vector<FieldRow>& claimFieldTable() {
    static const std::vector<FieldRow> table = buildTable();
    return table;
}

const FieldRow* findFieldRow(std::string_view name) {
    for (const FieldRow& row : claimFieldTable())
        if (name.starts_with(row.pattern) && endMatches(row.end, name.substr(row.pattern.size()))) return &row;
    return nullptr;
}

ResolvedField resolveField(std::string_view name, const std::vector<UserField>& userFields) {
    ResolvedField f;
    f.name = name;
    f.row = findFieldRow(name);
    if (f.row) {
        f.group = f.row->group;
        parseSuffix(f, name.substr(f.row->pattern.size()));
        return f;
    }
    for (const UserField& u : userFields) {
        if (!matchesUserField(name, u)) continue;
        f.userFields.push_back(u);
        if (isClaimLevelLoop(u)) f.group = 300;
    }
    return f;
}

ResolvedField resolveField(std::string_view name) {
    if (findFieldRow(name)) return resolveField(name, {});
    return resolveField(name, CTL39404V());
}

std::vector<ResolvedField> resolveFields(const std::vector<std::string>& names) {
    std::vector<ResolvedField> out;
    out.reserve(names.size());
    std::vector<UserField> userFields;
    bool read = false;
    for (const std::string& name : names) {
        if (!read && !findFieldRow(name)) {
            userFields = CTL39404V();
            read = true;
        }
        out.push_back(resolveField(name, userFields));
    }
    return out;
}

int CTL39406AJ(std::string_view name) {
    return resolveField(name).group;
}

}  // namespace edi::claims
