// Every model the game loads, through the game's own loader: lists ready for the upload.
#include "assets/ObjLoader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GameModel : public testing::TestWithParam<const char*> {};

// Runs once per model path. The two ASSERT_FALSE checks come first because empty lists would pass
// everything after them: zero indices are a multiple of three and give the loop nothing to test.
TEST_P(GameModel, LoadsIntoEqualLengthListsOfWholeTriangles) {
    const std::string path = GetParam();
    testing::internal::CaptureStdout();
    const GeometryData geometry = loadObjModel(path);
    // Compares the whole captured output, so an extra line printed during the load fails the test
    // too.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "TINYOBJ: Loading model from " + path + "\n");
    ASSERT_FALSE(geometry.positions.empty());
    ASSERT_FALSE(geometry.indices.empty());
    EXPECT_EQ(geometry.normals.size(), geometry.positions.size());
    EXPECT_EQ(geometry.texCoords.size(), geometry.positions.size());
    EXPECT_EQ(geometry.indices.size() % 3, 0u);
    for (uint32_t index : geometry.indices) {
        ASSERT_LT(index, geometry.positions.size());
    }
}

// Test names may hold only letters, digits and underscores, so the folder and extension go:
// "assets/models/cube.obj" becomes "cube". Without a slash, rfind() gives npos, and npos + 1 wraps
// to 0, keeping the whole string.
std::string modelName(const testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    name = name.substr(name.rfind('/') + 1);
    return name.substr(0, name.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Models, GameModel,
                         testing::Values("assets/models/container.obj", "assets/models/spaceship.obj",
                                         "assets/models/space_station_modules.obj", "assets/models/field.obj",
                                         "assets/models/cube.obj"),
                         modelName);

}  // namespace
