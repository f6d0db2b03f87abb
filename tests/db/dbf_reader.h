#pragma once
// A dBase III reader of the tests' own, written from the format's description and sharing nothing with the program:
// it checks what another program would rely on (header, descriptors, record count against the file's size, the
// terminators) and hands out every field's bytes at its width.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace edi::test {

struct DbfField {
    std::string name;
    char type;
    int width;
    int decimals;
};

struct DbfFile {
    unsigned version = 0;
    int year = 0, month = 0, day = 0;
    std::uint32_t records = 0;
    std::uint16_t headerLength = 0, recordLength = 0;
    unsigned languageDriver = 0;
    std::vector<DbfField> fields;
    std::vector<std::string> deleted;              // each record's deletion flag
    std::vector<std::vector<std::string>> values;  // each record's fields, as stored
    bool endMark = false;                          // the byte 0x1A follows the last record
    std::string problem;                           // "" when the file reads as a dBase III table
};

inline DbfFile readDbf(const std::string& path) {
    DbfFile f;
    const std::string b = TempDir::read(path);
    auto u8 = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(b[i])); };
    auto u16 = [&](std::size_t i) { return static_cast<std::uint16_t>(u8(i) | (u8(i + 1) << 8)); };
    if (b.size() < 33) return f.problem = "shorter than a header", f;
    f.version = u8(0);
    f.year = 1900 + static_cast<int>(u8(1));
    f.month = static_cast<int>(u8(2));
    f.day = static_cast<int>(u8(3));
    f.records = u8(4) | (u8(5) << 8) | (u8(6) << 16) | (static_cast<std::uint32_t>(u8(7)) << 24);
    f.headerLength = u16(8);
    f.recordLength = u16(10);
    f.languageDriver = u8(29);
    std::size_t at = 32;
    int sum = 1;
    while (at < b.size() && b[at] != '\x0D') {
        if (at + 32 > b.size()) return f.problem = "descriptors run past the file", f;
        DbfField d;
        d.name = std::string(b.data() + at, 11).c_str();
        d.type = b[at + 11];
        d.width = static_cast<int>(u8(at + 16));
        d.decimals = static_cast<int>(u8(at + 17));
        sum += d.width;
        f.fields.push_back(d);
        at += 32;
    }
    if (at + 1 != f.headerLength) return f.problem = "header length does not end at the terminator", f;
    if (sum != f.recordLength) return f.problem = "record length is not the sum of the widths", f;
    const std::size_t end = f.headerLength + static_cast<std::size_t>(f.records) * f.recordLength;
    if (end > b.size()) return f.problem = "fewer records than the header says", f;
    for (std::uint32_t r = 0; r < f.records; ++r) {
        std::size_t p = f.headerLength + static_cast<std::size_t>(r) * f.recordLength;
        f.deleted.push_back(b.substr(p, 1));
        std::vector<std::string> row;
        ++p;
        for (const DbfField& d : f.fields) {
            row.push_back(b.substr(p, static_cast<std::size_t>(d.width)));
            p += static_cast<std::size_t>(d.width);
        }
        f.values.push_back(std::move(row));
    }
    f.endMark = b.size() == end + 1 && b[end] == '\x1A';
    return f;
}

}  // namespace edi::test
