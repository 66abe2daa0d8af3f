// Where the asset tree is. Every file the game reads is named "assets/..." from the folder that
// holds the tree, so the game starts in that folder: the working folder when it holds one, else
// the executable's own folder (a build), else `../share/vorn` from there (an installed game), else
// `../share/games/vorn` (the Debian package: /usr/games/vorn beside /usr/share/games/vorn).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// The places looked in, in order, and the first one that holds the tree.
struct AssetSearch {
    std::vector<std::filesystem::path> places;  ///< the working folder first; none twice
    std::optional<std::size_t> found;           ///< index into `places`; none when no place holds a tree
};

/// Whether `folder` holds an asset tree: a folder `assets` with the folders `shader` and `models`
/// in it (links to folders count). Only folders are asked for, as a tree may lack any single file
/// and still start far enough to say which one is missing.
bool holdsAssetTree(const std::filesystem::path& folder);

/// Looks in `workingFolder`, in the folder of `executable`, and in `../share/vorn` and
/// `../share/games/vorn` from that folder.
/// An empty `executable` adds no places of its own.
AssetSearch searchAssetTree(const std::filesystem::path& workingFolder, const std::filesystem::path& executable);

/// The running program's executable (from /proc/self/exe), or an empty path when it cannot be read.
std::filesystem::path runningExecutable();

/// `ENGINE: assets found in "<folder>"`.
std::string assetsFoundLine(const std::filesystem::path& folder);

/// `ERROR: no asset tree found; looked for assets/ with shader/ and models/ in "<a>", "<b>", ... and "<d>"`.
std::string noAssetTreeLine(const std::vector<std::filesystem::path>& places);
