// The 835 side of the writer and the field-select printouts over values given by the test: which source gives a
// field's value and how each is treated, the most fields per line, the XML form of a claim, the debug trace, and the
// three lists of the field select.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/sink.h"
#include "exports/export_log.h"
#include "exports/export_writer.h"
#include "exports/field_select.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"
#include "support/x12_fixtures.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::exports {
namespace {

using edi::test::ScriptPlatform;
using edi::test::TempDir;
using Names = std::vector<std::string>;

// Values keyed by claim and name (claim-level and service-line) or by name (transaction-level); every name is tried
// at all three levels.
class FakeValues : public RemitValues {
  public:
    std::map<std::string, std::string> claim, trans, line;
    std::vector<std::string> lineCalls;

    void prepare(const std::vector<std::string>& names) override { names_ = names; }
    RemitSources sourcesOf(std::size_t) override { return {}; }
    std::string claimValue(std::int64_t k, std::size_t j) override { return find(claim, key(k, names_.at(j))); }
    std::string transValue(std::size_t j) override { return find(trans, names_.at(j)); }
    std::string lineValue(std::int64_t k, std::size_t j, std::int64_t service) override {
        lineCalls.push_back(key(k, names_.at(j)) + "|" + std::to_string(service));
        return find(line, key(k, names_.at(j)));
    }
    static std::string key(std::int64_t k, std::string_view name) {
        return std::to_string(k) + "|" + std::string(name);
    }

  private:
    static std::string find(const std::map<std::string, std::string>& m, const std::string& k) {
        auto it = m.find(k);
        return it == m.end() ? std::string() : it->second;
    }
    std::vector<std::string> names_;
};

// A store of an 835 with `claims` CLP segments, loaded as the X12 File Utility loads it.
struct Remittance {
    x12::SegmentStore store;
    std::vector<std::size_t> index;
    explicit Remittance(int claims) {
        std::vector<std::string> s = {edi::test::isaSegment(), "GS*HP*S*R*20240105*1200*1*X*005010X221A1",
                                      "ST*835*0001*005010X221A1", "BPR*I*10*C*ACH"};
        for (int k = 1; k <= claims; ++k) s.push_back("CLP*P" + std::to_string(k) + "*1*10*5");
        s.insert(s.end(), {"SE*9*0001", "GE*1*1", "IEA*1*000000001"});
        ScriptPlatform port;
        x12::LoadOptions options;
        options.wholeFileItems = true;
        store = x12::loadBuffer(port, edi::test::x12File(s, '*', ':', '~', "\r\n"), options).store;
        index = x12::buildItemIndex(store, 1);
    }
    ExportRequest request(const std::string& folder = {}) const {
        ExportRequest r(store, index, "835");
        r.folder = folder;
        r.context[0] = "C:\\data\\era&<1>.835";
        return r;
    }
};

std::string write(const Remittance& r, const Names& fields, WriteOptions options, FakeValues& values,
                  DebugLog* debug = nullptr) {
    StringSink out;
    WriteResult result = writeRemittanceExport(r.request(), fields, options, out, &values, nullptr, debug);
    EXPECT_FALSE(result.failed);
    out.commit();
    return out.text();
}

FakeValues sources() {
    FakeValues v;
    v.claim = {{"1|A", "claim, a&b<c"}, {"1|B", "  "}, {"2|A", "second"}};
    v.trans = {{"B", "trans, \"x\" & *y*"}, {"C", "  "}};
    v.line = {{"1|C", "line, l&m"}, {"2|C", "two"}};
    return v;
}

TEST(RemittanceWriter, TheFirstSourceThatIsNotBlankTreatedForItsForm) {
    Remittance r(2);
    FakeValues v = sources();
    const Names fields = {"A", "B", "C", "PARSETYPE", "X12TYPE", "NONE"};
    WriteOptions csv;
    csv.header = true;
    EXPECT_EQ(write(r, fields, csv, v),
              "A,B,C,PARSETYPE,X12TYPE,NONE\r\n"
              // Claim and line values lose their commas; the transaction value its XML specials, and then the
              // separator; the run value is kept as it is but for the separator.
              "claim  a&b<c,trans   x     y ,line  l&m,C:\\data\\era&<1>.835,835,\r\n"
              "second,trans   x     y ,two,C:\\data\\era&<1>.835,835,\r\n");
    // The service line is the one the name's number chooses.
    EXPECT_EQ(v.lineCalls.front(), "1|C|0");

    WriteOptions xml;
    xml.kind = std::string(kXml);
    xml.settings.dropEmptyFields = true;  // an 835 export writes its empty fields all the same
    EXPECT_EQ(write(r, {"A", "B", "C", "NONE", "", "X12TYPE"}, xml, v),
              "<?xml version=\"1.0\"  encoding=\"ISO-8859-1\"?>\r\n<EXPORTDATA>\r\n"
              "<CLAIM>\r\n<A>claim, a b c\r\n</A>\r\n<B>trans,  x     y \r\n</B>\r\n<C>line, l m\r\n</C>\r\n"
              "<NONE>\r\n</NONE>\r\n</CLAIM>\r\n"
              "<CLAIM>\r\n<A>second\r\n</A>\r\n<B>trans,  x     y \r\n</B>\r\n<C>two\r\n</C>\r\n"
              "<NONE>\r\n</NONE>\r\n</CLAIM>\r\n</EXPORTDATA>");
    // A run value keeps its bytes and is escaped as element text.
    EXPECT_NE(write(r, {"PARSETYPE"}, xml, v).find("<PARSETYPE>C:\\data\\era&amp;&lt;1&gt;.835\r\n</PARSETYPE>"),
              std::string::npos);
}

TEST(RemittanceWriter, MostFieldsPerLine) {
    Remittance r(2);
    FakeValues v = sources();
    WriteOptions csv;
    csv.header = true;
    csv.settings.maxFieldCount = 3;
    // Every line holds three fields, each followed by the separator.
    EXPECT_EQ(write(r, {"A", "X12TYPE", "C", "D", "E"}, csv, v),
              "A,X12TYPE,C,\r\nclaim  a&b<c,835,line  l&m,\r\nsecond,835,two,\r\n");
    csv.separator = "\t";
    EXPECT_EQ(write(r, {"A", "X12TYPE", "C"}, csv, v),
              "A\tX12TYPE\tC\r\nclaim  a&b<c\t835\tline  l&m\r\nsecond\t835\ttwo\r\n");
    // The XML form is not limited.
    WriteOptions xml;
    xml.kind = std::string(kXml);
    xml.settings.maxFieldCount = 1;
    EXPECT_NE(write(r, {"A", "X12TYPE"}, xml, v).find("<X12TYPE>"), std::string::npos);
}

TEST(RemittanceWriter, TheDebugTraceOfACsvExport) {
    TempDir dir;
    Remittance r(2);
    FakeValues v = sources();
    v.claim["1|CLAIMPATCTL"] = "PCN1";
    DebugLog debug(dir.path().string());
    debug.start({2026, 1, 2, 3, 4, 5}, 1, "835");
    write(r, {"CLAIMPATCTL", "B", "C", "X12TYPE"}, WriteOptions{}, v, &debug);
    debug.end({2026, 1, 2, 3, 4, 6});
    EXPECT_EQ(
        TempDir::read(dir.file("vxdebug.log")),
        "Velm Software Model Export Debug Log\r\nStarted   01/02/2026  03:04:05\r\n\r\n - XFunction=         1\r\n"
        " - XType=835\r\n 835 Claim Count = 2\r\n"
        " - CLAIMPATCTL-> Point A  -> Value=PCN1\r\n - B-> Point B \r\n - C-> Point C \r\n - X12TYPE-> Point D \r\n"
        " - CLAIMPATCTL-> Point D \r\n - B-> Point B \r\n - C-> Point C \r\n - X12TYPE-> Point D \r\n"
        "Ended   01/02/2026  03:04:06\r\n\r\n\x1a");

    // Past a million characters the trace is written and tracing stops.
    const Names many(5000, std::string(250, 'N'));
    DebugLog big(dir.path().string());
    big.start({2026, 1, 2, 3, 4, 5}, 1, "835");
    write(r, many, WriteOptions{}, v, &big);
    const std::string written = TempDir::read(dir.file("vxdebug.log"));
    EXPECT_GT(written.size(), kTraceLimit);
    EXPECT_LT(written.size(), kTraceLimit + 300);
    EXPECT_FALSE(big.tracing());
}

TEST(FieldSelect, ListsOfAnOtherTypeHoldOneEmptyLine) {
    Remittance r(1);
    ExportRequest request = r.request();
    request.type = "837";
    FieldSelectLines lines = fieldSelectLines(request, catalogueOf("837"), {"SUBFNAME"});
    EXPECT_EQ(lines.fields, Names{""});
    EXPECT_EQ(lines.listing, Names{""});
    EXPECT_EQ(lines.totals, Names{""});
}

TEST(FieldSelect, TheThreeListsOfARemittance) {
    Remittance r(2);
    FakeValues v;
    v.claim = {{"1|CLAIMPATCTL", "PCN-0123456789-ABCDEFGHIJ"}, {"2|CLAIMPATCTL", "P2"}};
    v.trans = {{"CLAIMTOTALPAID", "TRANS"}};
    const std::string rule(80, '-');

    // Without a map: one column of 20 characters and a blank, one line per claim between empty lines.
    FieldSelectLines one = fieldSelectLines(r.request(), catalogueOf("835"), {"CLAIMPATCTL"}, &v);
    EXPECT_EQ(one.fields, (Names{"", "Basic Field Location:", rule, "Field_1              ", "", "Field Descriptions",
                                 rule, "Field_1       CLAIMPATCTL       Claim Patient Control Number", ""}));
    EXPECT_EQ(one.listing, (Names{"", "PCN-0123456789-ABCDE ", "P2                   ", ""}));
    EXPECT_EQ(one.totals,
              Names{std::string("Claim Patient Control Number") + std::string(32, ' ') + "      " + "         2"});

    // A field the catalogue does not know takes the width and label of the field before it; it is not described.
    FieldSelectLines two =
        fieldSelectLines(r.request(), catalogueOf("835"), {"CLAIMPATCTL", "CLAIMTOTALPAID", "", "AFTERGAP"}, &v);
    EXPECT_EQ(two.fields[3], "Field_1              Field_1              ");
    EXPECT_EQ(two.fields.size(), 9u);
    EXPECT_EQ(two.listing[2], "P2                   TRANS                ");
    EXPECT_EQ(two.totals.size(), 1u);

    // A first field the catalogue does not know is not placed at all.
    FieldSelectLines unknown = fieldSelectLines(r.request(), catalogueOf("835"), {"CLAIMTOTALPAID"}, &v);
    EXPECT_EQ(unknown.fields[3], "");
    EXPECT_EQ(unknown.listing, (Names{"", "", "", ""}));
    EXPECT_EQ(unknown.totals, Names{""});
}

TEST(FieldSelect, AmountsAreShapedAndSummed) {
    Remittance r(3);
    FakeValues v;
    v.claim = {{"1|PAID", "12.5"}, {"2|PAID", "100"}, {"1|CODE", "A1"}, {"3|CODE", "B2"}};
    const Catalogue catalogue = {{"PAID", "Amount Paid", "8", "H", "$"}, {"CODE", "Reason", "4", "H", "C"}};
    FieldSelectLines lines = fieldSelectLines(r.request(), catalogue, {"PAID", "CODE"}, &v);
    EXPECT_EQ(lines.listing, (Names{"", "12.50    A1   ", "100.00        ", ".00      B2   ", ""}));
    EXPECT_EQ(lines.totals, (Names{std::string("Amount Paid") + std::string(49, ' ') + "    " + "    112.50",
                                   std::string("Reason") + std::string(54, ' ') + "      " + "         2"}));
}

}  // namespace
}  // namespace edi::exports
