#pragma once
// The interchange reader: recognises the ISA header, takes the three delimiters from fixed positions of the ISA
// segment, counts the segments, splits the file into segment rows, classifies each row by level and loop, and
// numbers the items of each transaction set. Problems reach the user through the platform port; nothing is thrown
// and the input file is never written.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/fileio.h"
#include "base/platform.h"
#include "x12/segment_store.h"

namespace edi::x12 {

// CTL39400AC: the fixed list of 39 loop identifiers; the reader uses its first entry ("1000A").
const std::vector<std::string>& loopIdentifiers();

// CTL39400AK: true when the file opens and its first three bytes, upper-cased, are "ISA".
bool beginsWithIsa(Platform& port, const std::string& file);
// CTL39400AK: beginsWithIsa over a read of the file already made.
bool beginsWithIsa(Platform& port, const FileText& text);
// CTL39400AO: true when the first four bytes, upper-cased, are "ISA " (a blank right after the tag).
bool beginsWithIsaBlank(Platform& port, const std::string& file);
// CTL39400AO: beginsWithIsaBlank over a read of the file already made.
bool beginsWithIsaBlank(Platform& port, const FileText& text);
// CTL39400AJ: 0-based offset of the first "ISA" (any case) in the file; 0 when none or unreadable.
std::uint64_t findIsaOffset(Platform& port, const std::string& file);
// CTL39400AJ: findIsaOffset over a read of the file already made.
std::uint64_t findIsaOffset(Platform& port, const FileText& text);
// CTL39400J: delimiter `which` (1 terminator, 2 element separator, 3 sub-element separator) read at its fixed
// position after the ISA at `isaOffset`; ' ' when the file is missing or too short.
char readDelimiter(Platform& port, const std::string& file, int which, std::uint64_t isaOffset);
// CTL39400J: readDelimiter over a read of the file already made (`file` is the name its messages show).
char readDelimiter(Platform& port, const std::string& file, const FileText& text, int which, std::uint64_t isaOffset);
// The three delimiters read with readDelimiter (one read of the three bytes).
Delims readDelims(Platform& port, const std::string& file, std::uint64_t isaOffset);
// The three delimiters taken with readDelimiter from a read of the file already made.
Delims readDelims(Platform& port, const std::string& file, const FileText& text, std::uint64_t isaOffset);
// CTL39400I: number of terminator bytes in the file from `fromOffset` on; 0 when the file is missing.
std::uint64_t countTerminators(Platform& port, const std::string& file, char terminator, std::uint64_t fromOffset = 0);
// CTL39400I: countTerminators over a read of the file already made.
std::uint64_t countTerminators(Platform& port, const FileText& text, char terminator, std::uint64_t fromOffset = 0);
// CTL39400AY: the whole file as one text; "" when it is missing. Read errors are shown through the port.
std::string wholeFileText(Platform& port, const std::string& file);

// CTL39400D: prepares rows 1 to n of a store (empty fields, note lists of four and six empty entries).
void prepareRows(SegmentStore& store, std::size_t n);

// CTL39400B: fills `store` (made `capacity` rows long) from the file under the progress meter, then numbers the
// items. Bytes before `startOffset` (text before an ISA that was searched for) are not part of any row.
void loadSegments(Platform& port, const std::string& file, SegmentStore& store, std::size_t capacity, char subSep,
                  char elemSep, char terminator, const std::vector<std::string>& loops, std::uint64_t startOffset = 0);

// Fills `store` (already made `capacity` rows long) from the bytes of a file already in memory. `bytes` becomes
// the store's shared text (commas in it are replaced by blanks). `progress`, when given, is told each scan position
// reached.
void loadBytes(TextBuffer bytes, SegmentStore& store, std::size_t capacity, Delims delims, std::string_view firstLoop,
               std::uint64_t startOffset, void (*progress)(void*, std::uint64_t) = nullptr, void* context = nullptr);

// The numbering pass over rows 1 to n - 1: set_item, file_item, ichg_item and provider_no.
void numberItems(SegmentStore& store);

// 3 when the text read from the start of a file begins with the UTF-8 byte-order mark (EF BB BF), else 0: the
// interchange of such a file begins after it.
std::uint64_t byteOrderMarkLength(const FileText& text);

// CTL49700C: the main window's load: count, create, load with the given delimiters, then copy file_item into
// set_item and ichg_item so items are numbered over the whole file. A missing file gives one row of empty fields.
SegmentStore loadForMainWindow(Platform& port, const std::string& file, char terminator, char elemSep, char subSep,
                               const std::vector<std::string>& loops);

// How a load went: first what happened to the file, then what its text lacks. A load always gives a store (what
// could be read); the status says why it may hold less than the file.
enum class LoadStatus {
    Ok,               // an interchange header, its delimiters and at least one segment
    Missing,          // no such file
    NotRegular,       // a folder, device or pipe
    OpenFailed,       // the file is there but did not open (errno)
    ReadFailed,       // a read failed part way (errno; offset: the bytes read before it)
    OutOfMemory,      // no memory for the file's text (errno ENOMEM); nothing was loaded
    Empty,            // no bytes at all
    NoIsa,            // the text does not begin with "ISA" (any case) at the interchange offset
    NoTerminator,     // the segment terminator never occurs: no segment (offset: where the text ends)
    ShortIsa,         // the text ends within the 106 bytes of the ISA header: delimiters missing from it are blanks
    TooManySegments,  // the terminator is a byte the text is mostly made of: refused, nothing was loaded
};

// The most segments a text of `bytes` bytes may have: one per four bytes (a segment is an identifier, a separator
// and a terminator at the least; real segments are tens of bytes), plus a few for the tiniest files. A text whose
// terminator is a common byte (a file of zeros, of one letter) would otherwise make a 56-byte row of every byte.
std::uint64_t maxSegments(std::uint64_t bytes);

// A short English description of a load status, for logs and diagnostics.
const char* loadStatusText(LoadStatus status);

// What a load gives: the store with the delimiters it was split by, and how the load went.
struct LoadResult {
    SegmentStore store;
    Delims delims;
    LoadStatus status = LoadStatus::Ok;
    int error = 0;             // errno of a failed open or read; 0 otherwise
    std::uint64_t offset = 0;  // byte offset of the fault in the text
    // True when the file was read and its text has an interchange header and segments.
    explicit operator bool() const { return status == LoadStatus::Ok; }
    // True when the name is no regular file at all (missing, a folder, a device).
    bool notFound() const { return status == LoadStatus::Missing || status == LoadStatus::NotRegular; }
};

// How a full load reads its text.
struct LoadOptions {
    std::uint64_t isaOffset = 0;  // where the interchange begins; delimiters and segments are taken from there
    bool wholeFileItems = false;  // number items over the whole file, as the main window's load (CTL49700C) does
    std::string name;             // the name the meter shows for a load from memory ("Loading File " + name)
};

// The full load from memory, in the system's calling order: delimiters at the interchange offset, terminator count,
// store, loop list, loader. `text` becomes the store's shared text. Shows only the meter.
LoadResult loadBuffer(Platform& port, TextBuffer text, const LoadOptions& options = {});
// The full load of a copy of `text`.
LoadResult loadBuffer(Platform& port, std::string_view text, const LoadOptions& options = {});
// The full load of the file at `file`: one open, one read into one buffer, then the load from memory. File errors
// are shown through the port with the texts and in the order of the separate steps.
LoadResult loadFile(Platform& port, const std::string& file, const LoadOptions& options = {});
// The full load of a read of `file` the caller already made (readFileText).
LoadResult loadFile(Platform& port, const std::string& file, FileText text, const LoadOptions& options = {});

// The full load in the system's calling order (the store of loadFile).
SegmentStore loadX12(Platform& port, const std::string& file, std::uint64_t isaOffset = 0);

// The message of a refused text: the terminator occurs `count` times in `bytes` bytes of `file`.
std::string tooManySegmentsText(const std::string& file, char terminator, std::uint64_t count, std::uint64_t bytes);

// What the opening tests decided before a file is loaded for viewing.
struct OpenCheck {
    bool proceed = false;         // false: the open ends here
    std::string message;          // the message returned to the caller when the ISA check failed and the open ended
    std::uint64_t isaOffset = 0;  // where the interchange begins (searched when the file does not begin with ISA)
    Delims delims;
    std::uint64_t count = 0;  // segment terminators from isaOffset on
    FileText text;            // the file as the tests read it; loadChecked loads from it
};

// The opening tests of the viewer over one read of the file: ISA check with its questions and the editor fallback,
// the missing-delimiter warning, the delimiter read and the terminator count (a count of 0 ends the open without a
// message).
OpenCheck openForViewing(Platform& port, const std::string& file);
// The opening tests over a read of `file` already made.
OpenCheck openForViewing(Platform& port, const std::string& file, FileText text);

// Loads a file that passed openForViewing, from the text the tests read.
SegmentStore loadChecked(Platform& port, const std::string& file, OpenCheck&& check);

// The meter of a file's load: its title and its message for `file`.
inline constexpr const char* kLoadMeterTitle = "Please Wait..";
inline std::string loadMeterMessage(const std::string& file) {
    return "Loading File " + file;
}

}  // namespace edi::x12
