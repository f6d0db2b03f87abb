/*
 * Implements Sink's buffering and failure rules and the destinations of its subclasses. write
 * keeps bytes while they fit and calls writeThrough otherwise, and both it and flushKept hand
 * bytes to the subclass's deliver. fail records the first error and zeroes the capacity so later
 * writes are dropped. commit hands on what is kept and calls finish only if that worked.
 */
#include "base/sink.h"

#include <cerrno>

namespace edi {

// A zero size leaves buffer_ null; every non-empty write then goes to writeThrough.
Sink::Sink(std::size_t bufferSize) : capacity_(bufferSize) {
    if (capacity_ > 0) {
        // Not zero-filled: every byte is written before it is read.
        storage_.reset(new char[capacity_]);
        buffer_ = storage_.get();
    }
}

Sink::~Sink() = default;

void Sink::fail(int error) {
    // A zero error still marks the sink failed, as EIO.
    error_ = error != 0 ? error : EIO;
    // Every later write takes the slow path, which drops it.
    capacity_ = 0;
    used_ = 0;
}

void Sink::writeThrough(std::string_view bytes) {
    if (error_ != 0 || committed_) {
        dropped_ += bytes.size();
        return;
    }
    // Reached only when bytes do not fit, so room is smaller than bytes and the copy stays inside
    // the buffer.
    if (used_ > 0) {
        // Top the chunk up first, so the destination sees full chunks.
        std::size_t room = capacity_ - used_;
        std::memcpy(buffer_ + used_, bytes.data(), room);
        used_ += room;
        bytes.remove_prefix(room);
        if (!flushKept()) {
            dropped_ += bytes.size();
            return;
        }
    }
    // With capacity 0 every write goes here.
    if (bytes.size() >= capacity_) {
        // Larger than a chunk: handed on as it is, without a copy.
        if (int e = deliver(bytes)) fail(e);
        return;
    }
    std::memcpy(buffer_, bytes.data(), bytes.size());
    used_ = bytes.size();
}

bool Sink::flushKept() {
    if (error_ != 0) return false;
    if (used_ == 0) return true;
    std::size_t n = used_;
    used_ = 0;
    if (int e = deliver(std::string_view(buffer_, n))) {
        fail(e);
        return false;
    }
    return true;
}

bool Sink::commit() {
    // A second commit repeats the first result and writes nothing.
    if (committed_) return error_ == 0;
    bool ok = flushKept();
    committed_ = true;
    if (ok) {
        if (int e = finish()) fail(e);
    }
    // Later writes take writeThrough, which drops them because committed_ is set.
    capacity_ = 0;
    used_ = 0;
    return error_ == 0;
}

int StringSink::deliver(std::string_view bytes) {
    text_.append(bytes);
    return 0;
}

AtomicFileSink::AtomicFileSink(std::string path, std::size_t bufferSize)
    : Sink(bufferSize), path_(std::move(path)), target_(writeTarget(path_)) {
    int error = nonRegularDestination(target_);
    // When nonRegularDestination reports an error, no temporary file is made and the sink fails at
    // once.
    if (error == 0) file_ = WriteFile::temporaryBeside(target_, error);
    // A sink whose file could not be created is failed from the start: nothing is written, commit reports it.
    if (!file_.isOpen()) failAtStart(error);
}

AtomicFileSink::~AtomicFileSink() {
    // Still open only when finish did not close it, so the temporary file is removed and the
    // destination stays as it was.
    if (file_.isOpen()) {
        std::string temp = file_.path();
        file_.close();
        removeFile(temp);
    }
}

int AtomicFileSink::deliver(std::string_view bytes) {
    if (!file_.isOpen()) return EBADF;
    return file_.write(bytes);
}

int AtomicFileSink::finish() {
    if (!file_.isOpen()) return EBADF;
    std::string temp = file_.path();
    int error = file_.sync();
    int closed = file_.close();
    // The first error of sync, close and replace is kept; the file is renamed over the target only
    // after sync and close succeeded.
    if (error == 0) error = closed;
    if (error == 0) error = replaceFile(temp, target_);
    if (error != 0) removeFile(temp);
    return error;
}

AppendFileSink::AppendFileSink(std::string path, std::size_t bufferSize) : Sink(bufferSize), path_(std::move(path)) {
    int error = 0;
    file_ = WriteFile::append(path_, error);
    if (!file_.isOpen()) failAtStart(error);
}

AppendFileSink::~AppendFileSink() {
    if (!committed()) flushKept();
}

int AppendFileSink::deliver(std::string_view bytes) {
    if (!file_.isOpen()) return EBADF;
    return file_.write(bytes);
}

int AppendFileSink::finish() {
    if (!file_.isOpen()) return EBADF;
    return file_.close();
}

StreamSink::StreamSink(std::FILE* stream, std::size_t bufferSize) : Sink(bufferSize), stream_(stream) {}

StreamSink::~StreamSink() {
    if (!committed()) flushKept();
}

int StreamSink::deliver(std::string_view bytes) {
    // errno is cleared first so a stale value is not reported; EIO when the call sets none.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size()) return 0;
    return errno != 0 ? errno : EIO;
}

int StreamSink::finish() {
    errno = 0;
    if (std::fflush(stream_) == 0 && !std::ferror(stream_)) return 0;
    return errno != 0 ? errno : EIO;
}

int ClipboardSink::deliver(std::string_view bytes) {
    text_.append(bytes);
    return 0;
}

int ClipboardSink::finish() {
    port_.setClipboard(text_);
    return 0;
}

int FailingSink::deliver(std::string_view bytes) {
    // text_ never grows past limit_, so room does not wrap. With limit 3 and a 5-byte write, the
    // first 3 bytes are kept and errorCode_ returned.
    std::size_t room = limit_ - text_.size();
    if (bytes.size() <= room) {
        text_.append(bytes);
        return 0;
    }
    text_.append(bytes.substr(0, room));
    return errorCode_;
}

}  // namespace edi
