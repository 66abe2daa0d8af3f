// Where the game keeps a file of the player's own, by the XDG base-directory convention.
#pragma once

#include <string>

/// `<xdgHome>/vorn/<name>`, or `<home>/<homeFolder>/vorn/<name>` when `xdgHome` is unset, empty or
/// relative (the convention says to ignore a relative one). Empty when neither names an absolute
/// folder.
std::string userFilePath(const char* xdgHome, const char* home, const std::string& homeFolder,
                         const std::string& name);
