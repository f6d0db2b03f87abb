// edi-tool scan and tables: the claims tables of the current directory written from a folder and printed as the
// Tables tab lists them.
#include <gtest/gtest.h>

#include "base/fileio.h"
#include "db/scan_fixtures.h"
#include "tool_run.h"

namespace edi {
namespace {

using test::TempDir;

TEST(DbCli, ScanWritesTheTablesOfTheCurrentDirectoryAndTablesPrintsThem) {
    TempDir data, work;
    test::writeDataFolder(data);
    ToolRun scan = toolIn(work, "scan '" + data.path().string() + "'");
    EXPECT_EQ(scan.status, 0) << scan.err;
    EXPECT_EQ(scan.out,
              "Scan Complete.\n7 Files.\n6 ISA Count.\nsbsxt01: 7 files\nsbsxt02: 1 997 sets\nsbsxt03: 11 837 service "
              "lines\nsbsxt04: 3 835 service lines\nsbsxt05: 3 277 items\n");
    EXPECT_EQ(scan.err, "") << "no progress line where standard error is no terminal";
    EXPECT_TRUE(isRegularFile(work.file("sbsxt03.dbf")));

    // Sort choice 1 by default (837: the subscriber's name, each line the names).
    ToolRun items = toolIn(work, "tables 837");
    EXPECT_EQ(items.status, 0) << items.err;
    EXPECT_TRUE(items.out.starts_with("ALPHA, ANN , \nBETA, ANN , \n")) << items.out;
    ToolRun byFile = toolIn(work, "tables 835 --order 8");
    EXPECT_EQ(byFile.out,
              "DOE, Q. JANE                                100.00    20240110\n"
              "DOE, Q. JANE                                60.00    20240111\n"
              "ROE, RITA                                   75.00    20240114\n");
    ToolRun item = toolIn(work, "tables 837 --order 8 --item 4");
    EXPECT_EQ(item.out,
              "Subscriber: ROE, RICHARD\nPatient: ROE, M. RITA\nPatient ID: C200\nClaim Amount: 75.00\n"
              "Procedure : 99212     D.O.S.: 20240114\nClaim #    2 in File : " +
                  data.file("a837.x12") + "\n");

    EXPECT_EQ(toolIn(work, "tables 837 --item 12").status, 1);
    EXPECT_EQ(toolIn(work, "tables 836").status, 2);
    EXPECT_EQ(toolIn(work, "tables 837 --order 9").status, 2);
    EXPECT_EQ(toolIn(work, "scan '" + data.file("a837.x12") + "'").status, 1) << "a file is no folder";
    // A damaged table is a message and exit status 1.
    work.write("sbsxt03.dbf", "damaged");
    ToolRun damaged = toolIn(work, "tables 837");
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("sbsxt03.dbf"), std::string::npos) << damaged.err;
    // Without tables there is nothing to list.
    TempDir empty;
    EXPECT_EQ(toolIn(empty, "tables 835").status, 1);
}

}  // namespace
}  // namespace edi
