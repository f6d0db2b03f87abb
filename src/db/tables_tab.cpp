/*
 * Models the Tables tab over the 837 and 835 service-line tables of ClaimTables. show picks a
 * table and its sort labels, and listItems opens a TableView in the order of a sort choice. item
 * reads one record at a time through that view, keeping the last one in a cache, and showData and
 * itemFile look the item's key up again with findKey. Because of that lookup, the data and the
 * file always come from the first record holding the key. A negative answer to purge's question
 * leaves the tables as they are.
 */
#include "db/tables_tab.h"

#include "base/text.h"

namespace edi::db {

namespace {

std::string trimmed(const std::string& text) {
    return std::string(trimBlanks(text));
}

}  // namespace

const std::vector<SortChoice>& sortChoices(int type) {
    // 837 (table 3): order 1 is the file name, 4 the patient name (I), 5 the claim identifier (J), 6 the subscriber
    // name (K), 8 the empty field M.
    static const std::vector<SortChoice> claims = {
        {"Subscriber Name", 6, 7, true}, {"Subscriber ID", 8, 8, false}, {"Patient Name", 4, 5, false},
        {"Patient ID", 5, 5, false},     {"Claim ID", 5, 1, false},      {"Provider ID", 1, 1, false},
        {"Batch Number", 1, 1, false},   {"File Name", 1, 1, false},
    };
    // 835 (table 4): order 1 is the file name, 2 the empty field G, 4 the patient name (I), 6 the subscriber name
    // (K), 7 the patient control number (L), 9 the trace reference (N).
    static const std::vector<SortChoice> remittances = {
        {"Patient Name", 4, 3, false},  {"Patient ID", 4, 4, false},   {"Subscriber Name", 6, 5, false},
        {"Subscriber ID", 6, 6, false}, {"Subscriber ID", 7, 7, true}, {"TRACEREFID", 9, 8, false},
        {"Received Date", 2, 2, false}, {"File Name", 1, 1, false},
    };
    // Type 2 gets the 835 choices; every other type, 0 included, gets the 837 choices.
    return type == 2 ? remittances : claims;
}

std::vector<std::string> sortList(int type) {
    std::vector<std::string> labels;
    for (const SortChoice& c : sortChoices(type)) labels.emplace_back(c.label);
    return labels;
}

int sortOrder(std::size_t position, int type) {
    const std::vector<SortChoice>& choices = sortChoices(type);
    // Example: position 3 of type 1 is "Patient Name", so the order is 4. Position 0 or 9 gives
    // order 1.
    return position >= 1 && position <= choices.size() ? choices[position - 1].order : 1;
}

ItemEntry itemEntry(const Record& record, int type, bool nameLine) {
    ItemEntry e;
    e.type = type == 2 ? "835" : "837";
    // Field Q is the key that showData and itemFile pass to findKey.
    e.key = trimmed(fieldOf(record, 'Q'));
    if (type == 2) {
        if (nameLine) {
            e.line = trimmed(fieldOf(record, 'K'));
        } else {
            e.line = trimmed(fieldOf(record, 'I'));
            // The name is padded to 44 columns so amounts line up. A longer name is not cut, so
            // its amount follows it directly. Example: a 9-character name gets 35 blanks, then the
            // amount, four blanks and the date.
            if (e.line.size() < 44) e.line.resize(44, ' ');
            e.line += trimmed(fieldOf(record, 'T')) + "    " + trimmed(fieldOf(record, 'S'));
        }
    } else if (nameLine) {
        e.line =
            trimmed(fieldOf(record, 'K')) + " " + trimmed(fieldOf(record, 'I')) + " " + trimmed(fieldOf(record, 'H'));
    } else {
        e.line = trimmed(fieldOf(record, 'K'));
        if (e.line.size() < 44) e.line.resize(44, ' ');
        e.line += trimmed(fieldOf(record, 'S')) + "    " + trimmed(fieldOf(record, 'R'));
    }
    return e;
}

std::vector<std::string> dataLines(const Record& record, int type) {
    std::vector<std::string> lines;
    const std::string subscriber = trimmed(fieldOf(record, 'K')), subscriberId = trimmed(fieldOf(record, 'L')),
                      patient = trimmed(fieldOf(record, 'I')), patientId = trimmed(fieldOf(record, 'J'));
    // A name of one character is the ", " of a record without names.
    if (subscriber.size() > 1) lines.push_back("Subscriber: " + subscriber);
    if (!subscriberId.empty()) lines.push_back("Subscriber ID: " + subscriberId);
    if (patient.size() > 1) lines.push_back("Patient: " + patient);
    if (!patientId.empty()) lines.push_back("Patient ID: " + patientId);
    if (type == 2) {
        lines.push_back("Billed: " + trimmed(fieldOf(record, 'T')) + " Allowed: " + trimmed(fieldOf(record, 'U')) +
                        " Paid: " + trimmed(fieldOf(record, 'V')));
        // Fields E and A are joined as stored, without trimming.
        lines.push_back("Remittance # " + fieldOf(record, 'E') + " in File : " + fieldOf(record, 'A'));
    } else {
        lines.push_back("Claim Amount: " + trimmed(fieldOf(record, 'S')));
        const std::string procedure = trimmed(fieldOf(record, 'T')), date = trimmed(fieldOf(record, 'U'));
        if (!procedure.empty())
            lines.push_back("Procedure : " + procedure + (date.empty() ? "" : "     D.O.S.: " + date));
        lines.push_back("Claim # " + fieldOf(record, 'E') + " in File : " + fieldOf(record, 'A'));
    }
    return lines;
}

TablesTab::TablesTab(ClaimTables& tables) : tables_(tables) {}

void TablesTab::show837(Platform& port) {
    show(port, 1);
    showData(port, 1);
}

void TablesTab::show835(Platform& port) {
    show(port, 2);
}

void TablesTab::show(Platform& port, int type) {
    type_ = type;
    title_ = type == 2 ? "View 835 Health Care Claim Payment Advice" : "View 837 Health Care Claim";
    sortLines_ = sortList(type);
    sortPosition_ = 1;
    dataPosition_ = 1;
    // The list is opened before sortApplied_ is cleared, so "837" and "835" always leave it false,
    // even after an earlier sort.
    listItems(port, 1, false);
    sortApplied_ = false;
}

void TablesTab::listItems(Platform& port, int order, bool nameLine) {
    std::string message;
    // On failure view_ is null and `message` says why. The tab then lists nothing: itemCount is 0
    // and listed() is false.
    view_ = tables_.open(table(), order, message);
    nameLine_ = nameLine;
    itemPosition_ = 1;
    // Position 0 matches no 1-based position, so the cache of the previous view is never reused
    // for this one.
    cachedPosition_ = 0;
    if (!view_) port.messageBox(message + " Scan a folder to write the tables anew.", "Tables");
}

void TablesTab::chooseSort(Platform& port, std::size_t position) {
    // Ignored before "837" or "835" has been chosen, and for a position outside the sort lines.
    if (type_ == 0 || position < 1 || position > sortLines_.size()) return;
    sortPosition_ = position;
    const SortChoice& choice = sortChoices(type_)[position - 1];
    listItems(port, choice.order, choice.nameLine);
    // Set even when the table could not be opened. In that case showData below returns at once.
    sortApplied_ = true;
    dataPosition_ = 1;
    showData(port, 1);
}

void TablesTab::chooseItem(Platform& port, std::size_t position) {
    if (!view_ || position < 1) return;
    // Example: with 500 items, position 900 becomes 500. With an empty list it becomes 1.
    itemPosition_ = std::min<std::size_t>(position, std::max<std::size_t>(itemCount(), 1));
    dataPosition_ = 1;
    showData(port, itemPosition_);
}

void TablesTab::chooseData(std::size_t position) {
    dataPosition_ = std::clamp<std::size_t>(position, 1, std::max<std::size_t>(dataLines_.size(), 1));
}

void TablesTab::showData(Platform& port, std::size_t position) {
    if (!view_ || view_->size() == 0) return;
    const ItemEntry entry = item(position);
    // An empty key comes from a record that could not be read, or from a blank field Q.
    if (entry.key.empty()) return;
    // The data are those of the first record with the item's key, read from the tables as they are now: an item
    // whose key is gone (a purge, a new scan) leaves the lines as they were.
    Record record;
    std::string message;
    if (!tables_.findKey(table(), entry.key, record, message)) {
        // A failed lookup without a message leaves the data lines silently as they were.
        if (!message.empty()) port.messageBox(message, "Tables");
        return;
    }
    dataLines_ = db::dataLines(record, type_);
    dataPosition_ = 1;
}

std::size_t TablesTab::itemCount() const {
    // Before the first choice, one line: the "Ready" entry of item().
    if (!view_) return type_ == 0 ? 1 : 0;
    return static_cast<std::size_t>(view_->size());
}

ItemEntry TablesTab::item(std::size_t position) const {
    if (!view_) {
        if (type_ == 0 && position == 1) return {"Ready", "", ""};
        return {};
    }
    // Several calls for one line read its record once. Position 0 is never cached by a read.
    if (position == cachedPosition_) return cached_;
    Record record;
    std::string message;
    // The view counts from 0 and the list counts from 1.
    if (position < 1 || !view_->read(position - 1, record, message)) return {};
    cached_ = itemEntry(record, type_, nameLine_);
    cachedPosition_ = position;
    return cached_;
}

std::string TablesTab::itemFile(Platform& port, std::size_t position) {
    // This goes through the key, so field A comes from the first record with that key.
    const ItemEntry entry = item(position ? position : itemPosition_);
    if (entry.key.empty()) return {};
    Record record;
    std::string message;
    if (!tables_.findKey(table(), entry.key, record, message)) {
        if (!message.empty()) port.messageBox(message, "Tables");
        return {};
    }
    return fieldOf(record, 'A');
}

bool TablesTab::purge(Platform& port) {
    if (!port.askYesNo("Do you want to purge the table databases?", "Purge Table Databases", false)) return false;
    // A non-empty string from ClaimTables::purge is the problem to show, and the tables count as
    // not emptied.
    if (std::string problem = tables_.purge(); !problem.empty()) {
        port.messageBox(problem, "Purge Table Databases");
        return false;
    }
    return true;
}

}  // namespace edi::db
