// The folder scan: the summary, the records of each table from a folder of real-looking files, the record keys, a
// table that reaches its size limit, and a scan of every file of the corpus.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/fileio.h"
#include "db/folder_scan.h"
#include "dbf_reader.h"
#include "scan_fixtures.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"
#include "x12/reader.h"

namespace edi::db {
namespace {

namespace fs = std::filesystem;
using test::ScriptPlatform;
using test::TempDir;

// Every record of `table` in the order the scan wrote them.
std::vector<Record> records(ClaimTables& tables, TableId table) {
    std::string m;
    auto view = tables.open(table, -1, m);
    EXPECT_TRUE(view) << m;
    std::vector<Record> out;
    Record r;
    for (std::uint64_t i = 0; view && i < view->size(); ++i) {
        EXPECT_TRUE(view->read(i, r, m)) << m;
        out.push_back(r);
    }
    return out;
}

// The fields named by `letters` of a record, joined with "|".
std::string fields(const Record& r, std::string_view letters) {
    std::string s;
    for (char c : letters) {
        if (!s.empty()) s += '|';
        s += fieldOf(r, c);
    }
    return s;
}

std::string withoutDotsAndBlanks(std::string path) {
    std::erase(path, '.');
    std::erase(path, ' ');
    return path;
}

// The stored position of the row whose text is `segment` in the loaded file.
std::string positionOf(const std::string& file, const std::string& segment) {
    ScriptPlatform port;
    x12::LoadResult l = x12::loadFile(port, file);
    for (std::size_t r = 1; r <= l.store.size(); ++r)
        if (l.store.displayText(r) == segment) return std::to_string(l.store.segPos(r));
    return "?";
}

TEST(FolderScan, EveryTableIsWrittenFromTheFolder) {
    TempDir data, work;
    const std::string folder = test::writeDataFolder(data);
    auto tables = dbaseTables(work.path().string());
    ScriptPlatform port;
    port.answerYesNo(true);
    std::vector<ScannedFile> list;
    EXPECT_EQ(scanDataFolder(port, *tables, folder, list), "Scan Complete.\n7 Files.\n6 ISA Count.\n");
    ASSERT_EQ(port.questions.size(), 1u);
    EXPECT_EQ(port.questions[0].question, "Scan folder " + folder + " for X12 files?");
    EXPECT_EQ(port.questions[0].title, "Scan Data Folder?");
    EXPECT_TRUE(port.messages.empty()) << port.messages.front().text;

    // The file table and the scanned-file list: every file in name order with its X12 flag and size.
    const std::vector<Record> files = records(*tables, TableId::Files);
    ASSERT_EQ(files.size(), 7u);
    ASSERT_EQ(list.size(), 7u);
    std::vector<std::string> flags;
    for (const Record& r : files) flags.push_back(fields(r, "AE"));
    EXPECT_EQ(flags, (std::vector<std::string>{"a837.x12|1", "b835.x12|1", "c277.x12|1", "d997.x12|1", "e.txt|0",
                                               "f_interchanges.x12|1", "g_sets.x12|1"}));
    EXPECT_EQ(fieldOf(files[4], 'D'), "20");
    EXPECT_EQ(fieldOf(files[4], 'B').size(), 8u);
    EXPECT_EQ(fieldOf(files[4], 'C').size(), 8u);
    EXPECT_EQ(list[0].name, "a837.x12");
    EXPECT_TRUE(list[0].x12) << "a byte-order mark before ISA";
    EXPECT_EQ(loadFileList(port, *tables).size(), 7u);

    const std::string a837 = data.file("a837.x12"), d997 = data.file("d997.x12");
    const std::vector<Record> acks = records(*tables, TableId::Acks);
    ASSERT_EQ(acks.size(), 1u);
    EXPECT_EQ(fields(acks[0], "ABCDFG"), d997 + "|1001|1001|1001|40731|Accepted (Functional Group Response)");
    EXPECT_EQ(fieldOf(acks[0], 'E'), recordKey(d997, 56, 1, 1, 0));

    // 837: the first claim's lines 1, 2 and 4 (line 3 has no procedure) with one key and claim number; the second
    // claim's patient is its dependent.
    const std::vector<Record> claims = records(*tables, TableId::Claims);
    ASSERT_EQ(claims.size(), 11u);
    const std::string key1 = recordKey(a837, 68, 1, 1, 1);
    if (withoutDotsAndBlanks(a837).size() <= 48) {
        EXPECT_EQ(key1, withoutDotsAndBlanks(a837) + "10011001100110011000");
    }
    const std::string hl2 = positionOf(a837, "HL*2*1*22*0");
    const std::string first = "|1001|1001|1001|   1|1000||";
    EXPECT_EQ(fields(claims[0], "ABCDEFGH") + "|" + fields(claims[0], "IJKLMNOPQRSTUV"),
              a837 + first + "|,|C100|DOE, Q. JOHN||||005010X222A1|" + hl2 + "|" + key1 +
                  "|202401151345|100.00|99213|20240110|9");
    EXPECT_EQ(fields(claims[1], "EQSTU"), "   1|" + key1 + "|60.00|85025|20240111");
    EXPECT_EQ(fields(claims[2], "EQSTU"), "   1|" + key1 + "|100.00|36415|20240113");
    EXPECT_EQ(fields(claims[3], "EIJKQST"),
              "   2|ROE, M. RITA|C200|ROE, RICHARD|" + recordKey(a837, 68, 1, 1, 2) + "|75.00|99212");
    // Two interchanges, and two sets of one group: each claim read from its own interchange or set.
    const std::string f = data.file("f_interchanges.x12"), g = data.file("g_sets.x12");
    std::vector<std::string> cut;
    for (std::size_t i = 4; i < claims.size(); ++i) cut.push_back(fields(claims[i], "BDEKTQ"));
    EXPECT_EQ(cut, (std::vector<std::string>{
                       "1001|1001|   1|FIRST, ANN|99211|" + recordKey(f, 68, 1, 1, 1),
                       "1002|1001|   1|SECOND, ANN|99211|" + recordKey(f, 68, 2, 1, 1),
                       "1002|1001|   1|SECOND, ANN|99212|" + recordKey(f, 68, 2, 1, 1),
                       "1001|1001|   1|ALPHA, ANN|99211|" + recordKey(g, 68, 1, 1, 1),
                       "1001|1002|   1|BETA, ANN|99211|" + recordKey(g, 68, 1, 2, 1),
                       "1001|1002|   1|BETA, ANN|99212|" + recordKey(g, 68, 1, 2, 1),
                       "1001|1002|   1|BETA, ANN|99213|" + recordKey(g, 68, 1, 2, 1),
                   }));

    // 835: one record per service line, with the claim payment's names and numbers and the file's trace number.
    const std::string b835 = data.file("b835.x12");
    const std::vector<Record> remits = records(*tables, TableId::Remittances);
    ASSERT_EQ(remits.size(), 3u);
    EXPECT_EQ(fields(remits[0], "ABDEIKLNPRSTUVW"), b835 + "|1001|1001|   1|DOE, Q. JANE|DOE, JOHN|PCN1|TRACE123|" +
                                                        positionOf(b835, "CLP*PCN1*1*160*120**12*ICN1") +
                                                        "|99213|20240110|100.00|90.00|80.00|9");
    EXPECT_EQ(fields(remits[1], "EQRTUV"), "   1|" + recordKey(b835, 68, 1, 1, 1) + "|85025|60.00|50.00|40.00");
    EXPECT_EQ(fields(remits[2], "EIKLRTUVW"), "   2|ROE, RITA|,|PCN2|99212|75.00||75.00|18");

    // 277: one record per subscriber level; the third subscriber's patient is his dependent.
    const std::string c277 = data.file("c277.x12");
    const std::vector<Record> statuses = records(*tables, TableId::Statuses);
    ASSERT_EQ(statuses.size(), 3u);
    std::vector<std::string> subscribers;
    for (const Record& r : statuses) subscribers.push_back(fields(r, "EIKQ"));
    EXPECT_EQ(subscribers, (std::vector<std::string>{"1001|,|SMITH, FRED|" + recordKey(c277, 68, 1, 1, 1),
                                                     "1002|,|JONES, MARY|" + recordKey(c277, 68, 1, 1, 2),
                                                     "1003|MANN, JOSEPH|MANN, JOHN|" + recordKey(c277, 68, 1, 1, 3)}));
    EXPECT_EQ(fieldOf(statuses[0], 'P'), positionOf(c277, "HL*4*3*22*0"));

    // The meter: one per 837 and 835 set, titled with the share of the folder's X12 files done before it.
    auto opened = [&](const std::string& event) {
        return std::find(port.meterEvents.begin(), port.meterEvents.end(), event) != port.meterEvents.end();
    };
    EXPECT_TRUE(opened("open|Please Wait....0.00% Complete|Processing 837 Data "));
    EXPECT_TRUE(opened("open|Please Wait....16.67% Complete|Processing 835 Data "));
}

TEST(FolderScan, DeclinedEmptyAndUnreadableFolders) {
    TempDir data, work;
    test::writeDataFolder(data);
    auto tables = dbaseTables(work.path().string());
    ScriptPlatform port;
    port.answerYesNo(false);
    std::vector<ScannedFile> list;
    EXPECT_EQ(scanDataFolder(port, *tables, data.path().string(), list), "");
    EXPECT_FALSE(tables->exists()) << "nothing is written when the user declines";

    // An empty folder gives empty tables and zero counts.
    TempDir empty;
    port.answerYesNo(true);
    EXPECT_EQ(scanDataFolder(port, *tables, empty.path().string(), list), "Scan Complete.\n0 Files.\n0 ISA Count.\n");
    EXPECT_TRUE(tables->exists());
    for (TableId t : kTables) EXPECT_TRUE(records(*tables, t).empty());

    // The start-up load creates the tables where there are none and reads the file list where they are.
    TempDir fresh;
    auto none = dbaseTables(fresh.path().string());
    EXPECT_TRUE(loadFileList(port, *none).empty());
    EXPECT_TRUE(none->exists());
    EXPECT_TRUE(isRegularFile(fresh.file("sbsxt01.dbf")));
    // A damaged file table is a message and an empty list.
    fresh.write("sbsxt01.dbf", "not a table");
    EXPECT_TRUE(loadFileList(port, *none).empty());
    ASSERT_FALSE(port.messages.empty());
    EXPECT_NE(port.messages.back().text.find("sbsxt01.dbf"), std::string::npos);
}

TEST(FolderScan, ATableAtItsSizeLimitStopsTheScanAtTheFileItReached) {
    TempDir data, work;
    const std::string folder = test::writeDataFolder(data);
    DbaseOptions options;
    // The 837 table takes six of its eleven records: a837's four and f_interchanges' first two.
    options.maxTableBytes = 32 + 32 * 22 + 1 + 6 * 724 + 1;
    auto tables = dbaseTables(work.path().string(), options);
    ScriptPlatform port;
    ScanOutcome outcome = scanFolder(port, *tables, folder);
    EXPECT_TRUE(outcome.committed);
    ASSERT_EQ(port.messages.size(), 1u);
    const std::string& said = port.messages[0].text;
    EXPECT_NE(said.find("sbsxt03.dbf"), std::string::npos) << said;
    EXPECT_NE(said.find(data.file("f_interchanges.x12")), std::string::npos) << said;
    EXPECT_NE(said.find("server engine has no such limit"), std::string::npos) << said;
    EXPECT_FALSE(outcome.stopped.empty());
    // The tables are whole: a record count that matches the file, every file before the one reached.
    const test::DbfFile f = test::readDbf(work.file("sbsxt03.dbf"));
    EXPECT_EQ(f.problem, "");
    EXPECT_TRUE(f.endMark);
    EXPECT_LE(f.records, 6u);
    EXPECT_GE(f.records, 4u);
    EXPECT_EQ(records(*tables, TableId::Claims).size(), f.records);
    EXPECT_EQ(records(*tables, TableId::Remittances).size(), 3u) << "files before the one reached are whole";
    EXPECT_EQ(records(*tables, TableId::Files).size(), 7u);
}

TEST(FolderScan, RecordKeysKeepTheirNumbersAndStayApartForLongPaths) {
    struct Case {
        std::string path;
        std::size_t width, k, s, item;
        std::string key;
    };
    const Case cases[] = {
        {"C:\\claims\\jan 2024.x12", 68, 1, 1, 1,
         "C:\\claims\\jan2024x12"
         "10011001100110011000"},
        {"/d/a.x12", 56, 2, 3, 0,
         "/d/ax12"
         "10021001100310001000"},
        {"/d/a.x12", 68, 1, 1, 12345,
         "/d/ax12"
         "100110011001133451000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(recordKey(c.path, c.width, c.k, c.s, c.item), c.key);
    }
    const std::string a = "/home/billing/clearinghouse/incoming/2024/january/week-02/batch-0117.x12";
    const std::string b = "/home/billing/clearinghouse/archive/2023/january/week-02/batch-0117.x12";
    const std::string ka = recordKey(a, 68, 1, 1, 7), kb = recordKey(b, 68, 1, 1, 7);
    EXPECT_EQ(ka.size(), 68u);
    EXPECT_TRUE(ka.ends_with("10011001100110071000")) << ka;
    EXPECT_NE(ka.find("batch-0117x12~"), std::string::npos) << ka;
    EXPECT_NE(ka, kb) << "two files with the same end keep their own keys";
    EXPECT_EQ(recordKey(a, 56, 1, 1, 0).size(), 56u);
    EXPECT_EQ(personName("DOE", "Q", "JOHN"), "DOE, Q. JOHN");
    EXPECT_EQ(personName("DOE", "", "JOHN"), "DOE, JOHN");
    EXPECT_EQ(personName("", "", ""), ", ");
}

TEST(FolderScan, EveryCorpusFileInOneFolder) {
    const fs::path corpus = fs::path(EDI_CORPUS_DIR) / "x12";
    if (!fs::is_directory(corpus)) GTEST_SKIP() << "the corpus is not beside the repository (" << corpus << ")";
    TempDir data, work;
    std::size_t files = 0, isa = 0;
    for (const auto& e : fs::recursive_directory_iterator(corpus)) {
        if (!e.is_regular_file()) continue;
        // Files of every subfolder side by side, named after their subfolder so none replaces another.
        std::string name = fs::relative(e.path(), corpus).string();
        std::replace(name.begin(), name.end(), '/', '_');
        fs::copy_file(e.path(), data.path() / name);
        std::string head = TempDir::read(e.path().string()).substr(0, 6);
        if (head.starts_with("\xEF\xBB\xBF")) head.erase(0, 3);
        std::transform(head.begin(), head.end(), head.begin(), [](char c) { return static_cast<char>(toupper(c)); });
        ++files;
        isa += head.starts_with("ISA");
    }
    auto tables = dbaseTables(work.path().string());
    ScriptPlatform port;
    ScanOutcome outcome = scanFolder(port, *tables, data.path().string());
    EXPECT_TRUE(outcome.committed) << outcome.stopped;
    EXPECT_EQ(outcome.summary,
              "Scan Complete.\n" + std::to_string(files) + " Files.\n" + std::to_string(isa) + " ISA Count.\n");
    EXPECT_EQ(records(*tables, TableId::Files).size(), files);
    for (TableId t : kTables) {
        SCOPED_TRACE(tableLayout(t).name);
        EXPECT_EQ(test::readDbf(work.file(tableFileName(t))).problem, "");
    }

    // A sample of the records, checked against the files by hand.
    auto of = [&](TableId table, const std::string& name) {
        std::vector<Record> mine;
        for (Record& r : records(*tables, table))
            if (fieldOf(r, 'A') == data.file(name)) mine.push_back(std::move(r));
        return mine;
    };
    const std::vector<Record> ambulance = of(TableId::Claims, "837P_badx12__X222-ambulance.edi");
    ASSERT_EQ(ambulance.size(), 4u);
    std::vector<std::string> lines;
    for (const Record& r : ambulance) lines.push_back(fields(r, "EJKORSTU"));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "   1|051068|JONES, A. SARAH|005010X222A1|200502081112|700.00|A0427|20050208",
                         "   1|051068|JONES, A. SARAH|005010X222A1|200502081112|8.20|A0425|20050208",
                         "   1|051068|JONES, A. SARAH|005010X222A1|200502081112|46.00|A0422|20050208",
                         "   1|051068|JONES, A. SARAH|005010X222A1|200502081112|12.30|A0382|20050208",
                     }));
    const std::vector<Record> check = of(TableId::Remittances, "835_badx12__X221-multiple-claims-single-check.edi");
    ASSERT_GE(check.size(), 7u);
    EXPECT_EQ(fields(check[0], "EIKLNRSTUV"), "   1|DOE, SANDY|,|7722337|12345|D0120|20140324|46.00|25.00|25.00");
    EXPECT_EQ(fields(check[4], "ERTV"), "   1|D1110|73.00|49.00");
    EXPECT_EQ(fields(check[5], "EIKR"), "   2|DOE, SALLY|DOE, JOHN|D0120");
    const std::vector<Record> ack = of(TableId::Acks, "997_pyx12__835_simple.997.base");
    ASSERT_EQ(ack.size(), 1u);
    EXPECT_EQ(fields(ack[0], "FG"), "40731|Accepted (Functional Group Response)");
    const std::vector<Record> status = of(TableId::Statuses, "277_lfh__demo.277");
    ASSERT_EQ(status.size(), 3u);
    EXPECT_EQ(fields(status[2], "EIK"), "1003|MANN, JOSEPH|MANN, JOHN");
}

}  // namespace
}  // namespace edi::db
