#pragma once
// The export writer: one record per claim of a loaded 837 or 835, its values read through the named-field functions
// and written as a CSV line or an XML element. Records stream into a sink as they are built, so memory does not grow
// with the export; a sink that fails stops the run.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "base/sink.h"
#include "exports/export_log.h"
#include "exports/export_request.h"
#include "exports/export_settings.h"

namespace edi::exports {

// Replaces every comma of `text` by a blank.
void blankCommas(std::string& text);
// Replaces every "&", "<", ">", double quote and "*" of `text` by a blank.
void blankXmlSpecials(std::string& text);
// CTL39404P: the text with every comma replaced by a blank.
std::string commasToBlanks(std::string_view text);
// CTL39404T: the text with every "&", "<", ">", double quote and "*" replaced by a blank.
std::string xmlSpecialsToBlanks(std::string_view text);
// CTL39400AV: the run value of `name` (upper-cased): PARSETYPE context item 1, SOURCEFILE, DESTINATIONFOLDER,
// PARSEOPTIONS and DESTINATIONFILE items 2 to 5, X12TYPE the transaction type; "" for any other name.
std::string runContextValue(std::string_view name, const RunContext& context, std::string_view type);

// The sources of an 835 field's value that can give it one.
struct RemitSources {
    bool claim = true;
    bool trans = true;
    bool line = true;
};

// The values of a loaded 835 as the export and the field-select printouts read them: the fields of a list, by their
// position in it, for claims numbered under the request's counter selector.
class RemitValues {
  public:
    virtual ~RemitValues() = default;
    // Makes `names` the fields read from now on (field j is names[j]); each name is resolved once here.
    virtual void prepare(const std::vector<std::string>& names) = 0;
    // The sources that can give field j a value.
    virtual RemitSources sourcesOf(std::size_t j) = 0;
    // The claim-level value of field j for claim k.
    virtual std::string claimValue(std::int64_t k, std::size_t j) = 0;
    // The transaction-level value of field j.
    virtual std::string transValue(std::size_t j) = 0;
    // The service-line value of field j for claim k, service line `line` (0: the number at the end of the name
    // chooses the line).
    virtual std::string lineValue(std::int64_t k, std::size_t j, std::int64_t line) = 0;
    // Another reader of the same values with caches of its own, for building records on another thread (prepare
    // it before use); none when the values cannot be read from several threads.
    virtual std::unique_ptr<RemitValues> another() { return nullptr; }
};

// The 835 values of the request's store.
std::unique_ptr<RemitValues> remitValues(const ExportRequest& request);

// Number of record units of a store: subscriber items (HL03 "22") or, when there are none, CLP segments.
std::size_t recordUnits(const x12::SegmentStore& store);
// Number of subscriber items (HL segments whose HL03 is "22").
std::size_t subscriberItems(const x12::SegmentStore& store);
// Number of CLP segments.
std::size_t clpCount(const x12::SegmentStore& store);

// How the records are written: the output kind, the header flag and what the settings give.
struct WriteOptions {
    std::string kind = std::string(kCsv);
    bool header = false;
    std::string separator = ",";
    ExportSettings settings;
};

// What a writer did.
struct WriteResult {
    std::uint64_t records = 0;
    bool failed = false;  // the sink failed; the writer stopped there
};

// Writes the whole export of `request` (an 837 or an 835) into `out` as `options` say: the XML prolog, the header
// line, one record per claim and the XML end. Moves the meter per unit when given; the debug log traces 835 CSV
// fields when it is tracing. Stops at the first record the sink could not take. Does not commit the sink.
WriteResult writeExport(const ExportRequest& request, const std::vector<std::string>& fields,
                        const WriteOptions& options, Sink& out, Platform* meterPort = nullptr,
                        DebugLog* debug = nullptr);

// Writes the 835 export of `request` as writeExport does, its values read from `values`.
WriteResult writeRemittanceExport(const ExportRequest& request, const std::vector<std::string>& fields,
                                  const WriteOptions& options, Sink& out, RemitValues* values,
                                  Platform* meterPort = nullptr, DebugLog* debug = nullptr);

// What a run of the writer did: the destination ("" when none was chosen), whether records were written and the
// errno of a destination that could not be written (0 when none).
struct ExportRun {
    std::string destination;
    bool written = false;
    std::uint64_t records = 0;
    int error = 0;
};

// CTL39404G: the export run of output kind `kind` ("A" CSV, "B" XML): the destination from the file dialog (with the
// overwrite question), the settings and the separator of the working folder, the records, the run summary in
// "temp.log" and the debug log. A destination that cannot be written stops the run with a message naming it.
ExportRun runExportToFile(Platform& port, std::string_view kind, const std::vector<std::string>& fields, bool header,
                          const ExportRequest& request);

}  // namespace edi::exports
