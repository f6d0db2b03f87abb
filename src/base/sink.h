#pragma once
// Output sinks: where reports, exports and printouts write their bytes, instead of building one whole string. A
// sink takes the output piece by piece, keeps large chunks before handing them on (never a system call per line),
// remembers the first failure with its errno and ignores everything after it, and is completed by commit(). A file
// that replaces another is written beside it and renamed over it only on commit, so a failure or a sink dropped
// without commit leaves the destination as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "base/fileio.h"
#include "base/platform.h"

namespace edi {

// The chunk a buffered sink collects before handing it to its destination.
inline constexpr std::size_t kSinkBuffer = 1 << 20;

// The interface every output writes to.
class Sink {
  public:
    virtual ~Sink();
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    // Appends `bytes` to the output; ignored once the sink failed or was committed.
    void write(std::string_view bytes) {
        if (bytes.size() <= capacity_ - used_) {
            if (!bytes.empty()) std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
            return;
        }
        writeThrough(bytes);
    }
    // True once a write or the commit failed.
    bool failed() const { return error_ != 0; }
    // The errno of the first failure; 0 while there is none.
    int error() const { return error_; }
    // Bytes refused after the failure (what the output lost beyond the failed write itself).
    std::uint64_t droppedBytes() const { return dropped_; }
    // Completes the output: hands on what is kept and makes the output final (renames the temporary file, puts the
    // text on the clipboard ...). True when every byte arrived; nothing is written after it.
    bool commit();

  protected:
    // A sink that keeps up to `bufferSize` bytes before handing them on (0: every write is handed on at once).
    explicit Sink(std::size_t bufferSize);
    // Hands `bytes` to the destination: 0, or the errno of the failure.
    virtual int deliver(std::string_view bytes) = 0;
    // Makes the delivered output final: 0, or the errno of the failure.
    virtual int finish() { return 0; }
    // Hands on what is kept (for a destructor that saves what it can); false when that failed.
    bool flushKept();
    // True once commit() ran.
    bool committed() const { return committed_; }
    // Marks a sink whose destination could not be opened as failed with `error` before anything is written.
    void failAtStart(int error) { fail(error); }

  private:
    void writeThrough(std::string_view bytes);
    void fail(int error);

    std::unique_ptr<char[]> storage_;
    char* buffer_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    int error_ = 0;
    bool committed_ = false;
    std::uint64_t dropped_ = 0;
};

// Collects the output in a string (the screens and tests read it there).
class StringSink : public Sink {
  public:
    StringSink() : Sink(0) {}
    // The text written so far.
    const std::string& text() const { return text_; }
    // Takes the text out of the sink.
    std::string take() { return std::move(text_); }

  protected:
    int deliver(std::string_view bytes) override;

  private:
    std::string text_;
};

// Writes a file that replaces `path` when complete: a new temporary file in the same folder, renamed over the
// destination on commit; removed on a failure and when the sink is dropped without commit.
class AtomicFileSink : public Sink {
  public:
    explicit AtomicFileSink(std::string path, std::size_t bufferSize = kSinkBuffer);
    ~AtomicFileSink() override;
    // The destination.
    const std::string& path() const { return path_; }

  protected:
    int deliver(std::string_view bytes) override;
    int finish() override;

  private:
    std::string path_;
    std::string target_;  // where the bytes land: the target of a symbolic link, else the path
    WriteFile file_;
};

// Appends to the file at `path` (created when missing), as exports and logs grow. What is kept is written when the
// sink is dropped without commit too: appended bytes cannot be taken back, and none should be lost.
class AppendFileSink : public Sink {
  public:
    explicit AppendFileSink(std::string path, std::size_t bufferSize = kSinkBuffer);
    ~AppendFileSink() override;
    // The file appended to.
    const std::string& path() const { return path_; }

  protected:
    int deliver(std::string_view bytes) override;
    int finish() override;

  private:
    std::string path_;
    WriteFile file_;
};

// Writes to an open stream (edi-tool's standard output); commit flushes the stream. What is kept is written when
// the sink is dropped without commit.
class StreamSink : public Sink {
  public:
    explicit StreamSink(std::FILE* stream, std::size_t bufferSize = kSinkBuffer);
    ~StreamSink() override;

  protected:
    int deliver(std::string_view bytes) override;
    int finish() override;

  private:
    std::FILE* stream_;
};

// Puts the output on the clipboard through the platform port when committed; nothing when dropped.
class ClipboardSink : public Sink {
  public:
    explicit ClipboardSink(Platform& port) : Sink(0), port_(port) {}

  protected:
    int deliver(std::string_view bytes) override;
    int finish() override;

  private:
    Platform& port_;
    std::string text_;
};

// A sink for tests: takes the first `limit` bytes, then fails with `error` (ENOSPC, EIO ...) as a full or broken
// disk would.
class FailingSink : public Sink {
  public:
    FailingSink(std::size_t limit, int error) : Sink(0), limit_(limit), errorCode_(error) {}
    // The bytes taken before the failure.
    const std::string& text() const { return text_; }

  protected:
    int deliver(std::string_view bytes) override;

  private:
    std::size_t limit_;
    int errorCode_;
    std::string text_;
};

}  // namespace edi
