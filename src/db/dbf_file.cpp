/*
 * Reads and writes dBase tables through shapelib, whose file access is sent through hooks onto
 * FileHandle. A thread_local OpenTarget is set around each DBFCreateLL or DBFOpenLL call. It tells
 * the open hook which path and mode to use, and it collects the HookFile objects that were made.
 * Those files then pass into a HandleFiles kept beside the DBFHandle, so I/O errors can still be
 * read after shapelib has closed the file. storedRecord and readStoredRecord convert records to
 * and from their fixed-width stored form, rounding numbers on their decimal digits. Before
 * shapelib reads a file, the reader checks its header and field descriptors against the expected
 * TableLayout.
 */
#include "db/dbf_file.h"

#include <shapefil.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

#include "base/file_handle.h"
#include "base/text.h"

namespace edi::db {

namespace {

// ---- the file hooks shapelib reads and writes through

// One file shapelib opened: positioned reads through a read-ahead cache, writes kept until a large block is
// complete (records are appended one by one, each followed by the end-of-file byte that the next one overwrites).
class HookFile {
  public:
    // Writes pile up in kept_ until the block reaches 1 MiB; it is then flushed except for its
    // last byte.
    static constexpr std::size_t kKeep = std::size_t{1} << 20;
    // Reads refill a 64 KiB cache; a request whose remainder is at least this large skips the
    // cache and reads straight into the caller's buffer.
    static constexpr std::size_t kReadAhead = std::size_t{64} << 10;

    explicit HookFile(FileHandle f) : file_(std::move(f)) {}

    // Pending writes are flushed first so reads see them. If that flush fails, nothing is read.
    // The result is the number of bytes copied, which falls short at end of file or on a read
    // error; the error is kept by fail. For example, reading 100 bytes at 0 with an empty cache
    // fills 64 KiB at 0, then copies 100 bytes on the next pass.
    std::size_t read(char* into, std::size_t count) {
        if (!flush()) return 0;
        std::size_t done = 0;
        while (done < count) {
            if (pos_ >= cacheAt_ && pos_ < cacheAt_ + cache_.size()) {
                std::size_t from = static_cast<std::size_t>(pos_ - cacheAt_);
                std::size_t n = std::min(count - done, cache_.size() - from);
                std::memcpy(into + done, cache_.data() + from, n);
                done += n;
                pos_ += n;
                continue;
            }
            // Only one direct read is made, and the loop ends after it even if that read came back
            // short.
            if (count - done >= kReadAhead) {
                int e = 0;
                long long got = file_.readAt(pos_, into + done, count - done, e);
                if (got < 0) return fail(e), done;
                done += static_cast<std::size_t>(got);
                pos_ += static_cast<std::uint64_t>(got);
                break;
            }
            cache_.resize(kReadAhead);
            int e = 0;
            long long got = file_.readAt(pos_, cache_.data(), cache_.size(), e);
            if (got < 0) {
                cache_.clear();
                return fail(e), done;
            }
            // The cache shrinks to what was read; zero bytes means end of file, so the loop stops
            // with done below count.
            cache_.resize(static_cast<std::size_t>(got));
            cacheAt_ = pos_;
            if (got == 0) break;
        }
        return done;
    }

    // The read cache is dropped because it may hold bytes this write replaces. A write at or
    // inside the pending block extends or overwrites it; any other position flushes first and
    // starts a new block there. Example: with 50 bytes kept at 1000, a write at 1050 appends,
    // while a write at 900 flushes and restarts at 900.
    bool write(const char* bytes, std::size_t count) {
        if (error_) return false;
        cache_.clear();
        const std::uint64_t end = keptAt_ + kept_.size();
        if (kept_.empty() || pos_ < keptAt_ || pos_ > end) {
            if (!flush()) return false;
            keptAt_ = pos_;
        }
        const std::size_t from = static_cast<std::size_t>(pos_ - keptAt_);
        // Grows only when the write runs past the block's end; an overwrite inside it keeps the
        // size.
        if (from + count > kept_.size()) kept_.resize(from + count);
        std::memcpy(kept_.data() + from, bytes, count);
        pos_ += count;
        if (kept_.size() >= kKeep) {
            // The last byte (the end-of-file mark after the last record) is overwritten by the next record; it is
            // kept for the next block.
            const std::size_t hold = 1;
            std::string rest = kept_.substr(kept_.size() - hold);
            kept_.resize(kept_.size() - hold);
            if (!flush()) return false;
            // The held byte sits at pos_ - 1 and stays pending until the next flush or close.
            keptAt_ = pos_ - hold;
            kept_ = std::move(rest);
        }
        return true;
    }

    // The whole pending block goes out in one writeAt and is cleared even if that fails; after any
    // error, this returns false.
    bool flush() {
        if (kept_.empty()) return !error_;
        if (error_) return false;
        int e = file_.writeAt(keptAt_, kept_);
        kept_.clear();
        if (e) fail(e);
        return !error_;
    }

    void seek(std::uint64_t to) { pos_ = to; }
    std::uint64_t tell() const { return pos_; }
    // Appends that are not yet flushed are missing from the on-disk size, so the end of the
    // pending block counts too.
    std::uint64_t end() {
        int e = 0;
        std::uint64_t size = file_.size(e);
        return std::max(size, kept_.empty() ? 0 : keptAt_ + kept_.size());
    }
    // Written files go to the disk before they are renamed into place.
    void syncOnClose() { sync_ = true; }
    // Flushes, syncs only if nothing has failed yet, then closes; the first error of the file's
    // life is returned. A second call just returns that error again.
    int close() {
        if (!file_.isOpen()) return error_;
        flush();
        if (sync_ && !error_) fail(file_.sync());
        fail(file_.close());
        return error_;
    }
    int error() const { return error_; }

  private:
    // Keeps only the first nonzero error, so fail(0) after a successful close or sync changes
    // nothing.
    void fail(int e) {
        if (e && !error_) error_ = e;
    }
    FileHandle file_;
    // One logical position serves both reads and writes; seeks only move it.
    std::uint64_t pos_ = 0;
    std::string kept_;
    std::uint64_t keptAt_ = 0;
    std::string cache_;
    std::uint64_t cacheAt_ = 0;
    int error_ = 0;
    bool sync_ = false;
};

// The file a call into shapelib may open, set around the call: shapelib builds its own names from the one given
// (with the extension ".dbf", and ".cpg" beside), so the hooks open this file whatever name they are given, and no
// other.
struct OpenTarget {
    std::string path;
    FileHandle::Mode mode = FileHandle::Mode::Read;
    int error = 0;
    // Every file the hooks opened during the call; the unique_ptrs keep the HookFile addresses
    // handed to shapelib stable when they are moved into HandleFiles.
    std::vector<std::unique_ptr<HookFile>> opened;
};
// Non-null only during a create or open call, so shapelib cannot open any file outside one; each
// thread has its own.
thread_local OpenTarget* target = nullptr;
// Cleared before each shapelib call, so an error message uses only text reported during that call.
thread_local std::string lastMessage;

HookFile* of(SAFile f) {
    return reinterpret_cast<HookFile*>(f);
}

// Ignores the name and the mode string shapelib passes and opens target->path with target->mode;
// an open error goes into target->error for the caller's message.
SAFile hookOpen(const char* name, const char*) {
    std::string_view n(name);
    // No code page file: the code page is in the header.
    if (!target || (n.size() >= 4 && (n.ends_with(".cpg") || n.ends_with(".CPG")))) return nullptr;
    int e = 0;
    FileHandle f = FileHandle::open(target->path, target->mode, e);
    if (!f.isOpen()) {
        target->error = e;
        return nullptr;
    }
    target->opened.push_back(std::make_unique<HookFile>(std::move(f)));
    // The SAFile shapelib holds is the HookFile pointer, which of() turns back.
    return reinterpret_cast<SAFile>(target->opened.back().get());
}

// Bytes read are turned into whole items: with size 32 and count 3, reading 80 bytes gives 2.
SAOffset hookRead(void* p, SAOffset size, SAOffset count, SAFile f) {
    if (size == 0) return 0;
    return of(f)->read(static_cast<char*>(p), size * count) / size;
}

// HookFile::write copies all bytes or none, so the result is either count or 0.
SAOffset hookWrite(void* p, SAOffset size, SAOffset count, SAFile f) {
    return of(f)->write(static_cast<const char*>(p), size * count) ? count : 0;
}

// Any whence other than SEEK_SET and SEEK_CUR counts from end(), which includes pending writes;
// the result is always 0, so no seek is refused.
SAOffset hookSeek(SAFile f, SAOffset offset, int whence) {
    HookFile* h = of(f);
    if (whence == SEEK_SET)
        h->seek(offset);
    else if (whence == SEEK_CUR)
        h->seek(h->tell() + offset);
    else
        h->seek(h->end() + offset);
    return 0;
}

SAOffset hookTell(SAFile f) {
    return of(f)->tell();
}

int hookFlush(SAFile f) {
    return of(f)->flush() ? 0 : EOF;
}

// The file stays allocated until its owner (the writer or reader) goes: the error of the last writes is read after
// shapelib closed it.
int hookClose(SAFile f) {
    // HookFile::close gives an error number; a nonzero one becomes EOF.
    return of(f)->close() ? EOF : 0;
}

// Reports success without removing anything, so no file is deleted through shapelib.
int hookRemove(const char*) {
    return 0;
}

void hookError(const char* message) {
    lastMessage = message ? message : "";
}

// Numbers are read without the locale (a desktop session may use a decimal comma).
double hookAtof(const char* text) {
    double v = 0;
    std::string_view t = trimBlanks(text);
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

SAHooks hooks() {
    // Value-initialised, so hooks not set here stay null.
    SAHooks h{};
    h.FOpen = hookOpen;
    h.FRead = hookRead;
    h.FWrite = hookWrite;
    h.FSeek = hookSeek;
    h.FTell = hookTell;
    h.FFlush = hookFlush;
    h.FClose = hookClose;
    h.Remove = hookRemove;
    h.Error = hookError;
    h.Atof = hookAtof;
    return h;
}

std::string errorText(int e) {
    return std::strerror(e);
}

std::string fileName(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::uint32_t le32(const unsigned char* p) {
    // p[3] is widened before the shift so the top byte does not shift into the sign bit of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The owner of what one open through shapelib made: the hook files and, for a writer, the sync at close.
struct HandleFiles {
    std::vector<std::unique_ptr<HookFile>> files;
    // Returns the first error among the files in the order they were opened.
    int error() const {
        for (const auto& f : files)
            if (f->error()) return f->error();
        return 0;
    }
};

}  // namespace

// ---- stored records

std::string storedNumber(std::string_view text, int width, int decimals) {
    // The number is right-aligned in width characters with exactly decimals digits after the
    // point; text that is not a plain decimal gives all blanks, and a result too wide gives all
    // '*'. Example: "12.345", width 8, decimals 2 gives whole "12", f "34", and the next digit 5
    // rounds "1234" to "1235", so the field is "   12.35".
    std::string_view t = trimBlanks(text);
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    std::size_t dot = t.find('.');
    std::string_view whole = t.substr(0, dot), part = dot == std::string_view::npos ? "" : t.substr(dot + 1);
    auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // "5", ".5" and "5." pass; "", ".", "1e3" and "1,5" give blanks.
    if ((whole.empty() && part.empty()) || !digits(whole) || !digits(part)) return std::string(width, ' ');
    // Rounded on the digits, half away from zero, so no binary fraction changes a stored amount.
    std::string w(whole.empty() ? "0" : whole);
    std::string f(part.substr(0, std::min<std::size_t>(part.size(), static_cast<std::size_t>(decimals))));
    f.resize(static_cast<std::size_t>(decimals), '0');
    if (part.size() > static_cast<std::size_t>(decimals) && part[static_cast<std::size_t>(decimals)] >= '5') {
        std::string all = w + f;
        // The carry runs over the joined digits: "9.99" with 1 decimal gives "99", which becomes
        // "00", then "100", so w is "10", f is "0", and the result is "10.0".
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[static_cast<std::size_t>(i)] == '9') all[static_cast<std::size_t>(i--)] = '0';
        if (i < 0)
            all.insert(all.begin(), '1');
        else
            ++all[static_cast<std::size_t>(i)];
        w = all.substr(0, all.size() - f.size());
        f = all.substr(all.size() - f.size());
    }
    // Leading zeros go but one digit stays: "007" becomes "7", "000" becomes "0".
    w.erase(0, std::min(w.find_first_not_of('0'), w.size() - 1));
    // A value that rounds to zero loses its sign: "-0.001" with 2 decimals is "0.00".
    if (w == "0" && std::all_of(f.begin(), f.end(), [](char c) { return c == '0'; })) negative = false;
    std::string s = (negative ? "-" : "") + w + (decimals > 0 ? "." + f : "");
    // Width 4 with "123.45" and 2 decimals needs 6 characters, so the field is "****".
    if (s.size() > static_cast<std::size_t>(width)) return std::string(width, '*');
    return std::string(width - s.size(), ' ') + s;
}

// Only type 'N' goes through storedNumber; every other type is cut to width bytes and padded with
// blanks.
void appendStoredField(const FieldLayout& field, std::string_view value, std::string& out) {
    const std::size_t width = static_cast<std::size_t>(field.width);
    if (field.type == 'N') {
        out += storedNumber(value, field.width, field.decimals);
        return;
    }
    std::string_view v = value.substr(0, std::min(value.size(), width));
    out += v;
    out.append(width - v.size(), ' ');
}

std::string storedRecord(const TableLayout& layout, const Record& record) {
    std::string out;
    out.reserve(layout.recordLength);
    // The leading blank is the record's deletion flag, marking it as not deleted.
    out += ' ';
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        appendStoredField(layout.fields[i], i < record.size() ? std::string_view(record[i]) : std::string_view(), out);
    return out;
}

// A field whose offset lies past the stored bytes reads as empty. 'C' fields lose only trailing
// blanks; other types are trimmed on both sides.
void readStoredRecord(const TableLayout& layout, std::string_view stored, Record& record) {
    record.resize(layout.fields.size());
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const FieldLayout& f = layout.fields[i];
        std::string_view v;
        if (layout.offsets[i] < stored.size()) v = stored.substr(layout.offsets[i], static_cast<std::size_t>(f.width));
        if (f.type == 'C') {
            std::size_t end = v.find_last_not_of(' ');
            record[i].assign(v.substr(0, end == std::string_view::npos ? 0 : end + 1));
        } else {
            record[i].assign(trimBlanks(v));
        }
    }
}

// ---- writer

DbfWriter::~DbfWriter() {
    // Any error from this close is discarded; callers who need it call close themselves.
    if (handle_) {
        std::string ignored;
        close(ignored);
    }
}

std::unique_ptr<DbfWriter> DbfWriter::create(const std::string& path, const TableLayout& layout, const DateTime& today,
                                             std::string& error) {
    std::unique_ptr<DbfWriter> w(new DbfWriter);
    w->path_ = path;
    SAHooks h = hooks();
    OpenTarget t;
    t.path = path;
    t.mode = FileHandle::Mode::ReadWrite;
    target = &t;
    lastMessage.clear();
    // Language driver 0x57: the Windows ANSI code page the files' texts are in.
    DBFHandle dbf = DBFCreateLL(path.c_str(), "LDID/87", &h);
    target = nullptr;
    // From here HandleFiles owns the hook files, and it is deleted on every failure path.
    auto* files = new HandleFiles{std::move(t.opened)};
    // Only the last file opened during creation gets the sync at close.
    if (!files->files.empty()) files->files.back()->syncOnClose();
    if (!dbf) {
        delete files;
        error =
            "The table " + fileName(path) + " could not be created: " + (t.error ? errorText(t.error) : lastMessage);
        return nullptr;
    }
    for (const FieldLayout& f : layout.fields) {
        // The name is copied so shapelib gets a null-terminated string.
        if (DBFAddNativeFieldType(dbf, std::string(f.name).c_str(), f.type, f.width, f.decimals) < 0) {
            DBFClose(dbf);
            delete files;
            error = "The table " + fileName(path) + " could not be created: " + lastMessage;
            return nullptr;
        }
    }
    // The header keeps the year as years since 1900 in one byte, hence the clamp to 0..255.
    DBFSetLastModifiedDate(dbf, std::clamp(today.year - 1900, 0, 255), today.month, today.day);
    // handle_ is untyped; every method casts it back to this pair.
    w->handle_ = new std::pair<DBFHandle, HandleFiles*>(dbf, files);
    // 32 header bytes, 32 per field descriptor, and one terminator byte: 3 fields give 129.
    w->headerLength_ = 32 + 32 * layout.fields.size() + 1;
    w->recordLength_ = layout.recordLength;
    return w;
}

// Header plus all records plus the end-of-file byte: a header of 129, 10 records written, 2 more,
// and a length of 50 give 730.
std::uint64_t DbfWriter::sizeWith(std::uint64_t more) const {
    return headerLength_ + (records_ + more) * recordLength_ + 1;
}

bool DbfWriter::append(std::string_view stored, std::string& error) {
    auto* h = static_cast<std::pair<DBFHandle, HandleFiles*>*>(handle_);
    if (!h || stored.size() != recordLength_) {
        error = "The table " + fileName(path_) + " was given a record of the wrong length";
        return false;
    }
    lastMessage.clear();
    // The record index is the count so far, so records are only appended in order; the count grows
    // only on success.
    if (!DBFWriteTuple(h->first, static_cast<int>(records_), const_cast<char*>(stored.data()))) {
        int e = h->second->error();
        error = "The table " + fileName(path_) + " could not be written: " + (e ? errorText(e) : lastMessage);
        return false;
    }
    ++records_;
    return true;
}

bool DbfWriter::close(std::string& error) {
    auto* h = static_cast<std::pair<DBFHandle, HandleFiles*>*>(handle_);
    if (!h) return true;
    // handle_ is cleared first, so a later close or the destructor does nothing.
    handle_ = nullptr;
    // The close writes the header with the record count, then the file goes to the disk (syncOnClose) before it
    // may take the table's name.
    DBFClose(h->first);
    int e = h->second->error();
    delete h->second;
    delete h;
    if (e) {
        error = "The table " + fileName(path_) + " could not be written: " + errorText(e);
        return false;
    }
    return true;
}

// ---- reader

DbfReader::~DbfReader() {
    if (auto* h = static_cast<std::pair<DBFHandle, HandleFiles*>*>(handle_)) {
        DBFClose(h->first);
        delete h->second;
        delete h;
    }
}

std::unique_ptr<DbfReader> DbfReader::open(const std::string& path, const TableLayout& layout, std::string& error) {
    const std::string name = fileName(path);
    // The header and descriptors are checked before shapelib reads the file, so that a damaged or foreign file is
    // a message and never a wrong read.
    int e = 0;
    FileHandle f = FileHandle::open(path, FileHandle::Mode::Read, e);
    if (!f.isOpen()) {
        error = "The table " + name + " cannot be opened: " + errorText(e);
        return nullptr;
    }
    const std::uint64_t size = f.size(e);
    // The header is expected to hold exactly the layout's descriptors.
    const std::size_t headerLength = 32 + 32 * layout.fields.size() + 1;
    std::string head(headerLength, '\0');
    long long got = f.readAt(0, head.data(), head.size(), e);
    if (got < 0) {
        error = "The table " + name + " cannot be read: " + errorText(e);
        return nullptr;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(head.data());
    const std::string damaged = "The table " + name + " is not a dBase table of the claims database";
    // Fewer than 32 bytes, or low three bits of the first byte other than 3, are refused.
    if (got < 32 || (b[0] & 0x07) != 3) {
        error = damaged + " (its header is not one).";
        return nullptr;
    }
    // Little-endian header fields: record count at 4, header length at 8, record length at 10.
    const std::uint64_t records = le32(b + 4);
    const std::uint16_t storedHeader = le16(b + 8), recordLength = le16(b + 10);
    // The terminator 0x0D must sit right after the layout's last descriptor, so a file with more
    // or fewer fields fails.
    bool layoutOk = static_cast<std::size_t>(got) == headerLength && storedHeader >= headerLength &&
                    recordLength == layout.recordLength && b[headerLength - 1] == 0x0D;
    for (std::size_t i = 0; layoutOk && i < layout.fields.size(); ++i) {
        const unsigned char* d = b + 32 + 32 * i;
        const FieldLayout& fl = layout.fields[i];
        // A name takes up to 11 bytes, null-padded, and is compared without case; the type is at
        // 11, the width at 16, and the decimals at 17, checked only for 'N'.
        std::string_view stored(reinterpret_cast<const char*>(d), strnlen(reinterpret_cast<const char*>(d), 11));
        layoutOk = equalsNoCase(stored, fl.name) && d[11] == static_cast<unsigned char>(fl.type) && d[16] == fl.width &&
                   (fl.type != 'N' || d[17] == fl.decimals);
    }
    if (!layoutOk) {
        error = damaged + " (its fields are not those of " + layout.name + ").";
        return nullptr;
    }
    // Example: with a header of 129 and 10 records of 50, at least 629 bytes are needed; a
    // 600-byte file is reported as ending after 9. The min keeps a header longer than the file
    // from wrapping.
    if (size < storedHeader + records * recordLength) {
        error = "The table " + name + " is cut short: it should hold " + std::to_string(records) + " records of " +
                std::to_string(recordLength) + " bytes, but the file ends after " +
                std::to_string((size - std::min<std::uint64_t>(size, storedHeader)) / recordLength) + ".";
        return nullptr;
    }
    // Closed here because shapelib reopens the path through the hooks.
    f.close();

    std::unique_ptr<DbfReader> r(new DbfReader);
    r->path_ = path;
    r->layout_ = &layout;
    r->records_ = records;
    SAHooks h = hooks();
    OpenTarget t;
    t.path = path;
    t.mode = FileHandle::Mode::Read;
    target = &t;
    lastMessage.clear();
    DBFHandle dbf = DBFOpenLL(path.c_str(), "rb", &h);
    target = nullptr;
    if (!dbf) {
        error = "The table " + name + " cannot be opened: " + (t.error ? errorText(t.error) : lastMessage);
        return nullptr;
    }
    r->handle_ = new std::pair<DBFHandle, HandleFiles*>(dbf, new HandleFiles{std::move(t.opened)});
    return r;
}

// The bytes point into memory shapelib owns, and read() decodes them before any further read.
bool DbfReader::stored(std::uint64_t i, std::string_view& bytes, std::string& error) {
    auto* h = static_cast<std::pair<DBFHandle, HandleFiles*>*>(handle_);
    if (!h || i >= records_) {
        // The number in the message counts from 1.
        error = "The table " + fileName(path_) + " has no record " + std::to_string(i + 1) + ".";
        return false;
    }
    lastMessage.clear();
    const char* raw = DBFReadTuple(h->first, static_cast<int>(i));
    if (!raw) {
        int e = h->second->error();
        error = "The table " + fileName(path_) + " cannot be read: " + (e ? errorText(e) : lastMessage);
        return false;
    }
    // The length comes from the layout, which open checked against the header's record length.
    bytes = std::string_view(raw, layout_->recordLength);
    return true;
}

bool DbfReader::read(std::uint64_t i, Record& record, std::string& error) {
    std::string_view bytes;
    if (!stored(i, bytes, error)) return false;
    readStoredRecord(*layout_, bytes, record);
    return true;
}

}  // namespace edi::db
