/*
 * naiveScan walks the file from start one character at a time and fills a preallocated table of
 * capacity rows. At each segment's first element separator it records the trimmed id and a level
 * taken from the first table prefix the id begins with. At each terminator the text read so far
 * becomes the row's segText and the next row begins. After every character the loop-id rules run
 * again on the trimmed text, so a row's loop id can change as more of the segment arrives. An id
 * remembered from NM1, CLM and LX rows carries to later N3, N4, DMG and similar rows.
 */
#pragma once
// A literal, character-at-a-time implementation of the loader's scan: after every character the loop rules are
// tested against the whole accumulated text. It is slow on purpose and serves as the oracle that the fast loader
// must match row for row.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "x12/elements.h"

namespace edi::test {

struct NaiveRow {
    std::string segId, segText, level, loopId;
    // INT64_MIN marks a row with no position; only HL and CLP rows get one.
    std::int64_t segPos = INT64_MIN;
};

inline bool naiveStartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// E is the element separator and T the segment terminator. firstLoop is the id given to PER*IC and
// NM1*41 rows.
inline std::vector<NaiveRow> naiveScan(const std::string& file, std::size_t capacity, char E, char T,
                                       const std::string& firstLoop, std::size_t start = 0) {
    std::vector<NaiveRow> rows(capacity);
    std::string acc, remembered;
    // r is the 1-based number of the row being filled.
    std::size_t r = 1;
    bool hasId = false;
    int current = 0;
    const std::vector<std::pair<std::string, int>> levels = {
        {"ISA", 1},  {"GS", 2},   {"ST", 3},   {"BHT", 4},  {"REF", -1}, {"NM1", -1}, {"PER", -1},
        {"HL", -1},  {"CLP", -1}, {"N3", -1},  {"N4", -1},  {"SBR", 6},  {"PAT", 7},  {"DMG", -1},
        {"CLM", 8},  {"HI", -1},  {"PRV", -1}, {"DTP", -1}, {"LX", 9},   {"SV1", -1}, {"SV2", -1},
        {"SV3", -1}, {"SVC", -1}, {"SE", 3},   {"GE", 2},   {"IEA", 1}};
    const std::string e(1, E);
    const std::string perIC = "PER" + e + "IC", nm41 = "NM1" + e + "41", nm40 = "NM1" + e + "40",
                      nm85 = "NM1" + e + "85", nm87 = "NM1" + e + "87", ref1C = "REF" + e + "1C",
                      nmIL = "NM1" + e + "IL", nmPR = "NM1" + e + "PR", prvPT = "PRV" + e + "PT";
    // A zero capacity returns at once, before rows[r - 1] could be read.
    if (capacity == 0) return rows;
    for (std::size_t i = start; i < file.size(); ++i) {
        char c = file[i];
        // Commas are read as spaces, both in ids and in the stored text.
        if (c == ',') c = ' ';
        if (c == E && !hasId) {
            std::size_t b = acc.find_first_not_of(" \t\r\n");
            std::string id = b == std::string::npos ? "" : acc.substr(b);
            while (!id.empty() && id.back() == ' ') id.pop_back();
            NaiveRow& row = rows[r - 1];
            row.segId = id;
            for (const auto& [code, lv] : levels) {
                if (naiveStartsWith(id, code)) {
                    // A negative level makes the segment inherit the current level. A positive one
                    // also becomes the current level for the segments that follow, so a REF after
                    // BHT gets 4.
                    if (lv < 0) {
                        row.level = std::to_string(current);
                    } else {
                        row.level = std::to_string(lv);
                        current = lv;
                    }
                    break;
                }
            }
            // The position is 1-based and points at the id's first letter: for "HL*" at the file's
            // start the separator is at i = 2, giving 3 - 2 = 1. It counts from the start of the
            // file, not from start.
            if (id == "HL") row.segPos = static_cast<std::int64_t>(i + 1) - 2;
            if (id == "CLP") row.segPos = static_cast<std::int64_t>(i + 1) - 3;
            hasId = true;
            // The separator stays in acc, so segText holds the id followed by the element
            // separator.
            acc += c;
        } else if (c == T) {
            rows[r - 1].segText = acc;
            acc.clear();
            hasId = false;
            ++r;
        } else {
            acc += c;
        }
        // Filling stops as soon as the row after the last one has been opened.
        if (r > capacity) break;
        std::size_t b = acc.find_first_not_of(" \t\r\n");
        std::string_view t = b == std::string::npos ? std::string_view() : std::string_view(acc).substr(b);
        NaiveRow& row = rows[r - 1];
        NaiveRow* prev = r > 1 ? &rows[r - 2] : nullptr;
        // Gives the HL row just before and this row the same id, but only while that HL row still
        // holds the placeholder dashes.
        auto relabel = [&](const std::string& to) {
            if (prev && prev->loopId == "---------") prev->loopId = row.loopId = to;
        };
        if (naiveStartsWith(t, perIC) || naiveStartsWith(t, nm41))
            row.loopId = remembered = firstLoop;
        else if (naiveStartsWith(t, nm40))
            row.loopId = remembered = "1000B";
        else if (naiveStartsWith(t, nm85) || naiveStartsWith(t, nm87) || naiveStartsWith(t, ref1C))
            row.loopId = remembered = "2010AA";
        else if (naiveStartsWith(t, nmIL))
            row.loopId = remembered = "2010BA";
        else if (naiveStartsWith(t, nmPR))
            row.loopId = remembered = "2010BB";
        else if (naiveStartsWith(t, "CLM"))
            row.loopId = remembered = "2300";
        else if (naiveStartsWith(t, "LX"))
            row.loopId = remembered = "2400";
        else if (naiveStartsWith(t, "HL"))
            row.loopId = "---------";
        else if (naiveStartsWith(t, prvPT))
            relabel("2000A");
        else if (naiveStartsWith(t, "SBR") || naiveStartsWith(t, "PAT"))
            relabel("2000B");
        else {
            // A PRV row first takes the remembered id here while only "PRV" has been read. Once
            // "PRV*PT" is read, relabel replaces it only when the row before is still the
            // placeholder HL row.
            for (const char* code : {"N3", "N4", "DMG", "HI", "SV1", "SV2", "SV3", "DTP", "PRV"}) {
                if (naiveStartsWith(t, code)) {
                    row.loopId = remembered;
                    break;
                }
            }
        }
    }
    return rows;
}

}  // namespace edi::test
