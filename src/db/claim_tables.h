#pragma once
// The claims database as the scan and the Tables tab see it: five tables that a scan writes anew and readers open in
// a key order, whatever engine holds them (dBase files with their index files in a folder, or a database server).
// A scan is all or nothing for readers: what it writes is seen only when it is committed, and until then readers see
// the last complete scan. No operation throws; problems come back as the message to show.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/table_layout.h"

namespace edi::db {

// How an append went.
enum class AppendStatus {
    Ok,
    Full,    // the table cannot take the records without passing its engine's size limit; none of them was taken
    Failed,  // a write failed; the scan cannot go on
};

// The new contents of the five tables while a scan writes them. Dropped without commit, it leaves the tables as they
// were.
class TableWriter {
  public:
    virtual ~TableWriter() = default;
    // Appends `records` to table `table` in order: all of them, or (Full, Failed) none of those that did not fit,
    // with the reason in `message`.
    virtual AppendStatus append(TableId table, const std::vector<Record>& records, std::string& message) = 0;
    // Records appended to `table` so far.
    virtual std::uint64_t count(TableId table) const = 0;
    // Completes the new tables (their indexes) and puts them in the place of the old ones in one step for readers;
    // `progress` is told the percentage done. "" when done, else the message (the old tables then stay).
    virtual std::string commit(const std::function<void(int)>& progress = {}) = 0;
};

// One table read in one key order: its records by their position in that order. A view keeps showing the tables as
// they were when it was opened, whatever is committed meanwhile.
class TableView {
  public:
    virtual ~TableView() = default;
    // Number of records.
    virtual std::uint64_t size() const = 0;
    // The record at `position` (0-based) in the view's order; false with the reason in `message` (also for a
    // position beyond the view).
    virtual bool read(std::uint64_t position, Record& record, std::string& message) = 0;
};

class ClaimTables {
  public:
    virtual ~ClaimTables() = default;

    // Where the tables are, for messages ("the working folder", a server's name).
    virtual std::string location() const = 0;
    // True when the file table exists.
    virtual bool exists() const = 0;
    // CTL44900F: recreates the five tables and their indexes, empty. "" or the message.
    virtual std::string create() = 0;
    // A writer whose commit replaces the five tables; nullptr with the reason in `message`.
    virtual std::unique_ptr<TableWriter> write(std::string& message) = 0;
    // CTL44900G: table `table` in order `order` (the table's order numbers; an order without an index is the order
    // of the records); nullptr with the reason in `message`.
    virtual std::unique_ptr<TableView> open(TableId table, int order, std::string& message) = 0;
    // The first record of `table` (in the order of the records) whose record key is `key`; false when there is none,
    // with the reason in `message` when the table could not be read.
    virtual bool findKey(TableId table, std::string_view key, Record& record, std::string& message) = 0;
    // CTL44900J: empties the five tables, each held exclusively while it is emptied. "" when done; the message when
    // a table is held by another program (nothing is emptied then) or cannot be written.
    virtual std::string purge() = 0;
};

// The tables as dBase III files with dBase III index files in `folder`.
struct DbaseOptions {
    // The largest a table file may grow: dBase's 32-bit offsets, and the 2 GB that many programs read at most.
    std::uint64_t maxTableBytes = 0x7FFFFFFF;
    // Memory the indexes of a scan may hold before they are sorted in runs on disk.
    std::size_t sortMemory = std::size_t{24} << 20;
};
std::unique_ptr<ClaimTables> dbaseTables(std::string folder, DbaseOptions options = {});

// The file name of table `table` in the folder ("sbsxt03.dbf") and of an index ("sbsxt03a.ndx").
std::string tableFileName(TableId table);
std::string indexFileName(const IndexLayout& index);

}  // namespace edi::db
