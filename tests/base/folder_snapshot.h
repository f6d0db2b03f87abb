#pragma once
// Every regular file of a folder with its bytes, to show that a reader wrote, created and removed nothing.
#include <filesystem>
#include <map>
#include <string>

#include "support/temp_dir.h"

namespace edi::test {

inline std::map<std::string, std::string> folderSnapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) files[entry.path().filename().string()] = TempDir::read(entry.path().string());
    }
    return files;
}

}  // namespace edi::test
