// The game's fast generation against the reference (the full written sample counts) on the
// game's own sky: the maps must agree everywhere within a small stated tolerance per channel.
#include "IblFixture.h"
#include "passes/EnvironmentCubemap.h"
#include "passes/IrradianceCubemap.h"
#include "passes/PreFilterCubemap.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace vorn::test {
namespace {

using IblEquivalenceTest = GameContextTest;

/// Checks the largest difference over the first `channels` channels, and reports it and where it is.
void expectAgreement(const std::vector<glm::vec4>& reference, const std::vector<glm::vec4>& fast,
                     const std::vector<MapQuery>& queries, int channels, float tolerance, const std::string& map) {
    ASSERT_EQ(reference.size(), fast.size());
    float largest = 0.0f;
    size_t where = 0;
    for (size_t index = 0; index < reference.size(); ++index) {
        for (int channel = 0; channel < channels; ++channel) {
            const float difference = std::abs(reference[index][channel] - fast[index][channel]);
            if (difference > largest) {
                largest = difference;
                where = index;
            }
        }
    }
    const glm::vec3 at = queries[where].coordinates;
    std::cout << map << ": largest difference " << largest << " at (" << at.x << ", " << at.y << ", " << at.z
              << ") level " << queries[where].lod << std::endl;
    testing::Test::RecordProperty(map + "LargestDifference", std::to_string(largest));
    EXPECT_LE(largest, tolerance) << map << " at (" << at.x << ", " << at.y << ", " << at.z << ") level "
                                  << queries[where].lod;
}

/// Every level of a cube, on a grid of at most `limit` × `limit` points per face.
std::vector<MapQuery> cubeQueries(uint32_t extent, uint32_t levels, uint32_t limit) {
    std::vector<MapQuery> queries;
    for (uint32_t level = 0; level < levels; ++level) {
        const uint32_t n = std::min(std::max(extent >> level, 1u), limit);
        for (int face = 0; face < 6; ++face) {
            for (uint32_t row = 0; row < n; ++row) {
                for (uint32_t column = 0; column < n; ++column) {
                    queries.push_back({cubeFaceDirection(face, (column + 0.5f) / n, (row + 0.5f) / n),
                                       static_cast<float>(level)});
                }
            }
        }
    }
    return queries;
}

template <typename Map>
std::vector<glm::vec4> generateAndSample(VulkanContext& context, const std::function<std::unique_ptr<Map>()>& make,
                                         MapKind kind, const std::vector<MapQuery>& queries) {
    const std::unique_ptr<Map> map = make();
    return sampleMap(context, map->descriptor(), kind, queries);
}

TEST_F(IblEquivalenceTest, FastIrradianceMatchesTheReferenceOnTheGameSky) {
    EnvironmentCubemap sky(context.get());
    const std::vector<MapQuery> queries = cubeQueries(64, 7, 64);
    auto make = [&](GenerationQuality quality) {
        return [&, quality] {
            return std::make_unique<IrradianceCubemap>(context.get(), sky.descriptor(), sky.cube(), quality);
        };
    };
    const auto reference = generateAndSample<IrradianceCubemap>(*context, make(GenerationQuality::Reference),
                                                                MapKind::Cube, queries);
    const auto fast =
        generateAndSample<IrradianceCubemap>(*context, make(GenerationQuality::Fast), MapKind::Cube, queries);
    // Measured on lavapipe: 0.0042.
    expectAgreement(reference, fast, queries, 3, 0.006f, "irradiance");
}

TEST_F(IblEquivalenceTest, FastPreFilterMatchesTheReferenceOnTheGameSky) {
    EnvironmentCubemap sky(context.get());
    const std::vector<MapQuery> queries = cubeQueries(512, 10, 48);
    auto make = [&](GenerationQuality quality) {
        return [&, quality] {
            return std::make_unique<PreFilterCubemap>(context.get(), sky.descriptor(), sky.cube(), quality);
        };
    };
    const auto reference =
        generateAndSample<PreFilterCubemap>(*context, make(GenerationQuality::Reference), MapKind::Cube, queries);
    const auto fast =
        generateAndSample<PreFilterCubemap>(*context, make(GenerationQuality::Fast), MapKind::Cube, queries);
    // Both take 32 samples; this pins the fast path to the reference if that ever changes.
    expectAgreement(reference, fast, queries, 3, 0.002f, "pre-filter");
}

}  // namespace
}  // namespace vorn::test
