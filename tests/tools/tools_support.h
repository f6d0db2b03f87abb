#pragma once
// Shared by the file tool tests: the corpus files of a kind and whole-file reads.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/console_platform.h"

namespace edi::test {

// The regular files under `sub` of the shared corpus, sorted; empty when the corpus is absent.
inline std::vector<std::filesystem::path> corpusFiles(const std::string& sub) {
    std::vector<std::filesystem::path> files;
    std::filesystem::path root = std::filesystem::path(EDI_CORPUS_DIR) / sub;
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The bytes of a file ("" when missing).
inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The console port with its messages written to a scratch file: questions take their default answers.
struct QuietConsole {
    std::FILE* messages = std::tmpfile();
    ConsolePlatform port{messages};
    ~QuietConsole() {
        if (messages) std::fclose(messages);
    }
};

}  // namespace edi::test
