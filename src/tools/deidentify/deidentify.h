#pragma once
// The de-identifier: a copy of an X12 file, "DI_" + its name in the same folder, in which the elements that name or
// identify people and organisations are masked character by character (digits to "0", capitals to "X", small letters
// to "x"), so the copy keeps the structure, element counts and lengths of the source. The input is read in large
// blocks and never written; the copy is written whole or not at all.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/platform.h"
#include "x12/segment_store.h"

namespace edi::tools {

// CTLD49200E: 1 when element `position` of a segment with identifier `segId` is masked (1 = the identifier itself,
// 2 = the first data element, so NM103 is position 4), else 0.
int isMaskedElement(std::string_view segId, int position);

// CTLD49200F: `text` masked: each digit becomes "0", each capital letter "X", each small letter "x"; every other
// byte stays.
std::string maskText(std::string_view text);

// CTLD49200B: one segment de-identified: `segment` (with or without its terminator) split at `elemSep`, the masked
// elements masked, followed by the terminator `terminator`.
std::string deidentifySegment(std::string_view segment, char elemSep, char terminator);

// The name of the de-identified copy of `file`: "DI_" + its file name, in the same folder.
std::string deidentifiedPath(const std::string& file);

// The masking of a file taken in blocks: the first complete segment stays as it is, every later one is masked in
// place. Line breaks between segments are bytes of the next segment. The state carries across blocks, so a segment
// may span any number of them and memory does not depend on the file.
class Deidentifier {
  public:
    // A masking with the file's delimiters; `firstUnchanged` keeps the first segment as it is.
    explicit Deidentifier(x12::Delims delims, bool firstUnchanged = true);

    // Masks the next `size` bytes of the file in place.
    void mask(char* bytes, std::size_t size);
    // The same, a large block split at a terminator near its middle and the second part masked on another thread
    // (the state after a terminator is always the start of a segment, so both parts mask as one pass would).
    void maskShared(char* bytes, std::size_t size);
    // Bytes taken so far up to and including the last segment terminator (what the copy keeps).
    std::uint64_t completeBytes() const { return complete_; }
    // The last complete segment with its terminator, as written (at most one block of it).
    const std::string& lastSegment() const { return last_; }

  private:
    enum class Phase : std::uint8_t { First, Id, Skip, Elements };
    void startSegment();
    // The masking of mask() without the bookkeeping of what was taken.
    void maskSegments(char* bytes, std::size_t size);
    // Masks the segment from `begin` to its terminator at `term`, all of it in the block.
    void maskWhole(char* begin, char* term) const;
    void endId();
    void keepLast(const char* bytes, std::size_t size);

    x12::Delims delims_;
    Phase phase_;
    char id_[16];
    std::size_t idLength_ = 0;
    bool idStarted_ = false;
    bool idOverflow_ = false;
    int kind_ = 0;
    std::size_t position_ = 0;
    bool masking_ = false;
    std::uint64_t taken_ = 0;
    std::uint64_t complete_ = 0;
    std::string tail_;  // bytes after the last terminator seen, for lastSegment()
    std::string last_;
};

// What one de-identification did.
struct DeidentifyResult {
    bool written = false;     // the copy is in place
    std::string output;       // its path
    std::string lastSegment;  // the last segment written (deidentifyFile's result)
    std::uint64_t bytesRead = 0;
};

// De-identifies `file` into `output` (replacing it) under the meter "Parsing File " + name; the copy is written
// whole or not at all. A missing file does nothing.
DeidentifyResult deidentifyInto(Platform& port, const std::string& file, const std::string& output);

// CTLD49200A: de-identifies `file` into its "DI_" copy: delimiters from the file's ISA, the replace question when
// the copy exists, the meter "Parsing File " + name, then the copy written atomically. A missing file does nothing.
DeidentifyResult deidentifyFile(Platform& port, const std::string& file);

// CTLD49200: asks for the file ("Select X12 File to de-identify", starting in `startFolder`) and de-identifies it;
// a cancelled dialog does nothing.
void chooseAndDeidentify(Platform& port, const std::string& startFolder);

}  // namespace edi::tools
