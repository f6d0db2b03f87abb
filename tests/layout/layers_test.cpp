// The layers of the source tree: a folder of src/ includes only itself and folders of lower layers (or, within one
// layer, the folders CMakeLists.txt declares it uses). The layer table is read from CMakeLists.txt, so the build and
// this check cannot disagree. Tests are held to the same rule as the folder they test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Layers {
    std::map<std::string, int> layerOf;                           // folder -> layer number (0 lowest)
    std::set<std::pair<std::string, std::string>> sameLayerUses;  // (user, used)
};

// The contents of `set(NAME ...)` in the CMake text, as its quoted items.
std::vector<std::string> cmakeList(const std::string& cmake, const std::string& name) {
    std::vector<std::string> items;
    std::size_t at = cmake.find("set(" + name);
    if (at == std::string::npos) return items;
    std::size_t end = cmake.find(')', at);
    std::string body = cmake.substr(at, end - at);
    std::regex quoted("\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), quoted); it != std::sregex_iterator(); ++it)
        items.push_back((*it)[1]);
    return items;
}

Layers readLayers() {
    Layers l;
    const std::string cmake = readFile(fs::path(EDI_SOURCE_DIR) / "CMakeLists.txt");
    int n = 0;
    for (const std::string& layer : cmakeList(cmake, "EDI_LAYERS")) {
        std::stringstream folders(layer);
        std::string folder;
        while (std::getline(folders, folder, '|')) l.layerOf[folder] = n;
        ++n;
    }
    // The programs sit above the core and never include each other.
    l.layerOf["gui"] = n;
    l.layerOf["cli"] = n;
    for (const std::string& use : cmakeList(cmake, "EDI_SAME_LAYER_USES")) {
        for (std::size_t from = 0; from < use.size();) {
            std::size_t semi = use.find(';', from);
            std::string pair = use.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
            std::size_t colon = pair.find(':');
            if (colon != std::string::npos) l.sameLayerUses.emplace(pair.substr(0, colon), pair.substr(colon + 1));
            if (semi == std::string::npos) break;
            from = semi + 1;
        }
    }
    return l;
}

// The quoted includes of a source file, with their line numbers.
std::vector<std::pair<int, std::string>> includesOf(const fs::path& file) {
    std::vector<std::pair<int, std::string>> out;
    std::ifstream in(file);
    std::string line;
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (std::regex_search(line, m, include)) out.emplace_back(n, std::string(m[1]) + std::string(m[2]));
    }
    return out;
}

// The violations of one tree (src or tests): "file:line: message".
std::vector<std::string> violations(const Layers& l, const fs::path& root, bool tests) {
    std::vector<std::string> out;
    if (!fs::exists(root)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
        const std::string folder = fs::relative(p, root).begin()->string();
        auto own = l.layerOf.find(folder);
        if (own == l.layerOf.end()) {
            if (!tests) out.push_back(p.string() + ": folder src/" + folder + " is not in the layer table");
            continue;  // tests/support, tests/layout ...: not a source folder's tests
        }
        const bool core = folder != "gui" && folder != "cli";
        for (const auto& [line, inc] : includesOf(p)) {
            const std::string where = fs::relative(p, EDI_SOURCE_DIR).string() + ":" + std::to_string(line) + ": ";
            if (inc[0] == '<') {
                if (core && inc.size() > 2 && inc[1] == 'Q' && std::isupper(static_cast<unsigned char>(inc[2])))
                    out.push_back(where + "Qt header " + inc.substr(1) + " in the core");
                continue;
            }
            const std::string target = inc.substr(1, inc.find('/') == std::string::npos ? 0 : inc.find('/') - 1);
            auto used = l.layerOf.find(target);
            if (target.empty() || used == l.layerOf.end() || target == folder) continue;
            const bool lower = used->second < own->second;
            const bool declared = used->second == own->second && l.sameLayerUses.count({folder, target});
            if (!lower && !declared)
                out.push_back(where + folder + " includes " + inc.substr(1) + " (a folder above or beside it)");
        }
    }
    return out;
}

TEST(Layers, TableNamesEveryFolderOfTheCore) {
    Layers l = readLayers();
    ASSERT_GE(l.layerOf.size(), 8u) << "the layer table of CMakeLists.txt could not be read";
    EXPECT_LT(l.layerOf.at("base"), l.layerOf.at("x12"));
    EXPECT_LT(l.layerOf.at("x12"), l.layerOf.at("fields"));
    EXPECT_LT(l.layerOf.at("fields"), l.layerOf.at("claims"));
    EXPECT_LT(l.layerOf.at("claims"), l.layerOf.at("shell"));
    EXPECT_LT(l.layerOf.at("shell"), l.layerOf.at("gui"));
}

TEST(Layers, NoFolderIncludesAFolderAboveIt) {
    Layers l = readLayers();
    std::vector<std::string> found = violations(l, fs::path(EDI_SOURCE_DIR) / "src", false);
    const auto tests = violations(l, fs::path(EDI_SOURCE_DIR) / "tests", true);
    found.insert(found.end(), tests.begin(), tests.end());
    for (const std::string& v : found) ADD_FAILURE() << v;
}

TEST(Layers, SameLayerUsesHaveNoCycle) {
    Layers l = readLayers();
    for (const auto& [user, used] : l.sameLayerUses) {
        EXPECT_EQ(l.layerOf.count(user) && l.layerOf.count(used) && l.layerOf.at(user) == l.layerOf.at(used), true)
            << user << ":" << used << " is not a use within one layer";
        // Depth-first from `used`: reaching `user` again is a cycle.
        std::vector<std::string> stack{used};
        std::set<std::string> seen;
        while (!stack.empty()) {
            std::string f = stack.back();
            stack.pop_back();
            ASSERT_NE(f, user) << "cycle through " << user << " and " << used;
            if (!seen.insert(f).second) continue;
            for (const auto& [u, v] : l.sameLayerUses)
                if (u == f) stack.push_back(v);
        }
    }
}

// The rule itself, on a scratch tree: an upward include, a sideways one and a Qt header in the core are found.
TEST(Layers, CheckFindsUpwardSidewaysAndQtIncludes) {
    Layers l;
    l.layerOf = {{"base", 0}, {"x12", 1}, {"claims", 2}, {"remit", 2}, {"ack", 2}, {"gui", 3}};
    l.sameLayerUses = {{"ack", "claims"}};
    fs::path root = fs::temp_directory_path() / ("layers_test_" + std::to_string(std::random_device{}()));
    fs::create_directories(root / "x12");
    fs::create_directories(root / "remit");
    fs::create_directories(root / "ack");
    fs::create_directories(root / "gui");
    std::ofstream(root / "x12" / "a.cpp") << "#include \"claims/listing.h\"\n#include \"base/text.h\"\n";
    std::ofstream(root / "remit" / "b.h") << "#include \"claims/x.h\"\n#include <QString>\n";
    std::ofstream(root / "ack" / "c.cpp") << "#include \"claims/x.h\"\n#include \"x12/reader.h\"\n";
    std::ofstream(root / "gui" / "d.cpp") << "#include <QWidget>\n#include \"claims/x.h\"\n";
    auto found = violations(l, root, false);
    fs::remove_all(root);
    std::string all;
    for (const auto& v : found) all += v + "\n";
    EXPECT_EQ(found.size(), 3u) << all;
    EXPECT_NE(all.find("x12 includes claims/listing.h"), std::string::npos) << all;
    EXPECT_NE(all.find("remit includes claims/x.h"), std::string::npos) << all;
    EXPECT_NE(all.find("Qt header QString"), std::string::npos) << all;
}

}  // namespace
