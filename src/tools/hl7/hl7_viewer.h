#pragma once
// The HL7 viewer: checks that a file begins with an MSH segment, reads it into a list of segments (a segment ends at
// a carriage return; line feeds and the other control characters are dropped), and shows the file's five delimiters
// and its segments; one segment is shown field by field with the field names of the segments it knows. It only
// reads.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/large_memory.h"
#include "base/platform.h"
#include "base/screen_model.h"

namespace edi::tools {

// The segments of an HL7 file, numbered from 1, held in one block of text. There is always at least one segment
// (the empty text when the file gave none).
class Hl7Segments {
  public:
    // Number of segments (at least 1).
    std::size_t size() const { return ends_.empty() ? 1 : ends_.size(); }
    // Segment k (1-based); "" for a number out of range.
    std::string_view segment(std::size_t k) const;
    // Builds the list from the bytes of a file (the rules of the loader).
    static Hl7Segments fromBytes(std::string_view bytes);

  private:
    friend class Hl7Loader;
    TextBuffer text_;
    std::vector<std::uint64_t, LargeAllocator<std::uint64_t>> ends_;  // end of each segment in text_
};

// CTL48700A: true when the file's first three bytes, upper-cased, are "MSH"; a failed open or read is shown.
bool beginsWithMsh(Platform& port, const std::string& file);

// CTL48700: the segments of `file`, read under the meter "Please Stand By.." / "Loading". A failed open or read is
// shown, and the list keeps what was read.
Hl7Segments loadHl7Segments(Platform& port, const std::string& file);

// CTL48700B: delimiter `which` of the first segment: 1 field separator (character 4), 2 component separator (5),
// 3 repetition separator (6), 4 escape character (7), 5 subcomponent separator (8); "" when the segment is shorter,
// "Err" for any other number.
std::string hl7Delimiter(std::string_view firstSegment, int which);

// CTL48700C: piece k (1-based) of `text` split at `separator` (an empty separator gives the whole text as piece 1).
std::string hl7Piece(std::string_view text, std::size_t k, std::string_view separator);

// CTL48700E: the number of separators among characters 1 to length - 1 of `text` (a separator at the very end is
// not counted).
std::size_t countSeparators(std::string_view text, std::string_view separator);

// CTL48700D: the name of the segment with identifier `id` ("Patient Information" for PID); "" for one not known.
std::string hl7SegmentName(std::string_view id);

// CTL48700F: the name of field `field` of segment `id` (0 = the identifier, "Segment Name"); "" for one not known.
std::string hl7FieldName(std::string_view id, int field);

// CTLD48701: the rows of the segment dialog for `segment` split at `separator` (number and ">" padded to 6, the
// piece, the row padded to 24, the field name); Hl7SegmentScreen shows them.
std::vector<std::string> segmentFieldRows(std::string_view segment, std::string_view separator);

// The five delimiter lines of the viewer, "(" + character + ")" and the label, in the order the dialog shows them.
std::vector<std::string> hl7DelimiterLines(std::string_view firstSegment);

// The segment dialog as a screen: "- Segment Type : " with the identifier and the segment's name, and
// one row per field.
class Hl7SegmentScreen : public ScreenModel {
  public:
    Hl7SegmentScreen(std::string segment, std::string separator);
    std::string title() const override { return "HL7 Viewer"; }
    std::string caption() const override;
    std::size_t lineCount() const override { return rows_.size(); }
    std::string line(std::size_t i) const override { return i >= 1 && i <= rows_.size() ? rows_[i - 1] : ""; }
    std::size_t current() const override { return current_; }
    void setCurrent(std::size_t i) override { current_ = i; }
    enum Button { Exit };
    std::vector<ScreenButton> buttons() const override { return {{Exit, "Exit"}}; }
    ScreenAction press(int button, Platform& port) override;
    int cancelButton() const override { return Exit; }

    // The segment identifier shown.
    const std::string& segmentId() const { return id_; }

  private:
    std::string id_;
    std::vector<std::string> rows_;
    std::size_t current_ = 1;
};

// The viewer dialog of runHl7Viewer as a screen: the delimiter lines above the browse "HL7 Message Data" of the
// segments; "Select" opens the segment dialog of the current segment.
class Hl7Viewer : public ScreenModel {
  public:
    explicit Hl7Viewer(Hl7Segments segments);
    std::string title() const override { return "HL7 Viewer"; }
    std::string heading() const override { return "HL7 Message Data"; }
    std::string caption() const override;
    std::size_t lineCount() const override { return segments_.size(); }
    std::string line(std::size_t i) const override;
    std::size_t current() const override { return current_; }
    void setCurrent(std::size_t i) override { current_ = i; }
    enum Button { Select, Exit };
    std::vector<ScreenButton> buttons() const override { return {{Select, "Select"}, {Exit, "Exit"}}; }
    ScreenAction press(int button, Platform& port) override;
    ScreenAction activate(Platform& port) override { return press(Select, port); }
    int cancelButton() const override { return Exit; }

    // The segments shown.
    const Hl7Segments& segments() const { return segments_; }
    // The field separator the segment dialog splits with.
    const std::string& fieldSeparator() const { return separator_; }

  private:
    Hl7Segments segments_;
    std::string separator_;
    std::size_t current_ = 1;
};

// CTLD48700: the HL7 viewer. `file` is used when it exists; otherwise the file dialog "Select HL7 File" starts in
// `startFolder`. A file that fails the MSH check is never shown: the user is told and may open it in the text
// editor.
void runHl7Viewer(Platform& port, const std::string& startFolder, const std::string& file);

}  // namespace edi::tools
