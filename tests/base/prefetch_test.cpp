// A file read ahead for the read that follows: the read takes the bytes only while the file is as it was, and a read
// of another file in between neither waits for them nor gets them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "base/fileio.h"
#include "support/temp_dir.h"

namespace edi {
namespace {

using test::TempDir;

std::string textOf(const FileText& t) {
    return std::string(t.bytes.data(), t.bytes.size());
}

TEST(Prefetch, TheFollowingReadGetsTheFileAsItIs) {
    TempDir dir;
    const std::string a = dir.write("a.x12", std::string(3'000'000, 'A') + "~");
    const std::string b = dir.write("b.x12", "ISA*B~");

    // Read through another spelling of the same path; a read of another file in between gets its own bytes.
    prefetchFileText(a);
    EXPECT_EQ(textOf(readFileText(b)), "ISA*B~");
    const FileText first = readFileText((dir.path() / "." / "a.x12").string());
    EXPECT_EQ(first.status, FileStatus::Ok);
    EXPECT_EQ(first.size, 3'000'001u);
    EXPECT_EQ(textOf(first), std::string(3'000'000, 'A') + "~");
    EXPECT_EQ(textOf(readFileText(a)), textOf(first));  // taken once, then read again

    // The file changed after the read ahead began: the read gives the file as it is now.
    prefetchFileText(b);
    dir.write("b.x12", "ISA*CHANGED~");
    std::filesystem::last_write_time(b, std::filesystem::last_write_time(b) + std::chrono::seconds(2));
    EXPECT_EQ(textOf(readFileText(b)), "ISA*CHANGED~");

    // A file removed after the read ahead began is missing for the read.
    prefetchFileText(b);
    std::filesystem::remove(b);
    EXPECT_EQ(readFileText(b).status, FileStatus::Missing);

    // A name that is no file reads nothing ahead.
    prefetchFileText(dir.file("none.x12"));
    EXPECT_EQ(readFileText(dir.file("none.x12")).status, FileStatus::Missing);
}

}  // namespace
}  // namespace edi
