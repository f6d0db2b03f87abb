// edi-tool export and map: the export of an 837 or 835 to CSV or XML and the field map builder, as the desktop
// program runs them. The working folder is the current directory: its field maps, "separate.dat" and "vx.ini" apply,
// and the logs and maps are written there.
#include <cerrno>
#include <cstring>
#include <deque>
#include <optional>
#include <string>

#include "base/console_platform.h"
#include "base/fileio.h"
#include "base/text.h"
#include "cli/commands.h"
#include "cli/x12_input.h"
#include "exports/export_dialog.h"
#include "exports/export_writer.h"
#include "exports/field_maps.h"
#include "exports/map_builder.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::cli {

namespace {

// The console port of an export: the file dialog gives the destination of the command line, and an existing
// destination is replaced (the command line named it).
class ExportConsole : public ConsolePlatform {
  public:
    explicit ExportConsole(std::string destination) : destination_(std::move(destination)) {}
    std::optional<std::string> saveFileDialog(std::string_view, std::string_view, std::string_view) override {
        return destination_;
    }
    bool askYesNo(std::string_view, std::string_view, bool) override { return true; }

  private:
    std::string destination_;
};

int runExport(Platform& port, const Args& args, std::FILE* out) {
    const bool xml = args.has("--xml");
    if (!xml && !args.has("--csv")) return badArguments("export", "one of --csv and --xml is needed");
    const std::string& file = args.text("FILE");
    x12::LoadOptions options;
    options.wholeFileItems = true;  // items numbered over the whole file, as the X12 File Utility loads it
    x12::LoadResult load = x12::loadFile(port, file, options);
    if (int status = checkLoad("export", args, file, load); status != kGoOn) return status;
    const x12::SegmentStore& store = load.store;
    const std::string type = x12::envelopeValue(store, 1, 1, "ST");
    if (type != "837" && type != "835") {
        const std::string what = type.empty() ? "no transaction set" : "a " + type + " set";
        std::fprintf(stderr, "edi-tool export: %s holds %s; only 837 and 835 files are exported\n", file.c_str(),
                     what.c_str());
        return kUnreadable;
    }
    if (exports::recordUnits(store) == 0) {
        std::fprintf(stderr, "edi-tool export: %s holds no claims to export\n", file.c_str());
        return kUnreadable;
    }
    const std::vector<std::size_t> index = x12::buildItemIndex(store, 1);
    exports::ExportRequest request(store, index, type);
    request.context[0] = file;
    const std::string kind(xml ? exports::kXml : exports::kCsv);
    const std::string destination = args.has("--out") ? args.text("--out") : (xml ? "export.xml" : "export.csv");

    ExportConsole console(destination);
    const exports::Catalogue catalogue = exports::fieldCatalogue(type, request.folder);
    const std::vector<std::string> fields =
        exports::exportFieldList(console, type, exports::exportClaimType(request), catalogue, request.folder);
    exports::Dispatched done = exports::dispatchExportButton(
        console, request, exports::DialogState{exports::kExportMode, kind, catalogue, fields, args.has("--header")},
        exports::ExportScreen::Begin);
    // A destination that could not be written was named on standard error by the run.
    if (!done.run || !done.run->written) return kUnreadable;
    std::fprintf(out, "%s: %llu %s\n", destination.c_str(), static_cast<unsigned long long>(done.run->records),
                 done.run->records == 1 ? "record" : "records");
    return loadExit(load);
}

// The console port of the map builder: the transaction type is chosen by the command line and every question is
// answered by the next line of the answers; what was asked and answered is written to `transcript`. A question
// without an answer, or an answer that does not fit its question, is remembered and answered No (or 0).
class AnswerConsole : public ConsolePlatform {
  public:
    AnswerConsole(std::string type, std::deque<std::string> answers, std::FILE* transcript)
        : type_(std::move(type)), answers_(std::move(answers)), transcript_(transcript) {}

    void runScreen(ScreenModel& screen) override {
        if (auto* choice = dynamic_cast<exports::TransactionTypeScreen*>(&screen)) {
            for (const ScreenButton& b : choice->buttons()) {
                if (b.caption == type_) choice->press(b.id, *this);
            }
            return;
        }
        ConsolePlatform::runScreen(screen);
    }
    bool askYesNo(std::string_view question, std::string_view, bool) override {
        std::optional<std::string> answer = next(question);
        if (!answer) return false;
        const std::string a = upperAscii(*answer);
        if (a == "Y" || a == "YES") return true;
        if (a == "N" || a == "NO") return false;
        fail("line " + std::to_string(line_) + " answers \"" + std::string(question) + "\" with \"" + *answer +
             "\", not Y or N");
        return false;
    }
    std::optional<std::string> askText(std::string_view, std::string_view prompt, std::string_view,
                                       std::size_t) override {
        std::optional<std::string> answer = next(prompt);
        if (!answer) return std::string("0");
        if (answer->empty() || answer->find_first_not_of("0123456789") != std::string::npos) {
            fail("line " + std::to_string(line_) + " answers \"" + std::string(prompt) + "\" with \"" + *answer +
                 "\", not a number");
            return std::string("0");
        }
        return answer;
    }
    // The map is not opened on the command line: there is no editor to show it in.
    bool startEditor(const std::string&) override { return true; }

    // The first problem with the answers ("" when they fit every question).
    const std::string& problem() const { return problem_; }
    // Answers not used by any question.
    std::size_t unused() const { return answers_.size(); }

  private:
    std::optional<std::string> next(std::string_view question) {
        if (!problem_.empty()) return std::nullopt;
        if (answers_.empty()) {
            fail("the answers end before the question \"" + std::string(question) + "\"");
            return std::nullopt;
        }
        std::string answer = std::move(answers_.front());
        answers_.pop_front();
        ++line_;
        if (transcript_) std::fprintf(transcript_, "%s %s\n", std::string(question).c_str(), answer.c_str());
        return answer;
    }
    void fail(std::string text) {
        if (problem_.empty()) problem_ = std::move(text);
    }

    std::string type_;
    std::deque<std::string> answers_;
    std::FILE* transcript_;
    std::size_t line_ = 0;
    std::string problem_;
};

int runMap(Platform&, const Args& args, std::FILE* out) {
    const std::string& type = args.text("TYPE");
    if (!args.has("--answers")) return badArguments("map", "--answers FILE is needed");
    const std::string& answersFile = args.text("--answers");
    std::optional<std::string> text;
    if (isRegularFile(answersFile)) {
        FileBytes read = readWholeFile(answersFile);
        if (read.found && read.readError == 0 && read.openError == 0) text = std::move(read.bytes);
    }
    if (!text) {
        std::fprintf(stderr, "edi-tool map: %s is not a file that can be read\n", answersFile.c_str());
        return kUnreadable;
    }
    // One answer a line (CR LF or LF); blanks around an answer and empty lines at the end do not count.
    std::deque<std::string> answers;
    for (std::size_t start = 0; start < text->size();) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        answers.emplace_back(trim(std::string_view(*text).substr(start, end - start), kWhiteSpace));
        start = end + 1;
    }
    while (!answers.empty() && answers.back().empty()) answers.pop_back();

    int choice = 0;
    for (std::size_t i = 0; i < exports::mapTransactions().size(); ++i) {
        if (exports::mapTransactions()[i].button == type) choice = static_cast<int>(i) + 1;
    }
    // The answers are tried on every question before anything is written or removed.
    AnswerConsole trial(type, answers, nullptr);
    const bool build = trial.askYesNo("Do you wish to create or replace the map file?", "", true);
    if (build && exports::mapHasQuestions(choice)) exports::mapQuestions(trial, choice);
    if (!trial.problem().empty()) return badArguments("map", answersFile + ": " + trial.problem());
    if (trial.unused() > 0)
        return badArguments(
            "map", answersFile + ": " + std::to_string(trial.unused()) + " answers are left after the last question");

    AnswerConsole console(type, std::move(answers), out);
    exports::MapBuilt built = exports::runMapBuilder(console, "");
    if (build && exports::mapHasQuestions(choice) && !built.written) return kUnreadable;
    if (built.written) std::fprintf(out, "%s\n", built.file.c_str());
    return kOk;
}

const CommandRegistrar kRegistrar{
    {"export",
     "exports the claims of an 837 or 835 file to CSV or XML",
     "Loads FILE as the X12 File Utility does and exports one record per claim to PATH (default export.csv or "
     "export.xml; an existing file is replaced), as the export dialog's Begin does. The current directory is the "
     "working folder: its field maps (VX837p.csv, vx837p.xml, VX835.csv, vx835.xml ...), separate.dat and vx.ini "
     "apply, and export.log (with vxmap.log and vxdebug.log folded in) is written there. Prints the destination and "
     "the number of records.",
     {{"FILE", "", ArgKind::Text, "the 837 or 835 file"}},
     {{"--csv", "", ArgKind::Flag, "write CSV lines"},
      {"--xml", "", ArgKind::Flag, "write XML elements"},
      {"--header", "", ArgKind::Flag, "begin a CSV export with a line of field names"},
      {"--out", "PATH", ArgKind::Text, "the file to write"},
      forceOption()},
     {{"--csv", "--xml"}},
     runExport},
    {"map",
     "builds a field map from a file of answers",
     "Runs the field map builder for transaction TYPE in the current directory, each question answered by the next "
     "line of FILE: Y or N for a yes/no question, a number for a number question. The first answer says whether to "
     "create the map (or replace the existing one). The answers are checked against every question before anything "
     "is written. Prints each question with its answer and the path of the map written.",
     {{"TYPE", "", ArgKind::Word, "the transaction", {}, {"837I", "837P", "837D", "835", "270", "271", "276", "277"}}},
     {{"--answers", "FILE", ArgKind::Text, "the answers, one a line (needed)"}},
     {},
     runMap},
};

}  // namespace

}  // namespace edi::cli
