/*
 * Tests the buffered output sinks. The base Sink gathers writes into chunks of its buffer size and
 * hands each chunk to deliver, and commit hands over the rest and ends writing. Subclasses send
 * output to a string, to a file replaced through a temporary beside it, to a file opened for
 * append, to the platform clipboard, or to a stdio stream. Each reports trouble through failed()
 * and an errno from error(). The atomic-file tests also cover which destinations may be replaced
 * and how temporaries are removed after a signal or a dead process.
 */
#include "base/sink.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <vector>

#include "base/folder_snapshot.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"

namespace edi {
namespace {

using test::TempDir;

// A sink that records each chunk handed to its destination, to show how writes are gathered.
class ChunkSink : public Sink {
  public:
    explicit ChunkSink(std::size_t bufferSize) : Sink(bufferSize) {}
    // Every delivered piece in order, so a test can compare chunk boundaries.
    std::vector<std::string> chunks;

  protected:
    int deliver(std::string_view bytes) override {
        // Stores an owned copy of the view and reports 0.
        chunks.emplace_back(bytes);
        return 0;
    }
};

TEST(Sink, WritesAreGatheredIntoFullChunks) {
    struct Case {
        const char* name;
        std::vector<std::string> writes;
        std::vector<std::string> chunks;  // what reaches the destination, commit included
    } cases[] = {
        {"small writes", {"ab", "cd", "ef", "gh", "ij"}, {"abcdefgh", "ij"}},
        {"exactly one chunk", {"abcd", "efgh"}, {"abcdefgh"}},
        {"large write after small ones tops up the chunk first", {"ab", "0123456789xyz"}, {"ab012345", "6789xyz"}},
        {"large write alone goes through without a copy", {"0123456789abcdefg"}, {"0123456789abcdefg"}},
        {"empty writes", {"", "a", ""}, {"a"}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        // With a buffer of 8: "ab" waits in the buffer. The 13-byte write then tops it up with
        // "012345" and delivers that chunk, and "6789xyz" reaches the destination as one piece. A
        // 17-byte write into an empty buffer arrives whole.
        SCOPED_TRACE(c.name);
        ChunkSink sink(8);
        for (const auto& w : c.writes) sink.write(w);
        EXPECT_TRUE(sink.commit());
        EXPECT_EQ(sink.chunks, c.chunks);
        // A write after commit delivers nothing.
        sink.write("late");
        EXPECT_EQ(sink.chunks, c.chunks) << "nothing is written after the commit";
    }
    // A report of many short lines reaches its destination in a few large pieces, not one per line.
    ChunkSink lines(kSinkBuffer);
    // Each line is 45 bytes, so 4,500,000 bytes reach the destination in five pieces.
    for (int i = 0; i < 100000; ++i) lines.write("Claim ID : 12345678   Claim Amount : 100.00\r\n");
    lines.commit();
    EXPECT_EQ(lines.chunks.size(), 5u);
}

TEST(Sink, StringSinkKeepsEverything) {
    // text() shows everything written, even before commit, and take() hands the string over after
    // commit.
    StringSink sink;
    std::string big(3 * kSinkBuffer, 'x');
    sink.write("head ");
    sink.write(big);
    EXPECT_EQ(sink.text().size(), 5 + big.size());
    EXPECT_TRUE(sink.commit());
    EXPECT_EQ(sink.take().substr(0, 6), "head x");
}

TEST(Sink, FailingSinkTakesItsBytesThenFailsAndDropsTheRest) {
    // The sink accepts 10 bytes and then fails with ENOSPC. "0123456" fits, and only "789" of the
    // next write is kept. droppedBytes counts the 12 bytes of the two writes made after the
    // failure.
    FailingSink sink(10, ENOSPC);
    sink.write("0123456");
    EXPECT_FALSE(sink.failed());
    sink.write("789abc");
    EXPECT_TRUE(sink.failed());
    EXPECT_EQ(sink.error(), ENOSPC);
    sink.write("more");
    sink.write("and more");
    EXPECT_EQ(sink.text(), "0123456789");
    EXPECT_EQ(sink.droppedBytes(), 12u);
    EXPECT_FALSE(sink.commit());
    EXPECT_EQ(sink.error(), ENOSPC);
}

TEST(AtomicFileSink, CommitReplacesTheFileAndLeavesNothingElse) {
    TempDir dir;
    const std::string path = dir.write("report.txt", "old report\r\n");
    {
        // Buffer of 16, so the 100 writes of 22 bytes are delivered along the way to a temporary
        // file.
        AtomicFileSink sink(path, 16);
        for (int i = 0; i < 100; ++i) sink.write("line of a new report\r\n");
        // Until the commit the destination is the old file, and the new text is beside it.
        EXPECT_EQ(TempDir::read(path), "old report\r\n");
        // Before the commit the folder holds two files: the old report and the temporary.
        EXPECT_EQ(test::folderSnapshot(dir.path()).size(), 2u);
        EXPECT_TRUE(sink.commit());
        EXPECT_FALSE(sink.failed());
    }
    std::string expected;
    for (int i = 0; i < 100; ++i) expected += "line of a new report\r\n";
    auto files = test::folderSnapshot(dir.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files["report.txt"], expected);
}

TEST(AtomicFileSink, DroppedOrFailedLeavesTheDestinationAsItWas) {
    TempDir dir;
    const std::string path = dir.write("report.txt", "old report\r\n");
    {
        // Destroyed without commit: the temporary is removed and the old report is untouched.
        AtomicFileSink sink(path);
        sink.write(std::string(3 * kSinkBuffer, 'n'));
    }
    EXPECT_EQ(test::folderSnapshot(dir.path()), (std::map<std::string, std::string>{{"report.txt", "old report\r\n"}}));

    // A folder that does not exist: the sink fails before anything is written and creates nothing.
    AtomicFileSink missing(dir.file("no-such-folder/report.txt"));
    // Construction already fails with ENOENT, and a later write and commit do nothing.
    EXPECT_TRUE(missing.failed());
    EXPECT_EQ(missing.error(), ENOENT);
    missing.write("text");
    EXPECT_FALSE(missing.commit());
    EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-folder")));
}

TEST(AtomicFileSink, DestinationsThatAreNotAPlainFileAreNeverReplaced) {
    namespace fs = std::filesystem;
    TempDir dir;
    const std::string input = dir.write("claims.x12", "ISA*input");
    const std::string privateFile = dir.write("private.txt", "old");
    ::chmod(privateFile.c_str(), 0600);
    const std::string target = dir.write("target.txt", "old target");
    fs::create_symlink(target, dir.file("link.txt"));
    fs::create_symlink(input, dir.file("link-to-input.txt"));
    const std::string other = dir.write("one-name.txt", "shared");
    fs::create_hard_link(other, dir.file("other-name.txt"));
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    fs::create_directory(dir.file("folder"));

    // The checks a command makes before it writes: the message, or "" for a destination it may replace.
    struct Case {
        std::string destination;
        std::string problem;  // a part of the message
    } cases[] = {
        {dir.file("new.txt"), ""},
        {privateFile, ""},
        {dir.file("link.txt"), ""},
        {input, "is the input file"},
        {(dir.path() / "." / "claims.x12").string(), "is the input file"},
        {dir.file("link-to-input.txt"), "is the input file"},
        {dir.file("other-name.txt"), "has other hard links"},
        {dir.file("pipe"), "is not a regular file"},
        {"/dev/full", "is not a regular file"},
        {dir.file("folder"), "is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination);
        const std::string problem = writeDestinationProblem(c.destination, {input});
        if (c.problem.empty())
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }

    // The sink itself: a private file stays private; a link is written through and stays a link; a pipe, a device
    // or a folder fails the sink before anything is created.
    for (const std::string& path : {privateFile, dir.file("link.txt")}) {
        AtomicFileSink sink(path);
        sink.write("new");
        EXPECT_TRUE(sink.commit());
    }
    // The replaced private file keeps mode 0600. The link stays a link, and its target gets the
    // new text.
    struct stat st {};
    ASSERT_EQ(::stat(privateFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(TempDir::read(privateFile), "new");
    EXPECT_TRUE(fs::is_symlink(dir.file("link.txt")));
    EXPECT_EQ(TempDir::read(target), "new");
    // A pipe, a device or a folder fails the sink at construction and leaves the path as it was.
    for (const std::string& path : {dir.file("pipe"), std::string("/dev/full"), dir.file("folder")}) {
        SCOPED_TRACE(path);
        AtomicFileSink sink(path);
        EXPECT_TRUE(sink.failed());
        EXPECT_FALSE(sink.commit());
    }
    EXPECT_TRUE(fs::is_fifo(dir.file("pipe")));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(fs::is_directory(dir.file("folder")));
    // writeFileAtomic follows the same rules in a single call.
    EXPECT_TRUE(writeFileAtomic(dir.file("link.txt"), "again"));
    EXPECT_EQ(TempDir::read(target), "again");
    EXPECT_FALSE(writeFileAtomic(dir.file("pipe"), "x"));
}

TEST(AtomicFileSink, TemporariesGoAwayOnASignalAndWhenTheirProcessIsGone) {
    TempDir dir;
    const std::string path = dir.write("report.txt", "old report");
    // A process killed by SIGTERM in the middle of its write leaves the destination and nothing else.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        removeTemporariesOnSignals();
        AtomicFileSink sink(path);
        sink.write(std::string(4 * kSinkBuffer, 'x'));
        ::raise(SIGTERM);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_EQ(test::folderSnapshot(dir.path()), (std::map<std::string, std::string>{{"report.txt", "old report"}}));

    // One killed without a chance to clean up (SIGKILL): the next write beside the same file removes what it left,
    // and leaves the temporaries of processes that still run.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, &status, 0), gone);
    const std::string stale = ".report.txt.edi-" + std::to_string(gone) + "-12345.tmp";
    const std::string running = ".report.txt.edi-" + std::to_string(::getppid()) + "-12345.tmp";
    dir.write(stale, "half a report");
    dir.write(running, "a report being written");
    {
        // This commit removes the dead process's temporary and keeps the one whose process is
        // alive.
        AtomicFileSink sink(path);
        sink.write("new report");
        EXPECT_TRUE(sink.commit());
    }
    EXPECT_EQ(test::folderSnapshot(dir.path()),
              (std::map<std::string, std::string>{{"report.txt", "new report"}, {running, "a report being written"}}));
}

TEST(AppendFileSink, AppendsAndKeepsWhatWasWrittenWhenDropped) {
    TempDir dir;
    const std::string path = dir.write("export.csv", "A,B\r\n");
    {
        // Appends sit after the existing text.
        AppendFileSink sink(path);
        sink.write("1,2\r\n");
        EXPECT_TRUE(sink.commit());
    }
    {
        // Dropped without commit, the append sink still keeps what was written.
        AppendFileSink sink(path);
        sink.write("3,4\r\n");
    }
    EXPECT_EQ(TempDir::read(path), "A,B\r\n1,2\r\n3,4\r\n");
    AppendFileSink created(dir.file("new.csv"));
    created.write("X\r\n");
    EXPECT_TRUE(created.commit());
    EXPECT_EQ(TempDir::read(dir.file("new.csv")), "X\r\n");
    // A folder fails the sink at construction with EISDIR.
    AppendFileSink folder(dir.path().string());
    EXPECT_TRUE(folder.failed());
    EXPECT_EQ(folder.error(), EISDIR);

    // A full disk: the write fails with its errno instead of going on silently.
    if (std::filesystem::exists("/dev/full")) {
        // A buffer of 16 forces deliveries during the 100-byte write, and /dev/full refuses them
        // with ENOSPC.
        AppendFileSink full("/dev/full", 16);
        full.write(std::string(100, 'x'));
        EXPECT_TRUE(full.failed());
        EXPECT_FALSE(full.commit());
        EXPECT_EQ(full.error(), ENOSPC);
    }
}

TEST(ClipboardSink, PutsTheTextOnTheClipboardOnlyOnCommit) {
    test::ScriptPlatform port;
    {
        // A sink dropped without commit never touches the clipboard.
        ClipboardSink dropped(port);
        dropped.write("never");
    }
    EXPECT_EQ(port.clipboard, "");
    ClipboardSink sink(port);
    sink.write("Claim # :1\r\n");
    sink.write("Subscriber:\r\n");
    EXPECT_EQ(port.clipboard, "");
    EXPECT_TRUE(sink.commit());
    EXPECT_EQ(port.clipboard, "Claim # :1\r\nSubscriber:\r\n");
}

TEST(StreamSink, FullDiskIsAFailure) {
    // The 5 bytes fit in the 64-byte buffer, so the failure shows up at commit. The test closes
    // the stream itself once the sink is gone.
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (!full) GTEST_SKIP() << "/dev/full is not available";
    {
        StreamSink sink(full, 64);
        sink.write("short");
        EXPECT_FALSE(sink.commit());
        EXPECT_EQ(sink.error(), ENOSPC);
    }
    std::fclose(full);
}

}  // namespace
}  // namespace edi
