// The irradiance cube integrates the environment with a cosine weight, face by face the right way
// round, for environments whose answer is known.
#include "IblFixture.h"
#include "SyntheticEnvironment.h"
#include "passes/IrradianceCubemap.h"

#include <cmath>

namespace vorn::test {
namespace {

using IrradianceCubemapTest = IblTest;

TEST_F(IrradianceCubemapTest, UniformSkyComesBackOnEveryFaceAndLevel) {
    const glm::vec4 sky(0.2f, 0.5f, 0.9f, 1.0f);
    SyntheticEnvironment environment(*context, 16, [&](int, float, float) { return sky; });
    IrradianceCubemap irradiance(context.get(), environment.descriptor, cube);

    for (uint32_t level = 0; level < 7; ++level) {
        const std::vector<MapQuery> queries = faceGrid(3, static_cast<float>(level));
        const std::vector<glm::vec4> values = sampleMap(*context, irradiance.descriptor(), MapKind::Cube, queries);
        for (size_t index = 0; index < values.size(); ++index) {
            const int face = static_cast<int>(index / 9);
            for (int channel = 0; channel < 3; ++channel) {
                EXPECT_NEAR(values[index][channel], sky[channel], 1e-3f)
                    << cubeFaceName(face) << " level " << level << " point " << index % 9 << " channel " << channel;
            }
        }
    }
}

/// (1/π) ∫ cosθ dω over the +Z face seen from the cube's centre along +Z: (1/π) ∬ dA / (1 + x² + y²)².
float lambertianShareOfOneFace() {
    const int steps = 400;
    double sum = 0.0;
    for (int i = 0; i < steps; ++i) {
        for (int j = 0; j < steps; ++j) {
            const double x = -1.0 + (i + 0.5) * 2.0 / steps;
            const double y = -1.0 + (j + 0.5) * 2.0 / steps;
            sum += 1.0 / ((1.0 + x * x + y * y) * (1.0 + x * x + y * y));
        }
    }
    return static_cast<float>(sum * (2.0 / steps) * (2.0 / steps) / 3.14159265358979);
}

TEST_F(IrradianceCubemapTest, OnlyTheLitFaceShinesAndTheMapLeansTowardsIt) {
    // White +Z face, black elsewhere.
    SyntheticEnvironment environment(*context, 32,
                                     [](int face, float, float) { return glm::vec4(face == 4 ? 1.0f : 0.0f); });
    IrradianceCubemap irradiance(context.get(), environment.descriptor, cube);

    const std::vector<MapQuery> queries = {
        {glm::vec3(0, 0, 1), 0.0f},                  // facing the lit face
        {glm::vec3(0, 0, -1), 0.0f},                 // facing away from it
        {cubeFaceDirection(2, 0.5f, 0.9f), 0.0f},    // +Y face, near its +Z edge
        {cubeFaceDirection(2, 0.5f, 0.1f), 0.0f},    // +Y face, near its −Z edge
        {cubeFaceDirection(0, 0.1f, 0.5f), 0.0f},    // +X face, near its +Z edge
        {cubeFaceDirection(0, 0.9f, 0.5f), 0.0f},    // +X face, near its −Z edge
    };
    const std::vector<glm::vec4> values = sampleMap(*context, irradiance.descriptor(), MapKind::Cube, queries);

    // Cosine weighting gives the face's Lambertian share (≈ 0.55); an unweighted mean would give
    // its share of the hemisphere's solid angle (1/3).
    EXPECT_NEAR(values[0].r, lambertianShareOfOneFace(), 0.02f);
    EXPECT_NEAR(values[1].r, 0.0f, 1e-3f);
    EXPECT_GT(values[2].r, values[3].r + 0.1f) << "+Y face upside down";
    EXPECT_GT(values[4].r, values[5].r + 0.1f) << "+X face mirrored";
}

}  // namespace
}  // namespace vorn::test
