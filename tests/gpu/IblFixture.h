// The game's context plus the uploaded unit cube that the cube-map generators draw.
#pragma once

#include "CubeFaceDirection.h"
#include "GameContextFixture.h"
#include "MapProbe.h"
#include "assets/ObjLoader.h"
#include "assets/VulkanGeometry.h"

#include <vector>

namespace vorn::test {

class IblTest : public GameContextTest {
protected:
    void SetUp() override {
        GameContextTest::SetUp();
        cube = createAndUploadIntoGpuMemory(loadObjModel("assets/models/cube.obj"));
    }
    void TearDown() override {
        if (context) {
            vkDeviceWaitIdle(context->device);
            destroyGpuGeometry(cube);
        }
        GameContextTest::TearDown();
    }

    /// Queries at the centres of an n × n grid of each face, at `lod`, face by face, row by row.
    static std::vector<MapQuery> faceGrid(uint32_t n, float lod) {
        std::vector<MapQuery> queries;
        for (int face = 0; face < 6; ++face) {
            for (uint32_t row = 0; row < n; ++row) {
                for (uint32_t column = 0; column < n; ++column) {
                    const float s = (static_cast<float>(column) + 0.5f) / static_cast<float>(n);
                    const float t = (static_cast<float>(row) + 0.5f) / static_cast<float>(n);
                    queries.push_back({cubeFaceDirection(face, s, t), lod});
                }
            }
        }
        return queries;
    }

    GpuGeometry cube;
};

}  // namespace vorn::test
