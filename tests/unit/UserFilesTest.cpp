// Where the player's own files are, by the XDG base-directory convention: the variable's folder when
// it is absolute, else the folder under HOME, else nowhere.
#include "core/UserFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Null and "" are separate inputs, since an environment variable can be set but empty. An
// `expected` of "" means there is no usable folder.
struct PathCase {
    const char* name;
    const char* xdgHome;  ///< null: unset
    const char* home;     ///< null: unset
    const char* expected;
};

// Prints the case's name on a failure in place of the raw bytes of its pointers.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class UserFilePath : public testing::TestWithParam<PathCase> {};

// Both variables are passed in as arguments, so the result does not depend on the environment the
// tests run in.
TEST_P(UserFilePath, FollowsTheXdgConvention) {
    EXPECT_EQ(userFilePath(GetParam().xdgHome, GetParam().home, ".local/share", "best.replay"), GetParam().expected);
}

// A relative "data" falls back to HOME, and gives "" when HOME is unset or relative too. A
// trailing slash must not be doubled: "/data/" and "/data" give the same path.
INSTANTIATE_TEST_SUITE_P(
    UserFiles, UserFilePath,
    testing::Values(PathCase{"XdgSet", "/data", "/home/pilot", "/data/vorn/best.replay"},
                    PathCase{"XdgWithTrailingSlash", "/data/", "/home/pilot", "/data/vorn/best.replay"},
                    PathCase{"XdgUnset", nullptr, "/home/pilot", "/home/pilot/.local/share/vorn/best.replay"},
                    PathCase{"XdgEmpty", "", "/home/pilot", "/home/pilot/.local/share/vorn/best.replay"},
                    PathCase{"XdgRelativeIgnored", "data", "/home/pilot", "/home/pilot/.local/share/vorn/best.replay"},
                    PathCase{"HomeWithTrailingSlash", nullptr, "/home/pilot/", "/home/pilot/.local/share/vorn/best.replay"},
                    PathCase{"XdgSetWithoutHome", "/data", nullptr, "/data/vorn/best.replay"},
                    PathCase{"XdgRelativeWithoutHome", "data", nullptr, ""},
                    PathCase{"HomeRelative", nullptr, "pilot", ""}, PathCase{"Neither", nullptr, nullptr, ""}),
    [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

}  // namespace
