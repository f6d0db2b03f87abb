/*
 * Lists a folder's files and rebuilds the claim tables from them through one TableWriter: first a
 * Files record for each listed file, then, for each X12 file, records drawn from its 997, 837, 835
 * and 277 sets. Scan holds a pending batch of records per table and appends a batch when it fills
 * or when a set is done; a Full or Failed append status is kept and ends the scan. scanFolder runs
 * the steps in a fixed order: list, open the writer, write the Files records, scan the X12 files,
 * flush everything, then commit. A stop request or a failed append returns before the commit, but
 * a full table still commits what fit. loadFileList reads the Files table back into a list.
 */
#include "db/folder_scan.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "ack/acknowledgement.h"
#include "base/fileio.h"
#include "base/meter.h"
#include "claims/claim_fields.h"
#include "remit/remit_fields.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::db {

namespace {

namespace fs = std::filesystem;

// A number + 1000 as the keys and the set and interchange fields write it: right-aligned in four characters.
std::string four(std::size_t n) {
    // Callers pass a number + 1000, so 0 to 8999 come out as four digits (3 gives "1003"). A
    // number below 1000 is padded with blanks on the left (7 gives "   7"), and one of 10000 or
    // more is longer than four characters.
    std::string s = std::to_string(n);
    if (s.size() < 4) s.insert(0, 4 - s.size(), ' ');
    return s;
}

// The full path of a file of the folder: the tables name files by their full paths, whatever folder the scan was
// given.
std::string pathOf(const std::string& folder, const std::string& name) {
    std::error_code ec;
    // An empty folder stands for the working directory. When absolute() fails, the plain join is
    // returned unnormalized.
    fs::path full = fs::absolute(fs::path(folder.empty() ? "." : folder) / name, ec);
    return (ec ? fs::path(folder) / name : full.lexically_normal()).string();
}

// The date and time of a file's last change, in local time.
void stampOf(const fs::directory_entry& entry, ScannedFile& f) {
    std::error_code ec;
    // On an error the date and time are left as they were, which is empty for a new ScannedFile.
    const fs::file_time_type changed = entry.last_write_time(ec);
    if (ec) return;
    // Only system_clock converts to time_t, so the file time goes through file_clock::to_sys and a
    // cast to system_clock's duration. localtime_s and localtime_r are each platform's reentrant
    // form.
    const std::time_t t = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(changed)));
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    char date[48], time[48];
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    std::snprintf(date, sizeof date, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    f.date = date;
    f.time = time;
}

// The meter title of the scan: how much of the folder's X12 files is done, with two decimals.
std::string meterTitle(double percent) {
    char digits[32];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, percent, std::chars_format::fixed, 2);
    // For example, 37.5 gives "Please Wait....37.50% Complete". If to_chars fails, no digits are
    // written, giving "Please Wait....% Complete".
    return "Please Wait...." + std::string(digits, ec == std::errc() ? end : digits) + "% Complete";
}

// FNV-1a of a text: the digest that keeps long paths apart in their record keys.
std::uint32_t digest(std::string_view text) {
    // Uses the standard 32-bit FNV offset basis and prime: each byte is XORed in first, then the
    // multiply wraps modulo 2^32.
    std::uint32_t h = 2166136261u;
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// The rows of the subscriber levels (HL03 "22") and of the CLP segments of a set, found in one pass.
std::vector<std::size_t> rowsOf(const x12::SegmentStore& set, bool subscribers) {
    std::vector<std::size_t> rows;
    // Row 0 is never examined.
    for (std::size_t r = 1; r < set.size(); ++r) {
        if (subscribers ? set.kind(r) == x12::SegKind::HL && set.element(r, 3) == "22"
                        : set.kind(r) == x12::SegKind::CLP)
            rows.push_back(r);
    }
    return rows;
}

// The first row of `set` with identifier `id`; 0 when none.
std::size_t firstRow(const x12::SegmentStore& set, std::string_view id) {
    // The search starts at row 1, so 0 can mean "none".
    for (std::size_t r = 1; r < set.size(); ++r)
        if (set.segId(r) == id) return r;
    return 0;
}

// One scan: the writer, the records waiting to be appended, and what happened.
class Scan {
  public:
    Scan(Platform& port, TableWriter& writer) : port_(port), writer_(writer) {}

    // Takes a new record of `table` with the fields every item record begins with (A to F).
    Record& item(TableId table, const std::string& path, std::size_t k, std::size_t s, std::string number) {
        // k and s are stored as k + 1000 and s + 1000, and field C is always "1001". A 997 record
        // leaves E and F empty here for acknowledgement to fill.
        Record& r = next(table);
        r[0] = path;
        r[1] = four(k + 1000);
        r[2] = "1001";
        r[3] = four(s + 1000);
        if (table != TableId::Acks) {
            r[4] = std::move(number);
            r[5] = "1000";
        }
        return r;
    }

    Record& next(TableId table) {
        // A table's pending batch sits at its id minus one, the same index flush and scanFolder
        // use.
        Pending& p = pending_[static_cast<std::size_t>(table) - 1];
        if (p.used >= kBatch) flush(table);
        // Records past `used` are kept from earlier batches and reused. assign empties and resizes
        // every field, so nothing of an earlier record survives.
        if (p.used == p.records.size()) p.records.emplace_back();
        Record& r = p.records[p.used++];
        r.assign(tableLayout(table).fields.size(), std::string());
        return r;
    }

    // Appends what waits for `table`; false once the scan must end.
    bool flush(TableId table) {
        Pending& p = pending_[static_cast<std::size_t>(table) - 1];
        // A full table takes nothing more; the others still take what waits for them.
        if (p.used == 0 || !failed_.empty() || (!full_.empty() && fullTable_ == table)) return !ended();
        // Drops the leftover reusable records so that the writer gets exactly this batch.
        p.records.resize(p.used);
        std::string message;
        AppendStatus status = writer_.append(table, p.records, message);
        // Reset whatever the status, so a batch is never sent twice.
        p.used = 0;
        if (status == AppendStatus::Full) {
            full_ = message;
            fullTable_ = table;
        }
        if (status == AppendStatus::Failed) failed_ = message;
        return !ended();
    }
    bool flushAll() {
        // Every table is flushed even after one ends the scan; each later flush then returns at
        // once.
        for (TableId t : kTables) flush(t);
        return !ended();
    }

    bool ended() const { return !full_.empty() || !failed_.empty(); }
    const std::string& full() const { return full_; }
    const std::string& failed() const { return failed_; }

    void file(const std::string& path, double percent);

  private:
    // Records are appended a batch at a time: a server engine sends each batch in one request.
    static constexpr std::size_t kBatch = 512;
    struct Pending {
        std::vector<Record> records;
        std::size_t used = 0;
    };

    void acknowledgement(const x12::SegmentStore& set, const std::string& path, std::size_t k, std::size_t s);
    void claims(const x12::SegmentStore& set, int numbering, const std::string& path, std::size_t k, std::size_t s,
                double percent);
    void remittances(const x12::SegmentStore& set, const std::string& path, std::size_t k, std::size_t s,
                     double percent);
    void statuses(const x12::SegmentStore& set, int numbering, const std::string& path, std::size_t k, std::size_t s);

    Platform& port_;
    TableWriter& writer_;
    std::array<Pending, 5> pending_;
    std::string full_, failed_;
    // Meaningful only once full_ is set.
    TableId fullTable_ = TableId::Files;
};

// The claim fields the scan reads, each resolved once for the program's run.
struct ClaimNames {
    claims::ResolvedField patientLast, patientMiddle, patientFirst, subscriberLast, subscriberMiddle, subscriberFirst,
        claimId, claimType;
    // Procedure, date of service and amount of lines 1 to 98 of a professional, institutional and dental claim.
    struct LineNames {
        std::vector<claims::ResolvedField> procedure, date, amount;
    };
    LineNames professional, institutional, dental;

    static const ClaimNames& get() {
        // The lambda runs on the first call only. A function-local static is initialized once even
        // when scans run on worker threads.
        static const ClaimNames names = [] {
            ClaimNames n;
            n.patientLast = claims::resolveField("PATLNAME");
            n.patientMiddle = claims::resolveField("PATMI");
            n.patientFirst = claims::resolveField("PATFNAME");
            n.subscriberLast = claims::resolveField("SUBLNAME");
            n.subscriberMiddle = claims::resolveField("SUBMI");
            n.subscriberFirst = claims::resolveField("SUBFNAME");
            n.claimId = claims::resolveField("CLAIMID");
            n.claimType = claims::resolveField("CLAIMTYPE");
            // Field names are the prefix plus the line number, "PROC1" to "PROC98", so index i of
            // each vector is line i + 1.
            auto lines = [](LineNames& l, const char* proc, const char* date, const char* amount) {
                for (int i = 1; i <= kLines; ++i) {
                    const std::string number = std::to_string(i);
                    l.procedure.push_back(claims::resolveField(proc + number));
                    l.date.push_back(claims::resolveField(date + number));
                    l.amount.push_back(claims::resolveField(amount + number));
                }
            };
            lines(n.professional, "PROC", "DOS", "AMT");
            lines(n.institutional, "IPROC", "IDOS", "IAMT");
            lines(n.dental, "DPROC", "DDOS", "DAMT");
            return n;
        }();
        return names;
    }
    static constexpr int kLines = 98;
};

void Scan::acknowledgement(const x12::SegmentStore& set, const std::string& path, std::size_t k, std::size_t s) {
    // A 997 record has no item: its key uses item 0 at width 56, and fields F and G take the
    // header values.
    Record& r = item(TableId::Acks, path, k, s, {});
    r[4] = recordKey(path, 56, k, s, 0);
    r[5] = ack::ackHeaderValue(set, set.size(), 2);
    r[6] = ack::ackHeaderValue(set, set.size(), 3);
}

void Scan::claims(const x12::SegmentStore& set, int numbering, const std::string& path, std::size_t k, std::size_t s,
                  double percent) {
    const ClaimNames& n = ClaimNames::get();
    // `numbering` decides how items are counted (see Scan::file). The reader finds claim c's
    // fields through this index.
    const std::vector<std::size_t> index = x12::buildItemIndex(set, numbering);
    claims::ClaimFieldReader reader(set, index, set.size(), set.delims());
    const std::size_t st = firstRow(set, "ST"), bht = firstRow(set, "BHT");
    // ST03 and BHT04 followed by BHT05 are read once per set and copied into every line record. A
    // missing segment leaves them empty.
    const std::string convention(st ? set.element(st, 3) : "");
    const std::string stamp = bht ? std::string(set.element(bht, 4)) + std::string(set.element(bht, 5)) : "";
    const std::vector<std::size_t> subscribers = rowsOf(set, true);
    ProgressMeter meter(port_, "Processing 837 Data ", meterTitle(percent), subscribers.size());
    // Claim c is the c-th subscriber level (HL03 "22"). The loop stops as soon as a table is full
    // or an append failed.
    for (std::size_t c = 1; c <= subscribers.size() && !ended(); ++c) {
        meter.advanceTo(c);
        const auto claim = static_cast<std::int64_t>(c);
        const std::string patient =
            personName(reader.value(n.patientLast, claim, 1), reader.value(n.patientMiddle, claim, 1),
                       reader.value(n.patientFirst, claim, 1));
        const std::string subscriber =
            personName(reader.value(n.subscriberLast, claim, 1), reader.value(n.subscriberMiddle, claim, 1),
                       reader.value(n.subscriberFirst, claim, 1));
        const std::string claimId = reader.value(n.claimId, claim, 1);
        const std::size_t row = subscribers[c - 1];
        const std::int64_t position = set.value(row, x12::NumField::SegPos);
        // A subscriber row without a positive segment position adds no records.
        if (position <= 0) continue;
        const std::string type = reader.value(n.claimType, claim, 1);
        const ClaimNames::LineNames* lines = type == "Dental"          ? &n.dental
                                             : type == "Professional"  ? &n.professional
                                             : type == "Institutional" ? &n.institutional
                                                                       : nullptr;
        // Only Dental, Professional and Institutional claims have line fields; any other type adds
        // nothing.
        if (!lines) continue;
        // One key per claim, shared by all of its line records.
        const std::string key = recordKey(path, 68, k, s, c);
        for (std::size_t line = 0; line < static_cast<std::size_t>(ClaimNames::kLines); ++line) {
            std::string procedure = reader.value(lines->procedure[line], claim, 1);
            if (procedure.empty()) continue;
            // Field E is the claim number itself, right-aligned (claim 3 gives "   3").
            Record& r = item(TableId::Claims, path, k, s, four(c));
            r[TableLayout::letter('I')] = patient;
            r[TableLayout::letter('J')] = claimId;
            r[TableLayout::letter('K')] = subscriber;
            r[TableLayout::letter('O')] = convention;
            r[TableLayout::letter('P')] = std::to_string(position);
            r[TableLayout::letter('Q')] = key;
            r[TableLayout::letter('R')] = stamp;
            r[TableLayout::letter('S')] = reader.value(lines->amount[line], claim, 1);
            r[TableLayout::letter('T')] = std::move(procedure);
            r[TableLayout::letter('U')] = reader.value(lines->date[line], claim, 1);
            r[TableLayout::letter('V')] = std::to_string(row);
        }
    }
}

void Scan::remittances(const x12::SegmentStore& set, const std::string& path, std::size_t k, std::size_t s,
                       double percent) {
    using remit::named;
    // Remittances always use remit::kSetItem numbering, whatever cut the set came from.
    const std::vector<std::size_t> index = x12::buildItemIndex(set, remit::kSetItem);
    remit::RemitData data(set, index, set.size(), set.delims());
    // Claim c is the c-th CLP segment of the set.
    const std::vector<std::size_t> payments = rowsOf(set, false);
    // The trace reference is read once per set and copied into every record.
    const std::string trace = data.transField(named<"TRACEREFID">());
    ProgressMeter meter(port_, "Processing 835 Data ", meterTitle(percent), payments.size());
    for (std::size_t c = 1; c <= payments.size() && !ended(); ++c) {
        meter.advanceTo(c);
        const auto n = static_cast<std::int64_t>(c);
        const int sel = remit::kSetItem;
        const std::string subscriber =
            personName(data.claimField(n, named<"SUBLNAME">(), sel), data.claimField(n, named<"SUBMI">(), sel),
                       data.claimField(n, named<"SUBFNAME">(), sel));
        const std::string patient =
            personName(data.claimField(n, named<"PATLNAME">(), sel), data.claimField(n, named<"PATMI">(), sel),
                       data.claimField(n, named<"PATFNAME">(), sel));
        const std::string control = data.claimField(n, named<"CLAIMPATCTL">(), sel);
        // A claim with no service lines adds no records.
        const std::size_t lines = data.lineCount(n, sel);
        const std::size_t row = payments[c - 1];
        const std::int64_t position = set.value(row, x12::NumField::SegPos);
        if (position <= 0) continue;
        const std::string key = recordKey(path, 68, k, s, c);
        for (std::size_t line = 1; line <= lines; ++line) {
            const auto l = static_cast<std::int64_t>(line);
            Record& r = item(TableId::Remittances, path, k, s, four(c));
            r[TableLayout::letter('I')] = patient;
            r[TableLayout::letter('K')] = subscriber;
            r[TableLayout::letter('L')] = control;
            r[TableLayout::letter('N')] = trace;
            r[TableLayout::letter('P')] = std::to_string(position);
            r[TableLayout::letter('Q')] = key;
            r[TableLayout::letter('R')] = data.lineField(n, named<"PROCEDURE">(), l, sel);
            r[TableLayout::letter('S')] = data.lineField(n, named<"DATEOFSERVICE">(), l, sel);
            r[TableLayout::letter('T')] = data.lineField(n, named<"PROCBILLEDAMT">(), l, sel);
            r[TableLayout::letter('U')] = data.lineField(n, named<"PROCALLOWEDAMT">(), l, sel);
            r[TableLayout::letter('V')] = data.lineField(n, named<"PROCPAYAMT">(), l, sel);
            r[TableLayout::letter('W')] = std::to_string(row);
        }
    }
}

void Scan::statuses(const x12::SegmentStore& set, int numbering, const std::string& path, std::size_t k,
                    std::size_t s) {
    const ClaimNames& n = ClaimNames::get();
    const std::vector<std::size_t> index = x12::buildItemIndex(set, numbering);
    claims::ClaimFieldReader reader(set, index, set.size(), set.delims());
    const std::vector<std::size_t> subscribers = rowsOf(set, true);
    for (std::size_t c = 1; c <= subscribers.size() && !ended(); ++c) {
        // One record per subscriber with a positive position; statuses have no lines and no meter.
        const std::int64_t position = set.value(subscribers[c - 1], x12::NumField::SegPos);
        if (position <= 0) continue;
        const auto number = static_cast<std::int64_t>(c);
        // Here field E is c + 1000 right-aligned (claim 3 gives "1003").
        Record& r = item(TableId::Statuses, path, k, s, four(c + 1000));
        r[TableLayout::letter('I')] =
            personName(reader.value(n.patientLast, number, 1), reader.value(n.patientMiddle, number, 1),
                       reader.value(n.patientFirst, number, 1));
        r[TableLayout::letter('K')] =
            personName(reader.value(n.subscriberLast, number, 1), reader.value(n.subscriberMiddle, number, 1),
                       reader.value(n.subscriberFirst, number, 1));
        r[TableLayout::letter('P')] = std::to_string(position);
        r[TableLayout::letter('Q')] = recordKey(path, 68, k, s, c);
    }
}

void Scan::file(const std::string& path, double percent) {
    x12::LoadResult loaded = x12::loadFile(port_, path);
    // A file without a terminator, or one that could not be read at all, adds nothing (the load said why).
    if (loaded.status != x12::LoadStatus::Ok && loaded.status != x12::LoadStatus::ReadFailed &&
        loaded.status != x12::LoadStatus::ShortIsa)
        return;
    const x12::SegmentStore& whole = loaded.store;
    if (whole.size() == 0) return;
    const std::size_t interchanges = x12::envelopeCounts(whole).interchanges;
    // Each interchange and set is a store of its own, numbered as the viewer numbers a chosen one; all of them are
    // cut in one pass over the file.
    auto sets = [&](std::size_t k, const x12::SegmentStore& ichg, bool cutInterchange) {
        const std::size_t count = x12::countRowsOfKind(ichg, "ST");
        auto one = [&](std::size_t s, const x12::SegmentStore& set) {
            // Sets past the counted ST rows, and every set after the scan has ended, add nothing.
            if (ended() || s > count) return;
            const std::string type = x12::envelopeValue(set, 1, 1, "ST");
            // The numbering that makes items: the file's over a whole file, the interchange's over a chosen
            // interchange, the set's numbering of a chosen set as its cut made it.
            const bool cutSet = count > 1;
            // One interchange holding one set gets 1. A 277 among several sets gets 1. An 837
            // among several sets, or any set of a cut interchange that holds a single set, gets 3.
            const int numbering = !cutInterchange && !cutSet ? 1 : cutSet && type == "277" ? 1 : 3;
            if (type == "997") {
                acknowledgement(set, path, k, s);
                // A set's records are appended before the next set is cut, so a full table or
                // failed append stops the scan at set boundaries.
                flush(TableId::Acks);
            } else if (type == "837") {
                claims(set, numbering, path, k, s, percent);
                flush(TableId::Claims);
            } else if (type == "835") {
                remittances(set, path, k, s, percent);
                flush(TableId::Remittances);
            } else if (type == "277") {
                statuses(set, numbering, path, k, s);
                flush(TableId::Statuses);
            }
        };
        // A single set is the interchange store itself, as set 1. An interchange without ST rows
        // adds nothing.
        if (count == 1)
            one(1, ichg);
        else if (count > 1)
            x12::forEachTransactionSet(ichg, one);
    };
    // A single interchange is used uncut as interchange 1; a file with none adds nothing.
    if (interchanges == 1)
        sets(1, whole, false);
    else if (interchanges > 1)
        x12::forEachInterchange(whole, [&](std::size_t k, const x12::SegmentStore& ichg) {
            if (!ended()) sets(k, ichg, true);
        });
}

}  // namespace

std::vector<ScannedFile> listFolder(Platform& port, const std::string& folder) {
    std::vector<ScannedFile> files;
    std::error_code ec;
    // The listing ends at the first error opening or advancing the iterator, keeping the files
    // found so far.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        // Anything not a regular file, or whose type cannot be read, is left out.
        if (!it->is_regular_file(e)) continue;
        ScannedFile f;
        f.name = it->path().filename().string();
        f.size = it->file_size(e);
        // A size that cannot be read counts as 0.
        if (e) f.size = 0;
        stampOf(*it, f);
        // The X12 flag reads the first bytes only (past a byte-order mark, as every load does).
        f.x12 = x12::beginsWithIsa(port, readFileText(it->path().string(), 0, 16));
        files.push_back(std::move(f));
    }
    // Names are compared byte by byte, so the order is case-sensitive.
    std::sort(files.begin(), files.end(), [](const ScannedFile& a, const ScannedFile& b) { return a.name < b.name; });
    return files;
}

std::string scanSummary(const std::vector<ScannedFile>& files) {
    const auto x12 = std::count_if(files.begin(), files.end(), [](const ScannedFile& f) { return f.x12; });
    // For example, 12 files with 3 X12 ones give "Scan Complete.\n12 Files.\n3 ISA Count.\n".
    return "Scan Complete.\n" + std::to_string(files.size()) + " Files.\n" + std::to_string(x12) + " ISA Count.\n";
}

std::string recordKey(std::string_view path, std::size_t width, std::size_t interchange, std::size_t set,
                      std::size_t item) {
    std::string part;
    part.reserve(path.size());
    for (char c : path)
        if (c != '.' && c != ' ') part += c;
    // Interchange 1, set 2 and item 3 give "10011001100210031000", 20 characters.
    const std::string numbers = four(interchange + 1000) + "1001" + four(set + 1000) + four(item + 1000) + "1000";
    const std::size_t room = width > numbers.size() ? width - numbers.size() : 0;
    // For width 68, room is 48: a 60-character part keeps its last 39 characters plus "~" plus 8
    // hex digits, exactly 48. When room is 9 or less, no digest fits and the part is kept whole,
    // so the key runs past width.
    if (part.size() > room && room > 9) {
        // The end of a long path names the file; the digest of the whole path keeps two files with the same end
        // apart.
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", digest(part));
        part = part.substr(part.size() - (room - 9)) + "~" + hex;
    }
    return part + numbers;
}

std::string personName(std::string_view last, std::string_view middle, std::string_view first) {
    // ("DOE", "Q", "JOHN") gives "DOE, Q. JOHN" and ("DOE", "", "JOHN") gives "DOE, JOHN".
    std::string name(last);
    name += ", ";
    if (!middle.empty()) {
        name += middle;
        name += ". ";
    }
    name += first;
    return name;
}

bool confirmScan(Platform& port, const std::string& folder) {
    return port.askYesNo("Scan folder " + folder + " for X12 files?", "Scan Data Folder?", true);
}

ScanOutcome scanFolder(Platform& port, ClaimTables& tables, const std::string& folder, const std::atomic<bool>* stop) {
    ScanOutcome out;
    out.files = listFolder(port, folder);
    // The listing and summary are made before the tables are opened, so they are returned even
    // when no writer can be had.
    out.summary = scanSummary(out.files);
    std::string message;
    std::unique_ptr<TableWriter> writer = tables.write(message);
    if (!writer) {
        out.stopped = message;
        port.messageBox(message + " The tables were not changed.", "Scan Data Folder");
        return out;
    }
    Scan scan(port, *writer);
    for (const ScannedFile& f : out.files) {
        // A file gone since the listing gets no record but stays in out.files.
        if (!isRegularFile(pathOf(folder, f.name))) continue;
        Record& r = scan.next(TableId::Files);
        r[0] = f.name;
        r[1] = f.date;
        r[2] = f.time;
        r[3] = std::to_string(f.size);
        // The size is decimal text and the flag "1" or "0", as loadFileList reads them back.
        r[4] = f.x12 ? "1" : "0";
    }
    scan.flush(TableId::Files);
    const auto x12 = static_cast<double>(
        std::count_if(out.files.begin(), out.files.end(), [](const ScannedFile& f) { return f.x12; }));
    std::size_t done = 0;
    std::string reached;
    for (const ScannedFile& f : out.files) {
        // Once the scan has ended, the remaining files are skipped without the stop check.
        if (!f.x12 || scan.ended()) continue;
        // Returning here destroys the writer without a commit.
        if (stop && stop->load()) {
            out.stopped = "The scan was stopped before " + f.name + "; the tables were not changed.";
            return out;
        }
        reached = pathOf(folder, f.name);
        // The percent counts the X12 files already done: with 4 of them the meters show 0, 25, 50
        // and 75.
        scan.file(reached, 100.0 * static_cast<double>(done++) / x12);
    }
    // Sends the partly filled batches of every table.
    scan.flushAll();
    // A failed append returns without a commit; a full table does not prevent the commit below.
    if (!scan.failed().empty()) {
        out.stopped = scan.failed();
        port.messageBox(scan.failed() + " The scan stopped at " + reached + "; the tables were not changed.",
                        "Scan Data Folder");
        return out;
    }
    // Counts are taken from the writer before the commit.
    for (TableId t : kTables) out.records[static_cast<std::size_t>(t) - 1] = writer->count(t);
    std::string failure;
    {
        // The meter is scoped so it closes before any message box.
        ProgressMeter meter(port, "Building the table indexes ", "Please Wait....", 100);
        failure = writer->commit([&meter](int percent) { meter.advanceTo(static_cast<std::uint64_t>(percent)); });
    }
    if (!failure.empty()) {
        out.stopped = failure;
        port.messageBox(failure + " The tables were not changed.", "Scan Data Folder");
        return out;
    }
    out.committed = true;
    // The tables were committed already; this only reports where the scan stopped.
    if (!scan.full().empty()) {
        out.stopped = scan.full();
        port.messageBox(scan.full() + " The scan stopped at " + reached +
                            ": the tables hold the files before it and the records of it that fit. The database "
                            "server engine has no such limit.",
                        "Scan Data Folder");
    }
    return out;
}

std::string scanDataFolder(Platform& port, ClaimTables& tables, const std::string& folder,
                           std::vector<ScannedFile>& list) {
    if (!confirmScan(port, folder)) return {};
    ScanOutcome outcome = scanFolder(port, tables, folder);
    // The list is replaced only when the tables were committed; a declined question returns "" and
    // leaves it alone.
    if (outcome.committed) list = outcome.files;
    return outcome.summary;
}

std::vector<ScannedFile> loadFileList(Platform& port, ClaimTables& tables) {
    std::vector<ScannedFile> list;
    if (!tables.exists()) {
        // When the tables have to be created, the list stays empty; a message appears only when
        // create reports a problem.
        if (std::string problem = tables.create(); !problem.empty()) port.messageBox(problem, "Claims Database");
        return list;
    }
    std::string message;
    std::unique_ptr<TableView> view = tables.open(TableId::Files, 1, message);
    if (!view) {
        port.messageBox(message + " Scan a folder to write the tables anew.", "Claims Database");
        return list;
    }
    Record r;
    for (std::uint64_t i = 0; i < view->size(); ++i) {
        // A record that cannot be read stops the list at the records read so far.
        if (!view->read(i, r, message)) {
            port.messageBox(message, "Claims Database");
            break;
        }
        ScannedFile f;
        f.name = r[0];
        f.date = r[1];
        f.time = r[2];
        // Text that is not a number gives a size of 0.
        f.size = std::strtoull(r[3].c_str(), nullptr, 10);
        f.x12 = r[4] == "1";
        list.push_back(std::move(f));
    }
    return list;
}

}  // namespace edi::db
