// The claim tables in their dBase engine: the files as another program reads them, the views in key order, a scan
// that readers see only once it is complete, the size limit, damaged tables and the purge.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "base/fileio.h"
#include "db/claim_tables.h"
#include "db/dbf_file.h"
#include "dbf_reader.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace edi::db {
namespace {

using test::TempDir;

// A record of the 837 table with the fields the tests look at.
Record claimLine(const std::string& path, const std::string& subscriber, const std::string& patient,
                 const std::string& amount, const std::string& key, const std::string& procedure = "99213") {
    // Builds the Record at the Claims layout's width so every field exists; fields not set below
    // stay empty (field G reads back as 48 spaces). TableLayout::letter turns a column letter into
    // its position, e.g. 'I' is field 8 and 'S' is field 18.
    Record r(tableLayout(TableId::Claims).fields.size());
    r[0] = path;
    r[1] = "1001";
    r[2] = "1001";
    r[3] = "1001";
    r[4] = "   1";
    r[5] = "1000";
    r[TableLayout::letter('I')] = patient;
    r[TableLayout::letter('J')] = "CLM-" + subscriber;
    r[TableLayout::letter('K')] = subscriber;
    r[TableLayout::letter('O')] = "005010X222A1";
    r[TableLayout::letter('P')] = "123";
    // Field Q holds the key that findKey matches whole, so each line needs its own key to be
    // found.
    r[TableLayout::letter('Q')] = key;
    r[TableLayout::letter('R')] = "202401151200";
    // The amount goes in as text; the table stores it with two decimals, so "125.5" is written as
    // "      125.50" and "-7" as "       -7.00".
    r[TableLayout::letter('S')] = amount;
    r[TableLayout::letter('T')] = procedure;
    r[TableLayout::letter('U')] = "20240115";
    r[TableLayout::letter('V')] = "17";
    return r;
}

// Writes one complete scan: a single append of all records to the Claims table, then the commit,
// whose empty return means success. The ASSERTs only leave this helper on failure, so the calling
// test goes on.
void writeClaims(ClaimTables& tables, const std::vector<Record>& records) {
    std::string message;
    auto writer = tables.write(message);
    ASSERT_TRUE(writer) << message;
    ASSERT_EQ(writer->append(TableId::Claims, records, message), AppendStatus::Ok) << message;
    ASSERT_EQ(writer->commit(), "");
}

// Reads the whole view from position 0 to size()-1 in the given order and collects one field per
// record. If the view does not open, the failure is recorded and an empty list comes back.
std::vector<std::string> column(ClaimTables& tables, TableId table, int order, char letter) {
    std::string message;
    auto view = tables.open(table, order, message);
    EXPECT_TRUE(view) << message;
    std::vector<std::string> values;
    if (!view) return values;
    Record r;
    for (std::uint64_t i = 0; i < view->size(); ++i) {
        EXPECT_TRUE(view->read(i, r, message)) << message;
        values.push_back(fieldOf(r, letter));
    }
    return values;
}

// Numbers are rounded half away from zero at the decimal digits, as 1.005 to 1.01 and 9.995 to
// 10.00, and -0.001 loses its sign. Text that is not one number becomes all spaces. A value wider
// than the field, like the eleven characters of 99999999.99 in ten, fills the field with
// asterisks.
TEST(StoredFields, NumbersAreRightAlignedWithTheirDecimalsAndTextsPadded) {
    struct Case {
        std::string text;
        int width, decimals;
        std::string stored;
    };
    const Case cases[] = {
        {"125.5", 12, 2, "      125.50"}, {"100", 12, 2, "      100.00"},       {"-10", 10, 2, "    -10.00"},
        {".5", 10, 2, "      0.50"},      {"1.005", 10, 2, "      1.01"},       {"9.995", 10, 2, "     10.00"},
        {"-0.001", 10, 2, "      0.00"},  {"007", 11, 0, "          7"},        {"2.7", 11, 0, "          3"},
        {"", 12, 2, "            "},      {"12A", 12, 2, "            "},       {"1.2.3", 12, 2, "            "},
        {" 42 ", 8, 0, "      42"},       {"99999999.99", 10, 2, "**********"}, {"+3", 8, 0, "       3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(storedNumber(c.text, c.width, c.decimals), c.stored);
    }
    // A character field is cut or padded to its width and the date is written as given. The pieces
    // join with no separator: "ABCDE" + "AB   " + "20240115".
    std::string out;
    appendStoredField({"X", 'C', 5, 0}, "ABCDEFG", out);
    appendStoredField({"Y", 'C', 5, 0}, "AB", out);
    appendStoredField({"Z", 'D', 8, 0}, "20240115", out);
    EXPECT_EQ(out, "ABCDEAB   20240115");
}

TEST(ClaimTables, TablesAreDbaseFilesOtherProgramsRead) {
    TempDir dir;
    auto tables = dbaseTables(dir.path().string());
    EXPECT_FALSE(tables->exists());
    std::string message;
    auto writer = tables->write(message);
    ASSERT_TRUE(writer) << message;
    Record file(tableLayout(TableId::Files).fields.size());
    file = {"claims.x12", "20240115", "13:45:07", "2048", "1"};
    ASSERT_EQ(writer->append(TableId::Files, {file}, message), AppendStatus::Ok);
    const std::string path(300, 'p');  // longer than the field: cut at 255
    ASSERT_EQ(writer->append(TableId::Claims,
                             {claimLine(path, "DOE, J. JOHN", "DOE, JANE", "125.5", "KEY1"),
                              claimLine("/data/b.x12", "ROE, RICHARD", "ROE, RITA", "-7", "KEY2")},
                             message),
              AppendStatus::Ok);
    ASSERT_EQ(writer->commit(), "");
    EXPECT_TRUE(tables->exists());

    // readDbf reads the bytes directly rather than through the engine, so these checks hold for
    // any dBase reader. The record length of 724 counts the deletion-flag byte before each
    // record's fields.
    const test::DbfFile f = test::readDbf(dir.file("sbsxt03.dbf"));
    ASSERT_EQ(f.problem, "");
    EXPECT_EQ(f.version, 3u);
    EXPECT_GE(f.year, 2024);
    EXPECT_TRUE(f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= 31);
    EXPECT_EQ(f.languageDriver, 0x57u) << "Windows-1252";
    EXPECT_EQ(f.records, 2u);
    EXPECT_EQ(f.recordLength, 724u);
    EXPECT_TRUE(f.endMark);
    const TableLayout& layout = tableLayout(TableId::Claims);
    ASSERT_EQ(f.fields.size(), layout.fields.size());
    for (std::size_t i = 0; i < f.fields.size(); ++i) {
        SCOPED_TRACE(f.fields[i].name);
        EXPECT_EQ(f.fields[i].name, layout.fields[i].name);
        EXPECT_EQ(f.fields[i].type, layout.fields[i].type);
        EXPECT_EQ(f.fields[i].width, layout.fields[i].width);
        EXPECT_EQ(f.fields[i].decimals, layout.fields[i].decimals);
    }
    // Field 18 is S, the claim amount; its two decimals are why every stored amount shows two
    // places.
    EXPECT_EQ(f.fields[18].name, "SBSXT03S");
    EXPECT_EQ(f.fields[18].decimals, 2);
    // Every field's bytes at its width: texts padded on the right, numbers right-aligned with their decimals.
    const std::vector<std::string>& first = f.values[0];
    // A space in the deletion flag marks a live record.
    EXPECT_EQ(f.deleted[0], " ");
    EXPECT_EQ(first[0], std::string(255, 'p'));
    EXPECT_EQ(first[1], "1001");
    EXPECT_EQ(first[4], "   1");
    EXPECT_EQ(first[6], std::string(48, ' '));
    EXPECT_EQ(first[8], "DOE, JANE" + std::string(39, ' '));
    EXPECT_EQ(first[10], "DOE, J. JOHN" + std::string(36, ' '));
    // P is a number eleven wide with no decimals, so "123" is right-aligned.
    EXPECT_EQ(first[15], "        123");
    EXPECT_EQ(first[16], "KEY1" + std::string(64, ' '));
    EXPECT_EQ(first[17], "202401151200");
    EXPECT_EQ(first[18], "      125.50");
    EXPECT_EQ(first[19], "99213");
    EXPECT_EQ(first[20], "20240115");
    EXPECT_EQ(first[21], "          17");
    EXPECT_EQ(f.values[1][18], "       -7.00");

    // The Files table stores the date in a D field as eight digits; its numbers are right-aligned,
    // "2048" to width 11 and "1" to width 8.
    const test::DbfFile files = test::readDbf(dir.file("sbsxt01.dbf"));
    ASSERT_EQ(files.problem, "");
    EXPECT_EQ(files.fields[1].type, 'D');
    EXPECT_EQ(files.values[0][1], "20240115");
    EXPECT_EQ(files.values[0][3], "       2048");
    EXPECT_EQ(files.values[0][4], "       1");

    // Tables without records are headers and the end mark; every index file is there.
    const test::DbfFile acks = test::readDbf(dir.file("sbsxt02.dbf"));
    EXPECT_EQ(acks.problem, "");
    EXPECT_EQ(acks.records, 0u);
    EXPECT_TRUE(acks.endMark);
    // Each index of each table gets its own file named by indexFileName, even when its table is
    // empty.
    for (TableId t : kTables)
        for (const IndexLayout& x : tableLayout(t).indexes) EXPECT_TRUE(isRegularFile(dir.file(indexFileName(x))));
    EXPECT_TRUE(isRegularFile(dir.file("sbsxt03a.ndx")));
    EXPECT_TRUE(isRegularFile(dir.file("sbsxt049.ndx")));

    // Read back through the engine: character fields without their padding, numbers trimmed.
    std::string m;
    // With order -1 the view reads in the order the records were appended, so position 0 is the
    // first claim line.
    auto view = tables->open(TableId::Claims, -1, m);
    ASSERT_TRUE(view) << m;
    Record r;
    ASSERT_TRUE(view->read(0, r, m)) << m;
    EXPECT_EQ(fieldOf(r, 'K'), "DOE, J. JOHN");
    EXPECT_EQ(fieldOf(r, 'S'), "125.50");
    // Only trailing padding is dropped: E keeps the leading spaces it was written with.
    EXPECT_EQ(fieldOf(r, 'E'), "   1");
    EXPECT_EQ(fieldOf(r, 'H'), "");
    // Reading past the last record fails instead of returning an empty record.
    EXPECT_FALSE(view->read(2, r, m));
}

TEST(ClaimTables, OrdersFollowTheirIndexesAndEqualKeysKeepTheScanOrder) {
    TempDir dir;
    auto tables = dbaseTables(dir.path().string());
    std::vector<Record> lines;
    // Even lines get path /f0 and procedure Z9999, odd lines /f1 and A0001; patients run P5 down
    // to P0 and amounts 0 to 5. So order 6 lists ADAMS (3), BROWN (1, 4), WHITE (0, 2, 5), and
    // order 10 lists the odd lines before the even ones.
    const char* names[] = {"WHITE, W", "BROWN, B", "WHITE, W", "ADAMS, A", "BROWN, B", "WHITE, W"};
    for (int i = 0; i < 6; ++i)
        lines.push_back(claimLine("/f" + std::to_string(i % 2), names[i], "P" + std::to_string(5 - i),
                                  std::to_string(i), "KEY" + std::to_string(i), i % 2 ? "A0001" : "Z9999"));
    writeClaims(*tables, lines);
    struct Case {
        int order;
        char letter;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Subscriber name (K): equal names in the order the records were written (amounts 0, 2, 5).
        {6, 'S', {"3.00", "1.00", "4.00", "0.00", "2.00", "5.00"}},
        {4, 'I', {"P0", "P1", "P2", "P3", "P4", "P5"}},  // patient name
        {1, 'A', {"/f0", "/f0", "/f0", "/f1", "/f1", "/f1"}},
        {10, 'S', {"1.00", "3.00", "5.00", "0.00", "2.00", "4.00"}},  // procedure (T)
        {8, 'S', {"0.00", "1.00", "2.00", "3.00", "4.00", "5.00"}},   // the empty field M: the records' order
        {99, 'S', {"0.00", "1.00", "2.00", "3.00", "4.00", "5.00"}},  // no such order: the records' order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("order " + std::to_string(c.order));
        EXPECT_EQ(column(*tables, TableId::Claims, c.order, c.letter), c.expected);
    }
    Record r;
    std::string m;
    // The key must match whole. A key that is not there returns false and leaves the message
    // empty, unlike a damaged table, which always sets a message.
    ASSERT_TRUE(tables->findKey(TableId::Claims, "KEY4", r, m)) << m;
    EXPECT_EQ(fieldOf(r, 'S'), "4.00");
    EXPECT_FALSE(tables->findKey(TableId::Claims, "KEY", r, m)) << "a key is found whole, not by its beginning";
    EXPECT_EQ(m, "");
}

TEST(ClaimTables, ReadersSeeTheLastCompleteScan) {
    TempDir dir;
    auto tables = dbaseTables(dir.path().string());
    writeClaims(*tables, {claimLine("/old", "OLD, A", "", "1", "K1")});
    std::string m;
    // This view is opened on the first scan and kept across the later ones to show that it still
    // reads that scan.
    auto before = tables->open(TableId::Claims, 6, m);
    ASSERT_TRUE(before) << m;

    // A scan dropped without its commit changes nothing and leaves no file behind.
    auto names = [&] {
        std::vector<std::string> n;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) n.push_back(e.path().filename());
        std::sort(n.begin(), n.end());
        return n;
    };
    const std::vector<std::string> files = names();
    // The test expects the five table files and 38 index files.
    EXPECT_EQ(files.size(), 5u + 38u);
    {
        // The writer is dropped at the end of this block without a commit. While it is open,
        // readers still see the committed scan.
        auto writer = tables->write(m);
        ASSERT_TRUE(writer);
        ASSERT_EQ(writer->append(TableId::Claims, {claimLine("/new", "NEW, B", "", "2", "K2")}, m), AppendStatus::Ok);
        EXPECT_EQ(column(*tables, TableId::Claims, 6, 'K'), std::vector<std::string>{"OLD, A"});
    }
    EXPECT_EQ(names(), files);
    EXPECT_EQ(column(*tables, TableId::Claims, 6, 'K'), std::vector<std::string>{"OLD, A"});

    // Only a commit replaces what readers see, and it ends with the same set of file names.
    writeClaims(*tables, {claimLine("/new", "NEW, B", "", "2", "K2"), claimLine("/new", "NEW, C", "", "3", "K3")});
    EXPECT_EQ(column(*tables, TableId::Claims, 6, 'K'), (std::vector<std::string>{"NEW, B", "NEW, C"}));
    EXPECT_EQ(names(), files);
    // A view opened before keeps reading the scan it was opened on.
    Record r;
    // The earlier view still holds the single record of the scan it was opened on.
    ASSERT_EQ(before->size(), 1u);
    ASSERT_TRUE(before->read(0, r, m)) << m;
    EXPECT_EQ(fieldOf(r, 'K'), "OLD, A");
}

TEST(ClaimTables, ATableStopsCleanlyAtItsSizeLimit) {
    TempDir dir;
    DbaseOptions options;
    // Room for the header and three records of 724 bytes.
    const std::uint64_t header = 32 + 32 * 22 + 1;
    options.maxTableBytes = header + 3 * 724 + 1;
    auto tables = dbaseTables(dir.path().string(), options);
    std::string m;
    auto writer = tables->write(m);
    ASSERT_TRUE(writer);
    EXPECT_EQ(
        writer->append(TableId::Claims, {claimLine("/a", "A", "", "1", "K1"), claimLine("/a", "B", "", "2", "K2")}, m),
        AppendStatus::Ok);
    // Two more records would make four, past the limit. The whole batch is refused and none of it
    // is kept, since the single append after it still fits.
    EXPECT_EQ(
        writer->append(TableId::Claims, {claimLine("/b", "C", "", "3", "K3"), claimLine("/b", "D", "", "4", "K4")}, m),
        AppendStatus::Full);
    EXPECT_NE(m.find("sbsxt03.dbf"), std::string::npos) << m;
    EXPECT_EQ(writer->append(TableId::Claims, {claimLine("/b", "C", "", "3", "K3")}, m), AppendStatus::Ok);
    EXPECT_EQ(writer->append(TableId::Claims, {claimLine("/b", "D", "", "4", "K4")}, m), AppendStatus::Full);
    // The two refusals left exactly the three records that fit.
    EXPECT_EQ(writer->count(TableId::Claims), 3u);
    ASSERT_EQ(writer->commit(), "");
    const test::DbfFile f = test::readDbf(dir.file("sbsxt03.dbf"));
    EXPECT_EQ(f.problem, "");
    EXPECT_EQ(f.records, 3u);
    EXPECT_TRUE(f.endMark);
    // The file reaches the limit exactly, end mark included.
    EXPECT_EQ(std::filesystem::file_size(dir.file("sbsxt03.dbf")), options.maxTableBytes);
    EXPECT_EQ(column(*tables, TableId::Claims, 6, 'K'), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(ClaimTables, DamagedTablesAreMessagesNeverCrashes) {
    TempDir dir;
    auto tables = dbaseTables(dir.path().string());
    writeClaims(*tables, {claimLine("/a", "A", "", "1", "K1"), claimLine("/a", "B", "", "2", "K2")});
    const std::string path = dir.file("sbsxt03.dbf");
    const std::string good = TempDir::read(path);
    // The Fees or other table's file has a valid header but a different layout, which is the
    // "another table's layout" case.
    const std::string otherLayout = TempDir::read(dir.file("sbsxt05.dbf"));
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"empty", "", "not a dBase table"},
        {"text", "ISA*00*this is no table at all", "not a dBase table"},
        {"another table's layout", otherLayout, "not those of sbsxt03"},
        {"cut short", good.substr(0, good.size() - 400), "cut short"},
        {"header only", good.substr(0, 32), "not those of sbsxt03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the Claims file. Opening must fail with a message that names the
        // file and the problem.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        std::string m;
        EXPECT_FALSE(tables->open(TableId::Claims, 6, m));
        EXPECT_NE(m.find(c.says), std::string::npos) << m;
        EXPECT_NE(m.find("sbsxt03.dbf"), std::string::npos) << m;
        Record r;
        m.clear();
        // findKey on the damaged table fails too, and unlike a missing key it sets a message.
        EXPECT_FALSE(tables->findKey(TableId::Claims, "K1", r, m));
        EXPECT_FALSE(m.empty());
    }
    // Bytes changed at random in a sound table and its index: whatever the reads find, they end.
    std::mt19937 rng(3);
    const std::string index = TempDir::read(dir.file("sbsxt035.ndx"));
    for (int round = 0; round < 200; ++round) {
        std::string t = good, x = index;
        // Four random bytes change in the table and four in the index. Every third round also cuts
        // the table short and every fifth round the index.
        for (int i = 0; i < 4; ++i) t[rng() % t.size()] = static_cast<char>(rng());
        for (int i = 0; i < 4; ++i) x[rng() % x.size()] = static_cast<char>(rng());
        if (round % 3 == 0) t.resize(rng() % t.size());
        if (round % 5 == 0) x.resize(rng() % x.size());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << t;
        std::ofstream(dir.file("sbsxt035.ndx"), std::ios::binary | std::ios::trunc) << x;
        std::string m;
        if (auto view = tables->open(TableId::Claims, 6, m)) {
            Record r;
            // Results are ignored; the test only needs open and read to return on whatever they
            // find.
            for (std::uint64_t i = 0; i < std::min<std::uint64_t>(view->size(), 10); ++i) view->read(i, r, m);
        }
    }
    // The next scan writes them anew.
    writeClaims(*tables, {claimLine("/a", "A", "", "1", "K1")});
    EXPECT_EQ(column(*tables, TableId::Claims, 6, 'K'), std::vector<std::string>{"A"});
}

#ifndef _WIN32
// Holds a read lock on `path` in another process until the returned pipe is closed; the child's pid in `child`.
int holdInAnotherProcess(const std::string& path, pid_t& child) {
    // The ready pipe carries the child's one-byte lock result to the parent. The release pipe
    // keeps the child waiting in read until the parent closes its write end, which ends the read
    // at end of file.
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return -1;
    child = fork();
    if (child == 0) {
        close(release[1]);
        close(ready[0]);
        int fd = ::open(path.c_str(), O_RDONLY);
        // A zeroed flock with SEEK_SET covers the whole file, since a length of 0 reaches to its
        // end.
        struct flock lock {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        const bool locked = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0;
        char c = locked ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        (void)!read(release[0], &c, 1);
        // _exit ends the child without running the parent's exit handlers or test teardown that
        // fork copied.
        _exit(0);
    }
    char c = 0;
    (void)!read(ready[0], &c, 1);
    close(ready[0]);
    close(ready[1]);
    close(release[0]);
    // Keeping release[1] open keeps the child holding the lock; the caller closes it to let the
    // child go.
    return c == 'y' ? release[1] : -1;
}

TEST(ClaimTables, APurgeEmptiesEveryTableOrTellsWhichOneAnotherProgramHolds) {
    TempDir dir;
    auto tables = dbaseTables(dir.path().string());
    writeClaims(*tables, {claimLine("/a", "A", "", "1", "K1")});
    // A view of this program does not stop its own purge; another program's lock does.
    std::string m;
    auto view = tables->open(TableId::Claims, 6, m);
    ASSERT_TRUE(view);
    pid_t child = 0;
    int release = holdInAnotherProcess(dir.file("sbsxt03.dbf"), child);
    ASSERT_GE(release, 0);
    // The purge runs while the other process holds the Claims file. It must fail and name that
    // file, and our own open view must not be what stops it.
    const std::string problem = tables->purge();
    // Releases the lock and reaps the child before the checks, so the second purge finds the file
    // free.
    close(release);
    waitpid(child, nullptr, 0);
    EXPECT_NE(problem.find("sbsxt03.dbf is open in another program"), std::string::npos) << problem;
    // The failed purge left every table as it was, not some tables emptied and others not.
    EXPECT_EQ(column(*tables, TableId::Claims, 6, 'K'), std::vector<std::string>{"A"}) << "nothing was purged";

    EXPECT_EQ(tables->purge(), "");
    EXPECT_TRUE(column(*tables, TableId::Claims, 6, 'K').empty());
    // The purged table is still a valid dBase file, now with no records.
    const test::DbfFile f = test::readDbf(dir.file("sbsxt03.dbf"));
    EXPECT_EQ(f.problem, "");
    EXPECT_EQ(f.records, 0u);
}
#endif

}  // namespace
}  // namespace edi::db
