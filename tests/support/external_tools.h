#pragma once
// Programs of the machine that tests read outputs back with (pdftotext, pdfinfo ...), run through the shell with
// paths the tests made themselves.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace edi::test {

// True when `tool` is on the PATH.
inline bool hasTool(const char* tool) {
    std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Standard output of a tool run on `pdf` (pdftotext, with its options, writes the text to standard output).
inline std::string runTool(const std::string& tool, const std::string& pdf) {
    std::string cmd = tool + " '" + pdf + "' " + (tool.rfind("pdftotext", 0) == 0 ? "- " : "") + "2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

}  // namespace edi::test
