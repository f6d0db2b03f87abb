/*
 * Builds a field map file from answers to questions. A dialog picks one of eight transaction
 * types, and a chain of yes/no and number questions collects field names in export order. The
 * names are then written as an XML map in the working folder and opened in a text editor.
 * Questions wraps the platform prompts and accumulates the names in a FieldMapNames. Each per-type
 * builder asks its groups in a fixed order, so the question order sets the field order. The choice
 * number is the 1-based position in the mapTransactions table, shared by the dialog buttons,
 * mapHasQuestions, mapQuestions and buildFieldMap.
 */
#include "exports/map_builder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/fileio.h"
#include "base/text.h"
#include "exports/export_files.h"

namespace edi::exports {

// The table order fixes the choice numbers, from 1 for 837I to 8 for 277. Each entry holds the
// button text, the .xml map file name looked up in the working folder, and the label used in the
// prompts.
const std::array<MapTransaction, 8>& mapTransactions() {
    static const std::array<MapTransaction, 8> transactions = {{
        {"837I", "vx837i.xml", "837I"},
        {"837P", "vx837p.xml", "837P"},
        {"837D", "vx837d.xml", "837D"},
        {"835", "vx835.xml", "835"},
        {"270", "vx270.xml", "270"},
        {"271", "vx271.xml", "271"},
        {"276", "vx276.xml", "276"},
        {"277", "vx277.xml", "277"},
    }};
    return transactions;
}

// Button ids run from 1 in table order, so a pressed id is directly the choice number.
std::vector<ScreenButton> TransactionTypeScreen::buttons() const {
    std::vector<ScreenButton> out;
    int id = 1;
    for (const MapTransaction& t : mapTransactions()) out.push_back({id++, std::string(t.button)});
    return out;
}

// Any press closes the screen, but only an id from 1 to 8 changes the choice; any other id leaves
// the previous one.
ScreenAction TransactionTypeScreen::press(int button, Platform&) {
    if (button >= 1 && button <= static_cast<int>(mapTransactions().size())) choice_ = button;
    return ScreenAction::Close;
}

// Returns whatever choice the screen holds after it closes. buildFieldMap treats a value outside 1
// to 8 as 1.
int selectTransactionType(Platform& port) {
    TransactionTypeScreen screen;
    port.runScreen(screen);
    return screen.choice();
}

// The question text serves as both prompt and title. When no text comes back, the default text is
// returned, so an unanswered question takes the default number.
std::string askNumber(Platform& port, std::string_view question, std::string_view defaultText) {
    std::optional<std::string> typed = port.askTextOnce(question, question, defaultText, 3, "Continue");
    return typed ? *typed : std::string(defaultText);
}

// Joins the names with commas and no trailing comma; an empty list gives an empty string.
std::string FieldMapNames::csv() const {
    std::string out;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (i) out += ',';
        out += names_[i];
    }
    return out;
}

// Each name becomes one <FIELD> line between the CONFIGURATION tags, with CR LF line endings and
// in list order. This is the form parseXmlMap reads back as one entry per closing tag.
std::string fieldMapXml(const std::vector<std::string>& names) {
    std::string text = "<?xml version=\"1.0\"  encoding=\"ISO-8859-1\"?>\r\n<CONFIGURATION>\r\n";
    for (const std::string& name : names) text += "<FIELD>" + name + "</FIELD>\r\n";
    text += "</CONFIGURATION>\r\n";
    return text;
}

namespace {

using Names = std::initializer_list<std::string_view>;

// The questions of one map and the names they collect.
class Questions {
  public:
    explicit Questions(Platform& port) : port_(port) {}

    // A yes/no question titled by its subject ("Include Submitter Information?": "Submitter Information").
    bool ask(std::string_view question) {
        // A question without the "Include " prefix or the closing question mark keeps that part in
        // its title.
        std::string_view subject = question;
        if (subject.starts_with("Include ")) subject.remove_prefix(8);
        if (subject.ends_with("?")) subject.remove_suffix(1);
        return ask(question, subject);
    }
    bool ask(std::string_view question, std::string_view title) { return port_.askYesNo(question, title, true); }

    // A number question asked again until the number is at most `max`.
    long long number(std::string_view question, long long defaultValue, long long max) {
        // leadingNumber never returns a negative value, so only the maximum needs checking. An
        // answer with no leading digits gives 0 and is accepted.
        for (;;) {
            long long n = leadingNumber(askNumber(port_, question, std::to_string(defaultValue)));
            if (n <= max) return n;
            port_.messageBox("Must be 0 minimum " + std::to_string(max) + " maximum.", "Create Map");
        }
    }

    void add(std::string_view name) { names_.addName(name); }
    void add(Names names) {
        for (std::string_view n : names) add(n);
    }
    void add(std::string_view name, long long n) { add(std::string(name) + std::to_string(n)); }
    // The group's names when the question is answered yes.
    void group(std::string_view question, Names names) {
        if (ask(question)) add(names);
    }
    void group(std::string_view question, std::string_view title, Names names) {
        if (ask(question, title)) add(names);
    }

    // A counted group: its fixed names, then S segments of E elements of `name`, the numbers asked with `subject`
    // ("Other Diagnosis": "Number of Other Diagnosis Segments to include?").
    void counted(std::string_view question, std::string_view subject, Names fixed, std::string_view name) {
        // Example with OTHERDX: one segment and 10 elements give OTHERDX01 to OTHERDX10. Three
        // segments and 2 elements give OTHERDXA1, OTHERDXA2, OTHERDXA3, OTHERDXB1, OTHERDXB2,
        // OTHERDXB3, with the element letter starting at A. The limit of 12 elements keeps the
        // letter within A to L. Zero segments or zero elements leave only the fixed names.
        if (!ask(question)) return;
        add(fixed);
        const std::string s(subject);
        const long long segments = number("Number of " + s + " Segments to include?", 1, 25);
        const long long elements = number("Number of " + s + " Elements to include per Segment?", 10, 12);
        for (long long e = 1; e <= elements; ++e) {
            if (segments == 1) {
                char two[24];
                std::snprintf(two, sizeof two, "%02lld", e);
                add(std::string(name) + two);
                continue;
            }
            for (long long k = 1; k <= segments; ++k)
                add(std::string(name) + static_cast<char>('A' + e - 1) + std::to_string(k));
        }
    }

    std::vector<std::string> names() const { return names_.names(); }

  private:
    // Skips leading blanks and tabs, then reads digits up to the first non-digit. Once the value
    // passes 99999999 no further digits are taken, so a long answer stays in range and is then
    // rejected by every maximum used here.
    static long long leadingNumber(std::string_view text) {
        text = trim(text, kBlankTab);
        long long n = 0;
        for (char c : text) {
            if (c < '0' || c > '9' || n > 99999999) break;
            n = n * 10 + (c - '0');
        }
        return n;
    }

    Platform& port_;
    FieldMapNames names_;
};

// Name groups shared by several transaction builders; the order inside each list is the order in
// which the names are added to the map.
const Names kSubmitter = {"SUBMITTERLNAME", "SUBMITTERADDR1", "SUBMITTERADDR2",   "SUBMITTERCITY",
                          "SUBMITTERST",    "SUBMITTERZIP",   "SUBMITTERCONTACT", "SUBMITTERID"};
const Names kReceiver = {"RECEIVERNAME",  "RECEIVERADDITIONALNAME", "RECEIVERID", "RECEIVERADDR1",
                         "RECEIVERADDR2", "RECEIVERCITY",           "RECEIVERST", "RECEIVERZIP"};
const Names kBilling = {"BILLINGPROVIDERNAME",   "BILLINGPROVIDERADDR1",  "BILLINGPROVIDERADDR2",
                        "BILLINGPROVIDERCITY",   "BILLINGPROVIDERST",     "BILLINGPROVIDERZIP",
                        "BILLINGPROVIDERIDTYPE", "BILLINGPROVIDERIDCODE", "BILLINGPROVIDERID"};
const Names kPayTo = {"PAYTOPROVIDERNAME",   "PAYTOPROVIDERADDR1",  "PAYTOPROVIDERADDR2",
                      "PAYTOPROVIDERCITY",   "PAYTOPROVIDERST",     "PAYTOPROVIDERZIP",
                      "PAYTOPROVIDERIDTYPE", "PAYTOPROVIDERIDCODE", "PAYTOPROVIDERID"};
const Names kSubscriber = {"SUBLNAME", "SUBFNAME", "SUBMI",  "SUBIDCODE", "SUBADDR1", "SUBADDR2", "SUBCITY",
                           "SUBST",    "SUBZIP",   "SUBSEX", "SUBSTATUS", "SUBDOB",   "SUBREL",   "SUBORDER"};
const Names kPatient = {"PATLNAME", "PATFNAME", "PATMI",  "PATADDR1", "PATADDR2", "PATCITY",
                        "PATST",    "PATZIP",   "PATSEX", "PATMSTAT", "PATDOB",   "PATREL"};
const Names kPayer = {"PAYERNAME", "PAYERADDR1", "PAYERADDR2", "PAYERCITY", "PAYERST", "PAYERZIP"};
const Names kClaimIdentification = {"CLAIMID", "CLAIMAMT", "POSCODE", "ICNDCN"};
const Names kReferring = {"REFLNAME", "REFFNAME", "REFID", "REFIDTYPE", "REFSECONDARYID", "REFSECONDARYIDCODE"};
const Names kAttending = {"ATTENDLNAME", "ATTENDFNAME", "ATTENDID", "ATTENDSECONDARYID", "ATTENDSECONDARYIDCODE"};
const Names kOperating = {"OPERATELNAME", "OPERATEFNAME", "OPERATEID", "OPERATESECONDARYID", "OPERATESECONDARYIDCODE"};
const Names kFacility = {"FACILITYNAME",
                         "FACILITYADDR1",
                         "FACILITYADDR2",
                         "FACILITYCITY",
                         "FACILITYST",
                         "FACILITYZIP",
                         "FACILITYIDTYPE",
                         "FACILITYIDCODE",
                         "FACILITYID",
                         "FACILITYSECONDARYIDTYPE",
                         "FACILITYSECONDARYIDCODE",
                         "FACILITYSECONDARYID"};

// The header groups every 837 map asks first: submitter, receiver, billing and pay-to provider, subscriber, patient.
void headerGroups(Questions& q) {
    q.group("Include Submitter Information?", kSubmitter);
    q.group("Include Receiver Information?", kReceiver);
    q.group("Include Billing Provider Information?", kBilling);
    q.group("Include Pay to Provider Information?", kPayTo);
    q.group("Include Subscriber Information?", kSubscriber);
    q.group("Include Patient Information?", kPatient);
}

// Referring, attending and operating providers, each asked separately; shared by the institutional
// and professional maps.
void providerGroups(Questions& q) {
    q.group("Include Referring Provider Information?", kReferring);
    q.group("Include Attending Provider Information?", kAttending);
    q.group("Include Operating Provider Information?", kOperating);
}

// The five diagnosis names have no question of their own; both callers add them only when the
// payer question is answered yes.
void dxNames(Questions& q) {
    q.add({"DX1", "DX2", "DX3", "DX4", "DX5"});
}

// The service line names of lines 1 to the number asked (at most `max`).
void serviceLines(Questions& q, long long max, Names perLine) {
    // Names run line by line. For PPROC and MODA with 2 lines, the order is PPROC1, MODA1, PPROC2,
    // MODA2.
    const long long lines = q.number("Number of service lines to include?", 10, max);
    for (long long n = 1; n <= lines; ++n) {
        for (std::string_view name : perLine) q.add(name, n);
    }
}

// The institutional (837I) map. Payer is asked, but the claim identification names are always
// added. Each counted group asks its own segment and element counts.
void institutional(Questions& q) {
    headerGroups(q);
    q.group("Include Payer Information?", kPayer);
    q.add(kClaimIdentification);
    providerGroups(q);
    q.group("Include Facility Information?", kFacility);
    q.counted("Include Diagnosis Information?", "Other Diagnosis", {"ADMITDX", "PRINCIPALDX"}, "OTHERDX");
    q.counted("Include Procedure Information?", "Other Procedure", {"PRINCIPLEPROC", "PRINCIPLEPROCDATE"}, "OTHERPROC");
    q.counted("Include Other Procedure Date Information?", "Other Procedure Date", {}, "OTHERPROCDATE");
    q.counted("Include Other Occurence Span Information?", "Other Occurence Span", {}, "OCCURRENCESPAN");
    q.counted("Include Other Occurence Code Information?", "Other Occurence Code", {}, "OCCURRENCECODE");
    q.counted("Include Other Occurence Date Information?", "Other Occurence Date", {}, "OCCURRENCEDATE");
    q.counted("Include Other Value Code Information?", "Other Value Code", {}, "VALUECODE");
    q.counted("Include Other Value Amount Information?", "Other Value Amount", {}, "VALUEAMOUNT");
    q.counted("Include Other Value Quantity  Information?", "Other Value Quantity ", {}, "VALUEQTY");
    q.counted("Include Other Condition Code Information?", "Other Condition Code", {}, "CONDITIONCODE");
    q.counted("Include Other Condition Date Information?", "Other Condition Date", {}, "CONDITIONDATE");
    q.counted("Include Other Treatment Code Information?", "Other Treatment Code", {}, "TREATMENTCODE");
    if (!q.ask("Include Service Line Information?")) return;
    // The drug code question comes before the line count. When it is answered yes, each service
    // line gets the three NDC names after its 14 line names, all numbered with the line.
    const bool drugs = q.ask("Include National Drug Code Information?");
    const long long lines = q.number("Number of service lines to include?", 10, 999);
    for (long long n = 1; n <= lines; ++n) {
        for (std::string_view name : {"IREVCODE", "IPROCTYPE", "IPROC", "IMODA", "IMODB", "IMODC", "IDOS", "IAMT",
                                      "IUNITS", "IPRICEAMT", "IPRICEREF", "IADJUDID", "IADJUDAMT", "IADJUDDATE"})
            q.add(name, n);
        if (drugs) {
            for (std::string_view name : {"NDCUNITS", "NDCCODE", "NDCUNITPRICE"}) q.add(name, n);
        }
    }
}

// The professional (837P) map. Here the payer answer also decides the claim identification and the
// five diagnosis names, and service lines are limited to 50.
void professional(Questions& q) {
    headerGroups(q);
    if (q.ask("Include Payer Information?")) {
        q.add(kPayer);
        q.add(kClaimIdentification);
        dxNames(q);
    }
    providerGroups(q);
    q.group("Include Rendering Provider Information?", {"RENLNAME", "RENFNAME", "RENIDTYPECODE", "RENIDTYPE", "RENID"});
    q.group("Include Facility Information?", kFacility);
    q.group("Include Service Location Information?",
            {"SERVICELOCATIONNAME", "SERVICELOCATIONADDR1", "SERVICELOCATIONADDR2", "SERVICELOCATIONCITY",
             "SERVICELOCATIONST", "SERVICELOCATIONZIP"});
    q.group("Include Independent LAB Information?",
            {"ILABNAME", "ILABADDR1", "ILABADDR2", "ILABCITY", "ILABST", "ILABZIP"});
    q.group("Include Testing LAB Information?",
            {"TLABNAME", "TLABADDR1", "TLABADDR2", "TLABCITY", "TLABST", "TLABZIP"});
    if (q.ask("Include Service Line Information?"))
        serviceLines(q, 50,
                     {"PPROC", "MODA", "MODB", "MODC", "DOS", "AMT", "UNITS", "DXLINK", "POSLINECODE", "PRICEAMT",
                      "PRICEREF", "ADJUDID"});
}

// The dental (837D) map asks no submitter, receiver or provider groups. Its claim names differ
// from the shared claim identification list: CLAIMPAIDDATE is added and ICNDCN is left out.
void dental(Questions& q) {
    q.group("Include Subscriber Information?", kSubscriber);
    q.group("Include Patient Information?", kPatient);
    if (q.ask("Include Payer Information?")) {
        q.add(kPayer);
        q.add({"CLAIMID", "CLAIMAMT", "CLAIMPAIDDATE", "POSCODE"});
        dxNames(q);
    }
    if (q.ask("Include Service Line Information?"))
        serviceLines(q, 50,
                     {"DPROC", "DMODA", "DMODB", "DMODC", "DDOS", "DAMT", "DUNITS", "DDXLINK", "DPRICEAMT", "DPRICEREF",
                      "DADJUDID"});
}

// The remittance (835) map. A question given a second argument shows that text as its title
// instead of the subject taken from the question.
void remittance(Questions& q) {
    q.group("Include Subscriber Information?", kSubscriber);
    q.group("Include Patient Information?", kPatient);
    q.group("Include Claim Payment Information?", "CLP Segment Data Loop 2100",
            {"CLAIMPATCTL", "CLAIMSTATUSCODE", "CLAIMSTATUSDESC", "CLAIMTOTALCHARGE", "CLAIMTOTALPAID",
             "PATRESPONSIBLE", "FILIND", "FILINDDESC", "PAYERCLAIMCODE", "FACILITYTYPECODE", "CLAIMFREQ",
             "DATEOFSERVICE", "CLAIMSUPPLEMENTALAMTAU", "CLAIMMSTATEMENTPERIODSTART", "CLAIMMSTATEMENTPERIODEND"});
    if (q.ask("Include Claim Adjustments?", "CAS Segment Data Loop 2100")) {
        q.add({"CLMADJGRPCODE", "CLMADJGRPDESC", "CLMADJCODE", "CLMADJAMT", "CLMADJQTY"});
        // The additional count runs from 0 to 6, with a default of 6. Each one adds CLMADJCODE,
        // CLMADJAMT and CLMADJQTY numbered k after the unnumbered first set. The MOA and MIA names
        // follow under the same yes answer.
        const long long more = q.number("Number of additional claim adjustments to include?", 6, 6);
        for (long long k = 1; k <= more; ++k) {
            for (std::string_view name : {"CLMADJCODE", "CLMADJAMT", "CLMADJQTY"}) q.add(name, k);
        }
        q.add({"MOAPERCENT",      "MOAMOUNTPAYABLE", "MOAREMARK1",      "MOAREMARK2",       "MOAREMARK3",
               "MOAREMARK4",      "MOAREMARK5",      "MOAPAYMENT",      "MOANONPAYABLE",    "MIACOVDVC",
               "MIAOPOUTAMT",     "MIALIFPSYDAYS",   "MIADRGAMT",       "MIAREMARK1",       "MIASHAREAMT",
               "MIAMSPPASSAMT",   "MIAPPSCAPAMT",    "MIAFSPDRGAMT",    "MIAHSPDRGAMT",     "MIADHSDRGAMT",
               "MIAOLDCAPAMT",    "MIAIMEAMT",       "MIAOHSDRG",       "MIACOSTRPTDATCNT", "MIAOFSDRG",
               "MIAPPSCAPOUTAMT", "MIAINDTEACHAMT",  "MIANONPAYPROAMT", "MIAREMARK2",       "MIAREMARK3",
               "MIAREMARK4",      "MIACAPEXCPAMT"});
    }
    if (q.ask("Include Service Line Information?", "Loop 2110 Data")) {
        const long long lines = q.number("Number of service lines to include?", 10, 999);
        // Occurrences are asked only when there is more than one segment; otherwise one per
        // segment is assumed.
        const long long segments = q.number("Number of ajustment segments per service lines to include?", 1, 99);
        const long long occurrences =
            segments > 1 ? q.number("Number of ajustment occurrences per segment?", 1, 10) : 1;
        for (long long n = 1; n <= lines; ++n) {
            // PROCPROTHERAMT is the name the remittance fields answer to: the column is filled.
            for (std::string_view name : {"DATEOFSERVICE",    "PROCEDURE",           "PROCEDUREMODA",
                                          "PROCEDUREMODB",    "PROCEDUREMODC",       "PROCEDUREMODD",
                                          "PROCBILLEDAMT",    "PROCPAYAMT",          "PROCREVENUECODE",
                                          "PROCUNITSPAID",    "PROCUNITS",           "PROCEDUREDESCRIPTION",
                                          "PROCALLOWEDAMT",   "PROCPERDAYLIMITAMT",  "PROCDEDUCTIONAMT",
                                          "PROCNETBILLEDAMT", "PROCTAXAMT",          "PROCTOTALBEFORETAXESAMT",
                                          "PROCDEDUCTAMT",    "PROCCOINSAMT",        "PROCCOADJAMT",
                                          "PROCPROTHERAMT",   "PROCCOPAYAMT",        "SERVICEDATEFROM",
                                          "SERVICEDATETO",    "PROCPRIORAUTHNUMBER", "PROCCTLNUMBER",
                                          "PROCREMARKCODE"})
                q.add(name, n);
            const std::string line = std::to_string(n);
            if (segments == 1) {
                for (std::string_view name : {"PROCADJGRPCODE", "PROCADJCODE", "PROCADJAMT", "PROCADJQTY"})
                    q.add(std::string(name) + line);
                continue;
            }
            for (long long k = 1; k <= segments; ++k) {
                const std::string seg = line + "." + std::to_string(k);
                q.add("PROCADJGRPCODE" + seg);
                if (occurrences == 1) {
                    for (std::string_view name : {"PROCADJCODE", "PROCADJAMT", "PROCADJQTY"})
                        q.add(std::string(name) + seg);
                    continue;
                }
                for (long long m = 1; m <= occurrences; ++m) {
                    for (std::string_view name : {"PROCADJCODE", "PROCADJAMT", "PROCADJQTY"})
                        q.add(std::string(name) + seg + "." + std::to_string(m));
                }
            }
        }
    }
    if (q.ask("Include Provider Adjustments?", "Provider Summary Adjustments")) {
        // Each adjustment k adds the REFID and PERIOD names, then a reason code, reason id and
        // amount for each letter A to F. That makes 20 names per adjustment, such as PROVADJAMTC2
        // for letter C of adjustment 2.
        const long long count = q.number("Number of additional claim adjustments to include?", 1, 10);
        for (long long k = 1; k <= count; ++k) {
            const std::string s = std::to_string(k);
            q.add("PROVADJREFID" + s);
            q.add("PROVADJPERIOD" + s);
            for (char x = 'A'; x <= 'F'; ++x) {
                q.add(std::string("PROVADJREASONCODE") + x + s);
                q.add(std::string("PROVADJREASONID") + x + s);
                q.add(std::string("PROVADJAMT") + x + s);
            }
        }
    }
}

// The eligibility (271) map. After the two groups, the service line count is asked directly, with
// no yes/no question, for up to 999 lines.
void eligibility(Questions& q) {
    q.group("Include Subscriber Information?",
            {"SUBID", "SUBIDQUAL", "SUBLNAME", "SUBFNAME", "SUBMI", "SUBADDR1", "SUBADDR2", "SUBCITY", "SUBST",
             "SUBZIP", "SUBADDIDCODEDESC", "SUBADDIDCODE", "SUBADDID", "SUBDOB", "SUBGENDER"});
    q.group("Include Dependent Information?", "Dependent",
            {"DEPID",
             "DEPLNAME",
             "DEPFNAME",
             "DEPMI",
             "DEPADDR1",
             "DEPADDR2",
             "DEPCITY",
             "DEPST",
             "DEPZIP",
             "INQUIRYCODE",
             "INQUIRYDESC",
             "REQVALRESPONSECODE",
             "REQVALREJECTREASONDESC",
             "REQVALREJECTREASONCODE",
             "REQVALFOLLOWUPCODE",
             "TRACEREFID",
             "TRACEORGID",
             "TRACEREFRENCEID",
             "INFORMATIONRECEIVERNAME",
             "INFORMATIONRECEIVERIDTYPECODE",
             "INFORMATIONRECEIVERIDTYPEDESC",
             "INFORMATIONRECEIVERIDCODE",
             "XOVERCARRIER",
             "SERVICEDATE",
             "ISSUEDATE",
             "ELIGIBILITYDATE",
             "ADMISSIONSERVICEDATE",
             "SERVICEPROVIDERID",
             "SERVICEPROVIDER"});
    serviceLines(q, 999,
                 {"BENEFITCODE", "BENEFIT", "COVERAGECODE", "COVERAGELEVEL", "SERVICECODE", "SERVICETYPE",
                  "INSURANCECODE", "INSURANCETYPE", "DESCRIPTION", "TIMEPERIOD", "AMOUNT"});
}

// The claim status (277) map has no service line names.
void claimStatus(Questions& q) {
    q.group("Include Subscriber Information?", kSubscriber);
    q.group("Include Patient Information?", kPatient);
    q.group("Include Claim Information?", "CLP Segment Data Loop 2100",
            {"DATEOFSERVICE", "CLAIMPERIODDATESTART", "DATERECEIVED", "TRACEID", "CLAIMPAYMENTMETHODCOD",
             "CLAIMCHECKDATE", "CLAIMCHECKNUMBER", "CLAIMTOTALAMOUNT", "CLAIMPAYMENTAMOUNT", "CLAIMSTATUS1",
             "CLAIMSTATUSCODE1", "CLAIMSTATUS2", "CLAIMSTATUSCODE2", "CLAIMSTATUS3", "CLAIMSTATUSCODE3"});
}

}  // namespace

// Choices 5 (270) and 7 (276) have no question set, which matches the cases handled by
// mapQuestions.
bool mapHasQuestions(int choice) {
    return choice >= 1 && choice <= 8 && choice != 5 && choice != 7;
}

// Each builder adds names in its question order; a choice without a builder returns an empty list.
std::vector<std::string> mapQuestions(Platform& port, int choice) {
    Questions q(port);
    switch (choice) {
        case 1:
            institutional(q);
            break;
        case 2:
            professional(q);
            break;
        case 3:
            dental(q);
            break;
        case 4:
            remittance(q);
            break;
        case 6:
            eligibility(q);
            break;
        case 8:
            claimStatus(q);
            break;
        default:
            break;
    }
    return q.names();
}

MapBuilt buildFieldMap(Platform& port, const std::string& folder, int choice) {
    // A choice outside the table falls back to 1, the 837I map.
    if (choice < 1 || choice > static_cast<int>(mapTransactions().size())) choice = 1;
    const MapTransaction& t = mapTransactions()[static_cast<std::size_t>(choice - 1)];
    const std::string label(t.label);
    MapBuilt built;
    built.file = inFolder(folder, t.file);
    bool build = false;
    // An existing map is removed only when replacement is confirmed. Declining keeps the map, and
    // it is still opened in the editor below. When no map exists, declining returns at once with
    // only the file path set.
    if (isRegularFile(built.file)) {
        build = port.askYesNo("A map file already exists. Do you wish to replace the existing " + label + " map file?",
                              " Erase Existing VX" + label + ".XML Mapping File?", true);
        if (build) removeFile(built.file);
    } else {
        build = port.askYesNo("Do you wish to create an " + label + " map file?",
                              " Create a VX" + label + ".XML Mapping File?", true);
        if (!build) return built;
    }
    // For choices with questions, the answers are written as XML. For 270 and 276 nothing is
    // written, so a replaced file is only removed and no editor is opened. A failed write reports
    // the text of its error number, or of EIO when none was given.
    if (build && mapHasQuestions(choice)) {
        const std::vector<std::string> names = mapQuestions(port, choice);
        int error = 0;
        built.written = writeWhole(built.file, fieldMapXml(names), &error);
        if (!built.written)
            port.messageBox(built.file + " could not be written (" + std::strerror(error ? error : EIO) + ").",
                            "Create Map");
    }
    // The editor opens whatever map file now exists, whether newly written or kept.
    if (isRegularFile(built.file) && !port.startEditor(built.file))
        port.messageBox("No text editor could be started for " + built.file + ".", "Create Map");
    return built;
}

// Asks for the transaction type, then builds that type's map in `folder`.
MapBuilt runMapBuilder(Platform& port, const std::string& folder) {
    return buildFieldMap(port, folder, selectTransactionType(port));
}

}  // namespace edi::exports
