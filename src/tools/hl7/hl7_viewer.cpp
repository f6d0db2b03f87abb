/*
 * Loads an HL7 file into a segment list and shows it as screens. beginsWithMsh checks the file's
 * first three bytes. loadHl7Segments reads the file in blocks through Hl7Loader, which drops
 * control characters and ends a segment at each carriage return. Hl7Viewer lists the segments
 * under delimiter lines taken from fixed positions of the first segment, and Select opens an
 * Hl7SegmentScreen with that segment's numbered field rows. Segment and field names come from two
 * embedded tab-separated tables, parsed once on first use.
 */
#include "tools/hl7/hl7_viewer.h"

#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "base/fileio.h"
#include "base/meter.h"
#include "base/resources.h"
#include "base/text.h"
#include "tools/file_pass.h"

namespace edi::tools {

// Builds a segment list in place: each block is read into the text where it belongs and its kept bytes are moved
// down to the end of what is kept so far, so the file needs one buffer of its size and one pass.
class Hl7Loader {
  public:
    // A loader for up to `capacity` bytes (the file's size); a file too large for memory gives an empty list.
    explicit Hl7Loader(std::size_t capacity) : capacity_(capacity) {
        // If the buffer cannot be had, capacity_ becomes 0, so roomLeft() is 0 from the start,
        // nothing is read and finish() gives an empty list.
        list_.text_ = TextBuffer(capacity);
        if (!list_.text_.ok()) capacity_ = 0;
    }
    // The buffer the next `size` bytes of the file are read into.
    char* room() { return list_.text_.data() + read_; }
    // Callers read at most roomLeft() bytes, so read_ never passes capacity_.
    std::size_t roomLeft() const { return capacity_ - read_; }

    // Takes `size` bytes just read into room().
    void take(std::size_t size) {
        char* text = list_.text_.data();
        std::size_t i = read_;
        const std::size_t end = read_ + size;
        // The word test ((w - 0x20 in each byte) & ~w & 0x80 in each byte) is nonzero when some
        // byte of w is below 32. Bytes from 128 up keep their high bit, which ~w clears, so they
        // never stop a run. For example, a byte 0x0D borrows to a value with its high bit set, and
        // ~0x0D also has it, so the word is flagged.
        constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
        while (i < end) {
            // A run of bytes from 32 up is moved as it is; eight bytes are checked at a time.
            std::size_t run = i;
            // The word loop only skips ahead; the byte loop after it finds the exact first control
            // character in the flagged word or the tail.
            while (run + 8 <= end) {
                std::uint64_t w;
                std::memcpy(&w, text + run, 8);
                if (((w - ones * 32) & ~w & highs) != 0) break;
                run += 8;
            }
            while (run < end && static_cast<unsigned char>(text[run]) >= 32) ++run;
            if (run > i) {
                // kept_ never passes i, because bytes are only ever dropped, so the move goes down
                // over possibly overlapping bytes; that is why memmove is used.
                if (kept_ != i) std::memmove(text + kept_, text + i, run - i);
                kept_ += run - i;
                i = run;
            }
            if (i == end) break;
            // A carriage return ends a segment that has text; every other control character is dropped.
            if (text[i] == '\r' && kept_ > segmentStart_) {
                list_.ends_.push_back(kept_);
                segmentStart_ = kept_;
            }
            ++i;
        }
        // read_ follows the file position while kept_ lags behind it by the bytes dropped so far.
        read_ = end;
    }

    // The list (text after the last carriage return is not kept).
    Hl7Segments finish() { return std::move(list_); }

  private:
    // read_: bytes of the file taken so far. kept_: the end of the kept text. segmentStart_: where
    // the open segment begins in the kept text.
    Hl7Segments list_;
    std::size_t capacity_;
    std::size_t read_ = 0;
    std::size_t kept_ = 0;
    std::size_t segmentStart_ = 0;
};

namespace {

void showError(Platform& port, const std::string& text) {
    port.messageLines({text}, "");
}

// The name tables of the data files, read once.
struct NameTables {
    std::map<std::string, std::string, std::less<>> segments;
    std::map<std::pair<std::string, int>, std::string, std::less<>> fields;
};

// The tab-separated fields of each line of an embedded table (comment lines skipped).
std::vector<std::vector<std::string_view>> tableRows(std::string_view text) {
    std::vector<std::vector<std::string_view>> rows;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = trimRight(text.substr(0, nl), "\r");
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string_view> fields;
        for (std::size_t start = 0;;) {
            std::size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

const NameTables& nameTables() {
    // The function-local static is built once, on the first call. Rows of the wrong width are
    // ignored, the field number is parsed with std::stoi, and emplace keeps the first row of a
    // duplicate key.
    static const NameTables tables = [] {
        NameTables t;
        for (const auto& row : tableRows(resource("hl7/segment_names.tsv")))
            if (row.size() == 2) t.segments.emplace(std::string(row[0]), std::string(row[1]));
        for (const auto& row : tableRows(resource("hl7/field_names.tsv")))
            if (row.size() == 3)
                t.fields.emplace(std::pair{std::string(row[0]), std::stoi(std::string(row[1]))}, std::string(row[2]));
        return t;
    }();
    return tables;
}

void padTo(std::string& s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
}

// The labels of the delimiter lines, with the delimiter number of hl7Delimiter, in the order they are shown.
constexpr std::pair<int, const char*> kDelimiterLines[] = {{1, "- Composite Delimiter"},
                                                           {2, "- Sub Composite Delimiter"},
                                                           {5, "- Sub-sub Composite Delimiter"},
                                                           {3, "- Repeat Field Seperator"},
                                                           {4, "- Escape Character"}};

}  // namespace

// Segments are counted from 1, and segment k spans from the end of segment k-1 to its own end. For
// example, with ends {3, 7}, segment 2 is bytes 3 to 6. An index out of range gives an empty view.
std::string_view Hl7Segments::segment(std::size_t k) const {
    if (k < 1 || k > ends_.size()) return {};
    std::uint64_t start = k == 1 ? 0 : ends_[k - 2];
    return {text_.data() + start, static_cast<std::size_t>(ends_[k - 1] - start)};
}

// Runs the same loader as a file load, with a single take() of all the bytes.
Hl7Segments Hl7Segments::fromBytes(std::string_view bytes) {
    Hl7Loader loader(bytes.size());
    if (!bytes.empty()) std::memcpy(loader.room(), bytes.data(), bytes.size());
    loader.take(bytes.size());
    return loader.finish();
}

// The three bytes are compared after upperAscii, so "msh" also passes. A file shorter than three
// bytes gives false with no message.
bool beginsWithMsh(Platform& port, const std::string& file) {
    BlockReader in(file);
    if (!in.isOpen()) {
        showError(port, "<ERROR> MSH Check FC-Open #" + errorCode2(in.openError()));
        return false;
    }
    char head[3];
    std::size_t got = in.read(head, sizeof head);
    if (in.readError() != 0) {
        showError(port, " <ERROR> MSH Check FC-Read #" + errorCode2(in.readError()));
        return false;
    }
    return got == 3 && upperAscii(std::string_view(head, 3)) == "MSH";
}

Hl7Segments loadHl7Segments(Platform& port, const std::string& file) {
    ProgressMeter meter(port, "Loading", "Please Stand By..", fileSize(file));
    BlockReader in(file);
    if (!in.isOpen()) {
        meter.close();
        showError(port, "Cfile <ERROR> FC-Open #" + errorCode2(in.openError()));
        return {};
    }
    // The size is taken once; the file is read up to it.
    Hl7Loader loader(static_cast<std::size_t>(fileSize(file)));
    std::size_t done = 0;
    // Reading stops when the buffer sized from the first fileSize() is full or a read returns 0,
    // so bytes added to the file after that are not read.
    while (loader.roomLeft() > 0) {
        std::size_t got = in.read(loader.room(), std::min(kToolBlock, loader.roomLeft()));
        if (got == 0) break;
        loader.take(got);
        done += got;
        meter.advanceTo(done);
    }
    meter.close();
    // The read error is shown after the meter closes, and the segments read before it are still
    // returned.
    if (in.readError() != 0) showError(port, "Cfile <ERROR> FC-Fread #" + errorCode2(in.readError()));
    return loader.finish();
}

std::string hl7Delimiter(std::string_view firstSegment, int which) {
    if (which < 1 || which > 5) return "Err";
    // Delimiter 1 is character index 3, delimiter 5 is index 7. A segment too short for the
    // position gives "".
    std::size_t at = static_cast<std::size_t>(which) + 2;  // characters 4 to 8, counted from 1
    return at < firstSegment.size() ? std::string(1, firstSegment[at]) : std::string();
}

// Pieces are counted from 1, and only the first character of `separator` splits. For example,
// "A|B||C" with k = 3 gives "", and k = 5 gives "" because there is no fourth separator.
std::string hl7Piece(std::string_view text, std::size_t k, std::string_view separator) {
    if (k < 1) return {};
    if (separator.empty()) return k == 1 ? std::string(text) : std::string();
    const char sep = separator[0];
    std::size_t start = 0;
    for (std::size_t n = 1; n < k; ++n) {
        std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) return {};
        start = at + 1;
    }
    std::size_t end = text.find(sep, start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::size_t countSeparators(std::string_view text, std::string_view separator) {
    if (separator.empty() || text.empty()) return 0;
    std::size_t n = 0;
    // The last character is never counted, so a trailing separator adds no empty piece. For
    // example, "PID|1|" counts 1 separator, giving 2 pieces.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) n += text[i] == separator[0];
    return n;
}

std::string hl7SegmentName(std::string_view id) {
    const auto& names = nameTables().segments;
    auto it = names.find(id);
    return it == names.end() ? std::string() : it->second;
}

std::string hl7FieldName(std::string_view id, int field) {
    const auto& names = nameTables().fields;
    auto it = names.find(std::pair{std::string(id), field});
    return it == names.end() ? std::string() : it->second;
}

std::vector<std::string> segmentFieldRows(std::string_view segment, std::string_view separator) {
    const std::string id = hl7Piece(segment, 1, separator);
    const bool msh = id == "MSH";
    const std::size_t pieces = countSeparators(segment, separator) + 1;
    std::vector<std::string> rows;
    rows.reserve(pieces);
    // Each row is the piece number padded to 6 columns, then the piece padded to 24, then the
    // field name. A piece of 24 or more characters gets no padding, so the name follows it
    // directly.
    for (std::size_t k = 1; k <= pieces; ++k) {
        std::string row = std::to_string(k) + ">";
        padTo(row, 6);
        row += hl7Piece(segment, k, separator);
        padTo(row, 24);
        // MSH-1 is the field separator itself, which is no piece of the text: piece k of an MSH is field k.
        int field = static_cast<int>(msh ? (k == 1 ? 0 : k) : k - 1);
        row += hl7FieldName(id, field);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Each line is the delimiter in parentheses followed by its label, in the order of kDelimiterLines
// rather than delimiter number.
std::vector<std::string> hl7DelimiterLines(std::string_view firstSegment) {
    std::vector<std::string> lines;
    for (const auto& [which, label] : kDelimiterLines) {
        std::string line = "(";
        line += hl7Delimiter(firstSegment, which);
        line += ')';
        line += label;
        lines.push_back(std::move(line));
    }
    return lines;
}

Hl7SegmentScreen::Hl7SegmentScreen(std::string segment, std::string separator)
    : id_(hl7Piece(segment, 1, separator)), rows_(segmentFieldRows(segment, separator)) {}

// The table's name is added after four blanks only when the segment identifier is in the table.
std::string Hl7SegmentScreen::caption() const {
    std::string name = hl7SegmentName(id_);
    return "- Segment Type : " + id_ + (name.empty() ? "" : "    " + name);
}

ScreenAction Hl7SegmentScreen::press(int button, Platform&) {
    return button == Exit ? ScreenAction::Close : ScreenAction::Stay;
}

Hl7Viewer::Hl7Viewer(Hl7Segments segments)
    : segments_(std::move(segments)), separator_(hl7Delimiter(segments_.segment(1), 1)) {}

std::string Hl7Viewer::caption() const {
    std::string text;
    for (const std::string& line : hl7DelimiterLines(segments_.segment(1))) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

std::string Hl7Viewer::line(std::size_t i) const {
    std::string row = std::to_string(i) + ">";
    padTo(row, 6);
    row += segments_.segment(i);
    return row;
}

ScreenAction Hl7Viewer::press(int button, Platform& port) {
    if (button == Exit) return ScreenAction::Close;
    // A segment screen opens only when current_ is between 1 and the number of segments; otherwise
    // Select does nothing.
    if (button == Select && current_ >= 1 && current_ <= segments_.size()) {
        Hl7SegmentScreen screen(std::string(segments_.segment(current_)), separator_);
        port.runScreen(screen);
    }
    return ScreenAction::Stay;
}

void runHl7Viewer(Platform& port, const std::string& startFolder, const std::string& file) {
    std::string chosen = file;
    // The dialog is asked only when no file was given or the path is not a regular file. A
    // cancelled dialog ends the viewer.
    if (chosen.empty() || !isRegularFile(chosen))
        chosen = port.openFileDialog("*.*", "Select HL7 File", startFolder).value_or("");
    if (chosen.empty()) return;
    // A file without MSH is never loaded into the viewer. Two yes answers open it in the editor,
    // and any no ends without showing anything.
    if (!beginsWithMsh(port, chosen)) {
        port.messageBox(" MSH segment is unreadable. This may not be a standard HL7 file.", "");
        if (!port.askYesNo("Do you wish to Continue to try and read this file?",
                           " WARNING : This may not be a standard HL7 file.", true))
            return;
        if (!port.askYesNo("Do you wish to use Notepad?", " Load Non Standard file into Notepad.", true)) return;
        port.startEditor(chosen);
        return;
    }
    Hl7Viewer viewer(loadHl7Segments(port, chosen));
    port.runScreen(viewer);
}

}  // namespace edi::tools
