#pragma once
// Runs edi-tool as a user would, from the tests of its commands: standard output and standard error caught in files
// of a test folder and read back, with the exit status.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"
#include "support/x12_fixtures.h"

namespace edi {

struct ToolRun {
    std::string out, err;
    int status;
};

// Runs edi-tool with `args`; standard output goes to `stdoutPath` (then not read back), or to a file of `dir`.
inline ToolRun tool(const test::TempDir& dir, const std::string& args, std::string stdoutPath = {}) {
    std::string out = stdoutPath.empty() ? dir.file("stdout") : stdoutPath, err = dir.file("stderr");
    std::string cmd = std::string("'") + EDI_TOOL_PATH + "' " + args + " >'" + out + "' 2>'" + err + "' </dev/null";
    int rc = std::system(cmd.c_str());
    return {stdoutPath.empty() ? test::TempDir::read(out) : std::string(), test::TempDir::read(err),
            WIFEXITED(rc) ? WEXITSTATUS(rc) : -1};
}

// Runs edi-tool with `args` in the folder `dir` (its working folder: names it proposes are made there).
inline ToolRun toolIn(const test::TempDir& dir, const std::string& args) {
    const std::string out = dir.file(".stdout"), err = dir.file(".stderr");
    const std::string cmd = "cd '" + dir.path().string() + "' && '" + EDI_TOOL_PATH + "' " + args + " >'" + out +
                            "' 2>'" + err + "' </dev/null";
    int rc = std::system(cmd.c_str());
    return {test::TempDir::read(out), test::TempDir::read(err), WIFEXITED(rc) ? WEXITSTATUS(rc) : -1};
}

// "claims.x12" in `dir`: three subscribers under one billing provider, behind a byte-order mark, CR LF after each
// segment.
inline std::string claimsFile(const test::TempDir& dir) {
    return dir.write("claims.x12", "\xEF\xBB\xBF" + test::x12File(test::claims837(1, 3), '*', ':', '~', "\r\n"));
}

}  // namespace edi
