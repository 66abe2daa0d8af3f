// Each face of a generated cube comes back on its own layer the right way round: level 0 of the
// pre-filtered cube (roughness 0) is the environment itself, so it must match texel by texel.
#include "IblFixture.h"
#include "SyntheticEnvironment.h"
#include "passes/PreFilterCubemap.h"

namespace vorn::test {
namespace {

using FaceOrientationTest = IblTest;

/// Two colours per face, twelve in all. The first covers the top-left 3/4 × 1/2 of the face: no
/// flip, mirror, rotation or transposition of a face maps that region onto itself.
glm::vec4 splitFaceColour(int face, float s, float t) {
    const bool first = t < 0.5f && s < 0.75f;
    const float f = static_cast<float>(face);
    return first ? glm::vec4((f + 1.0f) / 7.0f, 0.1f, 0.9f - 0.1f * f, 1.0f)
                 : glm::vec4(0.05f, (f + 1.0f) / 7.0f, 0.3f + 0.1f * f, 1.0f);
}

TEST_F(FaceOrientationTest, EveryFaceKeepsItsColoursTheRightWayUp) {
    SyntheticEnvironment environment(*context, 32, splitFaceColour);
    PreFilterCubemap preFilter(context.get(), environment.descriptor, cube);

    const uint32_t n = 4;  // points at 1/8, 3/8, 5/8, 7/8: clear of the split's edges
    const std::vector<glm::vec4> values =
        sampleMap(*context, preFilter.descriptor(), MapKind::Cube, faceGrid(n, 0.0f));
    for (size_t index = 0; index < values.size(); ++index) {
        const int face = static_cast<int>(index / (n * n));
        const uint32_t row = (index % (n * n)) / n;
        const uint32_t column = index % n;
        const glm::vec4 expected = splitFaceColour(face, (column + 0.5f) / n, (row + 0.5f) / n);
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(values[index][channel], expected[channel], 5e-3f)
                << cubeFaceName(face) << " row " << row << " column " << column << " channel " << channel;
        }
    }
}

}  // namespace
}  // namespace vorn::test
