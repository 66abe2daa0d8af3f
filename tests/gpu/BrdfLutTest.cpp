// The split-sum BRDF table: scale 1 and bias 0 for a smooth surface seen head-on, and never more
// energy than comes in.
#include "GameContextFixture.h"
#include "MapProbe.h"
#include "passes/BrdfLut.h"

namespace vorn::test {
namespace {

using BrdfLutTest = GameContextTest;

TEST_F(BrdfLutTest, SmoothSurfaceSeenHeadOnReflectsExactlyF0) {
    BrdfLut lut(context.get());
    // The texel centre nearest N·V = 1, roughness = 0.
    const float edge = 0.5f / 512.0f;
    const std::vector<glm::vec4> values =
        sampleMap(*context, lut.descriptor(), MapKind::Flat, {{glm::vec3(1.0f - edge, edge, 0.0f), 0.0f}});
    EXPECT_NEAR(values[0].r, 1.0f, 0.01f);
    EXPECT_NEAR(values[0].g, 0.0f, 0.01f);
}

TEST_F(BrdfLutTest, ScaleAndBiasStayWithinTheIncomingEnergy) {
    BrdfLut lut(context.get());
    std::vector<MapQuery> queries;
    for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) {
            queries.push_back({glm::vec3((u + 0.5f) / 8.0f, (v + 0.5f) / 8.0f, 0.0f), 0.0f});
        }
    }
    const std::vector<glm::vec4> values = sampleMap(*context, lut.descriptor(), MapKind::Flat, queries);
    for (size_t index = 0; index < values.size(); ++index) {
        const glm::vec2 at(queries[index].coordinates);
        EXPECT_GE(values[index].r, 0.0f) << "N.V " << at.x << " roughness " << at.y;
        EXPECT_GE(values[index].g, 0.0f) << "N.V " << at.x << " roughness " << at.y;
        // With F0 = 1 the sum is the lobe's directional albedo.
        EXPECT_LE(values[index].r + values[index].g, 1.01f) << "N.V " << at.x << " roughness " << at.y;
    }
}

}  // namespace
}  // namespace vorn::test
