// Every claim and claim payment file of the corpus through the export: every CSV line has as many columns as the
// header, every XML export is well-formed with one CLAIM element per record.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "base/sink.h"
#include "base/text.h"
#include "export_fixtures.h"
#include "exports/export_dialog.h"
#include "exports/export_writer.h"
#include "exports/field_maps.h"
#include "support/script_platform.h"

namespace edi::exports {
namespace {

namespace fs = std::filesystem;

// Walks EDI_CORPUS_DIR/x12 recursively and skips the test when that folder is absent. Only paths
// starting with 837 or 835 are tried, and a file whose loaded type differs is left out of the
// counts.
TEST(Corpus, EveryClaimAndPaymentFileExportsIntactRecords) {
    const fs::path root = fs::path(EDI_CORPUS_DIR) / "x12";
    if (!fs::is_directory(root)) GTEST_SKIP() << "corpus not found at " << root;
    std::size_t files = 0, records = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), root).string();
        if (!rel.starts_with("837") && !rel.starts_with("835")) continue;
        SCOPED_TRACE(rel);
        edi::test::ScriptPlatform port;
        test::Loaded l = test::loadForExport(port, entry.path().string());
        if (l.type != "837" && l.type != "835") continue;
        ++files;
        ExportRequest request = test::requestFor(l, entry.path().string(), "");
        // The fields a run without maps exports, and for an 837 every name of the built-in list.
        std::vector<std::string> fields = {catalogueOf(l.type)[0].name};
        if (l.type == "837") fields = professionalFields();
        fields.insert(fields.end(), {"X12TYPE", "PARSETYPE"});

        WriteOptions csv;
        csv.header = true;
        StringSink lines;
        WriteResult written = writeExport(request, fields, csv, lines);
        ASSERT_FALSE(written.failed);
        const std::string& text = lines.text();
        std::size_t start = 0, count = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            const std::string line = text.substr(start, end - start);
            // Columns are counted by commas, which works because commas inside values become
            // blanks. The header is one of the lines, so the line count is the record count plus
            // one.
            EXPECT_EQ(std::count(line.begin(), line.end(), ','), static_cast<long>(fields.size() - 1)) << line;
            ++count;
        }
        EXPECT_EQ(start, text.size());
        EXPECT_EQ(count, written.records + 1);
        records += written.records;

        WriteOptions xml;
        xml.kind = std::string(kXml);
        StringSink out;
        // The XML is parsed as Latin-1, and each CLAIM's trimmed X12TYPE must equal the loaded
        // type.
        writeExport(request, fields, xml, out);
        pugi::xml_document doc;
        pugi::xml_parse_result parsed =
            doc.load_buffer(out.text().data(), out.text().size(), pugi::parse_default, pugi::encoding_latin1);
        ASSERT_TRUE(parsed) << parsed.description() << " at " << parsed.offset;
        std::size_t claims = 0;
        for (pugi::xml_node c : doc.child("EXPORTDATA").children("CLAIM")) {
            ++claims;
            EXPECT_EQ(trim(c.child_value("X12TYPE"), kWhiteSpace), l.type);
        }
        EXPECT_EQ(claims, written.records);
    }
    // The lower bounds make sure a corpus that is mostly filtered out cannot pass unnoticed.
    EXPECT_GT(files, 100u);
    EXPECT_GT(records, 100u);
}

}  // namespace
}  // namespace edi::exports
