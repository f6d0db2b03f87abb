/*
 * Builds the text report of one item of a loaded 837 in three views: detail (0), loop (1) and
 * claim form (2, chosen by the upper-cased CLAIMTYPE). Report reads each named field through
 * ClaimData, which resolves a name once into an open-addressing table and then reads it for the
 * item and the current claim occurrence. LineOut sends each finished line either into a vector or
 * straight into a Sink as plain, HTML or RTF text. ClaimViewScreen shows the vector interactively,
 * and claimView picks screen, text or PDF output by mode.
 */
#include "claims/claim_view.h"

#include <cstdio>
#include <cstring>

#include "base/pdf_page.h"
#include "base/sink.h"
#include "base/text.h"
#include "claims/output_format.h"
#include "x12/data_view.h"
#include "x12/named_actions.h"

namespace edi::claims {

namespace {

// Gives two zero-padded digits: 7 becomes "07", so the loops over 1 to 12 build field names such
// as "OTHERDX07".
std::string two(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// ".00" for an amount written without decimals, as the listing's money text does.
std::string money(std::string amount) {
    // Only amounts without any point change: "125" becomes "125.00", while "12.5" stays as it is.
    if (amount.find('.') == std::string::npos) amount += ".00";
    return amount;
}

// Where report lines go: into a list of lines, or straight into an output in mode 100, 101 or 102 (the reports
// of large files never hold their lines twice, nor the report itself).
struct LineOut {
    // When set, every line goes here, and `text` and `mode` are ignored.
    std::vector<std::string>* lines = nullptr;
    // Must be set when `lines` is null; each put writes to it at once.
    Sink* text = nullptr;
    // Mode 101 writes HTML-escaped text ended by <BR>, and 102 writes RTF-escaped text ended by
    // \par and a line break; any other value writes the pieces unchanged with CRLF.
    int mode = 100;
    std::string scratch;  // one escaped piece at a time, reused

    // One line made of `a` followed by `b`.
    void put(std::string_view a, std::string_view b = {}) {
        // The vector path takes precedence over the mode, and the two pieces are joined with one
        // reserved allocation.
        if (lines) {
            std::string s;
            s.reserve(a.size() + b.size());
            s.append(a).append(b);
            lines->push_back(std::move(s));
        } else if (mode == 101) {
            scratch.clear();
            appendHtmlEscaped(scratch, a);
            appendHtmlEscaped(scratch, b);
            scratch += "<BR>";
            text->write(scratch);
        } else if (mode == 102) {
            scratch.clear();
            appendRtfEscaped(scratch, a);
            appendRtfEscaped(scratch, b);
            scratch += "\\par\r\n";
            text->write(scratch);
        } else {
            text->write(a);
            text->write(b);
            text->write("\r\n");
        }
    }
};

// Builds the report lines of one item; `occ` is the claim occurrence the claim-level fields read.
class Report {
  public:
    // Holds references only, so the ClaimData and the LineOut must outlive the Report.
    Report(ClaimData& d, std::int64_t item, LineOut& out) : d_(d), item_(item), out_(out) {}

    // The claim occurrence passed to every field read; callers set it per claim before they read
    // claim-level fields.
    std::int64_t occ = 1;

    // Each call goes through ClaimData::field, which reuses the resolved field for a name it has
    // seen before.
    std::string f(std::string_view name) { return d_.field(name, item_, occ); }
    void add(std::string_view line) { out_.put(line); }
    // A labelled line only when the value is not blank: absent data leaves no empty label.
    void opt(std::string_view label, const std::string& value) {
        if (!isBlank(value)) out_.put(label, value);
    }
    void optF(std::string_view label, std::string_view name) { opt(label, f(name)); }
    // Joins first name, middle initial and last name: "JOHN", "Q" and "DOE" give "JOHN Q. DOE",
    // and a blank initial gives "JOHN DOE". Trailing blanks and tabs are cut, so a missing last
    // name leaves none, but a missing first name keeps the leading blank (" DOE").
    std::string person(std::string_view first, std::string_view mi, std::string_view last) {
        std::string m = f(mi);
        std::string s = f(first) + " " + (isBlank(m) ? "" : m + ". ") + f(last);
        return std::string(trimRight(s, kBlankTab));
    }
    void name(std::string_view prefix, std::string_view first, std::string_view mi, std::string_view last) {
        std::string s = person(first, mi, last);
        // These checks keep a person with no name parts from producing a line.
        if (!isBlank(s) && s != " ") opt(prefix, s);
    }
    // Address lines: line 1, line 2, then city, state and ZIP code.
    void address(std::string_view indent, std::string_view a1, std::string_view a2, std::string_view city,
                 std::string_view st, std::string_view zip) {
        // Each address line is written only when it is non-blank, under the same indent.
        optF(indent, a1);
        optF(indent, a2);
        std::string c = f(city), s = f(st), z = f(zip);
        // The city line appears when any of city, state or ZIP is non-blank, with its separators
        // kept: city "AUSTIN", state "TX" and no ZIP give "AUSTIN, TX " after the indent.
        if (!isBlank(c + s + z)) add(std::string(indent) + c + ", " + s + " " + z);
    }
    // A provider block of the NM1 family `p` (NAME or LNAME/FNAME, address, ID type and ID, secondary IDs).
    void provider(std::string_view label, const std::string& p, bool personName) {
        // For people the name comes from FNAME and LNAME instead of NAME; with no first name, the
        // last name stands alone.
        std::string nm = f(p + "NAME");
        if (personName) {
            std::string first = f(p + "FNAME"), last = f(p + "LNAME");
            nm = std::string(trimRight(first.empty() ? last : first + " " + last, kBlankTab));
        }
        std::string idType = f(p + "IDTYPE"), id = f(p + "ID");
        // A provider with neither a name nor an ID writes nothing, not even its label.
        if (isBlank(nm) && isBlank(id)) return;
        add(std::string(label) + nm);
        // Person providers get no address lines here.
        if (!personName) address("      ", p + "ADDR1", p + "ADDR2", p + "CITY", p + "ST", p + "ZIP");
        if (!isBlank(id)) add("      " + idType + " " + id);
        // Secondary IDs are numbered from 1 and read until the first pair with a blank type or ID,
        // at most 98.
        for (int n = 1; n <= 98; ++n) {
            std::string type = f(p + "SECONDARYIDTYPE" + std::to_string(n));
            std::string sid = f(p + "SECONDARYID" + std::to_string(n));
            if (isBlank(type) || isBlank(sid)) break;
            add("      " + type + "  :  " + sid);
        }
    }

  private:
    ClaimData& d_;
    std::int64_t item_;
    LineOut& out_;
};

// The heading and the closing empty line are always written; each detail line appears only when
// its value is there.
void subscriberBlock(Report& r) {
    r.add("Subscriber:");
    r.name("", "SUBFNAME", "SUBMI", "SUBLNAME");
    std::string sex = r.f("SUBSEX"), dob = r.f("SUBDOB");
    if (!isBlank(sex) || !isBlank(dob)) {
        // Only the first letter decides the gender text; any other value leaves it out, so the
        // line starts at the birthdate label.
        std::string g = sex.starts_with("M") ? "      Male" : sex.starts_with("F") ? "      Female" : "";
        r.add(g + "   Birthdate : " + dob);
    }
    r.address("", "SUBADDR1", "SUBADDR2", "SUBCITY", "SUBST", "SUBZIP");
    std::string order = r.f("SUBORDER");
    if (!isBlank(order)) r.add(order + " Coverage");
    r.optF("", "PAYERNAME");
    r.address("", "PAYERADDR1", "PAYERADDR2", "PAYERCITY", "PAYERSTATE", "PAYERZIP");
    r.optF("     Group Name ", "SUBGROUPNAME");
    r.optF("Subscriber Relation to Patient : ", "SUBREL");
    r.add("");
}

void patientBlock(Report& r) {
    // A blank PATREL leaves out the whole patient block, whatever the other patient fields hold.
    if (isBlank(r.f("PATREL"))) return;
    r.add("Patient:");
    r.name("", "PATFNAME", "PATMI", "PATLNAME");
    r.address("", "PATADDR1", "PATADDR2", "PATCITY", "PATST", "PATZIP");
    r.optF("Patient Relation to Subscriber : ", "PATREL");
    r.optF("Patient Date of Birth : ", "PATDOB");
    std::string sex = r.f("PATSEX");
    if (sex.starts_with("M")) r.add("      Gender : Male");
    if (sex.starts_with("F")) r.add("       Gender : Female");
    r.add("");
}

void insuranceBlocks(Report& r) {
    // The prefix is put in front of each field name, as in "PRIMARYSUBLNAME"; the heading text is
    // written as it stands.
    static const std::pair<const char*, const char*> kBlocks[] = {{"PRIMARY", "Primary Insurance Subscriber:"},
                                                                  {"SECONDARY", "SECONDARY Insurance Subscriber:"},
                                                                  {"TERTIARY", "TERTIARY Insurance Subscriber:"}};
    for (auto [p, heading] : kBlocks) {
        std::string x(p);
        // A coverage level is shown only when its subscriber last name is non-blank.
        if (isBlank(r.f(x + "SUBLNAME"))) continue;
        r.add(heading);
        r.name("", x + "SUBFNAME", x + "SUBMI", x + "SUBLNAME");
        r.optF("", x + "PAYERNAME");
        r.address("", x + "PAYERADDR1", x + "PAYERADDR2", x + "PAYERCITY", x + "PAYERSTATE", x + "PAYERZIP");
        r.optF("         Group Name: ", x + "GROUPNAME");
        r.optF("         Group ID: ", x + "GROUPID");
        r.optF("         Subscriber ID: ", x + "SUBID");
        r.optF("         Payer ID: ", x + "PAYERID");
        r.add("");
    }
}

void institutionalClaim(Report& r) {
    r.optF("   Facility Code : ", "FACILITYCODEVALUE");
    r.optF("   Frequency Type : ", "FREQUENCYTYPECODE");
    r.optF("   Admission Date/Hour : ", "ADMISSIONDATETIME");
    r.optF("   Admission Type : ", "ADMISSIONTYPE");
    r.optF("   Admission Source : ", "ADMISSIONSOURCE");
    r.optF("   Discharge Hour : ", "DISCHARGEHOUR");
    r.optF("   Patient Status : ", "PATIENTSTATUS");
    r.optF("   Statement Dates : ", "STATEMENTDATE");
    r.optF("   Medical Record Number : ", "MEDICALRECORDNUMBER");
    r.optF("   Principal Diagnosis : ", "PRINCIPALDX");
    r.optF("   Admitting Diagnosis : ", "ADMITDX");
    r.optF("   E-Code : ", "ECODE");
    r.optF("   K3 Data : ", "K3DATA");
    // The twelve numbered diagnosis, span, condition and treatment fields are read by name with
    // the suffixes 01 to 12; blanks are skipped, and a blank does not end the loop.
    for (int n = 1; n <= 12; ++n) r.optF("   Other Diagnosis " + two(n) + " : ", "OTHERDX" + two(n));
    std::string pp = r.f("PRINCIPLEPROC");
    if (!isBlank(pp)) r.add("   Principal Procedure : " + pp + "   Date : " + r.f("PRINCIPLEPROCDATE"));
    // Procedures, occurrence codes and value codes are decided by their code; the date, amount and
    // quantity beside them are written even when blank.
    for (int n = 1; n <= 12; ++n) {
        std::string p = r.f("OTHERPROC" + two(n));
        if (!isBlank(p))
            r.add("   Other Procedure " + two(n) + " : " + p + "   Date : " + r.f("OTHERPROCDATE" + two(n)));
    }
    for (int n = 1; n <= 12; ++n) r.optF("   Occurrence Span " + two(n) + " : ", "OCCURRENCESPAN" + two(n));
    for (int n = 1; n <= 12; ++n) {
        std::string c = r.f("OCCURRENCECODE" + two(n));
        if (!isBlank(c))
            r.add("   Occurrence Code " + two(n) + " : " + c + "   Date : " + r.f("OCCURRENCEDATE" + two(n)));
    }
    for (int n = 1; n <= 12; ++n) {
        std::string c = r.f("VALUECODE" + two(n));
        if (!isBlank(c))
            r.add("   Value Code " + two(n) + " : " + c + "   Amount : " + r.f("VALUEAMOUNT" + two(n)) +
                  "   Quantity : " + r.f("VALUEQTY" + two(n)));
    }
    for (int n = 1; n <= 12; ++n) r.optF("   Condition Code " + two(n) + " : ", "CONDITIONCODE" + two(n));
    for (int n = 1; n <= 12; ++n) r.optF("   Treatment Code " + two(n) + " : ", "TREATMENTCODE" + two(n));
    // Institutional service lines run from 1 until the first blank ILINE, at most 98, so a gap
    // ends the list.
    for (int n = 1; n <= 98; ++n) {
        std::string k = std::to_string(n);
        if (isBlank(r.f("ILINE" + k))) break;
        r.add("   Service Line " + k);
        r.optF("               Revenue Code : ", "IREVCODE" + k);
        r.optF("               Service Code : ", "IPROC" + k);
        r.optF("               Modifier 1 : ", "IMODA" + k);
        r.optF("               Modifier 2 : ", "IMODB" + k);
        r.optF("               Modifier 3 : ", "IMODC" + k);
        r.optF("               Modifier 4 : ", "IMODD" + k);
        r.optF("         Service Line Amount : ", "IAMT" + k);
        r.optF("              Units Type : ", "IUNITSTYPE" + k);
        r.optF("              Units Quantity: ", "IUNITSQTY" + k);
        std::string rate = r.f("IUNITSRATE" + k);
        // The unit rate gets the ".00" of money() when it has no decimals.
        if (!isBlank(rate)) r.add("              Unit Rate: " + money(rate));
        r.optF("               Service Date : ", "IDOS" + k);
        r.optF("               NDC Code : ", "NDCCODE" + k);
        r.optF("               NDC Unit Price : ", "NDCUNITPRICE" + k);
        r.optF("               NDC Units : ", "NDCUNITS" + k);
    }
}

void claimProviders(Report& r) {
    // All four are people, so their blocks carry no address.
    r.provider("   Attending Physician : ", "ATTEND", true);
    r.provider("   Operating Physician : ", "OPERATE", true);
    r.provider("   Rendering Provider : ", "REN", true);
    r.provider("   Referring Provider : ", "REF", true);
    static const std::pair<const char*, const char*> kPlaces[] = {{"   Service Location : ", "SERVICELOCATION"},
                                                                  {"   Facility : ", "FACILITY"},
                                                                  {"   Independent Lab : ", "ILAB"},
                                                                  {"   Testing Lab : ", "TLAB"}};
    // A place is written, with its address, only when its NAME is non-blank.
    for (auto [label, p] : kPlaces) {
        std::string x(p);
        std::string nm = r.f(x + "NAME");
        if (isBlank(nm)) continue;
        r.add(label + nm);
        r.address("      ", x + "ADDR1", x + "ADDR2", x + "CITY", x + "ST", x + "ZIP");
    }
    r.optF("   Payer Prior Payment : ", "PAYERPRIORPAYMENT");
}

void professionalClaim(Report& r) {
    r.optF("   (DX1) Primary Diagnosis : ", "DX1");
    r.optF("   (DX2) Supporting Diagnosis : ", "DX2");
    r.optF("   (DX3) Supporting Diagnosis : ", "DX3");
    r.optF("   (DX4) Supporting Diagnosis : ", "DX4");
    r.optF("   Onset of Illness Date : ", "ONSETOFILLNESDATE");
    r.optF("   Date Last Seen ", "DATELASTSEEN");
    r.optF("   Referral Date  ", "REFERRALDATE");
    r.optF("    Initial Treatment Date ", "INITIALTREATMENTDATE");
    // Lines run until the first blank PROC; every field of a line is then optional.
    for (int n = 1; n <= 98; ++n) {
        std::string k = std::to_string(n);
        if (isBlank(r.f("PROC" + k))) break;
        r.add("   Service Line " + k);
        r.optF("     Date of Service : ", "DOS" + k);
        r.optF("      Procedure Code : ", "PROC" + k);
        r.optF("           Modifier A : ", "MODA" + k);
        r.optF("           Modifier B : ", "MODB" + k);
        r.optF("           Modifier C : ", "MODC" + k);
        r.optF("        Service Line Amount : ", "AMT" + k);
        r.optF("              Service Units : ", "UNITS" + k);
        r.optF("                DX Pointer : ", "DXLINK" + k);
        r.optF("           Place of Service : ", "POSLINECODE" + k);
        r.optF("     Price/Repriced Amount : ", "PRICEAMT" + k);
        r.optF("     Price/Repriced Reference : ", "PRICEREF" + k);
        r.optF("     Adjudication ID : ", "IADJUDID" + k);
        r.optF("   Claim Paid Date : ", "IADJUDDATE" + k);
    }
}

void dentalClaim(Report& r) {
    // Dental lines end at the first blank DPROC, at most 98.
    for (int n = 1; n <= 98; ++n) {
        std::string k = std::to_string(n);
        if (isBlank(r.f("DPROC" + k))) break;
        r.add("               Service Line : " + k);
        r.optF("             Procedure Code : ", "DPROC" + k);
        r.optF("              Tooth Number : ", "TOOTH" + k);
        r.optF("             Tooth Surface : ", "TOOTHSURFACE" + k);
        r.optF("  Line Item Control Number  : ", "LINEITEMCONTROLNUMBER" + k);
    }
}

// In batch mode one block comes from the header family `header`. Otherwise the hierarchical block
// is written, and when the claim family has a name, a claim-level block follows under the same
// label.
void providerGroup(Report& r, bool batch, const char* batchLabel, const std::string& header, const char* hierLabel,
                   const std::string& hier, const std::string& claimUnit) {
    if (batch) {
        r.add("   Batch Level");
        r.provider(batchLabel, header, false);
    } else {
        r.add("Hierarchial Claim Level");
        r.provider(hierLabel, hier, false);
        if (!isBlank(r.f(claimUnit + "NAME"))) {
            r.add("   Claim Level");
            r.provider(hierLabel, claimUnit, false);
        }
    }
    r.add("");
}

void detailView(Report& r, ClaimData& d, std::size_t c, const std::string& type) {
    subscriberBlock(r);
    patientBlock(r);
    insuranceBlocks(r);
    // Each claim of the item gets its own section, with occ set to its number; when c is 0, no
    // claim section is written.
    for (std::size_t k = 1; k <= c; ++k) {
        r.occ = static_cast<std::int64_t>(k);
        // The claim number is shown only when the item holds more than one claim.
        if (c > 1) r.add("   Claim : " + std::to_string(k));
        r.add("Claim ID : " + r.f("CLAIMID") + "   Claim Amount : " + money(r.f("CLAIMAMT")));
        r.optF("    Provider Signature On File : ", "PROVSIGNATUREONFILE");
        r.optF("             Accept Assignment : ", "PROVACCEPTASSIGNMENTCODE");
        r.optF("             Benefit Indicator : ", "BENEFITINDICATOR");
        r.optF("        Release of Information : ", "RELEASEOFINFORMATION");
        r.optF("                 Related Cause : ", "RELATEDCAUSE");
        r.optF("    Clearing Service ID Number : ", "CLEARINGIDNUMBER");
        r.optF("  Prior Authorization Number : ", "PRIORAUTHORIZATIONNUMBER");
        r.optF("    Patient Paid Amount : ", "PATIENTAMOUNTPAID");
        r.optF("    Total Purchased Service Amount : ", "TOTALPURCHASEDSERVICEAMOUNT");
        // `type` has already been upper-cased by buildReport.
        if (type == "PROFESSIONAL" || type == "DENTAL") {
            std::string pos = r.f("POSCODE");
            if (!isBlank(pos)) r.add("   Place of Sevice : " + pos + " : " + r.f("POSDESC"));
        }
        if (type == "INSTITUTIONAL") institutionalClaim(r);
        claimProviders(r);
        if (type == "PROFESSIONAL") professionalClaim(r);
        if (type == "DENTAL") dentalClaim(r);
        r.add("");
    }
    // The provider, submitter and receiver blocks below read at the item's last claim, or at 1
    // when there is none.
    r.occ = static_cast<std::int64_t>(c ? c : 1);
    // Batch mode holds when the file's rows carry exactly one billing provider name (an NM1 with
    // 85).
    bool batch = d.billingProviderCount() == 1;
    providerGroup(r, batch, "   Billing Provider : ", "BILLINGPROVIDER",
                  "   Billing Provider : ", "HIERARCHIALCLAIMBILLINGPROVIDER", "CLAIMBILLINGPROVIDER");
    providerGroup(r, batch, "   PAYTO Provider : ", "PAYTOPROVIDER",
                  "   Pay to Provider : ", "HIERARCHIALCLAIMPAYTOPROVIDER", "CLAIMPAYTOPROVIDER");
    std::string sub = r.f("SUBMITTERNAME");
    if (!isBlank(sub)) {
        r.add("   Submitter : " + sub);
        r.address("      ", "SUBMITTERADDR1", "SUBMITTERADDR2", "SUBMITTERCITY", "SUBMITTERST", "SUBMITTERZIP");
        r.optF("     Contact : ", "SUBMITTERCONTACT");
    }
    std::string rec = r.f("RECEIVERNAME");
    if (!isBlank(rec)) {
        r.add("   Receiver : " + rec);
        r.address("      ", "RECEIVERADDR1", "RECEIVERADDR2", "RECEIVERCITY", "RECEIVERST", "RECEIVERZIP");
        r.optF("      ", "RECEIVERADDITIONALNAME");
    }
    r.add("");
    r.add("Claim Type : " + r.f("CLAIMTYPE"));
}

// Every loop heading is written even when its data is absent; only names, addresses and labelled
// values are optional.
void loopView(Report& r) {
    r.add("Loop 2000A : - Billing Pay-Provider Name");
    r.add("  -Loop 2010AA : -  Billing Provider : " + r.f("BILLINGPROVIDERNAME"));
    r.address("      ", "BILLINGPROVIDERADDR1", "BILLINGPROVIDERADDR2", "BILLINGPROVIDERCITY", "BILLINGPROVIDERST",
              "BILLINGPROVIDERZIP");
    r.add("  -Loop 2010AB : -  Pay To Provider : " + r.f("PAYTOPROVIDERNAME"));
    r.address("      ", "PAYTOPROVIDERADDR1", "PAYTOPROVIDERADDR2", "PAYTOPROVIDERCITY", "PAYTOPROVIDERST",
              "PAYTOPROVIDERZIP");
    r.add("");
    r.add("  - Loop 2000BA : Subscriber");
    r.name("      ", "SUBFNAME", "SUBMI", "SUBLNAME");
    r.address("      ", "SUBADDR1", "SUBADDR2", "SUBCITY", "SUBST", "SUBZIP");
    r.add(" - Loop 2000BC : PAYER ");
    r.optF("      ", "PAYERNAME");
    r.address("      ", "PAYERADDR1", "PAYERADDR2", "PAYERCITY", "PAYERSTATE", "PAYERZIP");
    r.optF("Subscriber Relation to Patient : ", "SUBREL");
    r.optF("Patient Relation to Subscriber : ", "PATREL");
    r.add("");
    r.add("- Loop 2000CA : Patient:");
    r.name("      ", "PATFNAME", "PATMI", "PATLNAME");
    r.address("      ", "PATADDR1", "PATADDR2", "PATCITY", "PATST", "PATZIP");
    std::string sex = r.f("PATSEX");
    if (sex.starts_with("M")) r.add("      Gender : Male");
    if (sex.starts_with("F")) r.add("       Gender : Female");
    r.add("");
    r.add("Other Insurance Subscriber:");
    r.name("      ", "OISUBFNAME", "OISUBMI", "OISUBLNAME");
    std::string order = r.f("OISUBORDER");
    if (!isBlank(order)) r.add("      " + order + " Coverage");
    r.optF("      ", "OIPAYERNAME");
    r.address("      ", "OIPAYERADDR1", "OIPAYERADDR2", "OIPAYERCITY", "OIPAYERSTATE", "OIPAYERZIP");
}

// Writes a heading line such as "Box 1A : Insured ID Number".
void box(Report& r, std::string_view number, std::string_view title) {
    r.add("Box " + std::string(number) + " : " + std::string(title));
}

// Box 25: an EIN among the secondary IDs, else the billing provider's own ID by its type.
void box25(Report& r) {
    for (int n = 1; n <= 98; ++n) {
        std::string k = std::to_string(n);
        std::string code = r.f("BILLINGPROVIDERSECONDARYIDCODE" + k);
        // At the first blank code the scan ends: the billing provider's own ID is added when its
        // type text is one of the two shown, and nothing more follows.
        if (isBlank(code)) {
            std::string type = r.f("BILLINGPROVIDERIDTYPE");
            if (type == "Employers ID") r.add("   EIN : " + r.f("BILLINGPROVIDERID"));
            if (type == "Social Security") r.add("   SSN : " + r.f("BILLINGPROVIDERID"));
            return;
        }
        // Each secondary ID before that point whose type reads as an employer number gives an EIN
        // line.
        if (r.f("BILLINGPROVIDERSECONDARYIDTYPE" + k) == "Employers Identification Number")
            r.add("   EIN : " + r.f("BILLINGPROVIDERSECONDARYID" + k));
    }
}

// Box headings are always written, in order; values appear under them only when present.
void professionalForm(Report& r) {
    box(r, "1", "Medicare / Medicaid / Group / Other");
    box(r, "1A", "Insured ID Number");
    r.optF("   ", "SUBID");
    box(r, "2", "Patient Name");
    r.name("   ", "PATFNAME", "PATMI", "PATLNAME");
    box(r, "3", "Patient Birth Date");
    r.optF("   ", "PATDOB");
    box(r, "4", "Insured Name");
    r.name("   ", "SUBFNAME", "SUBMI", "SUBLNAME");
    box(r, "5", "Patient Address");
    r.address("   ", "PATADDR1", "PATADDR2", "PATCITY", "PATST", "PATZIP");
    box(r, "6", "Patient Relationship to Insured");
    r.optF("   ", "PATREL");
    box(r, "7", "Insured Address");
    r.address("   ", "SUBADDR1", "SUBADDR2", "SUBCITY", "SUBST", "SUBZIP");
    box(r, "8", "Reserved for NUCC Use");
    box(r, "9", "Other Insured Name");
    r.name("   ", "OISUBFNAME", "OISUBMI", "OISUBLNAME");
    static const char* kMid[][2] = {{"10", "Is Patient Condition Related To"},
                                    {"11", "Insured Policy Group"},
                                    {"12", "Patient Signature"},
                                    {"13", "Insured Signature"},
                                    {"14", "Date of Current Illness"},
                                    {"15", "Other Date"},
                                    {"16", "Dates Unable to Work"}};
    // These boxes get headings only.
    for (auto& b : kMid) box(r, b[0], b[1]);
    box(r, "17", "Referring Provider");
    r.name("   ", "REFFNAME", "", "REFLNAME");
    box(r, "17a", "Other ID");
    std::string sc = r.f("REFSECONDARYIDCODE1");
    if (!isBlank(sc)) r.add("   " + sc + " " + r.f("REFSECONDARYIDTYPE1"));
    box(r, "17b", "NPI");
    std::string rid = r.f("REFID");
    if (!isBlank(rid)) r.add("   " + r.f("REFIDTYPE") + " " + rid);
    static const char* kMid2[][2] = {
        {"18", "Hospitalization Dates"}, {"19", "Additional Claim Information"}, {"20", "Outside Lab"}};
    for (auto& b : kMid2) box(r, b[0], b[1]);
    box(r, "21", "Diagnosis or Nature of Illness or Injury");
    // Box 21 lists DX1 to DX4, with each numbered line written only when that diagnosis is there.
    for (int n = 1; n <= 4; ++n) r.optF("   " + std::to_string(n) + ". ", "DX" + std::to_string(n));
    box(r, "22", "Resubmission Code");
    box(r, "23", "Prior Authorization Number");
    box(r, "24", "Service Lines");
    // Box 24 holds up to six lines. A blank PROC skips its line, but later lines are still read,
    // and the other parts of a line are joined with blanks even when empty.
    for (int n = 1; n <= 6; ++n) {
        std::string k = std::to_string(n);
        std::string proc = r.f("PROC" + k);
        if (isBlank(proc)) continue;
        r.add("   " + k + " " + r.f("MM_DD_YY_DOSF" + k) + " " + r.f("MM_DD_YY_DOST" + k) + " " +
              r.f("POSLINECODE" + k) + " " + proc + " " + r.f("MODA" + k) + " " + r.f("MODB" + k) + " " +
              r.f("MODC" + k) + " " + r.f("DXLINK" + k) + " " + r.f("AMT" + k) + " " + r.f("UNITS" + k));
    }
    box(r, "25", "Federal Tax ID Number");
    box25(r);
    box(r, "26", "Patient Account No.");
    r.optF("   ", "CLAIMID");
    box(r, "27", "Accept Assignment");
    box(r, "28", "Total Charge");
    r.optF("   ", "CLAIMAMTDDDDDD_CC");
    static const char* kMid3[][2] = {
        {"29", "Amount Paid"}, {"30", "Reserved for NUCC Use"}, {"31", "Signature of Physician or Supplier"}};
    for (auto& b : kMid3) box(r, b[0], b[1]);
    box(r, "32", "Service Facility Location Information");
    r.optF("   ", "FACILITYNAME");
    r.address("   ", "FACILITYADDR1", "FACILITYADDR2", "FACILITYCITY", "FACILITYST", "FACILITYZIP");
    std::string fid = r.f("FACILITYID");
    if (!isBlank(fid)) r.add("   " + r.f("FACILITYIDCODE") + " " + fid);
    box(r, "33", "Billing Provider Info & PH #");
    r.optF("   ", "BILLINGPROVIDERNAME");
    r.address("   ", "BILLINGPROVIDERADDR1", "BILLINGPROVIDERADDR2", "BILLINGPROVIDERCITY", "BILLINGPROVIDERST",
              "BILLINGPROVIDERZIP");
    box(r, "33A", "Other ID");
    // Secondary IDs are listed until the first blank code, at most 98.
    for (int n = 1; n <= 98; ++n) {
        std::string k = std::to_string(n);
        std::string code = r.f("BILLINGPROVIDERSECONDARYIDCODE" + k);
        if (isBlank(code)) break;
        r.add("   " + code + " " + r.f("BILLINGPROVIDERSECONDARYID" + k));
    }
    box(r, "33B", "NPI");
    std::string bid = r.f("BILLINGPROVIDERID");
    if (!isBlank(bid)) r.add("   " + r.f("BILLINGPROVIDERIDCODE") + " " + bid);
}

// Writes a heading line such as "Form Locator : 17 & 18 - Admission Date and Hour".
void locator(Report& r, std::string_view n, std::string_view title) {
    r.add("Form Locator : " + std::string(n) + " - " + std::string(title));
}

// Locator headings are always written, and several locators carry no value.
void institutionalForm(Report& r) {
    locator(r, "1", "Billing Provider");
    r.provider("   ", "BILLINGPROVIDER", false);
    locator(r, "2", "Pay-to Provider");
    locator(r, "3", "Patient Control Number");
    r.optF("   ", "CLAIMID");
    locator(r, "4", "Type of Bill");
    r.optF("   ", "TYPEOFBILL");
    locator(r, "5", "Federal Tax Number");
    locator(r, "6", "Statement Covers Period");
    r.optF("   ", "STATEMENTDATE");
    locator(r, "7", "Reserved");
    locator(r, "8", "Patient Name");
    locator(r, "9", "Patient Address");
    locator(r, "10", "Birthdate");
    locator(r, "11", "Sex");
    locator(r, "12", "Patient Name");
    r.name("   ", "PATFNAME", "PATMI", "PATLNAME");
    locator(r, "13", "Patient Address");
    r.address("   ", "PATADDR1", "PATADDR2", "PATCITY", "PATST", "PATZIP");
    locator(r, "14", "Patient Birth Date");
    r.optF("   ", "PATDOB");
    locator(r, "15", "Patient Sex");
    std::string sex = r.f("PATSEX");
    if (sex.starts_with("F")) r.add("   Female");
    if (sex.starts_with("M")) r.add("   Male");
    locator(r, "16", "Discharge Hour");
    locator(r, "17 & 18", "Admission Date and Hour");
    r.optF("   ", "ADMISSIONDATETIME");
    locator(r, "19", "Admission Type");
    r.optF("   ", "ADMISSIONTYPE");
    locator(r, "20", "Admission Source");
    r.optF("   ", "ADMISSIONSOURCE");
    locator(r, "21", "Discharge Hour");
    r.optF("   ", "DISCHARGEHOUR");
    locator(r, "22", "Patient Status");
    r.optF("   ", "PATIENTSTATUS");
    locator(r, "23", "Medical Record Number");
    r.optF("   ", "MEDICALRECORDNUMBER");
    locator(r, "24 through 30", "Condition Codes");
    // Condition codes 01 to 12 are written, each only when present.
    for (int n = 1; n <= 12; ++n) r.optF("   " + two(n) + " ", "CONDITIONCODE" + two(n));
    locator(r, "31", "Reserved");
    locator(r, "32 through 35", "Occurrence Codes and Dates");
    for (int n = 1; n <= 12; ++n) {
        std::string c = r.f("OCCURRENCECODE" + two(n));
        if (!isBlank(c)) r.add("   " + two(n) + " " + c + " " + r.f("OCCURRENCEDATE" + two(n)));
    }
    locator(r, "36", "Occurrence Span");
    locator(r, "37", "Claim ID");
    r.optF("   ", "CLAIMID");
    locator(r, "38", "Responsible Party");
    locator(r, "39 through 41", "Value Codes and Amounts");
    for (int n = 1; n <= 12; ++n) {
        std::string c = r.f("VALUECODE" + two(n));
        if (!isBlank(c))
            r.add("   " + two(n) + " " + c + " " + r.f("VALUEAMOUNT" + two(n)) + " " + r.f("VALUEQTY" + two(n)));
    }
    locator(r, "42 - 49", "Revenue Code, Description, HCPCS, Dates, Units, Charges");
    // Revenue lines run until the first blank ILINE, at most 98, with their parts joined by blanks
    // even when empty.
    for (int n = 1; n <= 98; ++n) {
        std::string k = std::to_string(n);
        if (isBlank(r.f("ILINE" + k))) break;
        r.add("   " + r.f("IREVCODE" + k) + " " + r.f("IPROC" + k) + " " + r.f("IMODA" + k) + " " + r.f("IMODB" + k) +
              " " + r.f("IMODC" + k) + " " + r.f("IAMT" + k) + " " + r.f("IUNITS" + k) + " " + r.f("IDOS" + k));
    }
    // Locators 50 to 79 are headings only; 67 is titled as the principal diagnosis.
    for (int n = 50; n <= 79; ++n) locator(r, std::to_string(n), n == 67 ? "Principal Diagnosis" : "Form Data");
    locator(r, "80", "Principal Procedure");
    std::string pp = r.f("PRINCIPLEPROC");
    if (!isBlank(pp)) r.add("   " + pp + " " + r.f("PRINCIPLEPROCDATE"));
    for (int n = 81; n <= 83; ++n) locator(r, std::to_string(n), "Form Data");
    locator(r, "84", "Claim Type");
    r.optF("   ", "CLAIMTYPE");
}

// The box headings of the dental claim form, box n at n - 1.
constexpr const char* kDentalBoxes[58] = {"Type of Transaction",
                                          "Predetermination/Preauthorization Number",
                                          "Company/Plan Name and Address",
                                          "Other Coverage",
                                          "Name of Policyholder/Subscriber in #4",
                                          "Date of Birth",
                                          "Gender",
                                          "Policyholder/Subscriber ID",
                                          "Plan/Group Number",
                                          "Patient's Relationship to Person Named in #5",
                                          "Other Insurance Company/Dental Benefit Plan",
                                          "Subscriber Information",
                                          "Date of Birth",
                                          "Gender",
                                          "Policyholder/Subscriber ID",
                                          "Plan/Group Number",
                                          "Employer Name",
                                          "Relationship to Policyholder/Subscriber in #12",
                                          "Reserved for Future Use",
                                          "Patient Information",
                                          "Date of Birth",
                                          "Gender",
                                          "Patient ID/Account #",
                                          "Procedure Date",
                                          "Area of Oral Cavity",
                                          "Tooth System",
                                          "Tooth Number(s) or Letter(s)",
                                          "Tooth Surface",
                                          "Procedure Code",
                                          "Description",
                                          "Fee",
                                          "Total Fee",
                                          "Missing Teeth Information",
                                          "Diagnosis Code List Qualifier",
                                          "Remarks",
                                          "Patient/Guardian Signature",
                                          "Subscriber Signature",
                                          "Place of Treatment",
                                          "Enclosures",
                                          "Treatment for Orthodontics",
                                          "Date Appliance Placed",
                                          "Months of Treatment Remaining",
                                          "Replacement of Prosthesis",
                                          "Date of Prior Placement",
                                          "Treatment Resulting from",
                                          "Date of Accident",
                                          "Auto Accident State",
                                          "Billing Dentist or Dental Entity",
                                          "NPI",
                                          "License Number",
                                          "SSN or TIN",
                                          "Phone Number",
                                          "Treating Dentist Signature",
                                          "NPI",
                                          "License Number",
                                          "Address of Treatment Location",
                                          "Phone Number",
                                          "Additional Provider ID"};

// Writes all 58 dental headings; only box 12 and box 20 get a value, the subscriber name and the
// patient name.
void dentalForm(Report& r) {
    for (int n = 1; n <= 58; ++n) {
        // kDentalBoxes holds box n at n - 1, so n from 1 to 58 stays within its bounds.
        box(r, std::to_string(n), kDentalBoxes[n - 1]);
        if (n == 12) r.name("   ", "SUBFNAME", "SUBMI", "SUBLNAME");
        if (n == 20) r.name("   ", "PATFNAME", "PATMI", "PATLNAME");
    }
}

}  // namespace

// Starts with 2048 name slots and room for 1024 fields. The slot count must stay a power of two,
// because probes wrap by masking with size - 1.
ClaimData::ClaimData(const x12::SegmentStore& store, const std::vector<std::size_t>& index, std::size_t rowCount,
                     x12::Delims delims)
    : store_(store), index_(index), rowCount_(rowCount), delims_(delims), reader_(store, index, rowCount, delims) {
    slots_.resize(2048);
    fields_.reserve(1024);
}

namespace {

// The bytes of `s` after its whole eight-byte words as one word, 0 when there are none. The loads overlap (the last
// eight bytes of a longer name, two halves of a shorter one), so two names of one length have the same tail word
// exactly when their tails are equal, and no byte beyond the name is read.
std::uint64_t tailWord(std::string_view s) {
    // Some worked lengths: 11 bytes leave n = 3 and load bytes 3 to 10; 6 bytes load bytes 0 to 3
    // and 2 to 5; 3 bytes load bytes 0 to 1 and 1 to 2; 1 byte is the byte itself.
    const std::size_t n = s.size() % 8;
    const char* p = s.data() + (s.size() - n);
    std::uint64_t w = 0;
    // A length that is a multiple of 8, 0 included, is fully covered by the whole words, so its
    // tail is 0.
    if (n == 0) return 0;
    if (s.size() >= 8) {
        std::memcpy(&w, s.data() + s.size() - 8, 8);
    } else if (n >= 4) {
        std::uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + n - 4, 4);
        w = lo | static_cast<std::uint64_t>(hi) << 32;
    } else if (n >= 2) {
        std::uint16_t lo, hi;
        std::memcpy(&lo, p, 2);
        std::memcpy(&hi, p + n - 2, 2);
        w = lo | static_cast<std::uint64_t>(hi) << 16;
    } else {
        w = static_cast<unsigned char>(p[0]);
    }
    return w;
}

// A hash of a name from its length, its whole words and its tail word.
std::uint64_t nameHash(std::string_view s, std::uint64_t tail) {
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
    // Seeding with the length keeps names of different lengths apart even when their words match.
    std::uint64_t h = s.size() * kMul;
    // Only whole words are mixed here; the tail word adds the remaining bytes.
    for (std::size_t i = 0; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        h = (h ^ w) * kMul;
    }
    h = (h ^ tail) * kMul;
    // A product's low bits depend only on the low bits of its factors: the high half is folded down twice, so
    // names that differ in their last byte ("...IDCODE1", "...IDCODE2") land in different slots.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

// True when the whole eight-byte words of two names of `size` bytes are equal.
bool sameWords(const char* a, const char* b, std::size_t size) {
    // The caller compares size and tail before this, so equal words here mean the whole names are
    // equal. For an 11-byte name, bytes 0 to 7 are checked here and bytes 3 to 10 through the
    // tail.
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// Finds a name by linear probing. On a miss it resolves the name once, appends the field to
// fields_ and a copy of the name to names_, and records a slot whose entry is the 1-based field
// index, so entry 0 marks an empty slot.
const ResolvedField& ClaimData::resolved(std::string_view name) {
    const std::uint64_t tail = tailWord(name);
    const std::uint64_t h = nameHash(name, tail);
    std::size_t mask = slots_.size() - 1;
    // The probe stops at the first empty slot; because the table is never more than half full, one
    // is always found.
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const NameSlot& slot = slots_[i];
        if (slot.entry == 0) break;
        // Hash, size and tail are cheap checks made before the word comparison.
        if (slot.hash == h && slot.size == name.size() && slot.tail == tail &&
            sameWords(slot.name, name.data(), name.size()))
            return fields_[slot.entry - 1];
    }
    // On the first sight of a name it is resolved once and kept for every later call.
    fields_.push_back(resolveField(name));
    const std::string& kept = names_.emplace_back(name);
    // Growth doubles the slots: with 2048 slots, the 1025th name makes 4096.
    if (2 * fields_.size() > slots_.size()) {
        // Kept at most half full, so that a probe ends after a slot or two.
        std::vector<NameSlot> old(slots_.size() * 2);
        // After the swap, `old` holds the previous slots and slots_ holds the doubled, empty
        // table.
        old.swap(slots_);
        mask = slots_.size() - 1;
        for (const NameSlot& slot : old) {
            if (slot.entry == 0) continue;
            // Slots are re-placed from their stored hash, with no rehashing of names.
            std::size_t i = slot.hash & mask;
            while (slots_[i].entry != 0) i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }
    std::size_t i = h & mask;
    while (slots_[i].entry != 0) i = (i + 1) & mask;
    // The entry is fields_.size() after the push, which is the new field's index plus 1.
    slots_[i] = {h, tail, kept.data(), static_cast<std::uint32_t>(kept.size()),
                 static_cast<std::uint32_t>(fields_.size())};
    return fields_.back();
}

std::string ClaimData::field(std::string_view name, std::int64_t item, std::int64_t occurrence) {
    return reader_.value(resolved(name), item, occurrence);
}

std::size_t ClaimData::billingProviderCount() {
    // A negative count means not yet counted, so the scan runs once per ClaimData.
    if (billingProviders_ < 0) {
        billingProviders_ = 0;
        // Scans rows 1 up to rowCount - 1, never past the store's size.
        for (std::size_t r = 1; r < rowCount_ && r <= store_.size(); ++r)
            if (store_.kind(r) == x12::SegKind::NM1 && store_.element(r, 1) == "85") ++billingProviders_;
    }
    return static_cast<std::size_t>(billingProviders_);
}

namespace {

void buildReport(LineOut& out, ClaimData& data, std::int64_t item, int view, std::size_t c) {
    Report r(data, item, out);
    // The claim type and the header-level reads use the item's last claim, or 1 when the count is
    // 0.
    r.occ = static_cast<std::int64_t>(c ? c : 1);
    std::string type = upperAscii(r.f("CLAIMTYPE"));
    // View 1 is the loop view, 2 the claim form, and any other value the detail view.
    if (view == 1) {
        loopView(r);
    } else if (view == 2) {
        // A claim whose type is undecided has no form.
        if (type == "PROFESSIONAL") professionalForm(r);
        if (type == "INSTITUTIONAL") institutionalForm(r);
        if (type == "DENTAL") dentalForm(r);
    } else {
        detailView(r, data, c, type);
    }
    // The report always ends with one empty line, which the text outputs do not emit.
    if (out.lines) r.add("");
}

}  // namespace

void appendClaimViewLines(std::vector<std::string>& lines, ClaimData& data, std::int64_t item, int view,
                          std::size_t c) {
    // Appends to `lines` without clearing what is already there.
    LineOut out;
    out.lines = &lines;
    buildReport(out, data, item, view, c);
}

std::vector<std::string> claimReportLines(ClaimData& data, std::int64_t item, int view) {
    std::vector<std::string> lines;
    // Reads the claim count first so that the report covers every claim of the item.
    appendClaimViewLines(lines, data, item, view, data.claimCount(item));
    return lines;
}

std::string joinViewLines(const std::vector<std::string>& lines) {
    std::string out;
    std::size_t n = lines.size();
    // Only one trailing empty line is dropped, and every kept line ends with CRLF: {"A", ""} gives
    // "A" followed by CRLF.
    if (n && lines.back().empty()) --n;
    for (std::size_t i = 0; i < n; ++i) out += lines[i] + "\r\n";
    return out;
}

// Streams the report to the sink line by line; no trailing empty line is added, because no vector
// is used.
void writeClaimText(Sink& out, ClaimData& data, std::int64_t item, int mode, int view) {
    LineOut lines;
    lines.text = &out;
    lines.mode = mode;
    buildReport(lines, data, item, view, data.claimCount(item));
}

std::string viewLine(const std::vector<std::string>& lines, std::size_t n) {
    // Lines are numbered from 1: 0 or a number past the end gives "".
    return n >= 1 && n <= lines.size() ? lines[n - 1] : std::string();
}

int nextView(int view) {
    // Cycles 0, 1, 2 and back to 0; a negative or larger view returns to 0.
    return view >= 2 || view < 0 ? 0 : view + 1;
}

ClaimViewScreen::ClaimViewScreen(ClaimData& data, std::int64_t item, int mode, bool merged, std::string file)
    : data_(data), item_(item), mode_(mode), merged_(merged), file_(std::move(file)) {
    // The claim type is read once, at the item's last claim (1 when there is none), and decides
    // whether the CMS-1500 button appears.
    std::size_t c = data_.claimCount(item_);
    claimType_ = upperAscii(data_.field("CLAIMTYPE", item_, static_cast<std::int64_t>(c ? c : 1)));
    lines_ = claimReportLines(data_, item_, view_);
}

std::vector<ScreenButton> ClaimViewScreen::buttons() const {
    // Exit and Print always come first, and View Data and Change View always come last.
    std::vector<ScreenButton> b = {{Exit, "Exit"}, {Print, "Print"}};
    // The form and create buttons need a mode above 1, and the create buttons are also left out of
    // a merged view.
    if (mode_ > 1 && claimType_ == "PROFESSIONAL") b.push_back({Cms1500, "CMS-1500"});
    if (mode_ > 1 && !merged_) {
        b.push_back({Create837, "Create 837"});
        b.push_back({Create276, "Create 276"});
    }
    b.push_back({ViewData, "View Data"});
    b.push_back({ChangeView, "Change View"});
    return b;
}

// Returns Close only for Exit, Refresh when the lines or the data view changed, and Stay
// otherwise.
ScreenAction ClaimViewScreen::press(int button, Platform& port) {
    if (button == Exit) return ScreenAction::Close;
    if (button == ChangeView) {
        // The lines are rebuilt for the new view, and the screen's current line returns to 1.
        view_ = nextView(view_);
        lines_ = claimReportLines(data_, item_, view_);
        current_ = 1;
        return ScreenAction::Refresh;
    }
    if (button == ViewData) {
        // The item's own rows, from its first row up to the next item's.
        if (item_ < 1 || static_cast<std::size_t>(item_) > data_.index().size()) return ScreenAction::Stay;
        const x12::SegmentStore& s = data_.store();
        const auto i = static_cast<std::size_t>(item_);
        std::size_t first = data_.index()[i - 1];
        // The last item ends at rowCount; every other item ends at the next item's first row.
        std::size_t end = i < data_.index().size() ? data_.index()[i] : data_.rowCount();
        x12::SegmentStore part = s.derived();
        // A first row of 0 copies no rows, and rows past the store's size are never read.
        for (std::size_t r = first; r >= 1 && r < end && r <= s.size(); ++r) part.appendRowFrom(s, r);
        part.appendRowFrom(s, s.size());  // the data view never shows the last row
        x12::segmentDataView(port, file_, part, data_.delims(), 1);
        return ScreenAction::Refresh;
    }
    switch (button) {
        // Print and CMS-1500 only show a status text.
        case Print:
            port.showStatus(laterVersion("Printing the claim"));
            break;
        case Cms1500:
            port.showStatus(laterVersion("The CMS-1500 form"));
            break;
        case Create837:
        case Create276: {
            // The claim files are written by a feature above the claim screens, reached by the name of its view.
            const std::string_view name = button == Create837 ? x12::kCreate837View : x12::kCreate276View;
            // When the create feature's view is registered, it gets the item, the item index and
            // the row count; otherwise only a status text is shown.
            if (const x12::StoreView* create = x12::storeView(name)) {
                x12::StoreRequest request{file_, "837", 1};
                request.item = item_;
                // The proposed name comes from the item's last claim.
                request.occurrence = static_cast<std::int64_t>(data_.claimCount(item_));
                request.index = &data_.index();
                request.rowCount = data_.rowCount();
                (*create)(port, data_.store(), request);
            } else {
                port.showStatus(laterVersion(button == Create837 ? "Creating an 837 file of the claim"
                                                                 : "Creating a 276 status request"));
            }
            break;
        }
        default:
            break;
    }
    return ScreenAction::Stay;
}

bool claimView(ClaimData& data, std::int64_t item, int mode, Sink& out, int view) {
    // Modes outside 100 to 102 write nothing; the result only tells whether the sink failed.
    if (mode == 100 || mode == 101 || mode == 102) writeClaimText(out, data, item, mode, view);
    return !out.failed();
}

std::string claimView(Platform& port, ClaimData& data, std::int64_t item, int mode, pdf::PdfDocument* pdf, bool merged,
                      const std::string& file, int view) {
    // Modes 1 and 2 run the interactive screen and return "".
    if (mode == 1 || mode == 2) {
        ClaimViewScreen screen(data, item, mode, merged, file);
        port.runScreen(screen);
        return {};
    }
    switch (mode) {
        case 100:
        case 101:
        case 102: {
            StringSink out;
            writeClaimText(out, data, item, mode, view);
            return out.take();
        }
        case 103: {
            std::vector<std::string> lines = claimReportLines(data, item, view);
            // The report's trailing empty line is dropped before layout.
            if (!lines.empty() && lines.back().empty()) lines.pop_back();
            // Without a document the lines are built, but nothing is drawn.
            if (!pdf) return {};
            pdf::newPdfPage(*pdf, 6);
            pdf::pdfText(*pdf, "Claim # :" + std::to_string(item), 750, 20, 6, true);
            // Lines step down 12 units from 738, and a new page starts when a line would fall
            // below 40, restarting at 750. So 59 lines fit on the first page (738 down to 42) and
            // 60 on each later page.
            double row = 738;
            for (const std::string& l : lines) {
                if (row < 40) {
                    pdf::newPdfPage(*pdf, 6);
                    row = 750;
                }
                pdf::pdfText(*pdf, l, row, 20, 6);
                row -= 12;
            }
            return {};
        }
        // Any other mode gives "" and writes nothing.
        default:
            return {};
    }
}

}  // namespace edi::claims
