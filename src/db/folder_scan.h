#pragma once
// The folder scan: lists the data folder's files, loads each X12 file, and writes the claims tables anew: one record
// per file, per 997 set, per 837 service line, per 835 service line and per 277 subscriber. The scan may run on a
// worker thread: it reaches the user only through the port it is given, and readers of the tables see the last
// complete scan until it commits.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "db/claim_tables.h"

namespace edi::db {

// One file of the data folder, as the scan lists it and the scanned-file list keeps it.
struct ScannedFile {
    std::string name;  // the file's name, without its folder
    bool x12 = false;  // the file begins with "ISA" (after a byte-order mark)
    std::string date;  // its last change, CCYYMMDD
    std::string time;  // and HH:MM:SS
    std::uint64_t size = 0;
};

// CTL44900A: every regular file of `folder` in name order, with its date, time, size and X12 flag.
std::vector<ScannedFile> listFolder(Platform& port, const std::string& folder);
// CTLD44900A: "Scan Complete." and the counts of files and of X12 files, each on its own line.
std::string scanSummary(const std::vector<ScannedFile>& files);

// The record key of an item: the file's path without dots and blanks, then the interchange, 1001, the set, the item
// and 1000, each number + 1000 right-aligned in four characters. A path too long for the key's `width` keeps its
// last characters and a digest of the rest, so that every item's key keeps its numbers and stays its own.
std::string recordKey(std::string_view path, std::size_t width, std::size_t interchange, std::size_t set,
                      std::size_t item);
// A person's name as the tables hold it: the last name, ", ", the middle initial and ". " when there is one, then
// the first name.
std::string personName(std::string_view last, std::string_view middle, std::string_view first);

// What a scan did.
struct ScanOutcome {
    std::string summary;                     // the text for the Folders tab
    std::vector<ScannedFile> files;          // the folder's files (the new scanned-file list)
    std::array<std::uint64_t, 5> records{};  // records written to each table
    std::string stopped;                     // why the scan ended early ("" when it went through)
    bool committed = false;                  // the tables now hold this scan
};

// CTL44900C: lists `folder` and writes the five tables of `tables` anew from its files (the steps after the
// question). A table that would pass its engine's limit stops the scan at the file it reached: the tables then hold
// the files before it and the user is told which. `stop`, when set from another thread, ends the scan before the
// next file and leaves the tables as they were.
ScanOutcome scanFolder(Platform& port, ClaimTables& tables, const std::string& folder,
                       const std::atomic<bool>* stop = nullptr);
// The scan's question: "Scan folder " + folder + " for X12 files?"; true for Yes.
bool confirmScan(Platform& port, const std::string& folder);
// CTL49700L: the question, then the scan. The summary text, "" when the user declined; `list` becomes the folder's
// files when the tables were written.
std::string scanDataFolder(Platform& port, ClaimTables& tables, const std::string& folder,
                           std::vector<ScannedFile>& list);

// CTL44900D: the scanned-file list from the file table in file-name order; the tables are created first when the
// file table does not exist. A table that cannot be read is a message and an empty list.
std::vector<ScannedFile> loadFileList(Platform& port, ClaimTables& tables);

}  // namespace edi::db
