#pragma once
// File information: one pass over an X12 file, in blocks and without loading it into a segment store, that gives a
// tree of interchanges, transaction sets, subscribers, claims and remittances, the counts and money totals of
// batches, claims, remittances and service lines, and a report of every control character with its byte position.
// The pass holds a few blocks (a second thread reads and scans the next ones while the calling thread takes them in
// order); the tree and the report go to a listener as they are found.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/list_browse.h"
#include "base/platform.h"
#include "base/screen_model.h"

namespace edi::tools {

// A sum of amounts read from a file, exact to four decimals.
struct Amount {
    std::int64_t tenThousandths = 0;
    bool operator==(const Amount&) const = default;
};

// The amount of an element read as a number: leading blanks, a sign, digits and decimals; what follows is ignored,
// and an empty or non-numeric text is 0.
Amount amountOf(std::string_view text);
// The amount with two decimals ("150.00", "-3.50").
std::string amountText(Amount amount);

// The counts and totals of one pass (entries 2 to 8 of runFileInformation's result).
struct FileInfoTotals {
    std::uint64_t claims = 0;            // CLM segments
    std::uint64_t batches = 0;           // transaction sets opened by an ST
    Amount claimsTotal;                  // sum of CLM02
    Amount serviceLineTotal;             // sum of SV102, SV203, SV302 and SVC02
    std::uint64_t remittances = 0;       // CLP segments
    Amount remittanceTotal;              // sum of CLP03
    std::uint64_t serviceLineCount = 0;  // SV1, SV2, SV3 and SVC segments
    std::uint64_t controlCharacters = 0;
    std::uint64_t bytes = 0;  // bytes read
};

// Receives what a pass finds, in file order.
class FileInfoListener {
  public:
    virtual ~FileInfoListener() = default;
    // A new tree node `id` (1, 2, ... in order) with `text` under node `parent` (0 is the root, the file's name).
    virtual void node(std::size_t id, std::size_t parent, std::string_view text) = 0;
    // A byte below 32 at `offset` (counted from 0).
    virtual void controlCharacter(unsigned char code, std::uint64_t offset) = 0;
    // The bytes below 32 of a part of the file, in order, each as its offset << 5 | its code; by default each goes
    // to controlCharacter(). The pass reports a block's control characters before the nodes the block gives.
    virtual void controlCharacters(const std::uint64_t* entries, std::size_t count);
};

// CTLD47300B: piece `n` of a segment split at `elemSep` (1 = the identifier), without the terminator `terminator`
// at its end; "" when the segment has fewer pieces.
std::string segmentPiece(std::string_view segment, char elemSep, char terminator, std::size_t n);
// CTLD47300C: the number of pieces of a segment (separators + 1).
std::size_t segmentPieceCount(std::string_view segment, char elemSep);
// CTLD47300D: appends the report line "Character(" + code + "):Position(" + offset + ")" and CR LF when `byte` is
// a control character (below 32).
void appendControlCharacter(std::string& report, unsigned char byte, std::uint64_t offset);

// The control-character report of one pass, line by line: the lines of appendControlCharacter, kept in one buffer in
// which each offset is written by adding to the digits of the one before, as a pass reports offsets in increasing order
// (any other offset is written anew), and the text before it only when the code or the number of digits changes.
class ControlReportWriter {
  public:
    // The report line of `byte` at `offset` ("" when `byte` is no control character); valid until the next call.
    std::string_view line(unsigned char byte, std::uint64_t offset);
    // Appends the report line of `byte` at `offset` to `report` when `byte` is a control character (below 32).
    void append(std::string& report, unsigned char byte, std::uint64_t offset) { report.append(line(byte, offset)); }

  private:
    void setTo(std::uint64_t offset);
    void add(std::uint64_t delta);
    void writePrefix(unsigned char byte);

    static constexpr std::size_t kSize = 64;
    static constexpr std::size_t kDigitsEnd = kSize - 3;  // ")\r\n" follows the digits
    char line_[kSize] = {};                               // the line, right-aligned in the buffer
    std::size_t start_ = kSize;                           // where the line begins
    std::size_t digits_ = kDigitsEnd;                     // where the offset's digits begin
    std::size_t prefixFor_ = 0;                           // the digits' start the prefix was written for
    unsigned char code_ = 255;                            // the code the prefix was written for
    std::uint64_t value_ = 0;
    unsigned lastTwo_ = 0;  // value_ % 100
    bool started_ = false;
};

// The control-character report of a pass as entries (the byte and its offset), eight bytes each: the first
// kMemoryEntries stay in memory, the rest go to an unnamed temporary file, so the report of a file of any size costs a
// few megabytes of memory. Its lines are the lines of appendControlCharacter, written when they are read.
class ControlReport {
  public:
    ControlReport();
    ~ControlReport();
    ControlReport(ControlReport&&) noexcept;
    ControlReport& operator=(ControlReport&&) noexcept;

    // Adds the entry of `byte` at `offset` when `byte` is a control character (below 32).
    void add(unsigned char byte, std::uint64_t offset);
    // Adds `count` entries of control characters, each its offset << 5 | its code, as the pass gives them.
    void addEntries(const std::uint64_t* entries, std::size_t count);
    // Number of lines.
    std::uint64_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Line `i` (from 0) without its CR LF; "" past the end.
    std::string line(std::uint64_t i) const;
    // Every line in order, each with its CR LF, valid during the call.
    void forEachLine(const std::function<void(std::string_view)>& take) const;
    // The whole report, lines ending with CR LF (for small reports).
    std::string text() const;

    // Entries kept in memory before the temporary file is used.
    static constexpr std::size_t kMemoryEntries = std::size_t{1} << 17;

  private:
    static std::uint64_t pack(unsigned char byte, std::uint64_t offset) { return offset << 5 | byte; }
    std::uint64_t entry(std::uint64_t i) const;
    void spill();

    struct FileCloser {
        void operator()(std::FILE* f) const;
    };
    std::vector<std::uint64_t> head_;  // the first entries, up to kMemoryEntries
    std::vector<std::uint64_t> tail_;  // entries not yet written to the file
    std::unique_ptr<std::FILE, FileCloser> spool_;
    std::uint64_t spooled_ = 0;  // entries in the file
    std::uint64_t count_ = 0;
    bool noSpool_ = false;  // no temporary file could be made: everything stays in memory
    // The block of the file read last by line().
    mutable std::vector<std::uint64_t> cache_;
    mutable std::uint64_t cacheFirst_ = 0;
};

// The pass over `file` under the meter "Parsing File " + name: everything found goes to `listener`; returns the
// counts and totals. A missing file gives zeros and no message; open and read failures are shown.
FileInfoTotals fileInfoPass(Platform& port, const std::string& file, FileInfoListener& listener);

// runFileInformation's result: the tree (its root is the file's name), the counts and totals, the control-character
// report.
struct FileInformation {
    TreeNode tree;
    FileInfoTotals totals;
    ControlReport report;
};

// CTLD47300A: the pass over `file` with the tree and the report gathered.
FileInformation runFileInformation(Platform& port, const std::string& file);

// The labelled values the window shows, in its order ("Batches: " ...).
std::vector<std::string> fileInfoLabels(const FileInfoTotals& totals);

// CTLD47300: the "X12 File Information" window as a core model; "Select a File" clears the last result, asks for
// a file and runs the pass, and the window shows the tree, the labelled values and the report.
class FileInfoWindow {
  public:
    // A window whose file dialog starts in `startFolder`.
    explicit FileInfoWindow(std::string startFolder) : startFolder_(std::move(startFolder)) {}

    // The window title.
    static constexpr const char* kTitle = "X12 File Information";
    // The text above the tree.
    static constexpr const char* kPrompt = "Select a file that you would like to know more information about.";

    // "Select a File": the file dialog "Select X12 File", then the pass; false when the dialog was cancelled (the
    // tree is cleared either way).
    bool selectFile(Platform& port);
    // Runs the pass over `file` (as "Select a File" does once a file is chosen).
    void show(Platform& port, const std::string& file);
    // The file shown ("" before the first choice).
    const std::string& file() const { return file_; }
    // The last result.
    const FileInformation& info() const { return info_; }

  private:
    std::string startFolder_;
    std::string file_;
    FileInformation info_;
};

}  // namespace edi::tools
