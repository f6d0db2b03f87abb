#include "tools/fileinfo/file_info.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/fileio.h"
#include "base/meter.h"
#include "base/text.h"
#include "tools/byte_scan.h"
#include "tools/file_pass.h"

namespace edi::tools {

namespace {

// A segment longer than this keeps only its first bytes: every element the pass reads is near the start.
constexpr std::size_t kSegmentKept = 64 * 1024;

std::string number10(std::uint64_t n) {
    std::string s = std::to_string(n);
    return s.size() < 10 ? std::string(10 - s.size(), ' ') + s : s;
}

// The segments the pass looks at.
enum class Seg { Other, ISA, IEA, ST, SE, HL, SBR, CLM, SV1, SV2, SV3, SVC, CLP };

constexpr std::uint32_t pack(char a, char b, char c = 0) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 | static_cast<unsigned char>(c);
}

// Every segment's identifier is looked up, so the lookup compares one packed number instead of texts.
Seg segOf(std::string_view id) {
    if (id.size() == 2) {
        switch (pack(id[0], id[1])) {
            case pack('S', 'T'):
                return Seg::ST;
            case pack('S', 'E'):
                return Seg::SE;
            case pack('H', 'L'):
                return Seg::HL;
            default:
                return Seg::Other;
        }
    }
    if (id.size() != 3) return Seg::Other;
    switch (pack(id[0], id[1], id[2])) {
        case pack('I', 'S', 'A'):
            return Seg::ISA;
        case pack('I', 'E', 'A'):
            return Seg::IEA;
        case pack('S', 'B', 'R'):
            return Seg::SBR;
        case pack('C', 'L', 'M'):
            return Seg::CLM;
        case pack('S', 'V', '1'):
            return Seg::SV1;
        case pack('S', 'V', '2'):
            return Seg::SV2;
        case pack('S', 'V', '3'):
            return Seg::SV3;
        case pack('S', 'V', 'C'):
            return Seg::SVC;
        case pack('C', 'L', 'P'):
            return Seg::CLP;
        default:
            return Seg::Other;
    }
}

// The first `sep` of `seg` at or after `from`, or npos. Elements are a few bytes long: a loop over them costs less
// than a search call per element.
std::size_t nextSep(std::string_view seg, char sep, std::size_t from) {
    for (std::size_t i = from; i < seg.size(); ++i)
        if (seg[i] == sep) return i;
    return std::string_view::npos;
}

// Piece n (1-based) of a segment without its terminator; "" when there are fewer.
std::string_view piece(std::string_view seg, char sep, std::size_t n) {
    std::size_t start = 0;
    for (std::size_t k = 1; k < n; ++k) {
        std::size_t at = nextSep(seg, sep, start);
        if (at == std::string_view::npos) return {};
        start = at + 1;
    }
    std::size_t end = nextSep(seg, sep, start);
    return seg.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// The end of a segment's identifier (the first `sep`, or npos when there is none) and the identifier without the
// white space around it. Identifiers are a few bytes after a line break: they are found by hand, with a search only
// for a long one.
std::string_view identifier(std::string_view seg, char sep, std::size_t& idEnd) {
    idEnd = 0;
    while (idEnd < seg.size() && idEnd < 8 && seg[idEnd] != sep) ++idEnd;
    if (idEnd == 8)
        idEnd = seg.find(sep, idEnd);
    else if (idEnd == seg.size())
        idEnd = std::string_view::npos;  // no separator: the identifier alone
    return trimWhiteSpace(seg.substr(0, idEnd));
}

// What the scan of one block found, for the pass to take in file order: the block's control characters (their
// offset in the file << 5 | their code, as the report keeps them), where its first terminator is, the segments the
// pass looks at among those that begin in the block after that terminator (begin and end in the block, the
// terminator left out) and where the segment that goes on into the next block begins.
struct BlockFound {
    std::vector<std::uint64_t> controls;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> segments;
    std::size_t firstEnd = 0;  // the block's size when it holds no terminator
    std::size_t tail = 0;
};

// Scans a block that begins `offset` bytes into the file. One look at each 64 bytes finds both what the report
// lists and where segments end. The block's first segment may have begun in the block before: the pass takes it.
void scanBlock(const char* bytes, std::size_t size, std::uint64_t offset, x12::Delims delims, BlockFound& found) {
    found.controls.clear();
    found.segments.clear();
    found.firstEnd = size;
    std::size_t start = 0;
    for (std::size_t base = 0; base < size; base += kScanChunk) {
        const ChunkMasks m = chunkMasks(bytes + base, std::min(kScanChunk, size - base), delims.term);
        for (std::uint64_t c = m.control; c != 0; c &= c - 1) {
            const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(c));
            found.controls.push_back((offset + at) << 5 | static_cast<unsigned char>(bytes[at]));
        }
        for (std::uint64_t t = m.equal; t != 0; t &= t - 1) {
            const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(t));
            std::size_t idEnd = 0;
            if (found.firstEnd == size)
                found.firstEnd = at;
            else if (segOf(identifier(std::string_view(bytes + start, at - start), delims.elem, idEnd)) != Seg::Other)
                found.segments.emplace_back(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(at));
            start = at + 1;
        }
    }
    found.tail = start;
}

// Adds `amount` to `sum`, staying at the largest or smallest sum rather than wrapping.
void addTo(Amount& sum, Amount amount) {
    const std::int64_t a = sum.tenThousandths, b = amount.tenThousandths;
    if (b > 0 && a > INT64_MAX - b)
        sum.tenThousandths = INT64_MAX;
    else if (b < 0 && a < INT64_MIN - b)
        sum.tenThousandths = INT64_MIN;
    else
        sum.tenThousandths = a + b;
}

// The state of one pass: envelope flags, current nodes, counts.
class Pass {
  public:
    Pass(x12::Delims delims, FileInfoListener& listener) : delims_(delims), listener_(listener) {}
    x12::Delims delims() const { return delims_; }

    // Takes the next block of the file and what its scan found.
    void take(const char* bytes, std::size_t size, const BlockFound& found);
    FileInfoTotals totals;

  private:
    void keep(const char* bytes, std::size_t size);
    void segment(std::string_view seg);
    std::size_t add(std::size_t parent, std::string_view text) {
        listener_.node(++nodes_, parent, text);
        return nodes_;
    }

    x12::Delims delims_;
    FileInfoListener& listener_;
    std::string carry_;  // the start of a segment that continues in the next block
    std::size_t nodes_ = 0;
    bool inInterchange_ = false, inSet_ = false, subscriberOpen_ = false;
    std::uint64_t interchanges_ = 0, sets_ = 0;
    std::size_t interchangeNode_ = 0, setNode_ = 0, subscriberNode_ = 0;
    std::string text_;
};

void Pass::take(const char* bytes, std::size_t size, const BlockFound& found) {
    totals.controlCharacters += found.controls.size();
    listener_.controlCharacters(found.controls.data(), found.controls.size());
    if (found.firstEnd == size) {
        keep(bytes, size);
        totals.bytes += size;
        return;
    }
    // A segment that began in an earlier block waits in carry_.
    if (carry_.empty()) {
        segment(std::string_view(bytes, found.firstEnd));
    } else {
        keep(bytes, found.firstEnd);
        segment(carry_);
        carry_.clear();
    }
    for (const auto& [begin, end] : found.segments) segment(std::string_view(bytes + begin, end - begin));
    if (found.tail < size) keep(bytes + found.tail, size - found.tail);
    totals.bytes += size;
}

void Pass::keep(const char* bytes, std::size_t size) {
    const std::size_t room = kSegmentKept - std::min(kSegmentKept, carry_.size());
    carry_.append(bytes, std::min(room, size));
}

void Pass::segment(std::string_view seg) {
    const char sep = delims_.elem;
    std::size_t idEnd = 0;
    const std::string_view id = identifier(seg, sep, idEnd);
    switch (segOf(id)) {
        case Seg::Other:
            return;
        case Seg::ISA:
            if (inInterchange_) return;
            inInterchange_ = true;
            add(0, "INTERCHANGE CONTROL HEADER" + number10(++interchanges_));
            interchangeNode_ = add(0, "ISA");
            return;
        case Seg::IEA:
            if (!inInterchange_) return;
            inInterchange_ = false;
            add(0, "IEA");
            return;
        case Seg::ST:
            if (inSet_) return;
            inSet_ = true;
            ++totals.batches;
            add(interchangeNode_, "Batch");
            setNode_ = add(interchangeNode_, "ST_" + number10(++sets_));
            return;
        case Seg::SE:
            if (!inSet_) return;
            inSet_ = false;
            add(interchangeNode_, "SE");
            return;
        case Seg::HL:
            subscriberOpen_ = true;
            return;
        case Seg::SBR:
            if (!subscriberOpen_) return;
            subscriberOpen_ = false;
            add(setNode_, "Subscriber");
            subscriberNode_ = add(setNode_, "SBR");
            return;
        case Seg::CLM: {
            ++totals.claims;
            std::string_view amount = piece(seg, sep, 3);
            addTo(totals.claimsTotal, amountOf(amount));
            // One node per element, the identifier first.
            text_ = "CLM ";
            text_ += id;
            add(subscriberNode_, text_);
            for (std::size_t start = idEnd; start != std::string_view::npos;) {
                std::size_t next = nextSep(seg, sep, start + 1);
                text_ = "CLM ";
                text_ +=
                    seg.substr(start + 1, next == std::string_view::npos ? std::string_view::npos : next - start - 1);
                add(subscriberNode_, text_);
                start = next;
            }
            add(subscriberNode_, amount);
            return;
        }
        case Seg::SV1:
        case Seg::SV3:
            ++totals.serviceLineCount;
            addTo(totals.serviceLineTotal, amountOf(piece(seg, sep, 3)));
            return;
        case Seg::SV2:
            ++totals.serviceLineCount;
            addTo(totals.serviceLineTotal, amountOf(piece(seg, sep, 4)));
            return;
        case Seg::SVC: {
            ++totals.serviceLineCount;
            std::string_view amount = piece(seg, sep, 3);
            addTo(totals.serviceLineTotal, amountOf(amount));
            text_ = "SVC ";
            text_ += amount;
            add(subscriberNode_, text_);
            return;
        }
        case Seg::CLP: {
            ++totals.remittances;
            std::string_view amount = piece(seg, sep, 4);
            addTo(totals.remittanceTotal, amountOf(amount));
            text_ = "CLP  ";
            text_ += amount;
            std::size_t clp = add(setNode_, text_);
            subscriberNode_ = clp;
            text_ = "CLP ";
            text_ += id;
            add(clp, text_);
            for (std::size_t start = idEnd; start != std::string_view::npos;) {
                std::size_t next = nextSep(seg, sep, start + 1);
                text_ = "CLP ";
                text_ +=
                    seg.substr(start + 1, next == std::string_view::npos ? std::string_view::npos : next - start - 1);
                add(clp, text_);
                start = next;
            }
            return;
        }
    }
}

void showError(Platform& port, const std::string& text) {
    port.messageLines({text}, "");
}

// Gathers the tree and the report of a pass in memory.
class Gather : public FileInfoListener {
  public:
    explicit Gather(FileInformation& info) : info_(info) {}
    void node(std::size_t id, std::size_t parent, std::string_view text) override {
        if (nodes_.size() <= id) nodes_.resize(id + 1);
        nodes_[id] = {std::string(text), parent};
    }
    void controlCharacter(unsigned char code, std::uint64_t offset) override { info_.report.add(code, offset); }
    void controlCharacters(const std::uint64_t* entries, std::size_t count) override {
        info_.report.addEntries(entries, count);
    }
    // Builds the tree: children follow their parents in the order they were added.
    void finish() {
        std::vector<std::vector<std::size_t>> children(nodes_.size() + 1);
        for (std::size_t id = 1; id < nodes_.size(); ++id) children[nodes_[id].parent].push_back(id);
        build(info_.tree, 0, children);
    }

  private:
    void build(TreeNode& into, std::size_t id, const std::vector<std::vector<std::size_t>>& children) {
        into.children.resize(children[id].size());
        for (std::size_t k = 0; k < children[id].size(); ++k) {
            std::size_t child = children[id][k];
            into.children[k].text = std::move(nodes_[child].text);
            build(into.children[k], child, children);
        }
    }
    struct Node {
        std::string text;
        std::size_t parent = 0;
    };
    FileInformation& info_;
    std::vector<Node> nodes_{1};
};

}  // namespace

void FileInfoListener::controlCharacters(const std::uint64_t* entries, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        controlCharacter(static_cast<unsigned char>(entries[i] & 31), entries[i] >> 5);
}

Amount amountOf(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t units = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Digits beyond a hundred thousand billion are no amount of this system: they are not counted.
        if (units < 10000000000000LL) units = units * 10 + (text[i] - '0');
        ++i;
    }
    units *= 10000;
    if (i < text.size() && text[i] == '.') {
        std::int64_t scale = 1000;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
            units += (text[i] - '0') * scale;
    }
    return {negative ? -units : units};
}

std::string amountText(Amount amount) {
    std::int64_t v = amount.tenThousandths;
    const bool negative = v < 0;
    std::uint64_t a = negative ? static_cast<std::uint64_t>(-(v + 1)) + 1 : static_cast<std::uint64_t>(v);
    std::uint64_t cents = (a + 50) / 100;  // half a cent rounds away from zero
    std::string out = negative && cents != 0 ? "-" : "";
    out += std::to_string(cents / 100);
    out += '.';
    out += static_cast<char>('0' + cents % 100 / 10);
    out += static_cast<char>('0' + cents % 10);
    return out;
}

std::string segmentPiece(std::string_view segment, char elemSep, char terminator, std::size_t n) {
    if (!segment.empty() && segment.back() == terminator) segment.remove_suffix(1);
    return n == 0 ? std::string() : std::string(piece(segment, elemSep, n));
}

std::size_t segmentPieceCount(std::string_view segment, char elemSep) {
    std::size_t n = 1;
    for (char c : segment) n += c == elemSep;
    return n;
}

void appendControlCharacter(std::string& report, unsigned char byte, std::uint64_t offset) {
    if (byte >= 32) return;
    // One line per control character of the file: built in one buffer and appended once.
    char line[64] = "Character(";
    char* p = line + 10;
    if (byte >= 10) *p++ = static_cast<char>('0' + byte / 10);
    *p++ = static_cast<char>('0' + byte % 10);
    std::memcpy(p, "):Position(", 11);
    p = std::to_chars(p + 11, line + sizeof line, offset).ptr;
    std::memcpy(p, ")\r\n", 3);
    report.append(line, static_cast<std::size_t>(p + 3 - line));
}

void ControlReportWriter::setTo(std::uint64_t offset) {
    char text[24];
    char* end = std::to_chars(text, text + sizeof text, offset).ptr;
    const auto width = static_cast<std::size_t>(end - text);
    digits_ = kDigitsEnd - width;
    std::memcpy(line_ + digits_, text, width);
    std::memcpy(line_ + kDigitsEnd, ")\r\n", 3);
    value_ = offset;
    lastTwo_ = static_cast<unsigned>(offset % 100);
    started_ = true;
}

void ControlReportWriter::add(std::uint64_t delta) {
    // The next control character is usually a line or a few dozen bytes on: two or three digits change.
    value_ += delta;
    std::size_t i = kDigitsEnd;
    unsigned carry = 0;
    while (delta != 0 || carry != 0) {
        --i;
        if (i < digits_) {
            digits_ = i;
            line_[i] = '0';
        }
        unsigned sum = static_cast<unsigned>(line_[i] - '0') + static_cast<unsigned>(delta % 10) + carry;
        delta /= 10;
        carry = sum >= 10 ? 1 : 0;
        line_[i] = static_cast<char>('0' + sum - 10 * carry);
    }
    lastTwo_ = static_cast<unsigned>(value_ % 100);
}

void ControlReportWriter::writePrefix(unsigned char byte) {
    std::size_t p = digits_ - 11;
    std::memcpy(line_ + p, "):Position(", 11);
    line_[--p] = static_cast<char>('0' + byte % 10);
    if (byte >= 10) line_[--p] = static_cast<char>('0' + byte / 10);
    p -= 10;
    std::memcpy(line_ + p, "Character(", 10);
    start_ = p;
    prefixFor_ = digits_;
    code_ = byte;
}

std::string_view ControlReportWriter::line(unsigned char byte, std::uint64_t offset) {
    if (byte >= 32) return {};
    // A jump of more than a million bytes is written anew, so the digit-by-digit sum stays short.
    if (!started_ || offset < value_ || offset - value_ > 1000000) {
        setTo(offset);
    } else if (const std::uint64_t delta = offset - value_; lastTwo_ + delta < 100 && digits_ + 2 <= kDigitsEnd) {
        // Most steps stay within the same hundred: only the last two digits change.
        lastTwo_ += static_cast<unsigned>(delta);
        value_ = offset;
        line_[kDigitsEnd - 2] = static_cast<char>('0' + lastTwo_ / 10);
        line_[kDigitsEnd - 1] = static_cast<char>('0' + lastTwo_ % 10);
    } else {
        add(delta);
    }
    if (byte != code_ || digits_ != prefixFor_) writePrefix(byte);
    return {line_ + start_, kSize - start_};
}

void ControlReport::FileCloser::operator()(std::FILE* f) const {
    std::fclose(f);
}

ControlReport::ControlReport() = default;
ControlReport::~ControlReport() = default;
ControlReport::ControlReport(ControlReport&&) noexcept = default;
ControlReport& ControlReport::operator=(ControlReport&&) noexcept = default;

void ControlReport::add(unsigned char byte, std::uint64_t offset) {
    if (byte >= 32) return;
    const std::uint64_t entry = pack(byte, offset);
    addEntries(&entry, 1);
}

void ControlReport::addEntries(const std::uint64_t* entries, std::size_t count) {
    count_ += count;
    if (head_.size() < kMemoryEntries) {
        const std::size_t n = std::min(count, kMemoryEntries - head_.size());
        head_.insert(head_.end(), entries, entries + n);
        entries += n;
        count -= n;
    }
    // Later entries wait in tail_ until there are enough to write; without a temporary file (none can be made, or
    // the disk is full) they stay there, after those written.
    tail_.insert(tail_.end(), entries, entries + count);
    if (tail_.size() >= kMemoryEntries && !noSpool_) spill();
}

void ControlReport::spill() {
    if (tail_.empty()) return;
    if (!spool_ && !noSpool_) spool_.reset(std::tmpfile());
    const bool written = spool_ && std::fseek(spool_.get(), 0, SEEK_END) == 0 &&
                         std::fwrite(tail_.data(), sizeof tail_[0], tail_.size(), spool_.get()) == tail_.size();
    if (!written) {
        noSpool_ = true;
        return;
    }
    spooled_ += tail_.size();
    tail_.clear();
}

std::uint64_t ControlReport::entry(std::uint64_t i) const {
    if (i < head_.size()) return head_[i];
    i -= head_.size();
    if (i >= spooled_) return tail_[i - spooled_];
    if (cache_.empty() || i < cacheFirst_ || i >= cacheFirst_ + cache_.size()) {
        constexpr std::uint64_t kBlock = 4096;
        cacheFirst_ = i - i % kBlock;
        cache_.assign(std::min<std::uint64_t>(kBlock, spooled_ - cacheFirst_), 0);
        std::fflush(spool_.get());
        if (std::fseek(spool_.get(), static_cast<long>(cacheFirst_ * sizeof cache_[0]), SEEK_SET) != 0 ||
            std::fread(cache_.data(), sizeof cache_[0], cache_.size(), spool_.get()) != cache_.size())
            std::fill(cache_.begin(), cache_.end(), 0);
    }
    return cache_[i - cacheFirst_];
}

std::string ControlReport::line(std::uint64_t i) const {
    if (i >= count_) return {};
    const std::uint64_t e = entry(i);
    std::string text;
    appendControlCharacter(text, static_cast<unsigned char>(e & 31), e >> 5);
    text.resize(text.size() - 2);
    return text;
}

void ControlReport::forEachLine(const std::function<void(std::string_view)>& take) const {
    ControlReportWriter writer;
    for (std::uint64_t i = 0; i < count_; ++i) {
        const std::uint64_t e = entry(i);
        take(writer.line(static_cast<unsigned char>(e & 31), e >> 5));
    }
}

std::string ControlReport::text() const {
    std::string out;
    forEachLine([&out](std::string_view line) { out.append(line); });
    return out;
}

FileInfoTotals fileInfoPass(Platform& port, const std::string& file, FileInfoListener& listener) {
    if (!isRegularFile(file)) return {};
    Pass pass(toolDelims(file), listener);
    BlockReader in(file);
    if (!in.isOpen()) {
        showError(port, "Cfile <ERROR> FC-Open #" + errorCode2(in.openError()));
        return pass.totals;
    }
    ProgressMeter meter(port, "Please Wait..", "Parsing File " + file, fileSize(file));
    // A second thread reads the blocks and scans them while this one takes the blocks before in order; a block's
    // slot goes back to the reader once taken.
    struct Slot {
        std::string bytes = std::string(kToolBlock, '\0');
        std::size_t size = 0;
        BlockFound found;
        bool ready = false;
    };
    Slot slots[3];
    std::mutex mutex;
    std::condition_variable changed;
    bool stop = false;
    const x12::Delims delims = pass.delims();
    std::thread reader([&] {
        std::uint64_t offset = 0;
        for (std::size_t i = 0;; ++i) {
            Slot& slot = slots[i % std::size(slots)];
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return !slot.ready || stop; });
                if (stop) return;
            }
            slot.size = in.read(slot.bytes.data(), slot.bytes.size());
            scanBlock(slot.bytes.data(), slot.size, offset, delims, slot.found);
            offset += slot.size;
            {
                std::lock_guard lock(mutex);
                slot.ready = true;
            }
            changed.notify_all();
            if (slot.size == 0) return;  // the end of the file, or a failed read
        }
    });
    // Whatever ends the taking (the end, or an exception from the listener), the reader stops before the slots go.
    struct Join {
        std::thread& reader;
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& stop;
        ~Join() {
            {
                std::lock_guard lock(mutex);
                stop = true;
            }
            changed.notify_all();
            reader.join();
        }
    } join{reader, mutex, changed, stop};
    for (std::size_t i = 0;; ++i) {
        Slot& slot = slots[i % std::size(slots)];
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return slot.ready; });
        }
        if (slot.size == 0) break;
        pass.take(slot.bytes.data(), slot.size, slot.found);
        meter.advanceTo(pass.totals.bytes);
        {
            std::lock_guard lock(mutex);
            slot.ready = false;
        }
        changed.notify_all();
    }
    meter.close();
    if (in.readError() != 0) showError(port, "Cfile <ERROR> FC-Fread #" + errorCode2(in.readError()));
    return pass.totals;
}

FileInformation runFileInformation(Platform& port, const std::string& file) {
    FileInformation info;
    info.tree.text = file;
    Gather gather(info);
    info.totals = fileInfoPass(port, file, gather);
    gather.finish();
    return info;
}

std::vector<std::string> fileInfoLabels(const FileInfoTotals& t) {
    return {"Batches: " + std::to_string(t.batches),
            "Claims: " + std::to_string(t.claims),
            "Claims Total: " + amountText(t.claimsTotal),
            "Remittances: " + std::to_string(t.remittances),
            "Remittance Total: " + amountText(t.remittanceTotal),
            "Service Line Count: " + std::to_string(t.serviceLineCount),
            "Service Line Total: " + amountText(t.serviceLineTotal)};
}

bool FileInfoWindow::selectFile(Platform& port) {
    info_ = FileInformation{};
    file_.clear();
    std::optional<std::string> chosen = port.openFileDialog("*.*", "Select X12 File", startFolder_);
    if (!chosen || chosen->empty()) return false;
    show(port, *chosen);
    return true;
}

void FileInfoWindow::show(Platform& port, const std::string& file) {
    file_ = file;
    info_ = runFileInformation(port, file);
}

}  // namespace edi::tools
