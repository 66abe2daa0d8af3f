// Finding the asset tree: folder layouts made in a temporary folder, with the working folder
// "work" and an installed-like executable "prefix/bin/VORN_VK_Solution" beside "prefix/share/vorn"
// and "prefix/share/games/vorn" (the Debian package's layout, with games/ for bin/).
#include "core/AssetSearch.h"

#include "TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Relative to the temporary folder. The expected places follow from it: its own folder
// `prefix/bin`, then `share/vorn` and `share/games/vorn` under the parent `prefix`.
constexpr const char* kExecutable = "prefix/bin/VORN_VK_Solution";

struct LayoutCase {
    std::string name;
    /// Entries under the temporary folder: "a/b/" a folder, "a/b -> c" a link to the folder c, else a file.
    std::vector<std::string> entries;
    // Joined to the temporary folder and compared with the place the search chose, so it has to be
    // spelled exactly like one of the expected places.
    std::string found;  ///< "work", "prefix/bin", "prefix/share/vorn", "prefix/share/games/vorn", or "" for none
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Works through the entries in order and takes the arrow before the trailing slash. An entry must
// not be empty, since `back()` is called on it.
void makeEntries(const TempDir& root, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        // For "work/assets/shader -> built/shader" the arrow is at 18: the first 18 characters are
        // the link, and the target starts at 22, past the four characters of the arrow.
        const std::size_t arrow = entry.find(" -> ");
        if (arrow != std::string::npos) {
            const fs::path link = root.path / entry.substr(0, arrow);
            // A link cannot be made in a folder that does not exist; a parent that is already
            // there is no error.
            fs::create_directories(link.parent_path());
            // The target is joined to the temporary folder, not taken relative to the link's own
            // folder. It need not exist, which is how the DanglingLinks case gets its links.
            fs::create_directory_symlink(root.path / entry.substr(arrow + 4), link);
        } else if (entry.back() == '/') {
            fs::create_directories(root.path / entry);
        } else {
            root.write(entry, "x");
        }
    }
}

class Layouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layouts, FindTheFirstPlaceWithATree) {
    const LayoutCase& c = GetParam();
    TempDir root;
    // The working folder and the program are there in every case, so the entries list only what
    // sets a case apart.
    fs::create_directories(root.path / "work");
    root.write(kExecutable, "program");
    makeEntries(root, c.entries);

    const AssetSearch search = searchAssetTree(root.path / "work", root.path / kExecutable);

    // In order of preference, and the same for every case: a place is listed whether or not it
    // exists or holds a tree.
    const std::vector<fs::path> places = {root.path / "work", root.path / "prefix/bin", root.path / "prefix/share/vorn",
                                          root.path / "prefix/share/games/vorn"};
    // Paths compare by their parts, not by the folder they lead to, so a place spelled
    // `prefix/bin/../share/vorn` would not match.
    EXPECT_EQ(search.places, places);
    if (c.found.empty()) {
        EXPECT_FALSE(search.found.has_value());
    } else {
        // `found` is an index into `places`. The assertion ends the test before an empty optional
        // is dereferenced.
        ASSERT_TRUE(search.found.has_value());
        EXPECT_EQ(search.places.at(*search.found), root.path / c.found);
    }
}

// A complete tree at one place, as the build lays it out.
std::vector<std::string> treeIn(const std::string& place) {
    // The trailing slashes make `makeEntries` create folders; without one, settings.ini becomes a
    // file.
    return {place + "/assets/shader/", place + "/assets/models/", place + "/assets/settings.ini"};
}

// Joins two entry lists, the left one taken by value and extended. One operand must already be a
// vector, as a bare braced list cannot stand beside `+`; hence the spelled-out
// `std::vector<std::string>{...}` in some cases.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each case's name becomes the end of its test's name, so names must be unique and free of spaces
// and punctuation. The cases with two trees pin down which place wins.
INSTANTIATE_TEST_SUITE_P(
    Search, Layouts,
    testing::Values(
        LayoutCase{"InTheWorkingFolder", treeIn("work"), "work"},
        LayoutCase{"OnlyBesideTheExecutable", treeIn("prefix/bin"), "prefix/bin"},
        LayoutCase{"OnlyInShareVorn", treeIn("prefix/share/vorn"), "prefix/share/vorn"},
        LayoutCase{"BesideTheExecutableAndInShareVorn", treeIn("prefix/bin") + treeIn("prefix/share/vorn"),
                   "prefix/bin"},
        LayoutCase{"OnlyInShareGamesVorn", treeIn("prefix/share/games/vorn"), "prefix/share/games/vorn"},
        LayoutCase{"ShareVornBeforeShareGamesVorn", treeIn("prefix/share/games/vorn") + treeIn("prefix/share/vorn"),
                   "prefix/share/vorn"},
        LayoutCase{"WorkingFolderFirst", treeIn("work") + treeIn("prefix/share/vorn"), "work"},
        LayoutCase{"Nowhere", {"work/models/", "prefix/share/"}, ""},
        LayoutCase{"AFileNamedAssets", std::vector<std::string>{"work/assets"} + treeIn("prefix/share/vorn"),
                   "prefix/share/vorn"},
        // The repository's own assets/ (settings and replays only) is not the tree.
        LayoutCase{"TreeWithoutItsFolders",
                   std::vector<std::string>{"work/assets/settings.ini", "work/assets/replays/won.replay"} +
                       treeIn("prefix/bin"),
                   "prefix/bin"},
        LayoutCase{"TreeWithoutModels", {"work/assets/shader/", "work/assets/textures/"}, ""},
        LayoutCase{"ModelsAFile", {"work/assets/shader/", "work/assets/models"}, ""},
        // The end-to-end tests' working folders hold links into the built tree.
        LayoutCase{"LinksToFolders",
                   {"built/shader/", "built/models/", "work/assets/shader -> built/shader",
                    "work/assets/models -> built/models"},
                   "work"},
        LayoutCase{"DanglingLinks", {"work/assets/shader -> gone/shader", "work/assets/models -> gone/models"}, ""}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// The working folder and the executable's folder coincide here, so three places are expected
// instead of four. Only the folder is made, not the program in it.
TEST(AssetPlaces, StartedInTheExecutablesFolderLooksThereOnce) {
    TempDir root;
    makeEntries(root, {"prefix/bin/"});
    const AssetSearch search = searchAssetTree(root.path / "prefix/bin", root.path / kExecutable);
    const std::vector<fs::path> places = {root.path / "prefix/bin", root.path / "prefix/share/vorn",
                                          root.path / "prefix/share/games/vorn"};
    EXPECT_EQ(search.places, places);
    EXPECT_FALSE(search.found.has_value());
}

// The Debian package: the program in usr/games, its tree in usr/share/games/vorn.
TEST(AssetPlaces, TheDebianPackageFindsItsTreeUnderShareGames) {
    TempDir root;
    root.write("usr/games/vorn", "program");
    makeEntries(root, std::vector<std::string>{"home/"} + treeIn("usr/share/games/vorn"));
    const AssetSearch search = searchAssetTree(root.path / "home", root.path / "usr/games/vorn");
    ASSERT_TRUE(search.found.has_value());
    EXPECT_EQ(search.places.at(*search.found), root.path / "usr/share/games/vorn");
}

// An empty path stands for an unknown executable: no place may be derived from it.
TEST(AssetPlaces, WithoutAnExecutableOnlyTheWorkingFolder) {
    TempDir root;
    const AssetSearch search = searchAssetTree(root.path, fs::path());
    EXPECT_EQ(search.places, std::vector<fs::path>{root.path});
}

// Only text is checked, so the folders need not exist. The last two places are joined by "and",
// earlier ones by commas, and a single place stands alone.
TEST(AssetLines, TheErrorNamesEveryPlace) {
    EXPECT_EQ(noAssetTreeLine({"/home/pilot", "/opt/vorn/bin", "/opt/vorn/share/vorn"}),
              "ERROR: no asset tree found; looked for assets/ with shader/ and models/ in \"/home/pilot\", "
              "\"/opt/vorn/bin\" and \"/opt/vorn/share/vorn\"");
    EXPECT_EQ(noAssetTreeLine({"/srv/game"}),
              "ERROR: no asset tree found; looked for assets/ with shader/ and models/ in \"/srv/game\"");
}

TEST(AssetLines, TheFoundLineNamesTheFolder) {
    EXPECT_EQ(assetsFoundLine("/opt/vorn/share/vorn"), "ENGINE: assets found in \"/opt/vorn/share/vorn\"");
}

TEST(AssetPlaces, TheRunningExecutableIsThisTestProgram) {
    const fs::path executable = runningExecutable();
    EXPECT_TRUE(executable.is_absolute()) << executable;
    // Tied to the name the test program is built under: renaming that program means changing this
    // too.
    EXPECT_EQ(executable.filename(), "vorn_unit_tests");
}

}  // namespace
