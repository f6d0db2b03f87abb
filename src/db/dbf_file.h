#pragma once
// The claim tables as dBase III files (.dbf), written and read through shapelib. A file is a 32-byte header
// (version 3, date of the last update, record count, header and record lengths, language driver 0x57 for
// Windows-1252), one 32-byte descriptor per field (name, type C, D or N, width, decimals), the byte 0x0D, then the
// records: a deletion flag (a blank) and every field at its width; the byte 0x1A ends the file. Character fields are
// blank-padded on the right, dates are CCYYMMDD, numbers are right-aligned with their decimals. The files are read
// and written through hooks of our own, so that records are written in large blocks and read through a cache.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/platform.h"
#include "db/table_layout.h"

namespace edi::db {

// The record of `record` as stored: the deletion flag and every field at its width.
std::string storedRecord(const TableLayout& layout, const Record& record);
// Appends the stored bytes of field `f` with `value` to `out`.
void appendStoredField(const FieldLayout& field, std::string_view value, std::string& out);
// The fields of a stored record as a Record (character fields without trailing blanks, numbers trimmed).
void readStoredRecord(const TableLayout& layout, std::string_view stored, Record& record);
// A number as a numeric field of `width` and `decimals` stores it: right-aligned, rounded half away from zero to
// the decimals; blanks for a text that is no decimal number ("" included), asterisks for one too wide for the field.
std::string storedNumber(std::string_view text, int width, int decimals);

// A table file being written: a new file, records appended in order, completed (record count, date) when closed.
class DbfWriter {
  public:
    ~DbfWriter();
    DbfWriter(const DbfWriter&) = delete;
    DbfWriter& operator=(const DbfWriter&) = delete;

    // Makes the table `layout` in the existing empty file `path`, dated `today`; nullptr with the reason in `error`.
    static std::unique_ptr<DbfWriter> create(const std::string& path, const TableLayout& layout, const DateTime& today,
                                             std::string& error);

    // Appends one stored record (storedRecord); false with the reason in `error`.
    bool append(std::string_view stored, std::string& error);
    // Records appended so far.
    std::uint64_t records() const { return records_; }
    // The size the file has with `more` further records.
    std::uint64_t sizeWith(std::uint64_t more) const;
    // Writes what is kept and completes the header; false with the reason in `error`.
    bool close(std::string& error);

  private:
    DbfWriter() = default;
    void* handle_ = nullptr;
    std::string path_;
    std::uint64_t records_ = 0;
    std::uint64_t headerLength_ = 0, recordLength_ = 0;
};

// A table file open for reading, checked against its layout when opened.
class DbfReader {
  public:
    ~DbfReader();
    DbfReader(const DbfReader&) = delete;
    DbfReader& operator=(const DbfReader&) = delete;

    // Opens the table file `path` of `layout`. A file that is not a dBase table, is of another layout or is cut short
    // gives nullptr with the reason in `error`.
    static std::unique_ptr<DbfReader> open(const std::string& path, const TableLayout& layout, std::string& error);

    // Number of records.
    std::uint64_t records() const { return records_; }
    // The stored bytes of record `i` (0-based), valid until the next read; false with the reason in `error`.
    bool stored(std::uint64_t i, std::string_view& bytes, std::string& error);
    // Record `i` (0-based) as its field texts; false with the reason in `error`.
    bool read(std::uint64_t i, Record& record, std::string& error);

  private:
    DbfReader() = default;
    void* handle_ = nullptr;
    std::string path_;
    const TableLayout* layout_ = nullptr;
    std::uint64_t records_ = 0;
};

}  // namespace edi::db
