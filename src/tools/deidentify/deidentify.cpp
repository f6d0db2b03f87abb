#include "tools/deidentify/deidentify.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include "base/fileio.h"
#include "base/meter.h"
#include "base/text.h"
#include "tools/byte_scan.h"
#include "tools/file_pass.h"

namespace edi::tools {

namespace {

// The kinds of segment the masking table lists; positions count the identifier as 1.
enum Kind : int { None, NM1, N3N4, REF, PER, SBR, CLM, CLP };

constexpr std::uint64_t bit(std::size_t position) {
    return std::uint64_t{1} << position;
}

// The masked positions of each kind (N3 and N4 mask every element and are handled apart).
constexpr std::uint64_t kMaskedPositions[] = {
    0,                                   // None
    bit(4) | bit(5) | bit(6) | bit(10),  // NM103, NM104, NM105, NM109
    0,                                   // N3, N4
    bit(3),                              // REF02
    bit(3) | bit(5),                     // PER02, PER04
    bit(5),                              // SBR04
    bit(2),                              // CLM01
    bit(7),                              // CLP06
};

constexpr std::uint32_t pack(char a, char b, char c = 0) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 | static_cast<unsigned char>(c);
}

// Every segment's identifier is looked up, so the lookup compares one packed number instead of texts.
Kind kindOf(std::string_view id) {
    if (id.size() == 2) {
        const std::uint32_t key = pack(id[0], id[1]);
        return key == pack('N', '3') || key == pack('N', '4') ? N3N4 : None;
    }
    if (id.size() != 3) return None;
    switch (pack(id[0], id[1], id[2])) {
        case pack('N', 'M', '1'):
            return NM1;
        case pack('R', 'E', 'F'):
            return REF;
        case pack('P', 'E', 'R'):
            return PER;
        case pack('S', 'B', 'R'):
            return SBR;
        case pack('C', 'L', 'M'):
            return CLM;
        case pack('C', 'L', 'P'):
            return CLP;
        default:
            return None;
    }
}

bool isMasked(int kind, std::size_t position) {
    if (kind == N3N4) return position >= 2;
    return position < 64 && (kMaskedPositions[kind] & bit(position)) != 0;
}

constexpr std::array<char, 256> makeMaskTable() {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        char out = static_cast<char>(c);
        if (c >= '0' && c <= '9') out = '0';
        if (c >= 'A' && c <= 'Z') out = 'X';
        if (c >= 'a' && c <= 'z') out = 'x';
        t[static_cast<std::size_t>(c)] = out;
    }
    return t;
}

constexpr std::array<char, 256> kMask = makeMaskTable();

void showError(Platform& port, const std::string& text) {
    port.messageLines({text}, "");
}

}  // namespace

int isMaskedElement(std::string_view segId, int position) {
    return position >= 1 && isMasked(kindOf(segId), static_cast<std::size_t>(position)) ? 1 : 0;
}

std::string maskText(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = kMask[static_cast<unsigned char>(c)];
    return out;
}

std::string deidentifySegment(std::string_view segment, char elemSep, char terminator) {
    if (!segment.empty() && segment.back() == terminator) segment.remove_suffix(1);
    std::string out(segment);
    out += terminator;
    Deidentifier masking({terminator, elemSep, '>'}, false);
    masking.mask(out.data(), out.size());
    return out;
}

std::string deidentifiedPath(const std::string& file) {
    std::filesystem::path p(file);
    return (p.parent_path() / ("DI_" + p.filename().string())).string();
}

Deidentifier::Deidentifier(x12::Delims delims, bool firstUnchanged)
    : delims_(delims), phase_(firstUnchanged ? Phase::First : Phase::Id) {}

void Deidentifier::startSegment() {
    phase_ = Phase::Id;
    idLength_ = 0;
    idStarted_ = false;
    idOverflow_ = false;
}

void Deidentifier::endId() {
    // The identifier is the first piece without the white space around it; bytes beyond the buffer that are not
    // white space make it no identifier of the table.
    std::size_t n = idLength_;
    while (n > 0 && isWhiteSpace(id_[n - 1])) --n;
    kind_ = idOverflow_ ? None : kindOf(std::string_view(id_, n));
    position_ = 2;
    masking_ = isMasked(kind_, position_);
    phase_ = kind_ == None ? Phase::Skip : Phase::Elements;
}

void Deidentifier::maskWhole(char* p, char* term) const {
    const char elem = delims_.elem;
    while (p < term && isWhiteSpace(*p)) ++p;
    // The identifier is a few bytes long: found by hand, with a search only for a long one.
    char* q = p;
    while (q < term && q - p < 8 && *q != elem) ++q;
    if (q - p == 8) q = static_cast<char*>(std::memchr(q, elem, static_cast<std::size_t>(term - q)));
    if (!q || q == term) return;  // the identifier alone: nothing to mask
    char* idEnd = q;
    while (idEnd > p && isWhiteSpace(idEnd[-1])) --idEnd;
    const int kind = kindOf(std::string_view(p, static_cast<std::size_t>(idEnd - p)));
    if (kind == None) return;
    // Elements are a few bytes long: one pass over them beats a search per element.
    std::size_t position = 2;
    bool masking = isMasked(kind, position);
    for (++q; q < term; ++q) {
        const char c = *q;
        if (c == elem)
            masking = isMasked(kind, ++position);
        else if (masking)
            *q = kMask[static_cast<unsigned char>(c)];
    }
}

void Deidentifier::mask(char* bytes, std::size_t size) {
    maskSegments(bytes, size);
    keepLast(bytes, size);
    taken_ += size;
}

void Deidentifier::maskShared(char* bytes, std::size_t size) {
    // Below a few segments' worth of bytes a thread costs more than it saves.
    constexpr std::size_t kShared = 256 * 1024;
    const auto* mid = size >= kShared
                          ? static_cast<const char*>(std::memchr(bytes + size / 2, delims_.term, size - size / 2))
                          : nullptr;
    const std::size_t split = mid ? static_cast<std::size_t>(mid - bytes) + 1 : size;
    if (split >= size) {
        mask(bytes, size);
        return;
    }
    Deidentifier second(delims_, false);
    std::thread other([&] { second.maskSegments(bytes + split, size - split); });
    maskSegments(bytes, split);
    other.join();
    // The segment that goes on into the next block is the second part's.
    phase_ = second.phase_;
    std::memcpy(id_, second.id_, sizeof id_);
    idLength_ = second.idLength_;
    idStarted_ = second.idStarted_;
    idOverflow_ = second.idOverflow_;
    kind_ = second.kind_;
    position_ = second.position_;
    masking_ = second.masking_;
    keepLast(bytes, size);
    taken_ += size;
}

void Deidentifier::maskSegments(char* bytes, std::size_t size) {
    const char term = delims_.term, elem = delims_.elem;
    char* p = bytes;
    char* const end = bytes + size;
    bool lastInBlock = false;  // no terminator follows in this block
    // Segments are a few dozen bytes long: their terminators come from masks of the block rather than a search
    // call per segment.
    ByteFinder terms(bytes, size, term);
    while (p < end) {
        // A segment that lies whole in this block, as nearly all do, is masked in one go; the byte-wise states
        // below serve the segment that continues in the next block.
        if (phase_ == Phase::Id && !idStarted_ && !lastInBlock) {
            const std::size_t t = terms.next(static_cast<std::size_t>(p - bytes));
            if (t < size) {
                maskWhole(p, bytes + t);
                p = bytes + t + 1;
                continue;
            }
            lastInBlock = true;
        }
        switch (phase_) {
            case Phase::First:
            case Phase::Skip: {
                // Segments that keep every byte are passed over at memchr speed.
                auto* t = static_cast<char*>(std::memchr(p, term, static_cast<std::size_t>(end - p)));
                if (!t) {
                    p = end;
                    break;
                }
                p = t + 1;
                startSegment();
                break;
            }
            case Phase::Id: {
                char c = *p++;
                if (c == term) {
                    startSegment();
                } else if (c == elem) {
                    endId();
                } else if (idStarted_ || !isWhiteSpace(c)) {
                    idStarted_ = true;
                    if (idLength_ < sizeof id_)
                        id_[idLength_++] = c;
                    else if (!isWhiteSpace(c))
                        idOverflow_ = true;
                }
                break;
            }
            case Phase::Elements: {
                while (p < end) {
                    char c = *p;
                    if (c == term) {
                        ++p;
                        startSegment();
                        break;
                    }
                    if (c == elem) {
                        masking_ = isMasked(kind_, ++position_);
                    } else if (masking_) {
                        *p = kMask[static_cast<unsigned char>(c)];
                    }
                    ++p;
                }
                break;
            }
        }
    }
}

void Deidentifier::keepLast(const char* bytes, std::size_t size) {
    std::string_view block(bytes, size);
    std::size_t lastTerm = block.rfind(delims_.term);
    if (lastTerm == std::string_view::npos) {
        if (tail_.size() < kToolBlock) tail_.append(block.substr(0, kToolBlock - tail_.size()));
        return;
    }
    complete_ = taken_ + lastTerm + 1;
    std::size_t prevTerm = lastTerm == 0 ? std::string_view::npos : block.rfind(delims_.term, lastTerm - 1);
    if (prevTerm != std::string_view::npos) {
        last_.assign(block.substr(prevTerm + 1, lastTerm - prevTerm));
    } else {
        last_ = std::move(tail_);
        last_.append(block.substr(0, lastTerm + 1));
        if (last_.size() > kToolBlock) last_.erase(0, last_.size() - kToolBlock);
    }
    tail_.assign(block.substr(lastTerm + 1, std::min(kToolBlock, size - lastTerm - 1)));
}

DeidentifyResult deidentifyFile(Platform& port, const std::string& file) {
    if (!isRegularFile(file)) return {};
    const std::string output = deidentifiedPath(file);
    std::error_code ec;
    if (std::filesystem::exists(output, ec) && !port.askYesNo("Replace " + output + "?", "WARNING File Exists", false))
        return {false, output, {}, 0};
    return deidentifyInto(port, file, output);
}

DeidentifyResult deidentifyInto(Platform& port, const std::string& file, const std::string& output) {
    DeidentifyResult result;
    if (!isRegularFile(file)) return result;
    result.output = output;
    const x12::Delims delims = toolDelims(file);
    AtomicCopy copy(result.output);
    if (!copy.ok()) {
        showError(port, result.output + " <ERROR> FC-Create Write #" + errorCode2(copy.error()));
        return result;
    }
    BlockReader in(file);
    if (!in.isOpen()) {
        showError(port, "Cfile <ERROR> FC-Open Read #" + errorCode2(in.openError()));
        return result;
    }

    ProgressMeter meter(port, "Please Wait..", "Parsing File " + file, fileSize(file));
    Deidentifier masking(delims);
    // Large blocks, each masked by two threads.
    std::string block(4 * kToolBlock, '\0');
    while (std::size_t got = in.read(block.data(), block.size())) {
        masking.maskShared(block.data(), got);
        result.bytesRead += got;
        meter.advanceTo(result.bytesRead);
        if (!copy.write(std::string_view(block.data(), got))) break;
    }
    meter.close();
    // A copy that is not whole is not kept: the temporary file goes and an earlier copy stays as it was.
    if (in.readError() != 0) {
        showError(port, "Cfile <ERROR> FC-Fread #" + errorCode2(in.readError()));
        return result;
    }
    // Bytes after the last terminator belong to no segment and are not written.
    if (!copy.commit(masking.completeBytes())) {
        showError(port, result.output + " <ERROR> FC-Write #" + errorCode2(copy.error()));
        return result;
    }
    result.written = true;
    result.lastSegment = masking.lastSegment();
    return result;
}

void chooseAndDeidentify(Platform& port, const std::string& startFolder) {
    std::optional<std::string> file = port.openFileDialog("*.*", "Select X12 File to de-identify", startFolder);
    if (file && !file->empty()) deidentifyFile(port, *file);
}

}  // namespace edi::tools
