/*
 * Builds, once per run, the fixed layouts of five tables: the type, width and byte offset of each
 * field, named by letter, and the indexes over those fields. make lays the fields out one after
 * another, index derives each index's key length and expression, and makeLayouts assembles every
 * table with its orders, its key field and its key index. The orders list maps an order number to
 * a position in the table's index list. tableLayout hands the layouts out by table id, and fieldOf
 * reads one field of a record by letter.
 */
#include "db/table_layout.h"

#include <algorithm>

namespace edi::db {

namespace {

// Field letters of a table from A on, with their types, widths and decimals.
struct FieldSpec {
    char type;
    int width;
    int decimals;
};

// The field names of table `number`: "SBSXT0" + number + letter, kept for the program's run.
const std::vector<std::string>& fieldNames(int number) {
    // The array has room for numbers 0 to 5; each list is filled on first use with 26 names, A to
    // Z, and stays alive for the run, so the returned reference does not dangle.
    static std::array<std::vector<std::string>, 6> names;
    std::vector<std::string>& list = names[static_cast<std::size_t>(number)];
    if (list.empty())
        for (char c = 'A'; c <= 'Z'; ++c) list.push_back("SBSXT0" + std::to_string(number) + c);
    return list;
}

// An index on the fields named by `letters`. A key longer than dBase III keeps is the first bytes of its field,
// which the key expression says.
IndexLayout index(const TableLayout& t, std::string name, std::string_view letters) {
    IndexLayout x;
    x.name = std::move(name);
    // The key length is the sum of the widths of the fields named: R and S of the remittance
    // table, 5 and 8 bytes wide, give a 13-byte key with the two field names joined by '+'.
    int length = 0;
    for (char c : letters) {
        std::size_t f = TableLayout::letter(c);
        x.fields.push_back(f);
        length += t.fields[f].width;
        if (!x.expression.empty()) x.expression += '+';
        x.expression += t.fields[f].name;
    }
    // A longer key is cut: the expression is wrapped in LEFT(...,kMaxKeyLength) and the key takes
    // that length, so a 255-byte field A yields a key of kMaxKeyLength bytes whenever that limit
    // is below 255.
    if (length > kMaxKeyLength) {
        x.expression = "LEFT(" + x.expression + "," + std::to_string(kMaxKeyLength) + ")";
        length = kMaxKeyLength;
    }
    x.keyLength = length;
    return x;
}

TableLayout make(TableId id, const std::vector<FieldSpec>& specs) {
    TableLayout t;
    t.id = id;
    const int number = static_cast<int>(id);
    t.name = "sbsxt0" + std::to_string(number);
    const std::vector<std::string>& names = fieldNames(number);
    // Fields start at byte 1, leaving byte 0 of each record ahead of them; each offset is the
    // previous one plus the previous width, and the record length counts that first byte too.
    std::size_t offset = 1;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        // Field i takes the i-th letter name, so specs can hold at most 26 fields.
        t.fields.push_back({names[i], specs[i].type, specs[i].width, specs[i].decimals});
        t.offsets.push_back(offset);
        offset += static_cast<std::size_t>(specs[i].width);
    }
    t.recordLength = offset;
    return t;
}

// Adds the indexes "<table><suffix>" on the fields of `letters`, one index per entry.
void addIndexes(TableLayout& t, const std::vector<std::pair<std::string_view, std::string_view>>& list) {
    for (const auto& [suffix, letters] : list) t.indexes.push_back(index(t, t.name + std::string(suffix), letters));
}

// Finds an index by its full name; -1 when no index has that suffix.
int position(const TableLayout& t, std::string_view suffix) {
    for (std::size_t i = 0; i < t.indexes.size(); ++i)
        if (t.indexes[i].name == t.name + std::string(suffix)) return static_cast<int>(i);
    return -1;
}

std::array<TableLayout, 5> makeLayouts() {
    const FieldSpec c255{'C', 255, 0}, c4{'C', 4, 0}, c48{'C', 48, 0}, c24{'C', 24, 0}, c32{'C', 32, 0},
        n11{'N', 11, 0}, c68{'C', 68, 0};
    std::array<TableLayout, 5> all;

    TableLayout& files = all[0];
    files = make(TableId::Files, {c255, {'D', 8, 0}, {'C', 8, 0}, n11, {'N', 8, 0}});
    addIndexes(files, {{"1", "A"}});
    // Orders 0 and 1 of this table both use its only index.
    files.orders = {0, 0};

    TableLayout& acks = all[1];
    acks = make(TableId::Acks, {c255, c4, c4, c4, {'C', 56, 0}, c32, c48});
    addIndexes(acks, {{"0", "E"}, {"1", "A"}, {"2", "F"}});
    acks.orders = {0, 1, 2};
    acks.keyField = static_cast<int>(TableLayout::letter('E'));
    // keyIndex 0 is the index with suffix 0, on field E, the table's key field.
    acks.keyIndex = 0;

    // The fields A to Q that the 837 and 277 tables share.
    const std::vector<FieldSpec> common = {c255, c4,  c4,  c4,  c4,  c4,  c48, c48, c48,
                                           c24,  c48, c24, c24, c24, c32, n11, c68};

    TableLayout& claims = all[2];
    std::vector<FieldSpec> claimSpecs = common;
    claimSpecs.insert(claimSpecs.end(), {{'C', 12, 0}, {'N', 12, 2}, {'C', 5, 0}, {'C', 8, 0}, {'N', 12, 0}});
    claims = make(TableId::Claims, claimSpecs);
    addIndexes(claims, {{"0", "A"},
                        {"1", "G"},
                        {"2", "H"},
                        {"3", "I"},
                        {"4", "J"},
                        {"5", "K"},
                        {"6", "L"},
                        {"7", "M"},
                        {"8", "N"},
                        {"9", "T"},
                        {"a", "Q"},
                        {"b", "U"}});
    // Orders 0 and 1 both use index 0, on field A; order k, for k from 1 to 12, uses index k - 1,
    // so order 11 is index a on Q and order 12 is index b on U.
    claims.orders = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    claims.keyField = static_cast<int>(TableLayout::letter('Q'));
    // The key index is the one with suffix a, on the key field Q: position 10.
    claims.keyIndex = position(claims, "a");

    TableLayout& remits = all[3];
    // The remittance table shares only fields A to F of the common list; from G on it lists its
    // own, ending with R to W, and its index 9 on R and S has a 13-byte key.
    std::vector<FieldSpec> remitSpecs(common.begin(), common.begin() + 6);
    remitSpecs.insert(remitSpecs.end(), {c48,
                                         c48,
                                         c48,
                                         c24,
                                         c48,
                                         c24,
                                         c24,
                                         c24,
                                         c32,
                                         n11,
                                         c68,
                                         {'C', 5, 0},
                                         {'C', 8, 0},
                                         {'N', 10, 2},
                                         {'N', 10, 2},
                                         {'N', 10, 2},
                                         {'N', 12, 0}});
    remits = make(TableId::Remittances, remitSpecs);
    addIndexes(remits, {{"0", "A"},
                        {"1", "G"},
                        {"2", "H"},
                        {"3", "I"},
                        {"4", "J"},
                        {"5", "K"},
                        {"6", "L"},
                        {"7", "M"},
                        {"8", "N"},
                        {"9", "RS"},
                        {"a", "Q"}});
    // Order 0 is the index on the key field Q; orders 1 to 10 are indexes 0 to 9.
    remits.orders = {position(remits, "a"), 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    remits.keyField = static_cast<int>(TableLayout::letter('Q'));
    remits.keyIndex = position(remits, "a");

    TableLayout& statuses = all[4];
    // The status table has exactly the 17 common fields, A to Q.
    statuses = make(TableId::Statuses, common);
    addIndexes(statuses, {{"0", "A"},
                          {"1", "G"},
                          {"2", "H"},
                          {"3", "I"},
                          {"4", "J"},
                          {"5", "K"},
                          {"6", "L"},
                          {"7", "M"},
                          {"8", "N"},
                          {"9", "O"},
                          {"a", "Q"}});
    statuses.orders = {position(statuses, "a"), 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    statuses.keyField = static_cast<int>(TableLayout::letter('Q'));
    statuses.keyIndex = position(statuses, "a");
    return all;
}

}  // namespace

int TableLayout::indexOfOrder(int order) const {
    // An order outside the orders list gives -1.
    if (order < 0 || static_cast<std::size_t>(order) >= orders.size()) return -1;
    return orders[static_cast<std::size_t>(order)];
}

const TableLayout& tableLayout(TableId id) {
    // The layouts are built on the first call and kept for the run; id n selects entry n - 1 of
    // the array makeLayouts fills.
    static const std::array<TableLayout, 5> layouts = makeLayouts();
    return layouts[static_cast<std::size_t>(id) - 1];
}

const std::string& fieldOf(const Record& record, char letter) {
    static const std::string none;
    // A letter beyond the fields the record holds gives a reference to one shared empty string.
    std::size_t f = TableLayout::letter(letter);
    return f < record.size() ? record[f] : none;
}

}  // namespace edi::db
