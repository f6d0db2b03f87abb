#include "exports/export_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>

#include "base/fileio.h"
#include "base/meter.h"
#include "base/ordered_blocks.h"
#include "base/text.h"
#include "claims/claim_fields.h"
#include "claims/field_table.h"
#include "claims/user_fields.h"
#include "exports/export_files.h"
#include "x12/envelope.h"

namespace edi::exports {

void blankCommas(std::string& text) {
    std::replace(text.begin(), text.end(), ',', ' ');
}

void blankXmlSpecials(std::string& text) {
    for (char& c : text) {
        if (c == '&' || c == '<' || c == '>' || c == '"' || c == '*') c = ' ';
    }
}

std::string commasToBlanks(std::string_view text) {
    std::string out(text);
    blankCommas(out);
    return out;
}

std::string xmlSpecialsToBlanks(std::string_view text) {
    std::string out(text);
    blankXmlSpecials(out);
    return out;
}

std::string runContextValue(std::string_view name, const RunContext& context, std::string_view type) {
    const std::string n = upperAscii(name);
    if (n == "PARSETYPE") return context[0];
    if (n == "SOURCEFILE") return context[1];
    if (n == "DESTINATIONFOLDER") return context[2];
    if (n == "PARSEOPTIONS") return context[3];
    if (n == "DESTINATIONFILE") return context[4];
    if (n == "X12TYPE") return std::string(type);
    return {};
}

std::size_t subscriberItems(const x12::SegmentStore& store) {
    return x12::countRowsOfKind(store, "HL");
}

std::size_t clpCount(const x12::SegmentStore& store) {
    std::size_t n = 0;
    for (std::size_t r = 1; r < store.size(); ++r) n += store.kind(r) == x12::SegKind::CLP ? 1 : 0;
    return n;
}

std::size_t recordUnits(const x12::SegmentStore& store) {
    std::size_t items = subscriberItems(store);
    return items ? items : clpCount(store);
}

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Bytes that become blanks in a value.
class BlankSet {
  public:
    void add(char c) { on_[static_cast<unsigned char>(c)] = true; }
    void add(std::string_view bytes) {
        for (char c : bytes) add(c);
    }
    void apply(std::string& v) const {
        for (char& c : v) {
            if (on_[static_cast<unsigned char>(c)]) c = ' ';
        }
    }

  private:
    std::array<bool, 256> on_{};
};

// Blank: nothing but blanks (empty after trimming).
bool blank(std::string_view v) {
    for (char c : v) {
        if (c != ' ') return false;
    }
    return true;
}

// What a CSV value must not hold: the bytes of the separator, CR and LF would shift columns or split the record.
BlankSet csvGuard(const std::string& separator) {
    BlankSet guard;
    guard.add(separator);
    guard.add('\r');
    guard.add('\n');
    return guard;
}

// Writes the record kept in `record` and tells whether the sink took it.
bool emit(Sink& out, std::string& record) {
    out.write(record);
    record.clear();
    return !out.failed();
}

// The XML prolog and the opening of the export data.
void appendXmlStart(std::string& text, const ExportSettings& settings) {
    text += "<?xml version=\"1.0\"  encoding=\"";
    text += settings.xmlEncoding;
    text += "\"?>\r\n<EXPORTDATA>\r\n";
}

constexpr std::string_view kXmlEnd = "</EXPORTDATA>";

// The header line: the names (the first `count`), each cleaned as a value would be, joined by the separator; with
// `trailing` the last one is still followed by it.
void appendHeader(std::string& text, const std::vector<std::string>& fields, std::size_t count, bool trailing,
                  const std::string& separator, const BlankSet& guard) {
    for (std::size_t j = 0; j < count; ++j) {
        if (j) text += separator;
        std::string name = fields[j];
        guard.apply(name);
        text += name;
    }
    if (trailing && count) text += separator;
    text += kLineEnd;
}

// One 837 field of the list, resolved once for the whole run.
struct ClaimColumn {
    std::string name;
    claims::ResolvedField field;
    bool empty = false;
    bool claimLevel = false;
    std::string runValue;
};

std::vector<ClaimColumn> claimColumns(const ExportRequest& request, const std::vector<std::string>& fields) {
    std::vector<ClaimColumn> columns;
    columns.reserve(fields.size());
    std::optional<std::vector<claims::UserField>> userFields;
    for (const std::string& name : fields) {
        ClaimColumn c;
        c.name = name;
        c.empty = name.empty();
        if (!c.empty) {
            // The user-defined fields of the working folder's settings are read once, when a name needs them.
            if (!claims::findFieldRow(name) && !userFields)
                userFields = claims::readUserFields(inFolder(request.folder, "vx.ini"));
            c.field = claims::resolveField(name, userFields ? *userFields : std::vector<claims::UserField>{});
            c.claimLevel = c.field.group > 200;
            c.runValue = runContextValue(name, request.context, request.type);
        }
        columns.push_back(std::move(c));
    }
    return columns;
}

WriteResult write837(const ExportRequest& request, const std::vector<std::string>& fields, const WriteOptions& options,
                     Sink& out, Platform* meterPort) {
    WriteResult result;
    const bool xml = options.kind == kXml;
    const std::vector<ClaimColumn> columns = claimColumns(request, fields);
    const BlankSet guard = csvGuard(options.separator);
    std::string record;
    if (xml) {
        appendXmlStart(record, options.settings);
    } else if (options.header) {
        appendHeader(record, fields, fields.size(), false, options.separator, guard);
    }
    if (!record.empty() && !emit(out, record)) return {0, true};

    const x12::SegmentStore& store = request.store;
    claims::ClaimFieldReader reader(store, request.index, store.size(), store.delims());
    const std::size_t items = subscriberItems(store);
    std::optional<ProgressMeter> meter;
    if (meterPort) meter.emplace(*meterPort, "Exporting " + request.type, "Please Stand By..", items);
    std::string value;
    for (std::size_t i = 1; i <= items; ++i) {
        if (meter) meter->advanceTo(i);
        const auto item = static_cast<std::int64_t>(i);
        const auto claimCount = static_cast<std::int64_t>(reader.claimCount(item));
        for (std::int64_t c = 1; c <= claimCount; ++c) {
            if (xml) record += "<CLAIM>\r\n";
            bool first = true;
            for (const ClaimColumn& col : columns) {
                if (col.empty) {
                    value.clear();
                } else if (col.claimLevel) {
                    value = reader.claimValue(col.field, item, c);
                    blankCommas(value);
                } else {
                    value = reader.headerValue(col.field, item);
                    blankCommas(value);
                    if (blank(value)) value = col.runValue;
                }
                if (xml) {
                    if (col.empty || (options.settings.dropEmptyFields && blank(value))) continue;
                    record += '<';
                    record += col.name;
                    record += '>';
                    // Values are written as element text: "&" and "<" in a name or address must not end it.
                    appendXmlEscaped(record, value);
                    record += "</";
                    record += col.name;
                    record += ">\r\n";
                } else {
                    if (!first) record += options.separator;
                    guard.apply(value);
                    record += value;
                }
                first = false;
            }
            record += xml ? "</CLAIM>\r\n" : "\r\n";
            if (!emit(out, record)) {
                result.failed = true;
                return result;
            }
            ++result.records;
        }
    }
    if (xml) {
        record = kXmlEnd;
        if (!emit(out, record)) result.failed = true;
    }
    return result;
}

}  // namespace

namespace {

// How a value's bytes are cleaned, in one pass: what becomes a blank, and whether the byte still counts as text for
// the test "nothing but blanks" (a separator, CR or LF becomes a blank in a CSV value only on output: a value holding
// one is not empty).
class ValueCleaner {
  public:
    enum : std::uint8_t { kKeep, kBlank, kBlankKept, kSpace };
    // Claim and line values: commas (CSV) or the XML specials become blanks; in CSV also the guard's bytes.
    static ValueCleaner forValues(bool xml, const std::string& separator) {
        ValueCleaner c;
        if (xml) {
            for (char b : std::string_view("&<>\"*")) c.set(b, kBlank);
        } else {
            for (char b : separator) c.set(b, kBlankKept);
            c.set('\r', kBlankKept);
            c.set('\n', kBlankKept);
            c.set(',', kBlank);
        }
        c.set(' ', kSpace);
        return c;
    }
    // Cleans `v` and tells whether it holds nothing but blanks.
    bool clean(std::string& v) const {
        bool empty = true;
        for (char& ch : v) {
            switch (kind_[static_cast<unsigned char>(ch)]) {
                case kKeep:
                    empty = false;
                    break;
                case kBlank:
                    ch = ' ';
                    break;
                case kBlankKept:
                    ch = ' ';
                    empty = false;
                    break;
                default:
                    break;
            }
        }
        return empty;
    }

  private:
    void set(char b, std::uint8_t k) { kind_[static_cast<unsigned char>(b)] = k; }
    std::array<std::uint8_t, 256> kind_{};
};

// What each field of a remittance export can be read from, resolved once for the run. A transaction value is the
// same for every claim: it is read once, cleaned as it is written.
struct RemitColumn {
    RemitSources sources;
    std::string trans;
    bool transBlank = true;
    std::string runValue;
};

struct RemitPlan {
    const std::vector<std::string>& fields;
    std::size_t limit;
    bool xml, trailing;
    const std::string& separator;
    std::vector<RemitColumn> columns;
    ValueCleaner cleaner;
};

// Appends claim k's record: for each field the first source that gives a value that is not blank, each treated as
// its kind of output requires. With `trace`, the source of each value goes to the debug log.
void appendRemitRecord(const RemitPlan& plan, RemitValues* values, std::int64_t claim, std::string& record,
                       std::string& value, DebugLog* trace) {
    if (plan.xml) record += "<CLAIM>\r\n";
    for (std::size_t j = 0; j < plan.limit; ++j) {
        const std::string& name = plan.fields[j];
        if (plan.xml && name.empty()) break;
        const RemitColumn& col = plan.columns[j];
        char point = 'D';
        const std::string* text = &value;
        value.clear();
        bool empty = true;
        if (col.sources.claim) {
            value = values->claimValue(claim, j);
            empty = plan.cleaner.clean(value);
            point = 'A';
        }
        if (empty && col.sources.trans) {
            text = &col.trans;
            empty = col.transBlank;
            point = 'B';
        }
        if (empty && col.sources.line) {
            value = values->lineValue(claim, j, 0);
            text = &value;
            empty = plan.cleaner.clean(value);
            point = 'C';
        }
        if (empty) {
            text = &col.runValue;
            point = 'D';
        }
        if (trace && trace->tracing()) {
            std::string note = " - " + name + "->" + " Point " + point + " ";
            if (point == 'A' && name == "CLAIMPATCTL") note += " -> Value=" + *text;
            note += "\r\n";
            trace->add(note);
        }
        if (plan.xml) {
            record += '<';
            record += name;
            record += '>';
            appendXmlEscaped(record, *text);
            record += "\r\n</";
            record += name;
            record += ">\r\n";
        } else {
            if (j) record += plan.separator;
            record += *text;
        }
    }
    if (plan.xml) {
        record += "</CLAIM>\r\n";
    } else {
        if (plan.trailing && plan.limit) record += plan.separator;
        record += kLineEnd;
    }
}

// Builds the records of a block of claims with a reader of its own.
class RemitBlockBuilder : public BlockBuilder {
  public:
    RemitBlockBuilder(const RemitPlan& plan, std::unique_ptr<RemitValues> values)
        : plan_(plan), values_(std::move(values)) {}
    void build(std::size_t first, std::size_t last, std::string& out) override {
        for (std::size_t i = first; i < last; ++i)
            appendRemitRecord(plan_, values_.get(), static_cast<std::int64_t>(i + 1), out, value_, nullptr);
    }

  private:
    const RemitPlan& plan_;
    std::unique_ptr<RemitValues> values_;
    std::string value_;
};

// Claims per block when the records are built on several threads; below a few blocks one thread builds them.
constexpr std::size_t kRemitBlock = 512;

}  // namespace

WriteResult writeRemittanceExport(const ExportRequest& request, const std::vector<std::string>& fields,
                                  const WriteOptions& options, Sink& out, RemitValues* values, Platform* meterPort,
                                  DebugLog* debug) {
    WriteResult result;
    const bool xml = options.kind == kXml;
    const BlankSet guard = csvGuard(options.separator);
    const auto max = static_cast<std::size_t>(std::max<std::int64_t>(0, options.settings.maxFieldCount));
    const std::size_t limit = xml ? fields.size() : std::min(fields.size(), max);
    RemitPlan plan{fields,
                   limit,
                   xml,
                   !xml && fields.size() > max,
                   options.separator,
                   {},
                   ValueCleaner::forValues(xml, options.separator)};
    std::string record;
    if (xml) {
        appendXmlStart(record, options.settings);
    } else if (options.header) {
        appendHeader(record, fields, limit, plan.trailing, options.separator, guard);
    }
    if (!record.empty() && !emit(out, record)) return {0, true};

    const std::size_t claimCount = clpCount(request.store);
    const bool trace = !xml && debug && debug->tracing();
    if (trace) debug->add(" 835 Claim Count = " + std::to_string(claimCount) + "\r\n");
    plan.columns.resize(limit);
    if (values) values->prepare(fields);
    for (std::size_t j = 0; j < limit; ++j) {
        RemitColumn& c = plan.columns[j];
        c.runValue = runContextValue(fields[j], request.context, request.type);
        if (!xml) guard.apply(c.runValue);
        c.sources = values && !fields[j].empty() ? values->sourcesOf(j) : RemitSources{false, false, false};
        if (c.sources.trans && claimCount) {
            c.trans = values->transValue(j);
            blankXmlSpecials(c.trans);
            c.transBlank = blank(c.trans);
            if (!xml) guard.apply(c.trans);
        }
    }

    std::optional<ProgressMeter> meter;
    if (meterPort) meter.emplace(*meterPort, "Exporting " + request.type, "Please Stand By..", claimCount);
    std::string value;
    // Without a trace the claims' records are built in blocks on several threads, each with a reader of its own,
    // and written in claim order.
    const unsigned threads = trace ? 1 : blockThreads();
    std::vector<std::unique_ptr<RemitValues>> readers;
    if (threads > 1 && values && claimCount >= 4 * kRemitBlock) {
        for (unsigned t = 0; t < threads; ++t) {
            std::unique_ptr<RemitValues> reader = values->another();
            if (!reader) break;
            reader->prepare(fields);
            readers.push_back(std::move(reader));
        }
    }
    if (readers.size() == threads) {
        std::size_t made = 0;
        std::mutex handing;
        const bool going = buildBlocksInOrder(
            claimCount, kRemitBlock, threads,
            [&]() -> std::unique_ptr<BlockBuilder> {
                std::lock_guard lock(handing);
                return std::make_unique<RemitBlockBuilder>(plan, std::move(readers[made++]));
            },
            [&](std::size_t last, std::string& text) {
                if (meter) meter->advanceTo(last);
                if (!emit(out, text)) return false;
                result.records = last;
                return true;
            });
        if (!going) {
            result.failed = true;
            return result;
        }
    } else {
        for (std::size_t k = 1; k <= claimCount; ++k) {
            if (meter) meter->advanceTo(k);
            appendRemitRecord(plan, values, static_cast<std::int64_t>(k), record, value, trace ? debug : nullptr);
            if (!emit(out, record)) {
                result.failed = true;
                return result;
            }
            ++result.records;
        }
    }
    if (xml) {
        record = kXmlEnd;
        if (!emit(out, record)) result.failed = true;
    }
    return result;
}

WriteResult writeExport(const ExportRequest& request, const std::vector<std::string>& fields,
                        const WriteOptions& options, Sink& out, Platform* meterPort, DebugLog* debug) {
    if (request.type == "835") {
        std::unique_ptr<RemitValues> values = remitValues(request);
        return writeRemittanceExport(request, fields, options, out, values.get(), meterPort, debug);
    }
    return write837(request, fields, options, out, meterPort);
}

ExportRun runExportToFile(Platform& port, std::string_view kind, const std::vector<std::string>& fields, bool header,
                          const ExportRequest& request) {
    namespace fs = std::filesystem;
    ExportRun run;
    const std::string& folder = request.folder;
    std::string summary = readWhole(inFolder(folder, kTempLog)).value_or("");
    WriteOptions options;
    options.kind = std::string(kind);
    options.header = header;
    const bool xml = kind == kXml;
    const std::string extension = xml ? "xml" : "csv";
    if (!xml) options.separator = readSeparator(folder);
    options.settings = readExportSettings(folder);
    DebugLog debug(folder);
    if (options.settings.debug) debug.start(port.now(), request.function, request.type);

    std::error_code ec;
    fs::path proposed = fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    proposed = (ec ? fs::path(folder) : proposed.lexically_normal()) / ("export." + extension);
    std::optional<std::string> chosen = port.saveFileDialog("*." + extension, "Export to File", proposed.string());
    bool go = chosen && !chosen->empty();
    if (go) {
        run.destination = *chosen;
        if (fs::exists(fs::path(*chosen), ec))
            go = port.askYesNo(*chosen + " already exists. Overwrite it?", "Overwite File?", false);
    }
    if (go) {
        const bool claims837 = request.type == "837";
        summary += " File Type = " + request.type + " \r\n";
        summary +=
            " Claim Count = " + std::to_string(claims837 ? subscriberItems(request.store) : clpCount(request.store)) +
            "\r\n";
        int error = 0;
        // The loaded file, a folder, a device or a hard-linked file is never replaced by an export.
        if (std::string problem = writeDestinationProblem(run.destination, {request.context[0]}); !problem.empty()) {
            port.messageBox(problem, "Export to File");
            run.error = EINVAL;
        } else if (!writeTextFile("", run.destination, 1, &error)) {
            run.error = error ? error : EIO;
            port.messageBox(run.destination + " could not be written (" + std::strerror(run.error) + ").",
                            "Export to File");
        } else {
            // The destination is empty now; the records are appended to it as they are built.
            AppendFileSink sink(run.destination);
            WriteResult written = writeExport(request, fields, options, sink, &port, &debug);
            const bool committed = sink.commit();
            run.records = written.records;
            run.written = committed && !written.failed;
            if (!run.written) {
                run.error = sink.error() ? sink.error() : EIO;
                port.messageBox(run.destination + " could not be written (" + std::strerror(run.error) +
                                    "). The export stopped after " + std::to_string(run.records) +
                                    (run.records == 1 ? " record" : " records") + "; the file is incomplete.",
                                "Export to File");
            }
        }
    }
    summary += " File Loaded " + request.context[0] + "\r\n";
    summary += " File Created " + run.destination + "\r\n";
    writeWhole(inFolder(folder, kTempLog), summary);
    debug.end(port.now());
    return run;
}

}  // namespace edi::exports
