// The dBase engine of the claim tables: one .dbf file per table and one .ndx file per index, in one folder. A scan
// writes every file beside the one it replaces and renames them all into place when it is committed; a reader opens
// a table and its index together, so it sees one scan whole.
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "base/file_handle.h"
#include "base/fileio.h"
#include "db/claim_tables.h"
#include "db/dbf_file.h"
#include "db/key_sorter.h"
#include "db/ndx_index.h"

namespace edi::db {

namespace {

// Held while the files of a commit are renamed into place and while a reader opens a table with its index, so that a
// reader of this program never pairs a table of one scan with an index of another.
std::mutex& swapMutex() {
    // A function-local static, created on first call and shared by every writer and every
    // DbaseTables in the program.
    static std::mutex m;
    return m;
}

// tm_year counts from 1900 and tm_mon from 0, hence the additions; the thread-safe local-time call
// differs between Windows and other systems.
DateTime today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// An empty folder leaves the bare name, which is then relative to the working folder, the place
// location() names.
std::string join(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : (std::filesystem::path(folder) / name).string();
}

// Creates an empty temporary file beside `target`; "" with the message when it cannot be made.
std::string temporaryFor(const std::string& target, std::string& message) {
    // The file is made and closed at once; only its path is kept, for the writer opened next on
    // that path.
    int e = 0;
    WriteFile f = WriteFile::temporaryBeside(target, e);
    if (!f.isOpen()) {
        message = "No file could be written beside " + target + ": " + std::strerror(e);
        return {};
    }
    std::string path = f.path();
    f.close();
    return path;
}

// Writes each table to a temporary file beside its final one as appends arrive and feeds each
// record's index keys to one KeySorter per index; only commit builds the index files and renames
// everything into place, and until committed_ is set the destructor removes the temporaries.
class DbaseWriter : public TableWriter {
  public:
    DbaseWriter(std::string folder, const DbaseOptions& options) : folder_(std::move(folder)), options_(options) {}

    ~DbaseWriter() override {
        if (committed_) return;
        for (Table& t : tables_) {
            // The table file is closed before its temporary is removed.
            t.dbf.reset();
            if (!t.temp.empty()) removeFile(t.temp);
            for (const std::string& temp : t.indexTemps) removeFile(temp);
        }
    }

    // A table's slot is id - 1, so the five TableIds index the array from 0 to 4. On failure the
    // message is set and false returned; temporaries made so far are removed by the destructor.
    bool start(std::string& message) {
        const DateTime date = today();
        for (TableId id : kTables) {
            Table& t = tables_[static_cast<std::size_t>(id) - 1];
            t.layout = &tableLayout(id);
            t.final = join(folder_, tableFileName(id));
            t.temp = temporaryFor(t.final, message);
            if (t.temp.empty()) return false;
            t.dbf = DbfWriter::create(t.temp, *t.layout, date, message);
            if (!t.dbf) return false;
            for (const IndexLayout& x : t.layout->indexes)
                t.sorters.push_back(std::make_unique<KeySorter>(static_cast<std::size_t>(x.keyLength)));
        }
        return true;
    }

    AppendStatus append(TableId id, const std::vector<Record>& records, std::string& message) override {
        Table& t = tables_[static_cast<std::size_t>(id) - 1];
        if (!t.dbf) {
            message = "The tables were already completed.";
            return AppendStatus::Failed;
        }
        // The size check runs before any record is written, so Full leaves the table as it was.
        if (t.dbf->sizeWith(records.size()) > options_.maxTableBytes) {
            message = "The table " + tableFileName(id) + " would grow past " + std::to_string(options_.maxTableBytes) +
                      " bytes, the most a dBase table can hold.";
            return AppendStatus::Full;
        }
        const TableLayout& layout = *t.layout;
        for (const Record& record : records) {
            stored_.clear();
            // Each stored record starts with the dBase deletion flag, a blank for a live record;
            // fields the record lacks are stored empty.
            stored_ += ' ';
            for (std::size_t i = 0; i < layout.fields.size(); ++i)
                appendStoredField(layout.fields[i], i < record.size() ? std::string_view(record[i]) : "", stored_);
            if (!t.dbf->append(stored_, message)) return AppendStatus::Failed;
            // The record number an index keeps is the count after the append, so the first record
            // is 1.
            const auto number = static_cast<std::uint32_t>(t.dbf->records());
            for (std::size_t x = 0; x < layout.indexes.size(); ++x) {
                const IndexLayout& index = layout.indexes[x];
                // The key is the stored bytes of its fields; the fields of a joined key lie side by side.
                const std::size_t from = layout.offsets[index.fields.front()];
                t.sorters[x]->add(std::string_view(stored_).substr(from, static_cast<std::size_t>(index.keyLength)),
                                  number);
            }
        }
        // After the batch the sorters' memory is brought back under the budget, spilling runs to
        // disk if needed.
        return keepSortMemory(message) ? AppendStatus::Ok : AppendStatus::Failed;
    }

    std::uint64_t count(TableId id) const override {
        const Table& t = tables_[static_cast<std::size_t>(id) - 1];
        // After commit closes the table file, the count saved at close is given instead.
        return t.dbf ? t.dbf->records() : t.records;
    }

    std::string commit(const std::function<void(int)>& progress) override {
        std::string message;
        // Three steps in order: close every table file and keep its count, build each index from
        // its sorter into a temporary .ndx, then rename all files into place under swapMutex. A
        // failure in the first two steps returns before any file is renamed.
        std::size_t total = 0, done = 0;
        for (Table& t : tables_) {
            total += t.layout->indexes.size();
            if (!t.dbf) continue;
            t.records = t.dbf->records();
            if (!t.dbf->close(message)) return message;
            t.dbf.reset();
        }
        for (Table& t : tables_) {
            for (std::size_t x = 0; x < t.layout->indexes.size(); ++x) {
                const IndexLayout& index = t.layout->indexes[x];
                const std::string target = join(folder_, indexFileName(index));
                std::string temp = temporaryFor(target, message);
                if (temp.empty()) return message;
                t.indexTemps.push_back(temp);
                std::unique_ptr<NdxWriter> ndx =
                    NdxWriter::create(temp, index.keyLength, index.expression, t.records, message);
                if (!ndx) return message;
                int e = t.sorters[x]->drain(
                    [&](std::string_view key, std::uint32_t record) { return ndx->add(key, record); });
                if (e) return "The index " + indexFileName(index) + " could not be sorted: " + std::strerror(e);
                if (!ndx->finish(message)) return message;
                // The drained sorter is freed at once, so memory held by the indexes still to be
                // built drops.
                t.sorters[x].reset();
                // Percentage of indexes built, e.g. 3 of 8 gives 37; with no index at all it is
                // never called.
                if (progress) progress(static_cast<int>(++done * 100 / total));
            }
        }
        // Held across all renames; a reader of this program opens under the same mutex, so it
        // meets all old files or all new ones.
        std::lock_guard lock(swapMutex());
        for (Table& t : tables_) {
            for (std::size_t x = 0; x < t.indexTemps.size(); ++x) {
                const std::string target = join(folder_, indexFileName(t.layout->indexes[x]));
                // Each table's indexes are put in place before the table itself.
                if (int e = replaceFile(t.indexTemps[x], target))
                    return "The index " + target + " could not be put in place: " + std::strerror(e);
            }
            if (int e = replaceFile(t.temp, t.final))
                return "The table " + t.final + " could not be put in place: " + std::strerror(e);
        }
        committed_ = true;
        return {};
    }

  private:
    // final is the path the table replaces and temp the file being written; records keeps the
    // count once dbf is closed; sorters and indexTemps follow the layout's index order.
    struct Table {
        const TableLayout* layout = nullptr;
        std::string final, temp;
        std::unique_ptr<DbfWriter> dbf;
        std::uint64_t records = 0;
        std::vector<std::unique_ptr<KeySorter>> sorters;
        std::vector<std::string> indexTemps;
    };

    // Keeps the indexes' memory within the budget: the largest sorters write their entries out as sorted runs.
    bool keepSortMemory(std::string& message) {
        // Example with a 24 MB budget and sorters holding 18 MB and 10 MB: the 18 MB sorter
        // spills, and if it drops to 0, used becomes 10 MB and the loop ends.
        std::size_t used = 0;
        for (const Table& t : tables_)
            for (const auto& s : t.sorters)
                if (s) used += s->memoryBytes();
        while (used > options_.sortMemory) {
            KeySorter* largest = nullptr;
            for (Table& t : tables_)
                for (auto& s : t.sorters)
                    if (s && (!largest || s->memoryBytes() > largest->memoryBytes())) largest = s.get();
            // Nothing left that could spill ends the loop even above the budget.
            if (!largest || largest->memoryBytes() == 0) break;
            const std::size_t before = largest->memoryBytes();
            if (int e = largest->spill()) {
                message = std::string("The indexes could not be sorted: ") + std::strerror(e);
                return false;
            }
            // A sorter that could give nothing back ends the loop (it holds no entries).
            if (largest->memoryBytes() >= before) break;
            used -= before - largest->memoryBytes();
        }
        return true;
    }

    std::string folder_;
    DbaseOptions options_;
    std::array<Table, 5> tables_;
    // Reused for every record: it holds the current record's stored bytes while its index keys are
    // cut from it.
    std::string stored_;
    bool committed_ = false;
};

// Reads records in file order when there is no index, else in the index's order, turning each
// position into a record number taken from the index on demand.
class DbaseView : public TableView {
  public:
    DbaseView(std::unique_ptr<DbfReader> dbf, std::unique_ptr<NdxReader> ndx, FileHandle hold)
        : dbf_(std::move(dbf)), ndx_(std::move(ndx)), hold_(std::move(hold)) {}

    std::uint64_t size() const override { return dbf_->records(); }

    bool read(std::uint64_t position, Record& record, std::string& message) override {
        if (position >= dbf_->records()) {
            message = "There is no record " + std::to_string(position + 1) + " in the table.";
            return false;
        }
        if (!ndx_) return dbf_->read(position, record, message);
        // The index is walked as far as the positions asked for, a stretch at a time: the first screen of a table of
        // a million records reads a few pages.
        while (numbers_.size() <= position && !walked_) {
            std::uint32_t number = 0;
            // Stretches of 512: reading position 1000 walks two of them and keeps 1024 numbers;
            // numbers_ only grows, so earlier positions are served from it.
            for (int i = 0; i < 512; ++i) {
                if (!ndx_->next(number)) {
                    walked_ = true;
                    break;
                }
                numbers_.push_back(number);
            }
        }
        // The index ran out before position: the reader's damage message if it has one, else
        // advice to scan again.
        if (position >= numbers_.size()) {
            message = !ndx_->damaged().empty()
                          ? ndx_->damaged()
                          : "The index holds fewer entries than the table has records: run \"Scan Folder\" again.";
            return false;
        }
        const std::uint32_t number = numbers_[position];
        // Index numbers are 1-based; 0 or one above the record count is refused, otherwise record
        // number - 1 is read.
        if (number == 0 || number > dbf_->records()) {
            message = "The index names record " + std::to_string(number) + ", which the table does not have.";
            return false;
        }
        return dbf_->read(number - 1, record, message);
    }

  private:
    std::unique_ptr<DbfReader> dbf_;
    std::unique_ptr<NdxReader> ndx_;
    FileHandle hold_;  // the shared lock that tells other programs the table is being read
    std::vector<std::uint32_t> numbers_;
    bool walked_ = false;
};

class DbaseTables : public ClaimTables {
  public:
    DbaseTables(std::string folder, DbaseOptions options) : folder_(std::move(folder)), options_(options) {}

    std::string location() const override { return folder_.empty() ? "the working folder" : folder_; }

    bool exists() const override { return isRegularFile(join(folder_, tableFileName(TableId::Files))); }

    // An empty scan committed at once: the new empty files replace any tables and indexes already
    // there, with no progress reported.
    std::string create() override {
        std::string message;
        std::unique_ptr<TableWriter> writer = write(message);
        if (!writer) return message;
        return writer->commit();
    }

    std::unique_ptr<TableWriter> write(std::string& message) override {
        auto writer = std::make_unique<DbaseWriter>(folder_, options_);
        // On a failed start the writer is destroyed here, which removes the temporaries already
        // made.
        if (!writer->start(message)) return nullptr;
        return writer;
    }

    std::unique_ptr<TableView> open(TableId id, int order, std::string& message) override {
        const TableLayout& layout = tableLayout(id);
        // indexOfOrder gives the position of the order's index, negative when the order has none;
        // the view then reads records in their file order.
        const int x = layout.indexOfOrder(order);
        // The lock covers opening the table and its index, and rewinding the index, so both come
        // from the same commit.
        std::lock_guard lock(swapMutex());
        const std::string path = join(folder_, tableFileName(id));
        std::unique_ptr<DbfReader> dbf = DbfReader::open(path, layout, message);
        if (!dbf) return nullptr;
        std::unique_ptr<NdxReader> ndx;
        if (x >= 0) {
            const IndexLayout& index = layout.indexes[static_cast<std::size_t>(x)];
            ndx = NdxReader::open(join(folder_, indexFileName(index)), index.keyLength, message);
            if (!ndx) return nullptr;
            if (!ndx->rewind()) {
                message = ndx->damaged();
                return nullptr;
            }
        }
        int e = 0;
        // The hold handle is separate from the reader; the result of the shared lock is not
        // checked, and the view is made even when the handle could not be opened.
        FileHandle hold = FileHandle::open(path, FileHandle::Mode::Read, e);
        if (hold.isOpen()) hold.tryLock(false);
        return std::make_unique<DbaseView>(std::move(dbf), std::move(ndx), std::move(hold));
    }

    bool findKey(TableId id, std::string_view key, Record& record, std::string& message) override {
        const TableLayout& layout = tableLayout(id);
        // A table without a key index gives false with message untouched.
        if (layout.keyIndex < 0) return false;
        const IndexLayout& index = layout.indexes[static_cast<std::size_t>(layout.keyIndex)];
        std::unique_ptr<DbfReader> dbf;
        std::unique_ptr<NdxReader> ndx;
        {
            std::lock_guard lock(swapMutex());
            dbf = DbfReader::open(join(folder_, tableFileName(id)), layout, message);
            if (!dbf) return false;
            ndx = NdxReader::open(join(folder_, indexFileName(index)), index.keyLength, message);
            if (!ndx) return false;
        }
        // The key is cut or padded with blanks to the key length: with length 8, "AB12" becomes
        // "AB12" and four blanks, and a longer key keeps its first 8 characters.
        std::string padded(key.substr(0, std::min<std::size_t>(key.size(), index.keyLength)));
        padded.resize(static_cast<std::size_t>(index.keyLength), ' ');
        std::uint32_t number = 0;
        std::string_view found;
        if (!ndx->seek(padded) || !ndx->next(number, &found)) {
            message = ndx->damaged();
            return false;
        }
        // The entry the seek lands on differs from the padded key, so the key is absent: false
        // with no message.
        if (found != padded) return false;
        if (number == 0 || number > dbf->records()) {
            message = "The index " + indexFileName(index) + " names record " + std::to_string(number) +
                      ", which the table does not have.";
            return false;
        }
        return dbf->read(number - 1, record, message);
    }

    std::string purge() override {
        // Each table is held exclusively until all are emptied: a table another program holds open stops the purge
        // before anything is emptied.
        std::vector<FileHandle> held;
        for (TableId id : kTables) {
            const std::string path = join(folder_, tableFileName(id));
            // A table whose file does not exist is skipped rather than stopping the purge.
            if (!isRegularFile(path)) continue;
            int e = 0;
            FileHandle f = FileHandle::open(path, FileHandle::Mode::ReadWrite, e);
            if (!f.isOpen())
                return "The table " + tableFileName(id) + " cannot be opened to be purged: " + std::strerror(e) +
                       ". Nothing was purged.";
            // Only a lock that another program holds stops the purge (a file system without locks does not).
            if (f.tryLock(true) == EAGAIN)
                return "The table " + tableFileName(id) + " is open in another program, so it cannot be purged. " +
                       "Close it there and purge again; nothing was purged.";
            held.push_back(std::move(f));
        }
        return create();
    }

  private:
    std::string folder_;
    DbaseOptions options_;
};

}  // namespace

// The file names come from the table and index layouts, with the dBase extensions added.
std::string tableFileName(TableId table) {
    return tableLayout(table).name + ".dbf";
}

std::string indexFileName(const IndexLayout& index) {
    return index.name + ".ndx";
}

// Only the folder and options are kept here; no file is touched until a method is called.
std::unique_ptr<ClaimTables> dbaseTables(std::string folder, DbaseOptions options) {
    return std::make_unique<DbaseTables>(std::move(folder), options);
}

}  // namespace edi::db
