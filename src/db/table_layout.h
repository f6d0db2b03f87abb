#pragma once
// The five claim tables as data: each table's name, its fields (name, type, width, decimals), its index files with
// the fields each one orders by, the order numbers that pick an index, and the record key. The scan, the Tables tab
// and every engine that holds the tables read them from here.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace edi::db {

// The five tables: the folder's files, 997 acknowledgements, 837 service lines, 835 service lines, 277 items.
enum class TableId { Files = 1, Acks = 2, Claims = 3, Remittances = 4, Statuses = 5 };

// Every table, in number order.
inline constexpr std::array<TableId, 5> kTables = {TableId::Files, TableId::Acks, TableId::Claims, TableId::Remittances,
                                                   TableId::Statuses};

// One field of a table: its name, type ('C' character, 'D' date, 'N' numeric), width and decimals.
struct FieldLayout {
    std::string_view name;
    char type = 'C';
    int width = 0;
    int decimals = 0;
};

// One index of a table: the file's name (without extension), the fields whose stored bytes, joined, make the key,
// the key's length and the key expression an xBase program reads from the index file.
struct IndexLayout {
    std::string name;
    std::vector<std::size_t> fields;
    int keyLength = 0;
    std::string expression;
};

// A table: its name, fields, indexes, which index each order number uses, and where its record key is.
struct TableLayout {
    TableId id = TableId::Files;
    std::string name;
    std::vector<FieldLayout> fields;
    std::vector<IndexLayout> indexes;
    // orders[n]: the position in `indexes` of the index of order n; -1 for the order of the records.
    std::vector<int> orders;
    // The field holding the record key and the position of its index; -1 for a table without one.
    int keyField = -1;
    int keyIndex = -1;
    // The offset of each field within a stored record (the record's first byte is its deletion flag), and the
    // length of a record.
    std::vector<std::size_t> offsets;
    std::size_t recordLength = 0;

    // The index position of order `order`; -1 for the order of the records (an order without an index).
    int indexOfOrder(int order) const;
    // The field position of the field named by `letter` ('A' for SBSXT0nA ...).
    static std::size_t letter(char c) { return static_cast<std::size_t>(c - 'A'); }
};

// The layout of table `id`.
const TableLayout& tableLayout(TableId id);

// The longest key dBase III keeps in an index file; a longer field is indexed by its first this many bytes.
inline constexpr int kMaxKeyLength = 100;

// One record of a table: the text of each field, in the table's field order. Character fields hold their text
// (cut to the width when stored, read back without trailing blanks), date fields CCYYMMDD or "", numeric fields a
// decimal number or "".
using Record = std::vector<std::string>;

// The field of `record` named by `letter` ("" when the record is shorter).
const std::string& fieldOf(const Record& record, char letter);

}  // namespace edi::db
