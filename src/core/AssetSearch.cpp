/*
 * Finds the folder that holds the asset tree and words the outcome for the log. The candidates are
 * gathered first, in order of preference, and then tested until one holds the tree. The full list
 * is kept even after an early find, and `found` stays empty when none fits, which is when the list
 * is needed for the error line.
 */
#include "core/AssetSearch.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }
}  // namespace

bool holdsAssetTree(const fs::path& folder) {
    std::error_code error;
    const fs::path tree = folder / "assets";
    return fs::is_directory(tree / "shader", error) && fs::is_directory(tree / "models", error);
}

AssetSearch searchAssetTree(const fs::path& workingFolder, const fs::path& executable) {
    AssetSearch search;
    // Normalising makes equal places compare equal: /opt/bin/../share/vorn becomes
    // /opt/share/vorn. It works on the text alone, so links are not resolved.
    const auto add = [&search](const fs::path& place) {
        const fs::path normal = place.lexically_normal();
        if (std::find(search.places.begin(), search.places.end(), normal) == search.places.end()) {
            search.places.push_back(normal);
        }
    };
    add(workingFolder);
    if (!executable.empty()) {
        const fs::path folder = executable.parent_path();
        add(folder);
        add(folder / ".." / "share" / "vorn");
        // Debian's place for games: the program in /usr/games, its data in /usr/share/games.
        add(folder / ".." / "share" / "games" / "vorn");
    }
    for (std::size_t i = 0; i < search.places.size(); ++i) {
        if (holdsAssetTree(search.places[i])) {
            search.found = i;
            break;
        }
    }
    return search;
}

// An unreadable link gives an empty path, which searchAssetTree takes as no further places.
fs::path runningExecutable() {
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : executable;
}

std::string assetsFoundLine(const fs::path& folder) { return "ENGINE: assets found in " + quoted(folder); }

std::string noAssetTreeLine(const std::vector<fs::path>& places) {
    std::string line = "ERROR: no asset tree found; looked for assets/ with shader/ and models/ in ";
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (i > 0) {
            // Three places read "a", "b" and "c"; two are joined by "and" alone.
            line += i + 1 == places.size() ? " and " : ", ";
        }
        line += quoted(places[i]);
    }
    return line;
}
