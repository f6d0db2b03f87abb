// The export's own reading of "vx.ini" and "separate.dat".
#include "exports/export_settings.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace edi::exports {
namespace {

using edi::test::TempDir;

TEST(ExportSettings, KeyedSettingsAndSwitches) {
    struct Case {
        const char* text;
        std::int64_t maxFields;
        const char* encoding;
        bool drop;
        bool debug;
    } cases[] = {
        {"", 999999, "ISO-8859-1", false, false},
        {"MaxFieldCount=3\r\n", 3, "ISO-8859-1", false, false},
        {"  maxfieldcount=12  \r\nmaxfieldcount=4\r\n", 12, "ISO-8859-1", false, false},
        // Nothing after the "=": the default, and the search stops there.
        {"maxfieldcount=\r\nmaxfieldcount=4\r\n", 999999, "ISO-8859-1", false, false},
        // Keyed settings are read only from lines that a CR ends.
        {"maxfieldcount=5", 999999, "ISO-8859-1", false, false},
        {"maxfieldcount=5\n", 999999, "ISO-8859-1", false, false},
        {"maxfieldcount=7x\r", 7, "ISO-8859-1", false, false},
        {"xmlencoding=UTF-8\r\n", 999999, "UTF-8", false, false},
        {"XMLENCODING=windows-1252 \r", 999999, "windows-1252", false, false},
        // The switches: the whole line upper-cased begins with them; the last line counts without a CR.
        {"xml=dropemptyfields\r\ndebug=on", 999999, "ISO-8859-1", true, true},
        {"  XML=DROPEMPTYFIELDS now\r\n", 999999, "ISO-8859-1", true, false},
        {"; XML=DROPEMPTYFIELDS\r\nDEBUG=OFF\r\n", 999999, "ISO-8859-1", false, false},
        {"[X12UDF]\r\nUDF=MINE\r\nDEBUG=ON\r\nmaxfieldcount=2\r\n", 2, "ISO-8859-1", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ExportSettings s = exportSettings(c.text);
        EXPECT_EQ(s.maxFieldCount, c.maxFields);
        EXPECT_EQ(s.xmlEncoding, c.encoding);
        EXPECT_EQ(s.dropEmptyFields, c.drop);
        EXPECT_EQ(s.debug, c.debug);
    }
    EXPECT_EQ(keyedSetting("maxfieldcount=\r", ExportKey::MaxFieldCount, "9"), "9");
    EXPECT_TRUE(readSwitchLine("a\rb\rDEBUG=ON", kDebugOn));
}

TEST(ExportSettings, FilesOfTheWorkingFolder) {
    TempDir dir;
    const std::string folder = dir.path().string();
    EXPECT_EQ(readSeparator(folder), ",");
    EXPECT_EQ(readExportSettings(folder).maxFieldCount, 999999);
    // The separator is the whole file, byte for byte, without the one trailing byte 26 of a file written whole.
    dir.write("separate.dat", "\t");
    EXPECT_EQ(readSeparator(folder), "\t");
    dir.write("separate.dat", ";\r\n\x1a");
    EXPECT_EQ(readSeparator(folder), ";\r\n");
    dir.write("separate.dat", "");
    EXPECT_EQ(readSeparator(folder), "");
    dir.write("vx.ini", "maxfieldcount=3\r\nXML=DROPEMPTYFIELDS\r\n\x1a");
    ExportSettings s = readExportSettings(folder);
    EXPECT_EQ(s.maxFieldCount, 3);
    EXPECT_TRUE(s.dropEmptyFields);
}

}  // namespace
}  // namespace edi::exports
