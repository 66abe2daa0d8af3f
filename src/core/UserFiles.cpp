/*
 * Builds the path as text, without touching the file system, and prefers the XDG folder to the
 * home one.
 */
#include "core/UserFiles.h"

namespace {

bool isAbsolute(const char* folder) { return folder != nullptr && folder[0] == '/'; }

// `folder` must not be empty, for `back()`; both callers pass one that starts with '/'.
std::string joined(const std::string& folder, const std::string& rest) {
    return folder + (folder.back() == '/' ? "" : "/") + rest;
}

}  // namespace

std::string userFilePath(const char* xdgHome, const char* home, const std::string& homeFolder,
                         const std::string& name) {
    // A relative HOME would depend on the working folder.
    if (isAbsolute(xdgHome)) {
        return joined(xdgHome, "vorn/" + name);
    }
    if (isAbsolute(home)) {
        return joined(home, homeFolder + "/vorn/" + name);
    }
    return "";
}
