#include "remit/views.h"

#include "fields/value_forms.h"

namespace edi::remit {

using fields::moneyForm;
using fields::slashDate;

namespace {

// The reads and line building every claim text shares.
class ClaimText {
  public:
    ClaimText(RemitData& d, std::int64_t n, int selector) : d_(d), n_(n), selector_(selector) {}

    std::string c(std::string_view name) { return d_.claimField(n_, name, selector_); }
    std::string t(std::string_view name) { return d_.transField(name); }
    std::string l(std::string_view name, std::int64_t k) { return d_.lineField(n_, name, k, selector_); }

    void add(std::string line) { lines.push_back(std::move(line)); }
    void blank() { lines.emplace_back(); }
    // `label` + `value`, only when the value is not empty.
    void addIf(std::string_view label, const std::string& value) {
        if (!value.empty()) add(std::string(label) + value);
    }

    // First name, a blank, the middle initial and ". " when present, then the last name.
    static std::string firstLast(const std::string& f, const std::string& mi, const std::string& l) {
        return f + " " + (mi.empty() ? "" : mi + ". ") + l;
    }
    // Last name, a blank, the middle initial and ". " when present, then the first name.
    static std::string lastFirst(const std::string& f, const std::string& mi, const std::string& l) {
        return l + " " + (mi.empty() ? "" : mi + ". ") + f;
    }

    // Steps 1 to 3 of the detail view: subscriber, patient and the patient's identification.
    void people(bool lastNameFirst) {
        auto name = lastNameFirst ? lastFirst : firstLast;
        const std::string sf = c("SUBFNAME"), smi = c("SUBMI"), sl = c("SUBLNAME"), sid = c("SUBID");
        if (!sf.empty() || !sl.empty() || !sid.empty()) {
            std::string line = "Subscriber:     " + name(sf, smi, sl);
            if (!sid.empty()) line += "     Subscriber " + c("SUBIDQUAL") + " :  " + sid;
            add(std::move(line));
        }
        const std::string pf = c("PATFNAME"), pmi = c("PATMI"), pl = c("PATLNAME");
        if (!pf.empty() || !pl.empty()) add("Patient:     " + name(pf, pmi, pl));
        blank();
        const std::string pid = c("PATID");
        if (!pid.empty()) add("     Patient " + c("PATIDQUAL") + " :  " + pid);
        blank();
    }

    // "Claim Filing Indicator = (code) description" when the claim has the code.
    void filing() {
        const std::string code = c("FILIND");
        if (!code.empty()) add("Claim Filing Indicator = (" + code + ") " + c("FILINDDESC"));
    }

    // The patient-responsibility reason codes of line k other than 1, 2 and 3, in the order of the line's CAS*PR
    // segments and their six triples, with the amount that follows each.
    std::vector<CasTriple> otherPatientCodes(std::int64_t k) {
        std::vector<CasTriple> out;
        for (const CasTriple& cas : d_.lineCas(n_, k, selector_))
            if (cas.group == "PR" && cas.code != "1" && cas.code != "2" && cas.code != "3") out.push_back(cas);
        return out;
    }

    // The payer block (steps 15 of the detail view) after `blanks` blank lines.
    void payer(int blanks) {
        const std::string name = t("PAYERNAME");
        if (name.empty()) return;
        for (int i = 0; i < blanks; ++i) blank();
        add("Payer  : " + name);
        addIf("         ", t("PAYERADDRESS1"));
        cityLine(t("PAYERCITY"), t("PAYERSTATE"), t("PAYERZIPCODE"));
    }

    // The payee block (step 16 of the detail view).
    void payee() {
        const std::string name = t("PAYEENAME");
        if (name.empty()) return;
        blank();
        add("Payee  : " + name);
        addIf("         ", t("PAYEEADDRESS1"));
        cityLine(t("PAYEECITY"), t("PAYEESTATE"), t("PAYEEZIPCODE"));
        const std::string id = t("PAYEEID");
        if (!id.empty()) add("         " + t("PAYEEIDQUAL") + "=" + id);
        const std::string adid = t("PAYEEADID");
        if (!adid.empty()) add("         " + t("PAYEEADIDQUAL") + "=" + adid);
    }

    RemitData& d_;
    std::int64_t n_;
    int selector_;
    std::vector<std::string> lines;

  private:
    void cityLine(const std::string& city, const std::string& state, const std::string& zip) {
        if (city.empty() && state.empty() && zip.empty()) return;
        add("         " + city + ", " + state + " " + zip);
    }
};

void serviceLines(ClaimText& x) {
    const auto count = static_cast<std::int64_t>(x.d_.lineCount(x.n_, x.selector_));
    for (std::int64_t k = 1; k <= count; ++k) {
        const std::string procedure = x.l("PROCEDURE", k);
        if (!procedure.empty()) {
            std::string line = "    Procedure = " + procedure;
            const std::string modB = x.l("PROCEDUREMODB", k), modA = x.l("PROCEDUREMODA", k);
            if (!modB.empty()) {
                line += "  Modifiers =";
                for (std::string_view m : {"PROCEDUREMODA", "PROCEDUREMODB", "PROCEDUREMODC", "PROCEDUREMODD"}) {
                    const std::string v = x.l(m, k);
                    if (!v.empty()) line += " " + v;
                }
            } else if (!modA.empty()) {
                line += "  Modifier = " + modA;
            }
            x.add(std::move(line));
        }
        // The dates line is written even when the line has no dates.
        std::string dates;
        const std::string dos = x.l("DATEOFSERVICE", k), from = x.l("SERVICEDATEFROM", k), to = x.l("SERVICEDATETO", k);
        if (!dos.empty()) dates += "      Service Date = " + slashDate(dos);
        if (!from.empty()) dates += "      From Service Date = " + slashDate(from);
        if (!to.empty()) dates += "      To Service Date = " + slashDate(to);
        x.add(std::move(dates));
        x.addIf("      Procedure Description = ", x.l("PROCEDUREDESCRIPTION", k));
        x.addIf("      Revenue Code = ", x.l("PROCREVENUECODE", k));
        x.addIf("      Units Paid = ", x.l("PROCUNITSPAID", k));
        x.addIf("      Units = ", x.l("PROCUNITS", k));
        x.addIf("      Prior Authorization = ", x.l("PROCPRIORAUTHNUMBER", k));
        x.addIf("      Provider Control Number = ", x.l("PROCCTLNUMBER", k));
        const std::string billed = x.l("PROCBILLEDAMT", k);
        if (!billed.empty()) {
            x.add("      Billed = " + moneyForm(billed) + "  Allowed = " + moneyForm(x.l("PROCALLOWEDAMT", k)) +
                  "  Paid = " + moneyForm(x.l("PROCPAYAMT", k)));
            std::string shares;
            const std::string deduct = x.l("PROCDEDUCTAMT", k), coins = x.l("PROCCOINSAMT", k),
                              copay = x.l("PROCCOPAYAMT", k);
            if (!deduct.empty()) shares += "      Deductable = " + moneyForm(deduct);
            if (!coins.empty()) shares += "      Coinsurance = " + moneyForm(coins);
            if (!copay.empty()) shares += "      Copay = " + moneyForm(copay);
            if (!shares.empty()) x.add(std::move(shares));
            for (const CasTriple& pr : x.otherPatientCodes(k))
                x.add("  Patient Responsibility Code : " + std::string(pr.code) + " = " + moneyForm(pr.amount));
        }
        const std::string contract = x.l("PROCCOADJAMT", k);
        if (!billed.empty() && !contract.empty())
            x.add("    Contract Obligation = " + moneyForm(contract));
        else
            x.blank();
    }
}

// The provider adjustments of the claim: the PLB rows that carry its number, the s-th counted among them.
void providerAdjustments(ClaimText& x) {
    RemitData& d = x.d_;
    const std::vector<std::size_t> plb = d.plbRows(x.n_, x.selector_);
    auto text = [&](std::size_t r, std::size_t e, std::size_t c = 0) { return std::string(d.elementOf(r, e, c)); };
    if (plb.size() > 1) {
        x.add("Provider Adjustment Segments : " + std::to_string(plb.size()));
        for (std::size_t s = 1; s <= plb.size(); ++s) {
            const std::size_t r = plb[s - 1];
            const std::string seg = "Segment(" + std::to_string(s) + ") : ";
            x.add("Provider Adjustment Reference ID " + seg + text(r, 1));
            x.add("Provider Adjustment Period " + seg + text(r, 2));
            for (std::size_t m = 1; m <= 6; ++m) {
                x.addIf("Provider Adjustment Reason Code " + seg, text(r, 2 * m + 1, 1));
                x.addIf("Provider Adjustment Reason ID " + seg, text(r, 2 * m + 1, 2));
                x.addIf("Provider Adjustment Amount " + seg, text(r, 2 * m + 2));
            }
        }
    } else if (plb.size() == 1) {
        const std::size_t r = plb.front();
        x.addIf("Provider Adjustment Reference ID : ", text(r, 1));
        x.addIf("Provider Adjustment Period  : ", text(r, 2));
        for (std::size_t m = 1; m <= 6; ++m) {
            const std::string k = std::to_string(m);
            x.addIf("Provider Adjustment Reason Code " + k + " : ", text(r, 2 * m + 1, 1));
            x.addIf("Provider Adjustment Reason Code ID " + k + " : ", text(r, 2 * m + 1, 2));
            x.addIf("Provider Adjustment Amount " + k + " : ", text(r, 2 * m + 2));
        }
    }
}

std::vector<std::string> detailView(RemitData& d, std::int64_t n, int selector) {
    ClaimText x(d, n, selector);
    x.people(false);
    x.addIf("Status : ", x.c("CLAIMSTATUS"));
    x.addIf("Crossover Carrier : ", x.c("XOVERCARRIER"));
    x.filing();
    x.addIf("     Claim Statement Period Start = ", x.c("CLAIMMSTATEMENTPERIODSTART"));
    x.addIf("     Claim Statement Period End = ", x.c("CLAIMMSTATEMENTPERIODEND"));
    x.blank();
    const std::string charge = x.c("CLAIMTOTALCHARGE");
    if (!charge.empty()) {
        std::string line = "Billed Amount = " + moneyForm(charge);
        const std::string paid = x.c("CLAIMTOTALPAID");
        if (!paid.empty()) line += "             Paid Amount = " + moneyForm(paid);
        x.add(std::move(line));
        x.add("Patient Resposibility = " + moneyForm(x.c("PATRESPONSIBLE")));
    }
    x.blank();
    serviceLines(x);
    x.addIf("Payer Claim Control Number = ", x.c("PAYERCLAIMCODE"));
    x.addIf("Patient Claim Control Number = ", x.c("CLAIMPATCTL"));
    const std::string groupDesc = x.c("CLMADJGRPDESC");
    if (!groupDesc.empty()) x.add("Claim Adjustment Group = (" + x.c("CLMADJGRPCODE") + ")  " + groupDesc);
    const std::string reason = x.c("CLMADJCODE");
    if (!reason.empty()) {
        x.add("Claim Adjustment Reason Code = " + reason);
        CTL39407AG(reason, x.lines);
    }
    const std::string remark = x.c("CLMREMARKCODE");
    if (!remark.empty()) {
        x.add("Claim Remark Code = " + remark);
        CTL39407AH(remark, x.lines);
    }
    const std::string adjusted = x.c("CLMADJAMT");
    if (!adjusted.empty()) x.add("Claim Adjustment Amount = " + moneyForm(adjusted));
    auto date = [&](std::string_view label, std::string_view name) {
        const std::string v = x.c(name);
        if (!v.empty()) x.add(std::string(label) + slashDate(v));
    };
    date("Claim Coverage Expiration Date = ", "CLAIMDATEEXP");
    date("Claim Date Received by Payer = ", "CLAIMDATEREC");
    date("Claim Statement Period Start = ", "CLAIMMSTATEMENTPERIODSTART");
    date("Claim Statement Period End = ", "CLAIMMSTATEMENTPERIODEND");
    x.addIf("Facility Type Code = ", x.c("FACILITYTYPECODE"));
    x.addIf("Claim Frequency  Code = ", x.c("CLAIMFREQ"));
    x.addIf("Service Provider Name = ", x.c("SERVICEPROVIDER"));
    const std::string providerId = x.c("SERVICEPROVIDERID");
    if (!providerId.empty()) x.add(x.c("SERVICEPROVIDERIDQUAL") + " = " + providerId);
    static constexpr std::pair<std::string_view, std::string_view> kRendering[] = {
        {"Rendering Provider Blue Cross ID = ", "RENPROVBLUECROSSID"},
        {"Rendering Provider Blue SHIELD ID = ", "RENPROVBULESHIELDDID"},
        {"Rendering Provider Medicare ID = ", "RENPROVMEDICAREID"},
        {"Rendering Provider Medicaid ID = ", "RENPROVMEDICAIDID"},
        {"Rendering Provider UPIN = ", "RENPROVUPINID"},
        {"Rendering Provider CHAMPUS ID = ", "RENPROVCHAMPUSID"},
        {"Rendering Provider Facility ID = ", "RENPROVFACILITYID"},
        {"Rendering Provider NPI = ", "RENPROVNPIID"},
        {"Rendering Provider Tax ID = ", "RENPROVTAXID"},
    };
    for (const auto& [label, name] : kRendering) x.addIf(label, x.c(name));
    x.blank();
    x.addIf("Transaction Handling : ", x.t("TRANSHANDCODE"));
    const std::string total = x.t("TRANSTOTALPAYAMT");
    if (!total.empty()) x.add("Total Actual Provider Payment Amount : " + moneyForm(total));
    x.addIf("Transaction Type : ", x.t("TRANSDC"));
    x.addIf("Transaction Payment Method : ", x.t("TRANSPAYMETHOD"));
    const std::string transDate = x.t("TRANSDATE");
    if (!transDate.empty()) x.add("Transaction Date : " + slashDate(transDate));
    x.addIf("Trace Reference ID : ", x.t("TRACEREFID"));
    x.addIf("Trace Originating Company ID : ", x.t("TRACEORGID"));
    x.addIf("Originating Company Supplemental Code : ", x.t("TRACEREFRENCEID"));
    x.addIf("Receiver ID : ", x.t("RECEIVERID"));
    const std::string production = x.t("PRODDATE");
    if (!production.empty()) x.add("Production Date : " + slashDate(production));
    providerAdjustments(x);
    x.payer(1);
    x.payee();
    x.lines.emplace_back();
    return std::move(x.lines);
}

std::vector<std::string> loopView(RemitData& d, std::int64_t n, int selector) {
    ClaimText x(d, n, selector);
    x.addIf("Transaction Handle Code : ", x.t("TRANSHANDCODE"));
    x.addIf("Transaction Total Payment Amount : ", x.t("TRANSTOTALPAYAMT"));
    x.addIf("Transaction Debit/Credit : ", x.t("TRANSDC"));
    x.addIf("Transaction Payment Method  : ", x.t("TRANSPAYMETHOD"));
    x.addIf("Transaction Date : ", x.t("TRANSDATE"));
    x.addIf("Tracer Reference ID : ", x.t("TRACEREFID"));
    x.addIf("Tracer Original ID : ", x.t("TRACEORGID"));
    x.addIf(" Tracer Reference ID : ", x.t("TRACEREFRENCEID"));
    x.addIf("Receiver ID : ", x.t("RECEIVERID"));
    x.addIf("Production Date : ", x.t("PRODDATE"));
    for (const auto& [loop, who, prefix] :
         {std::tuple{" Loop - 1000A ", "Payer", "PAYER"}, std::tuple{" Loop - 1000B ", "Payee", "PAYEE"}}) {
        x.blank();
        x.add(loop);
        const std::string p = prefix, w = who;
        x.addIf("  " + w + " Name : ", x.t(p + "NAME"));
        x.addIf("  " + w + " Address : ", x.t(p + "ADDRESS1"));
        x.addIf("  " + w + " City : ", x.t(p + "CITY"));
        x.addIf("  " + w + " State : ", x.t(p + "STATE"));
        x.addIf("  " + w + " Zip : ", x.t(p + "ZIPCODE"));
    }
    x.blank();
    x.add("     Loop - 2100 ");
    x.addIf("      Patient Control Number : ", x.c("CLAIMPATCTL"));
    x.addIf("      Claim Period Start : ", x.c("CLAIMMSTATEMENTPERIODSTART"));
    x.addIf("      Claim Period End : ", x.c("CLAIMMSTATEMENTPERIODEND"));
    x.lines.emplace_back();
    return std::move(x.lines);
}

void padTo(std::string& row, std::size_t width) {
    if (row.size() < width) row.append(width - row.size(), ' ');
}

// The amount in money form, preceded by blanks up to 9 characters.
void right9(std::string& row, const std::string& amount) {
    const std::string m = moneyForm(amount);
    if (m.size() < 9) row.append(9 - m.size(), ' ');
    row += m;
}

}  // namespace

std::vector<std::string> CTL39407E(RemitData& data, std::int64_t n, int selector, int view) {
    return view == 2 ? loopView(data, n, selector) : detailView(data, n, selector);
}

std::vector<std::string> CTL39407Y(RemitData& d, std::int64_t n, int selector) {
    ClaimText x(d, n, selector);
    x.add("Explanation of Benefits");
    x.blank();
    x.people(true);
    x.addIf("Status : ", x.c("CLAIMSTATUS"));
    x.addIf("Crossover Carrier : ", x.c("XOVERCARRIER"));
    x.filing();
    x.addIf("Payer Claim Control Number = ", x.c("PAYERCLAIMCODE"));
    const std::string start = x.c("CLAIMMSTATEMENTPERIODSTART"), end = x.c("CLAIMMSTATEMENTPERIODEND");
    if (!start.empty()) x.add("     Claim Statement Period Start = " + slashDate(start));
    if (!end.empty()) x.add("     Claim Statement Period End = " + slashDate(end));
    x.blank();
    for (const auto& [label, name] : {std::pair{"       Billed Amount = ", "CLAIMTOTALCHARGE"},
                                      std::pair{"       Paid Amount = ", "CLAIMTOTALPAID"},
                                      std::pair{"       Patient Resposibility = ", "PATRESPONSIBLE"}}) {
        const std::string v = x.c(name);
        if (!v.empty()) x.add(label + moneyForm(v));
    }
    x.blank();
    const auto count = static_cast<std::int64_t>(d.lineCount(n, selector));
    if (count > 0) x.add(std::string(kEobHeader));
    // Patient-responsibility codes are counted over the whole claim: from the third on, each begins a row.
    int otherCodes = 0;
    for (std::int64_t k = 1; k <= count; ++k) {
        std::string row;
        const std::string dos = x.l("DATEOFSERVICE", k);
        if (!dos.empty()) row += slashDate(dos);
        padTo(row, 12);
        row += x.l("PROCEDURE", k);
        padTo(row, 18);
        for (std::string_view m : {"PROCEDUREMODA", "PROCEDUREMODB", "PROCEDUREMODC", "PROCEDUREMODD"}) {
            const std::string v = x.l(m, k);
            if (!v.empty()) row += v + " ";
        }
        padTo(row, 29);
        const std::string billed = x.l("PROCBILLEDAMT", k);
        if (!billed.empty()) {
            right9(row, billed);
            padTo(row, 39);
            right9(row, x.l("PROCALLOWEDAMT", k));
        }
        padTo(row, 43);
        for (std::string_view name :
             {"PROCDEDUCTIONAMT", "PROCPERDAYLIMITAMT", "PROCNETBILLEDAMT", "PROCTAXAMT", "PROCTOTALBEFORETAXESAMT"}) {
            const std::string v = x.l(name, k);
            if (!v.empty()) row += moneyForm(v);
        }
        auto column = [&](std::string_view name, std::size_t padAfter) {
            const std::string v = x.l(name, k);
            if (!v.empty()) right9(row, v);
            if (padAfter) padTo(row, padAfter);
        };
        column("PROCDEDUCTAMT", 62);
        column("PROCCOINSAMT", 70);
        column("PROCCOPAYAMT", 81);
        column("PROCCOADJAMT", 90);
        column("PROCPAYAMT", 0);
        for (const CasTriple& pr : x.otherPatientCodes(k)) {
            if (++otherCodes >= 3) {
                x.add(std::move(row));
                row.clear();
            }
            padTo(row, 100);
            right9(row, std::string(pr.amount));
            row += "  Patient Responsibility Code : " + std::string(pr.code);
        }
        x.add(std::move(row));
    }
    x.payer(2);
    x.payee();
    x.lines.emplace_back();
    return std::move(x.lines);
}

}  // namespace edi::remit
