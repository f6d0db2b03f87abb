// The field map builder: the questions of each transaction, the counted groups and number limits, the map file it
// writes, the replace and create questions, and the maps read back by the export.
#include "exports/map_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "claims/field_table.h"
#include "eligibility/eligibility.h"
#include "exports/field_maps.h"
#include "status/claim_status.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"

namespace edi::exports {
namespace {

using edi::test::ScriptPlatform;
using edi::test::TempDir;
using Names = std::vector<std::string>;

// A port that answers the builder's questions from a script: yes/no questions by their text (No when not listed),
// number questions from a queue (their default when it is empty); it keeps the order of what was asked.
class Answers : public ScriptPlatform {
  public:
    // Question texts to answer Yes; a question is matched by its exact text, so the double space
    // in "Value Quantity  Information?" must be kept here too.
    std::vector<std::string> yes;
    // Answers to number questions, taken from the front; once the queue is empty, each further
    // question gets back the default it offered.
    std::deque<std::string> numbers;
    std::vector<std::string> asked;  // "?question" for yes/no, "#question|default" for numbers

    // Records each yes/no question and its title in the order asked, and answers Yes only when the
    // text is listed in `yes`.
    bool askYesNo(std::string_view question, std::string_view title, bool defaultYes) override {
        asked.push_back("?" + std::string(question));
        titles.emplace_back(title);
        // Every yes/no question the builder asks must offer Yes as its default; a question
        // defaulting to No fails here.
        EXPECT_TRUE(defaultYes);
        return std::find(yes.begin(), yes.end(), question) != yes.end();
    }
    // Requires the builder to use the question as both title and prompt, with a limit of three
    // characters. It never returns nullopt, so the cancel path is left to the number dialog test.
    std::optional<std::string> askText(std::string_view title, std::string_view prompt, std::string_view initial,
                                       std::size_t maxLength) override {
        EXPECT_EQ(title, prompt);
        EXPECT_EQ(maxLength, 3u);
        asked.push_back("#" + std::string(prompt) + "|" + std::string(initial));
        // An empty queue returns the default, so a test can leave trailing questions unscripted.
        if (numbers.empty()) return std::string(initial);
        std::string n = numbers.front();
        numbers.pop_front();
        return n;
    }
    // Titles of the yes/no questions, in the same order as their entries in `asked`.
    std::vector<std::string> titles;
};

// The names of `choice` with the questions answered yes and the numbers given.
Names namesOf(int choice, std::vector<std::string> yes, std::deque<std::string> numbers = {}) {
    Answers port;
    port.yes = std::move(yes);
    port.numbers = std::move(numbers);
    Names names = mapQuestions(port, choice);
    // Every queued number must be consumed. A leftover means the builder asked fewer number
    // questions than the script expected.
    EXPECT_TRUE(port.numbers.empty()) << "numbers left over";
    return names;
}

// The names after `prefix` (the names the builder added after the last of `prefix`).
Names after(const Names& names, std::size_t count) {
    // Drops the first `count` names. The min keeps the iterator in range, so a list shorter than
    // `count` gives an empty result instead of undefined behaviour.
    return Names(names.begin() + static_cast<std::ptrdiff_t>(std::min(count, names.size())), names.end());
}

// With nothing answered Yes, the institutional map still holds four claim names. Each case below
// answers Yes to diagnosis only and compares what follows those four.
TEST(MapBuilder, CountedGroupsOfTheInstitutionalMap) {
    // The always-present claim names: CLAIMID, CLAIMAMT, POSCODE, ICNDCN.
    EXPECT_EQ(namesOf(1, {}), (Names{"CLAIMID", "CLAIMAMT", "POSCODE", "ICNDCN"}));
    // One segment numbers its names 01 upward (1 and 3 give OTHERDX01 to 03). Several segments use
    // a letter and a number: 2 and 2 give A1, A2, B1, B2, and 25 and 1 give A1 to A25. A zero for
    // either number leaves only ADMITDX and PRINCIPALDX. Both numbers are still asked, since
    // namesOf fails on leftovers.
    struct Case {
        std::deque<std::string> numbers;
        Names added;
    } cases[] = {
        {{"1", "3"}, {"ADMITDX", "PRINCIPALDX", "OTHERDX01", "OTHERDX02", "OTHERDX03"}},
        {{"2", "2"}, {"ADMITDX", "PRINCIPALDX", "OTHERDXA1", "OTHERDXA2", "OTHERDXB1", "OTHERDXB2"}},
        {{"1", "12"},
         {"ADMITDX", "PRINCIPALDX", "OTHERDX01", "OTHERDX02", "OTHERDX03", "OTHERDX04", "OTHERDX05", "OTHERDX06",
          "OTHERDX07", "OTHERDX08", "OTHERDX09", "OTHERDX10", "OTHERDX11", "OTHERDX12"}},
        {{"0", "5"}, {"ADMITDX", "PRINCIPALDX"}},
        {{"3", "0"}, {"ADMITDX", "PRINCIPALDX"}},
        // Refused numbers are asked again.
        {{"26", "25", "13", "1"},
         {"ADMITDX",    "PRINCIPALDX", "OTHERDXA1",  "OTHERDXA2",  "OTHERDXA3",  "OTHERDXA4",  "OTHERDXA5",
          "OTHERDXA6",  "OTHERDXA7",   "OTHERDXA8",  "OTHERDXA9",  "OTHERDXA10", "OTHERDXA11", "OTHERDXA12",
          "OTHERDXA13", "OTHERDXA14",  "OTHERDXA15", "OTHERDXA16", "OTHERDXA17", "OTHERDXA18", "OTHERDXA19",
          "OTHERDXA20", "OTHERDXA21",  "OTHERDXA22", "OTHERDXA23", "OTHERDXA24", "OTHERDXA25"}},
    };
    // SCOPED_TRACE labels a failure with the case's first number; after(…, 4) skips the four claim
    // names.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numbers.front());
        EXPECT_EQ(after(namesOf(1, {"Include Diagnosis Information?"}, c.numbers), 4), c.added);
    }
    // Diagnosis takes 26 (refused), 25, 13 (refused) and 12. Value quantity then takes 2 and 1,
    // neither refused.
    Answers port;
    port.yes = {"Include Diagnosis Information?", "Include Other Value Quantity  Information?"};
    port.numbers = {"26", "25", "13", "12", "2", "1"};
    Names names = mapQuestions(port, 1);
    // One message per refused number: the first question allows 25 at most and the second 12.
    EXPECT_EQ(port.messages.size(), 2u);
    EXPECT_EQ(port.messages[0].text, "Must be 0 minimum 25 maximum.");
    EXPECT_EQ(port.messages[1].text, "Must be 0 minimum 12 maximum.");
    EXPECT_EQ(names.back(), "VALUEQTYA2");
    // The asked entries also show the defaults offered: 1 for the segment count and 10 for
    // elements per segment.
    EXPECT_NE(std::find(port.asked.begin(), port.asked.end(), "#Number of Other Diagnosis Segments to include?|1"),
              port.asked.end());
    EXPECT_NE(std::find(port.asked.begin(), port.asked.end(),
                        "#Number of Other Diagnosis Elements to include per Segment?|10"),
              port.asked.end());
    EXPECT_NE(
        std::find(port.asked.begin(), port.asked.end(), "#Number of Other Value Quantity  Segments to include?|1"),
        port.asked.end());
}

// With every answer No, the institutional map asks exactly these 24 group questions and no
// numbers. Nested questions such as National Drug Code only come after a Yes.
TEST(MapBuilder, QuestionsOfTheInstitutionalMapInOrder) {
    Answers port;
    mapQuestions(port, 1);
    EXPECT_EQ(port.asked, (std::vector<std::string>{"?Include Submitter Information?",
                                                    "?Include Receiver Information?",
                                                    "?Include Billing Provider Information?",
                                                    "?Include Pay to Provider Information?",
                                                    "?Include Subscriber Information?",
                                                    "?Include Patient Information?",
                                                    "?Include Payer Information?",
                                                    "?Include Referring Provider Information?",
                                                    "?Include Attending Provider Information?",
                                                    "?Include Operating Provider Information?",
                                                    "?Include Facility Information?",
                                                    "?Include Diagnosis Information?",
                                                    "?Include Procedure Information?",
                                                    "?Include Other Procedure Date Information?",
                                                    "?Include Other Occurence Span Information?",
                                                    "?Include Other Occurence Code Information?",
                                                    "?Include Other Occurence Date Information?",
                                                    "?Include Other Value Code Information?",
                                                    "?Include Other Value Amount Information?",
                                                    "?Include Other Value Quantity  Information?",
                                                    "?Include Other Condition Code Information?",
                                                    "?Include Other Condition Date Information?",
                                                    "?Include Other Treatment Code Information?",
                                                    "?Include Service Line Information?"}));
}

TEST(MapBuilder, ServiceLinesOfEachMap) {
    // Two institutional lines with drug codes give 17 names per line: 14 I-names, then that line's
    // three NDC names, before the next line starts.
    Names institutional =
        namesOf(1, {"Include Service Line Information?", "Include National Drug Code Information?"}, {"2"});
    EXPECT_EQ(
        after(institutional, 4),
        (Names{"IREVCODE1", "IPROCTYPE1", "IPROC1",        "IMODA1",     "IMODB1",     "IMODC1",       "IDOS1",
               "IAMT1",     "IUNITS1",    "IPRICEAMT1",    "IPRICEREF1", "IADJUDID1",  "IADJUDAMT1",   "IADJUDDATE1",
               "NDCUNITS1", "NDCCODE1",   "NDCUNITPRICE1", "IREVCODE2",  "IPROCTYPE2", "IPROC2",       "IMODA2",
               "IMODB2",    "IMODC2",     "IDOS2",         "IAMT2",      "IUNITS2",    "IPRICEAMT2",   "IPRICEREF2",
               "IADJUDID2", "IADJUDAMT2", "IADJUDDATE2",   "NDCUNITS2",  "NDCCODE2",   "NDCUNITPRICE2"}));
    // The professional map's lines: at most 50.
    Answers port;
    port.yes = {"Include Service Line Information?"};
    // 51 is refused against the limit of 50, and 1 is then accepted.
    port.numbers = {"51", "1"};
    // With only service lines answered Yes, the professional map holds just the 12 names of the
    // one line. Its claim names belong to the payer group, as the next test shows.
    EXPECT_EQ(mapQuestions(port, 2), (Names{"PPROC1", "MODA1", "MODB1", "MODC1", "DOS1", "AMT1", "UNITS1", "DXLINK1",
                                            "POSLINECODE1", "PRICEAMT1", "PRICEREF1", "ADJUDID1"}));
    EXPECT_EQ(port.messages.at(0).text, "Must be 0 minimum 50 maximum.");
    // A dental line has 11 names, with no POSLINECODE counterpart.
    EXPECT_EQ(namesOf(3, {"Include Service Line Information?"}, {"1"}),
              (Names{"DPROC1", "DMODA1", "DMODB1", "DMODC1", "DDOS1", "DAMT1", "DUNITS1", "DDXLINK1", "DPRICEAMT1",
                     "DPRICEREF1", "DADJUDID1"}));
    // The 271 asks the number of lines without a yes/no question first.
    EXPECT_EQ(namesOf(6, {}, {"1"}),
              (Names{"BENEFITCODE1", "BENEFIT1", "COVERAGECODE1", "COVERAGELEVEL1", "SERVICECODE1", "SERVICETYPE1",
                     "INSURANCECODE1", "INSURANCETYPE1", "DESCRIPTION1", "TIMEPERIOD1", "AMOUNT1"}));
}

TEST(MapBuilder, PayerGroupsOfTheProfessionalAndDentalMaps) {
    // In the professional and dental maps, the claim names and DX1 to DX5 follow the payer names.
    // The dental map has CLAIMPAIDDATE where the professional map has ICNDCN.
    EXPECT_EQ(namesOf(2, {"Include Payer Information?"}),
              (Names{"PAYERNAME", "PAYERADDR1", "PAYERADDR2", "PAYERCITY", "PAYERST", "PAYERZIP", "CLAIMID", "CLAIMAMT",
                     "POSCODE", "ICNDCN", "DX1", "DX2", "DX3", "DX4", "DX5"}));
    // No group answered Yes gives an empty professional map.
    EXPECT_EQ(namesOf(2, {}), Names{});
    EXPECT_EQ(namesOf(3, {"Include Payer Information?"}),
              (Names{"PAYERNAME", "PAYERADDR1", "PAYERADDR2", "PAYERCITY", "PAYERST", "PAYERZIP", "CLAIMID", "CLAIMAMT",
                     "CLAIMPAIDDATE", "POSCODE", "DX1", "DX2", "DX3", "DX4", "DX5"}));
    Names rendering = namesOf(2, {"Include Rendering Provider Information?", "Include Testing LAB Information?"});
    EXPECT_EQ(rendering, (Names{"RENLNAME", "RENFNAME", "RENIDTYPECODE", "RENIDTYPE", "RENID", "TLABNAME", "TLABADDR1",
                                "TLABADDR2", "TLABCITY", "TLABST", "TLABZIP"}));
}

// Choice 4 is the remittance map. Its service line numbers are the line count, then the adjustment
// segments, then the occurrences per segment.
TEST(MapBuilder, RemittanceAdjustments) {
    // One service line with two adjustment segments of one occurrence.
    Names lines = namesOf(4, {"Include Service Line Information?"}, {"1", "2", "1"});
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines[21], "PROCPROTHERAMT1");
    EXPECT_EQ(after(lines, 28), (Names{"PROCADJGRPCODE1.1", "PROCADJCODE1.1", "PROCADJAMT1.1", "PROCADJQTY1.1",
                                       "PROCADJGRPCODE1.2", "PROCADJCODE1.2", "PROCADJAMT1.2", "PROCADJQTY1.2"}));
    // With one segment, the adjustment names carry only the line number, with no segment suffix.
    EXPECT_EQ(after(namesOf(4, {"Include Service Line Information?"}, {"1", "1"}), 28),
              (Names{"PROCADJGRPCODE1", "PROCADJCODE1", "PROCADJAMT1", "PROCADJQTY1"}));
    // Two occurrences add a third index to code, amount and quantity. The group code still appears
    // once per segment.
    EXPECT_EQ(after(namesOf(4, {"Include Service Line Information?"}, {"1", "2", "2"}), 28),
              (Names{"PROCADJGRPCODE1.1", "PROCADJCODE1.1.1", "PROCADJAMT1.1.1", "PROCADJQTY1.1.1", "PROCADJCODE1.1.2",
                     "PROCADJAMT1.1.2", "PROCADJQTY1.1.2", "PROCADJGRPCODE1.2", "PROCADJCODE1.2.1", "PROCADJAMT1.2.1",
                     "PROCADJQTY1.2.1", "PROCADJCODE1.2.2", "PROCADJAMT1.2.2", "PROCADJQTY1.2.2"}));

    // Each provider adjustment has 20 names: a reference ID, a period and six lettered reason
    // groups of three (A to F). Ten adjustments give 200 names, and the tenth starts at 9 × 20 =
    // 180.
    Names provider = namesOf(4, {"Include Provider Adjustments?"}, {"10"});
    ASSERT_EQ(provider.size(), 200u);
    EXPECT_EQ(Names(provider.begin(), provider.begin() + 5),
              (Names{"PROVADJREFID1", "PROVADJPERIOD1", "PROVADJREASONCODEA1", "PROVADJREASONIDA1", "PROVADJAMTA1"}));
    EXPECT_EQ(provider[180], "PROVADJREFID10");
    EXPECT_EQ(provider.back(), "PROVADJAMTF10");

    // Two claim adjustments give five unnumbered group names, then code, amount and quantity for 1
    // and 2. The MIA names close the group.
    Names claim = namesOf(4, {"Include Claim Adjustments?"}, {"2"});
    EXPECT_EQ(Names(claim.begin(), claim.begin() + 11),
              (Names{"CLMADJGRPCODE", "CLMADJGRPDESC", "CLMADJCODE", "CLMADJAMT", "CLMADJQTY", "CLMADJCODE1",
                     "CLMADJAMT1", "CLMADJQTY1", "CLMADJCODE2", "CLMADJAMT2", "CLMADJQTY2"}));
    EXPECT_EQ(claim.back(), "MIACAPEXCPAMT");

    // Titles are recorded for questions answered No as well, so Subscriber and Patient come first.
    // Zero counts add no further yes/no questions after the four groups answered Yes.
    Answers port;
    port.yes = {"Include Claim Payment Information?", "Include Claim Adjustments?", "Include Service Line Information?",
                "Include Provider Adjustments?"};
    port.numbers = {"0", "0", "0", "0"};
    mapQuestions(port, 4);
    EXPECT_EQ(port.titles, (std::vector<std::string>{"Subscriber Information", "Patient Information",
                                                     "CLP Segment Data Loop 2100", "CAS Segment Data Loop 2100",
                                                     "Loop 2110 Data", "Provider Summary Adjustments"}));
}

// The builder run from "Select Transaction Type" in `dir`, with the transaction `button` chosen and the answers given.
MapBuilt build(Answers& port, const TempDir& dir, const std::string& button) {
    // Scripts the next screen: it must be the transaction chooser with exactly these eight
    // captions in order, and the given caption is then pressed.
    port.onNextScreen([button](ScreenModel& s, ScriptPlatform& p) {
        EXPECT_EQ(s.title(), "Select Transaction Type");
        EXPECT_EQ(edi::test::captions(s),
                  (std::vector<std::string>{"837I", "837P", "837D", "835", "270", "271", "276", "277"}));
        p.press(s, button);
    });
    // The map file is looked up and written in the given directory.
    return runMapBuilder(port, dir.path().string());
}

TEST(MapBuilder, WritesTheMapWholeOpensItAndTheExportReadsItBack) {
    TempDir dir;
    Answers port;
    // Subscriber, payer and two service lines, after the create question is answered Yes.
    port.yes = {"Do you wish to create an 837P map file?", "Include Subscriber Information?",
                "Include Payer Information?", "Include Service Line Information?"};
    port.numbers = {"2"};
    MapBuilt built = build(port, dir, "837P");
    EXPECT_TRUE(built.written);
    // The file name is lower case, while the create title below shows it upper case with a leading
    // space.
    EXPECT_EQ(built.file, dir.file("vx837p.xml"));
    EXPECT_EQ(port.asked.front(), "?Do you wish to create an 837P map file?");
    EXPECT_EQ(port.titles.front(), " Create a VX837P.XML Mapping File?");
    // After writing, the map is opened with the "editor" start command.
    EXPECT_EQ(port.started, std::vector<std::string>{"editor|" + built.file});
    const std::string text = TempDir::read(built.file);
    // The header has two spaces before encoding, and every line ends in CRLF.
    EXPECT_TRUE(text.starts_with(
        "<?xml version=\"1.0\"  encoding=\"ISO-8859-1\"?>\r\n<CONFIGURATION>\r\n<FIELD>SUBLNAME</FIELD>\r\n"));
    // Exactly one \x1a byte follows the closing tag.
    EXPECT_TRUE(text.ends_with("<FIELD>ADJUDID2</FIELD>\r\n</CONFIGURATION>\r\n\x1a"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\x1a'), 1);

    Names names = namesOf(
        2, {"Include Subscriber Information?", "Include Payer Information?", "Include Service Line Information?"},
        {"2"});
    // 14 subscriber names, 15 payer names (six payer, four claim, five DX) and 2 × 12 line names.
    EXPECT_EQ(names.size(), 14u + 15u + 24u);
    EXPECT_EQ(parseXmlMap(text), names);
    ScriptPlatform reader;
    // The export's own reader for the 837 PROFESSIONAL list, given the same directory, yields the
    // builder's names unchanged.
    fieldCatalogue("837", dir.path().string());
    EXPECT_EQ(exportFieldList(reader, "837", "PROFESSIONAL", catalogueOf("837"), dir.path().string()), names);
}

TEST(MapBuilder, ReplaceAndCreateQuestions) {
    TempDir dir;
    // Declining to create writes nothing and opens nothing.
    Answers no;
    // No Yes answer declines the create question, which is the only question asked.
    MapBuilt none = build(no, dir, "835");
    EXPECT_FALSE(none.written);
    EXPECT_FALSE(std::filesystem::exists(dir.file("vx835.xml")));
    EXPECT_TRUE(no.started.empty());
    EXPECT_EQ(no.asked.size(), 1u);

    // Declining to replace keeps the map and opens it.
    dir.write("vx835.xml", "<FIELD>MINE</FIELD>");
    Answers keep;
    build(keep, dir, "835");
    EXPECT_EQ(keep.asked,
              std::vector<std::string>{"?A map file already exists. Do you wish to replace the existing 835 "
                                       "map file?"});
    EXPECT_EQ(keep.titles.front(), " Erase Existing VX835.XML Mapping File?");
    EXPECT_EQ(TempDir::read(dir.file("vx835.xml")), "<FIELD>MINE</FIELD>");
    // A kept map is still opened in the editor.
    EXPECT_EQ(keep.started, std::vector<std::string>{"editor|" + dir.file("vx835.xml")});

    // Replacing asks the questions at once.
    Answers replace;
    replace.yes = {"A map file already exists. Do you wish to replace the existing 835 map file?"};
    // Replacing skips the create question and goes straight to the group questions. With all of
    // them declined, a map is still written.
    EXPECT_TRUE(build(replace, dir, "835").written);
    EXPECT_EQ(parseXmlMap(TempDir::read(dir.file("vx835.xml"))), Names{""});

    // The 270 has no questions and no map: a replaced one is gone afterwards.
    dir.write("vx270.xml", "<FIELD>OLD</FIELD>");
    Answers eligibility;
    eligibility.yes = {"A map file already exists. Do you wish to replace the existing 270 map file?"};
    // For the 270, answering Yes to replace removes the old map, writes nothing, asks nothing more
    // and opens nothing.
    EXPECT_FALSE(build(eligibility, dir, "270").written);
    EXPECT_FALSE(std::filesystem::exists(dir.file("vx270.xml")));
    EXPECT_EQ(eligibility.asked.size(), 1u);
    EXPECT_TRUE(eligibility.started.empty());
    Answers request;
    request.yes = {"Do you wish to create an 276 map file?"};
    // The 276 writes no map even when creating is accepted.
    EXPECT_FALSE(build(request, dir, "276").written);
    EXPECT_FALSE(std::filesystem::exists(dir.file("vx276.xml")));
}

TEST(MapBuilder, NumberDialogAndTransactionChoice) {
    ScriptPlatform port;
    // The first text answer is a cancel (nullopt), the second is "7".
    port.answerText(std::nullopt).answerText("7");
    // A cancelled dialog returns the offered default.
    EXPECT_EQ(askNumber(port, "How many?", "10"), "10");
    EXPECT_EQ(askNumber(port, "How many?", "10"), "7");
    // Recorded as title|prompt|initial|limit: the question serves as title and prompt, and the
    // limit is three characters.
    EXPECT_EQ(port.textQuestions[0], "How many?|How many?|10|3");
    // Closing "Select Transaction Type" without a choice gives the first transaction.
    EXPECT_EQ(selectTransactionType(port), 1);
    FieldMapNames names;
    names.addName("A");
    names.addName("B");
    // Names are joined by commas with no trailing comma.
    EXPECT_EQ(names.csv(), "A,B");
    // A map built from no names keeps the header and the CONFIGURATION element but, unlike a
    // written map file, has no \x1a.
    EXPECT_EQ(fieldMapXml({}),
              "<?xml version=\"1.0\"  encoding=\"ISO-8859-1\"?>\r\n<CONFIGURATION>\r\n</CONFIGURATION>\r\n");
}

// Every name the builder can write for a claim map, with every group and the largest numbers.
Names everyName(int choice) {
    // Every group question is answered Yes. No numbers are queued, so each count question takes
    // the default it offers.
    Answers port;
    port.yes = {"Include Submitter Information?",
                "Include Receiver Information?",
                "Include Billing Provider Information?",
                "Include Pay to Provider Information?",
                "Include Subscriber Information?",
                "Include Patient Information?",
                "Include Payer Information?",
                "Include Referring Provider Information?",
                "Include Attending Provider Information?",
                "Include Operating Provider Information?",
                "Include Facility Information?",
                "Include Rendering Provider Information?",
                "Include Service Location Information?",
                "Include Independent LAB Information?",
                "Include Testing LAB Information?",
                "Include Diagnosis Information?",
                "Include Procedure Information?",
                "Include Service Line Information?",
                "Include National Drug Code Information?",
                "Include Dependent Information?",
                "Include Claim Information?"};
    return mapQuestions(port, choice);
}

// The names of `families` for service lines 1 to 10, line by line.
Names perLine(std::initializer_list<const char*> families) {
    // Line-major order: {"A", "B"} gives A1, B1, A2, B2 and so on up to A10, B10.
    Names out;
    for (int n = 1; n <= 10; ++n) {
        for (const char* f : families) out.push_back(f + std::to_string(n));
    }
    return out;
}

std::string joined(const Names& names) {
    // Space-separated, with a trailing space; used only to show the names in a failure message.
    std::string out;
    for (const std::string& n : names) out += n + " ";
    return out;
}

TEST(MapBuilder, NamesTheFieldTablesDoNotKnow) {
    // The builder writes the names of the system as they stand. Those the field tables do not recognise give empty
    // columns; they are listed here so that a change on either side shows.
    auto unknownIn = [](const fields::FieldTable& table, int choice) {
        Names out;
        for (const std::string& n : everyName(choice)) {
            if (!table.find(n)) out.push_back(n);
        }
        return out;
    };
    struct Case {
        const char* map;
        const fields::FieldTable& table;
        int choice;
        Names unknown;
    };
    // Professional unknowns are SUBMITTERLNAME, then ADJUDID1 to ADJUDID10.
    Names professional = {"SUBMITTERLNAME"};
    for (const std::string& n : perLine({"ADJUDID"})) professional.push_back(n);
    Names institutional = {"SUBMITTERLNAME"};
    for (const std::string& n : perLine({"IPRICEAMT", "IPRICEREF"})) institutional.push_back(n);
    const Case cases[] = {
        {"837P", claims::claimFields(), 2, professional},
        {"837I", claims::claimFields(), 1, institutional},
        {"837D", claims::claimFields(), 3, perLine({"DUNITS", "DDXLINK", "DPRICEAMT", "DPRICEREF", "DADJUDID"})},
        {"277",
         status::statusFields(),
         8,
         {"SUBSTATUS", "SUBREL", "SUBORDER", "PATSEX", "PATMSTAT", "PATDOB", "PATREL", "CLAIMPAYMENTMETHODCOD"}},
        {"271", eligibility::eligibilityFields(), 6, {"DEPST"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        Names unknown = unknownIn(c.table, c.choice);
        EXPECT_EQ(unknown, c.unknown) << joined(unknown);
    }
}

}  // namespace
}  // namespace edi::exports
