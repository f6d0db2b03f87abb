/*
 * Builds the text lines of one claim payment's screens: the detail view, the loop view and the
 * explanation-of-benefits table. Each screen makes a ClaimText for claim n under a counter
 * selector. The ClaimText reads claim, transaction and line fields through RemitData, using names
 * that named<> resolves once for the run, and appends lines to its vector, which the screen then
 * moves out. Most lines are added only for non-empty values, so missing fields drop out of the
 * text. Every screen ends with one empty line.
 */
#include "remit/views.h"

#include <array>

#include "fields/value_forms.h"

namespace edi::remit {

using fields::moneyForm;
using fields::slashDate;

namespace {

// The four modifier fields of a service line, in order.
const std::array<const fields::ResolvedField*, 4>& modifierFields() {
    // Each pointer refers to a function-local static of named<>, so the array is filled on the
    // first call and its pointers stay valid for the whole run.
    static const std::array<const fields::ResolvedField*, 4> fields = {
        &named<"PROCEDUREMODA">(), &named<"PROCEDUREMODB">(), &named<"PROCEDUREMODC">(), &named<"PROCEDUREMODD">()};
    return fields;
}

// The reads and line building every claim text shares.
class ClaimText {
  public:
    // Reserving 64 lines avoids regrowth while a claim's text is built; a longer text still grows
    // the vector.
    ClaimText(RemitData& d, std::int64_t n, int selector) : d_(d), n_(n), selector_(selector) { lines.reserve(64); }

    // t returns a reference into RemitData's kept transaction values. It stays valid as long as
    // the data lives and needs no copy; c and l return new strings.
    std::string c(const fields::ResolvedField& f) { return d_.claimField(n_, f, selector_); }
    const std::string& t(const fields::ResolvedField& f) { return d_.transValue(f); }
    std::string l(const fields::ResolvedField& f, std::int64_t k) { return d_.lineField(n_, f, k, selector_); }

    void add(std::string line) { lines.push_back(std::move(line)); }
    void blank() { lines.emplace_back(); }
    // `label` + `value`, only when the value is not empty.
    void addIf(std::string_view label, const std::string& value) {
        if (!value.empty()) add(std::string(label) + value);
    }

    // First name, a blank, the middle initial and ". " when present, then the last name.
    static std::string firstLast(const std::string& f, const std::string& mi, const std::string& l) {
        // ("JOHN", "Q", "DOE") gives "JOHN Q. DOE", and with no initial "JOHN DOE". An empty first
        // name still leaves the leading blank: " DOE".
        return f + " " + (mi.empty() ? "" : mi + ". ") + l;
    }
    // Last name, a blank, the middle initial and ". " when present, then the first name.
    static std::string lastFirst(const std::string& f, const std::string& mi, const std::string& l) {
        // ("JOHN", "Q", "DOE") gives "DOE Q. JOHN".
        return l + " " + (mi.empty() ? "" : mi + ". ") + f;
    }

    // Steps 1 to 3 of the detail view: subscriber, patient and the patient's identification.
    void people(bool lastNameFirst) {
        // Both helpers have the same signature, so the conditional yields a single function
        // pointer.
        auto name = lastNameFirst ? lastFirst : firstLast;
        const std::string sf = c(named<"SUBFNAME">()), smi = c(named<"SUBMI">()), sl = c(named<"SUBLNAME">()),
                          sid = c(named<"SUBID">());
        // The line starts only with a first name, last name or ID; a middle initial alone does not
        // start it. The ID qualifier is read only when an ID exists.
        if (!sf.empty() || !sl.empty() || !sid.empty()) {
            std::string line = "Subscriber:     " + name(sf, smi, sl);
            if (!sid.empty()) line += "     Subscriber " + c(named<"SUBIDQUAL">()) + " :  " + sid;
            add(std::move(line));
        }
        const std::string pf = c(named<"PATFNAME">()), pmi = c(named<"PATMI">()), pl = c(named<"PATLNAME">());
        if (!pf.empty() || !pl.empty()) add("Patient:     " + name(pf, pmi, pl));
        // Both blank lines are added even when the patient fields are empty, so the block always
        // ends with two empty lines.
        blank();
        const std::string pid = c(named<"PATID">());
        if (!pid.empty()) add("     Patient " + c(named<"PATIDQUAL">()) + " :  " + pid);
        blank();
    }

    // "Claim Filing Indicator = (code) description" when the claim has the code.
    void filing() {
        const std::string code = c(named<"FILIND">());
        if (!code.empty()) add("Claim Filing Indicator = (" + code + ") " + c(named<"FILINDDESC">()));
    }

    // The patient-responsibility reason codes of line k other than 1, 2 and 3, in the order of the line's CAS*PR
    // segments and their six triples, with the amount that follows each.
    std::vector<CasTriple> otherPatientCodes(std::int64_t k) {
        std::vector<CasTriple> out;
        // The comparisons are exact: a group written "pr" or a code with blanks around it does not
        // match.
        for (const CasTriple& cas : d_.lineCas(n_, k, selector_))
            if (cas.group == "PR" && cas.code != "1" && cas.code != "2" && cas.code != "3") out.push_back(cas);
        return out;
    }

    // The payer block (steps 15 of the detail view) after `blanks` blank lines.
    void payer(int blanks) {
        // An empty payer name drops the whole block, including the blank lines before it.
        const std::string& name = t(named<"PAYERNAME">());
        if (name.empty()) return;
        // The detail view passes 1 and the EOB passes 2.
        for (int i = 0; i < blanks; ++i) blank();
        add("Payer  : " + name);
        addIf("         ", t(named<"PAYERADDRESS1">()));
        // The address line and the city line are skipped on their own when empty, so the block can
        // be a single name line.
        cityLine(t(named<"PAYERCITY">()), t(named<"PAYERSTATE">()), t(named<"PAYERZIPCODE">()));
    }

    // The payee block (step 16 of the detail view).
    void payee() {
        const std::string& name = t(named<"PAYEENAME">());
        if (name.empty()) return;
        blank();
        add("Payee  : " + name);
        addIf("         ", t(named<"PAYEEADDRESS1">()));
        cityLine(t(named<"PAYEECITY">()), t(named<"PAYEESTATE">()), t(named<"PAYEEZIPCODE">()));
        const std::string& id = t(named<"PAYEEID">());
        // The qualifier is read only when the ID exists, and it is written as "qualifier=id" with
        // no blanks around the equals sign.
        if (!id.empty()) add("         " + t(named<"PAYEEIDQUAL">()) + "=" + id);
        const std::string& adid = t(named<"PAYEEADID">());
        if (!adid.empty()) add("         " + t(named<"PAYEEADIDQUAL">()) + "=" + adid);
    }

    // These are public so that serviceLines and providerAdjustments can read the data, claim and
    // selector and append to lines.
    RemitData& d_;
    std::int64_t n_;
    int selector_;
    std::vector<std::string> lines;

  private:
    // The line is dropped only when all three values are empty. Otherwise the separators stay:
    // city "X" with no state and no zip gives "         X,  ".
    void cityLine(const std::string& city, const std::string& state, const std::string& zip) {
        if (city.empty() && state.empty() && zip.empty()) return;
        add("         " + city + ", " + state + " " + zip);
    }
};

void serviceLines(ClaimText& x) {
    // lineCount is unsigned; the cast lets k run as the signed line number that lineField takes.
    const auto count = static_cast<std::int64_t>(x.d_.lineCount(x.n_, x.selector_));
    for (std::int64_t k = 1; k <= count; ++k) {
        const std::string procedure = x.l(named<"PROCEDURE">(), k);
        if (!procedure.empty()) {
            std::string line = "    Procedure = " + procedure;
            const std::string modB = x.l(named<"PROCEDUREMODB">(), k), modA = x.l(named<"PROCEDUREMODA">(), k);
            // Modifier B decides the form. When B is present, all four modifier fields are listed,
            // so A "25" and B "59" give "  Modifiers = 25 59". When only A is present, it is shown
            // as a single Modifier.
            if (!modB.empty()) {
                line += "  Modifiers =";
                for (const fields::ResolvedField* m : modifierFields()) {
                    const std::string v = x.l(*m, k);
                    if (!v.empty()) line += " " + v;
                }
            } else if (!modA.empty()) {
                line += "  Modifier = " + modA;
            }
            x.add(std::move(line));
        }
        // The dates line is written even when the line has no dates.
        std::string dates;
        const std::string dos = x.l(named<"DATEOFSERVICE">(), k), from = x.l(named<"SERVICEDATEFROM">(), k),
                          to = x.l(named<"SERVICEDATETO">(), k);
        if (!dos.empty()) dates += "      Service Date = " + slashDate(dos);
        if (!from.empty()) dates += "      From Service Date = " + slashDate(from);
        if (!to.empty()) dates += "      To Service Date = " + slashDate(to);
        // Each present date adds its own six-blank lead on the same line. With no dates, the line
        // is empty.
        x.add(std::move(dates));
        x.addIf("      Procedure Description = ", x.l(named<"PROCEDUREDESCRIPTION">(), k));
        x.addIf("      Revenue Code = ", x.l(named<"PROCREVENUECODE">(), k));
        x.addIf("      Units Paid = ", x.l(named<"PROCUNITSPAID">(), k));
        x.addIf("      Units = ", x.l(named<"PROCUNITS">(), k));
        x.addIf("      Prior Authorization = ", x.l(named<"PROCPRIORAUTHNUMBER">(), k));
        x.addIf("      Provider Control Number = ", x.l(named<"PROCCTLNUMBER">(), k));
        const std::string billed = x.l(named<"PROCBILLEDAMT">(), k);
        if (!billed.empty()) {
            // Allowed and paid go through moneyForm even when they are empty, so this line always
            // has all three labels.
            x.add("      Billed = " + moneyForm(billed) +
                  "  Allowed = " + moneyForm(x.l(named<"PROCALLOWEDAMT">(), k)) +
                  "  Paid = " + moneyForm(x.l(named<"PROCPAYAMT">(), k)));
            std::string shares;
            const std::string deduct = x.l(named<"PROCDEDUCTAMT">(), k), coins = x.l(named<"PROCCOINSAMT">(), k),
                              copay = x.l(named<"PROCCOPAYAMT">(), k);
            if (!deduct.empty()) shares += "      Deductable = " + moneyForm(deduct);
            if (!coins.empty()) shares += "      Coinsurance = " + moneyForm(coins);
            if (!copay.empty()) shares += "      Copay = " + moneyForm(copay);
            // The shares line appears only when at least one of the three amounts exists.
            if (!shares.empty()) x.add(std::move(shares));
            for (const CasTriple& pr : x.otherPatientCodes(k))
                x.add("  Patient Responsibility Code : " + std::string(pr.code) + " = " + moneyForm(pr.amount));
        }
        const std::string contract = x.l(named<"PROCCOADJAMT">(), k);
        // Each service line ends with exactly one of these: the contract line when billed and
        // contract are both present, otherwise a blank line.
        if (!billed.empty() && !contract.empty())
            x.add("    Contract Obligation = " + moneyForm(contract));
        else
            x.blank();
    }
}

// The provider adjustments of the claim: the PLB rows that carry its number, the s-th counted among them.
void providerAdjustments(ClaimText& x) {
    RemitData& d = x.d_;
    // The row numbers come in file order; they are copied once here and not read again while lines
    // are added.
    const std::vector<std::size_t> plb = d.plbRows(x.n_, x.selector_);
    // The element is copied into a string; c > 0 picks a component of a composite element.
    auto text = [&](std::size_t r, std::size_t e, std::size_t c = 0) { return std::string(d.elementOf(r, e, c)); };
    // With several rows, each gets "Segment(s)" labels, and its reference ID and period are
    // written even when empty. A single row uses addIf for everything and numbers the reason
    // labels by pair instead.
    if (plb.size() > 1) {
        x.add("Provider Adjustment Segments : " + std::to_string(plb.size()));
        for (std::size_t s = 1; s <= plb.size(); ++s) {
            const std::size_t r = plb[s - 1];
            const std::string seg = "Segment(" + std::to_string(s) + ") : ";
            x.add("Provider Adjustment Reference ID " + seg + text(r, 1));
            x.add("Provider Adjustment Period " + seg + text(r, 2));
            // Elements 3 to 14 form six pairs. Pair m holds the composite at 2m+1 (component 1 the
            // reason code, component 2 its ID) and the amount at 2m+2, so m = 1 reads 3 and 4 and
            // m = 6 reads 13 and 14.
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

// The order of the blocks is fixed: people, status and filing, claim amounts, service lines, claim
// adjustments, dates, provider IDs, transaction values, provider adjustments, payer, payee.
std::vector<std::string> detailView(RemitData& d, std::int64_t n, int selector) {
    ClaimText x(d, n, selector);
    x.people(false);
    x.addIf("Status : ", x.c(named<"CLAIMSTATUS">()));
    x.addIf("Crossover Carrier : ", x.c(named<"XOVERCARRIER">()));
    x.filing();
    // The statement period is shown here as read, and again below through slashDate.
    x.addIf("     Claim Statement Period Start = ", x.c(named<"CLAIMMSTATEMENTPERIODSTART">()));
    x.addIf("     Claim Statement Period End = ", x.c(named<"CLAIMMSTATEMENTPERIODEND">()));
    x.blank();
    const std::string charge = x.c(named<"CLAIMTOTALCHARGE">());
    if (!charge.empty()) {
        std::string line = "Billed Amount = " + moneyForm(charge);
        const std::string paid = x.c(named<"CLAIMTOTALPAID">());
        if (!paid.empty()) line += "             Paid Amount = " + moneyForm(paid);
        x.add(std::move(line));
        // This line depends only on the charge; an empty patient-responsibility value still goes
        // through moneyForm.
        x.add("Patient Resposibility = " + moneyForm(x.c(named<"PATRESPONSIBLE">())));
    }
    x.blank();
    serviceLines(x);
    x.addIf("Payer Claim Control Number = ", x.c(named<"PAYERCLAIMCODE">()));
    x.addIf("Patient Claim Control Number = ", x.c(named<"CLAIMPATCTL">()));
    const std::string groupDesc = x.c(named<"CLMADJGRPDESC">());
    if (!groupDesc.empty()) x.add("Claim Adjustment Group = (" + x.c(named<"CLMADJGRPCODE">()) + ")  " + groupDesc);
    const std::string reason = x.c(named<"CLMADJCODE">());
    if (!reason.empty()) {
        x.add("Claim Adjustment Reason Code = " + reason);
        // The wrapped description lines go straight into x.lines, after the code line.
        appendReasonDescription(reason, x.lines);
    }
    const std::string remark = x.c(named<"CLMREMARKCODE">());
    if (!remark.empty()) {
        x.add("Claim Remark Code = " + remark);
        appendRemarkDescription(remark, x.lines);
    }
    const std::string adjusted = x.c(named<"CLMADJAMT">());
    if (!adjusted.empty()) x.add("Claim Adjustment Amount = " + moneyForm(adjusted));
    // Reformats a date with slashDate and adds it only when the field has a value.
    auto date = [&](std::string_view label, const fields::ResolvedField& f) {
        const std::string v = x.c(f);
        if (!v.empty()) x.add(std::string(label) + slashDate(v));
    };
    date("Claim Coverage Expiration Date = ", named<"CLAIMDATEEXP">());
    date("Claim Date Received by Payer = ", named<"CLAIMDATEREC">());
    date("Claim Statement Period Start = ", named<"CLAIMMSTATEMENTPERIODSTART">());
    date("Claim Statement Period End = ", named<"CLAIMMSTATEMENTPERIODEND">());
    x.addIf("Facility Type Code = ", x.c(named<"FACILITYTYPECODE">()));
    x.addIf("Claim Frequency  Code = ", x.c(named<"CLAIMFREQ">()));
    x.addIf("Service Provider Name = ", x.c(named<"SERVICEPROVIDER">()));
    const std::string providerId = x.c(named<"SERVICEPROVIDERID">());
    if (!providerId.empty()) x.add(x.c(named<"SERVICEPROVIDERIDQUAL">()) + " = " + providerId);
    // The order of the table is the order of the output lines. Each ID line is skipped when its
    // value is empty.
    const std::pair<std::string_view, const fields::ResolvedField*> rendering[] = {
        {"Rendering Provider Blue Cross ID = ", &named<"RENPROVBLUECROSSID">()},
        {"Rendering Provider Blue SHIELD ID = ", &named<"RENPROVBULESHIELDDID">()},
        {"Rendering Provider Medicare ID = ", &named<"RENPROVMEDICAREID">()},
        {"Rendering Provider Medicaid ID = ", &named<"RENPROVMEDICAIDID">()},
        {"Rendering Provider UPIN = ", &named<"RENPROVUPINID">()},
        {"Rendering Provider CHAMPUS ID = ", &named<"RENPROVCHAMPUSID">()},
        {"Rendering Provider Facility ID = ", &named<"RENPROVFACILITYID">()},
        {"Rendering Provider NPI = ", &named<"RENPROVNPIID">()},
        {"Rendering Provider Tax ID = ", &named<"RENPROVTAXID">()},
    };
    for (const auto& [label, f] : rendering) x.addIf(label, x.c(*f));
    x.blank();
    x.addIf("Transaction Handling : ", x.t(named<"TRANSHANDCODE">()));
    // A reference into RemitData's kept transaction values, valid as long as d lives.
    const std::string& total = x.t(named<"TRANSTOTALPAYAMT">());
    if (!total.empty()) x.add("Total Actual Provider Payment Amount : " + moneyForm(total));
    x.addIf("Transaction Type : ", x.t(named<"TRANSDC">()));
    x.addIf("Transaction Payment Method : ", x.t(named<"TRANSPAYMETHOD">()));
    const std::string& transDate = x.t(named<"TRANSDATE">());
    if (!transDate.empty()) x.add("Transaction Date : " + slashDate(transDate));
    x.addIf("Trace Reference ID : ", x.t(named<"TRACEREFID">()));
    x.addIf("Trace Originating Company ID : ", x.t(named<"TRACEORGID">()));
    x.addIf("Originating Company Supplemental Code : ", x.t(named<"TRACEREFRENCEID">()));
    x.addIf("Receiver ID : ", x.t(named<"RECEIVERID">()));
    const std::string& production = x.t(named<"PRODDATE">());
    if (!production.empty()) x.add("Production Date : " + slashDate(production));
    providerAdjustments(x);
    x.payer(1);
    x.payee();
    // The final empty line is added even after the payee block.
    x.lines.emplace_back();
    return std::move(x.lines);
}

// Transaction and claim values are written as read, with no money or date formatting. The three
// loop headings are written even when every field under them is empty.
std::vector<std::string> loopView(RemitData& d, std::int64_t n, int selector) {
    ClaimText x(d, n, selector);
    x.addIf("Transaction Handle Code : ", x.t(named<"TRANSHANDCODE">()));
    x.addIf("Transaction Total Payment Amount : ", x.t(named<"TRANSTOTALPAYAMT">()));
    x.addIf("Transaction Debit/Credit : ", x.t(named<"TRANSDC">()));
    x.addIf("Transaction Payment Method  : ", x.t(named<"TRANSPAYMETHOD">()));
    x.addIf("Transaction Date : ", x.t(named<"TRANSDATE">()));
    x.addIf("Tracer Reference ID : ", x.t(named<"TRACEREFID">()));
    x.addIf("Tracer Original ID : ", x.t(named<"TRACEORGID">()));
    x.addIf(" Tracer Reference ID : ", x.t(named<"TRACEREFRENCEID">()));
    x.addIf("Receiver ID : ", x.t(named<"RECEIVERID">()));
    x.addIf("Production Date : ", x.t(named<"PRODDATE">()));
    x.blank();
    x.add(" Loop - 1000A ");
    x.addIf("  Payer Name : ", x.t(named<"PAYERNAME">()));
    x.addIf("  Payer Address : ", x.t(named<"PAYERADDRESS1">()));
    x.addIf("  Payer City : ", x.t(named<"PAYERCITY">()));
    x.addIf("  Payer State : ", x.t(named<"PAYERSTATE">()));
    x.addIf("  Payer Zip : ", x.t(named<"PAYERZIPCODE">()));
    x.blank();
    x.add(" Loop - 1000B ");
    x.addIf("  Payee Name : ", x.t(named<"PAYEENAME">()));
    x.addIf("  Payee Address : ", x.t(named<"PAYEEADDRESS1">()));
    x.addIf("  Payee City : ", x.t(named<"PAYEECITY">()));
    x.addIf("  Payee State : ", x.t(named<"PAYEESTATE">()));
    x.addIf("  Payee Zip : ", x.t(named<"PAYEEZIPCODE">()));
    x.blank();
    x.add("     Loop - 2100 ");
    x.addIf("      Patient Control Number : ", x.c(named<"CLAIMPATCTL">()));
    x.addIf("      Claim Period Start : ", x.c(named<"CLAIMMSTATEMENTPERIODSTART">()));
    x.addIf("      Claim Period End : ", x.c(named<"CLAIMMSTATEMENTPERIODEND">()));
    x.lines.emplace_back();
    return std::move(x.lines);
}

// Never truncates: a row already past `width` stays as it is, so an overlong value pushes the
// later columns to the right.
void padTo(std::string& row, std::size_t width) {
    if (row.size() < width) row.append(width - row.size(), ' ');
}

// The amount in money form, preceded by blanks up to 9 characters.
void right9(std::string& row, const std::string& amount) {
    // A money form of 5 characters gets 4 leading blanks; one of 9 or more gets none.
    const std::string m = moneyForm(amount);
    if (m.size() < 9) row.append(9 - m.size(), ' ');
    row += m;
}

}  // namespace

std::vector<std::string> claimPaymentViewLines(RemitData& data, std::int64_t n, int selector, int view) {
    // View 2 selects the loop view; any other value gives the detail view.
    return view == 2 ? loopView(data, n, selector) : detailView(data, n, selector);
}

// Builds the EOB: a title, the people block with names last-first, the claim amounts, one
// fixed-column row per service line, the payer after two blank lines, and the payee.
std::vector<std::string> eobLines(RemitData& d, std::int64_t n, int selector) {
    ClaimText x(d, n, selector);
    x.add("Explanation of Benefits");
    x.blank();
    x.people(true);
    x.addIf("Status : ", x.c(named<"CLAIMSTATUS">()));
    x.addIf("Crossover Carrier : ", x.c(named<"XOVERCARRIER">()));
    x.filing();
    x.addIf("Payer Claim Control Number = ", x.c(named<"PAYERCLAIMCODE">()));
    const std::string start = x.c(named<"CLAIMMSTATEMENTPERIODSTART">()),
                      end = x.c(named<"CLAIMMSTATEMENTPERIODEND">());
    if (!start.empty()) x.add("     Claim Statement Period Start = " + slashDate(start));
    if (!end.empty()) x.add("     Claim Statement Period End = " + slashDate(end));
    x.blank();
    for (const auto& [label, f] : {std::pair{"       Billed Amount = ", &named<"CLAIMTOTALCHARGE">()},
                                   std::pair{"       Paid Amount = ", &named<"CLAIMTOTALPAID">()},
                                   std::pair{"       Patient Resposibility = ", &named<"PATRESPONSIBLE">()}}) {
        const std::string v = x.c(*f);
        if (!v.empty()) x.add(label + moneyForm(v));
    }
    x.blank();
    const auto count = static_cast<std::int64_t>(d.lineCount(n, selector));
    // The column header is written only when the claim has service lines.
    if (count > 0) x.add(std::string(kEobHeader));
    // Patient-responsibility codes are counted over the whole claim: from the third on, each begins a row.
    int otherCodes = 0;
    for (std::int64_t k = 1; k <= count; ++k) {
        std::string row;
        const std::string dos = x.l(named<"DATEOFSERVICE">(), k);
        if (!dos.empty()) row += slashDate(dos);
        // A 10-character date gets 2 blanks to reach column 12; with no date, the procedure still
        // starts at column 12.
        padTo(row, 12);
        row += x.l(named<"PROCEDURE">(), k);
        padTo(row, 18);
        for (const fields::ResolvedField* m : modifierFields()) {
            const std::string v = x.l(*m, k);
            if (!v.empty()) row += v + " ";
        }
        padTo(row, 29);
        const std::string billed = x.l(named<"PROCBILLEDAMT">(), k);
        // Allowed is written only when billed is present. Either way the row is padded to 43
        // below.
        if (!billed.empty()) {
            right9(row, billed);
            padTo(row, 39);
            right9(row, x.l(named<"PROCALLOWEDAMT">(), k));
        }
        padTo(row, 43);
        // Present values are appended back to back, with no padding or separator between them.
        for (const fields::ResolvedField* f :
             {&named<"PROCDEDUCTIONAMT">(), &named<"PROCPERDAYLIMITAMT">(), &named<"PROCNETBILLEDAMT">(),
              &named<"PROCTAXAMT">(), &named<"PROCTOTALBEFORETAXESAMT">()}) {
            const std::string v = x.l(*f, k);
            if (!v.empty()) row += moneyForm(v);
        }
        // An empty value writes nothing, but the padding still aligns the next column. padAfter 0
        // (the paid column) adds no padding.
        auto column = [&](const fields::ResolvedField& f, std::size_t padAfter) {
            const std::string v = x.l(f, k);
            if (!v.empty()) right9(row, v);
            if (padAfter) padTo(row, padAfter);
        };
        column(named<"PROCDEDUCTAMT">(), 62);
        column(named<"PROCCOINSAMT">(), 70);
        column(named<"PROCCOPAYAMT">(), 81);
        column(named<"PROCCOADJAMT">(), 90);
        column(named<"PROCPAYAMT">(), 0);
        for (const CasTriple& pr : x.otherPatientCodes(k)) {
            // The count runs over the whole claim. The first and second codes are appended to
            // their line's row; from the third on, each code pushes the current row and starts a
            // new one. If a later line's first code is already past 2, that line's row is pushed
            // on its own.
            if (++otherCodes >= 3) {
                x.add(std::move(row));
                row.clear();
            }
            // After the first code the row is already past 100, so a second code on the same row
            // follows directly, with no padding.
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
