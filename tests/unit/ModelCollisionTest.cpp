// The collision shapes made from a model: a body's hull needs points that span a volume at the
// body's scale, a static mesh a triangle with an area. A model that gives none ends the game with
// the one fatal line naming the model file.
#include "FatalErrorExpectations.h"

#include "assets/VulkanGeometry.h"
#include "bodies/ModelCollision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string kPath = "assets/models/test.obj";
const std::string kNoHull = "model \"" + kPath + "\" gives no convex hull for a body: its points span no volume";
const std::string kNoMesh = "model \"" + kPath + "\" gives no collision mesh: none of its triangles has an area";

struct ShapeCase {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
    glm::vec3 scale;
    std::string hullFault;  ///< the fatal message for the hull; empty: it is made
    std::string meshFault;  ///< the same for the mesh
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

GeometryData geometryOf(const ShapeCase& c) {
    GeometryData model;
    model.positions = c.positions;
    model.indices = c.indices;
    return model;
}

/// A unit cube's corners and its twelve triangles.
const std::vector<glm::vec3> kCube = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
const std::vector<uint32_t> kCubeTriangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                              2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};

class ModelShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(ModelShapes, AreMadeOrNameTheModelInTheFatalLine) {
    const ShapeCase& c = GetParam();
    const GeometryData model = geometryOf(c);
    if (c.hullFault.empty()) {
        EXPECT_NE(modelHull(model, kPath, c.scale), nullptr);
    } else {
        EXPECT_TRUE(reportsFatalError([&] { modelHull(model, kPath, c.scale); }, c.hullFault, nullptr,
                                      "ModelCollision"));
    }
    if (c.meshFault.empty()) {
        EXPECT_NE(modelTriangles(model, kPath), nullptr);
    } else {
        EXPECT_TRUE(reportsFatalError([&] { modelTriangles(model, kPath); }, c.meshFault, nullptr, "ModelCollision"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, ModelShapes,
    testing::Values(
        ShapeCase{"Cube", kCube, kCubeTriangles, glm::vec3(0.4f), "", ""},
        // A floor: a mesh to stand on, but nothing a body could be.
        ShapeCase{"Flat", {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 1, 2, 0, 2, 3}, glm::vec3(1.0f),
                  kNoHull, ""},
        ShapeCase{"Collinear", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, {0, 1, 2, 1, 2, 3}, glm::vec3(1.0f),
                  kNoHull, kNoMesh},
        ShapeCase{"OnePoint", {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}}, {0, 1, 2},
                  glm::vec3(1.0f), kNoHull, kNoMesh},
        // A solid in the model's units that the body's scale presses flat. A static mesh has no
        // scale of its own to check.
        ShapeCase{"FlatOnlyAtItsScale", kCube, kCubeTriangles, {1.0f, 0.0f, 1.0f}, kNoHull, ""}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

}  // namespace
