// Feeds arbitrary bytes as a settings file to the line loader (several selectors), both settings readers, the INI
// reader and the tagged-value reader. The input lives in one temporary file for the time of one input; nothing else
// is written.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "base/ini_file.h"
#include "base/line_loader.h"
#include "base/settings.h"
#include "base/text.h"

namespace {

// One file per fuzzing process, named after the process so that parallel jobs never share it. It exists only while
// one input runs, so a run that is stopped between inputs leaves nothing behind.
const std::string& workFile() {
    static const std::string file =
        (std::filesystem::temp_directory_path() / ("edi_fuzz_line_loader_" + std::to_string(::getpid()) + ".ini"))
            .string();
    return file;
}

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string& file = workFile();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    for (int selector : {1, 36, 28}) {
        edi::LoadedLines lines = edi::loadLines(file, selector);
        for (const auto& record : lines.records) {
            for (char c : record) check(static_cast<unsigned char>(c) >= 32, "control byte in a record");
            if (selector == 36) check(record.size() <= 72, "selector 36 record longer than 72");
        }
    }
    for (const auto& line : edi::readSettingsLines(file)) check(line.size() <= edi::kSettingsLineWidth, "line > 80");

    for (int selector : {1, 101, 106, 111, 116}) {
        edi::SettingValue value = edi::readViewerSetting(selector, file);
        check(!value.isList || !value.list.empty(), "empty list");
    }
    std::string flags(edi::kFormFlagLength, 'A');
    check(edi::applyFormSettings(6, "", flags, file).size() == edi::kFormFlagLength, "flag string changed length");
    edi::applyFormSettings(6, "ANY", flags, file);

    edi::IniFile ini = edi::IniFile::parse(bytes);
    ini.get("MRU-Files", "1");
    ini.get("Folders", "DataDir");
    check(edi::IniFile::parse(ini.text()).text() == ini.text(), "INI text does not round-trip");

    edi::tagValue(bytes.substr(0, 4096), "field");

    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}
