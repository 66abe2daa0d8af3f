// The nine-term spherical-harmonic fit of sh_irradiance: cube maps of known functions project onto
// the coefficients worked out by hand, and the terms the shader reads give the same function back.
#include "core/SphericalHarmonics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kSize = 32;

/// A cube map of `size` whose every texel holds f(its centre's unit direction) in r, g and b.
std::vector<float> cubeOf(const std::function<float(glm::vec3)>& f, uint32_t size = kSize) {
    std::vector<float> texels;
    for (uint32_t face = 0; face < 6; ++face) {
        for (uint32_t row = 0; row < size; ++row) {
            for (uint32_t column = 0; column < size; ++column) {
                const float value = f(glm::normalize(cubeTexelDirection(face, column, row, size)));
                texels.insert(texels.end(), {value, value, value, 1.0f});
            }
        }
    }
    return texels;
}

TEST(SphericalHarmonics, TheTexelsSolidAnglesCoverTheSphere) {
    for (const uint32_t size : {1u, 2u, 7u, 64u}) {
        double sum = 0.0;
        for (uint32_t row = 0; row < size; ++row) {
            for (uint32_t column = 0; column < size; ++column) sum += cubeTexelSolidAngle(column, row, size);
        }
        EXPECT_NEAR(6.0 * sum, 4.0 * kPi, 1e-9) << size << " texels a side";
    }
    // One texel a face: a sixth of the sphere.
    EXPECT_NEAR(cubeTexelSolidAngle(0, 0, 1), 4.0 * kPi / 6.0, 1e-12);
}

// The face centres, as Vulkan's cube sampling picks faces: layer 0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z;
// and along each face, s grows to the right, t down (the face's column and row).
struct FaceCase {
    uint32_t face;
    glm::vec3 centre;
    glm::vec3 alongColumns;  ///< the direction the last column leans to
    glm::vec3 alongRows;     ///< the direction the last row leans to
};

TEST(SphericalHarmonics, TexelDirectionsFollowTheCubeFaces) {
    const FaceCase cases[] = {
        {0, {1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {1, {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {2, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {3, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {4, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}},  {5, {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},
    };
    for (const FaceCase& c : cases) {
        // Three texels a side: the middle one is the centre; the last column and row sit 2/3 out.
        const glm::vec3 middle = cubeTexelDirection(c.face, 1, 1, 3);
        EXPECT_NEAR(glm::length(middle - c.centre), 0.0f, 1e-6f) << "face " << c.face;
        const glm::vec3 lastColumn = cubeTexelDirection(c.face, 2, 1, 3);
        EXPECT_NEAR(glm::length(lastColumn - (c.centre + c.alongColumns * (2.0f / 3.0f))), 0.0f, 1e-6f)
            << "face " << c.face;
        const glm::vec3 lastRow = cubeTexelDirection(c.face, 1, 2, 3);
        EXPECT_NEAR(glm::length(lastRow - (c.centre + c.alongRows * (2.0f / 3.0f))), 0.0f, 1e-6f) << "face " << c.face;
    }
}

// A function of the direction and the one coefficient it projects onto, by hand: with the basis
// Y = k · p(d), the integral of p · Y over the sphere is k times the integral of p², so
//   constant 1:   L00 = 0.282095 · 4π      = 3.544910 (sqrt(4π))
//   z (or x, y):  L1m = 0.488603 · 4π/3    = 2.046655 (the integral of z² is 4π/3)
//   3z² - 1:      L20 = 0.315392 · 16π/5   = 3.170666 (9 · 4π/5 - 6 · 4π/3 + 4π; z⁴ gives 4π/5)
//   xy:           L2-2 = 1.092548 · 4π/15  = 0.915291 (the integral of x²y² is 4π/15)
//   x² - y²:      L22 = 0.546274 · 16π/15  = 1.830582 (2 · 4π/5 - 2 · 4π/15)
// and every other coefficient 0: the functions are orthogonal.
struct ProjectionCase {
    const char* name;
    std::function<float(glm::vec3)> f;
    size_t term;
    double expected;
};

void PrintTo(const ProjectionCase& c, std::ostream* os) { *os << c.name; }

class ShProjection : public testing::TestWithParam<ProjectionCase> {};

TEST_P(ShProjection, GivesTheHandWorkedCoefficientAndNoOther) {
    const ProjectionCase& c = GetParam();
    const ShCoefficients coefficients = projectCubeMap(cubeOf(c.f), kSize);
    for (size_t term = 0; term < 9; ++term) {
        const double expected = term == c.term ? c.expected : 0.0;
        // The texel-centre sums of 6 · 32² texels are within 0.2 % of the integrals; a constant is exact.
        const double tolerance = term == c.term ? 2e-3 * c.expected : 1e-4;
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(coefficients[term][channel], expected, tolerance) << "term " << term << ", channel " << channel;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SphericalHarmonics, ShProjection,
    testing::Values(ProjectionCase{"Constant", [](glm::vec3) { return 1.0f; }, 0, 3.544910},
                    ProjectionCase{"AlongY", [](glm::vec3 d) { return d.y; }, 1, 2.046655},
                    ProjectionCase{"AlongZ", [](glm::vec3 d) { return d.z; }, 2, 2.046655},
                    ProjectionCase{"AlongX", [](glm::vec3 d) { return d.x; }, 3, 2.046655},
                    ProjectionCase{"ProductXy", [](glm::vec3 d) { return d.x * d.y; }, 4, 0.915291},
                    ProjectionCase{"Zonal", [](glm::vec3 d) { return 3.0f * d.z * d.z - 1.0f; }, 6, 3.170666},
                    ProjectionCase{"DifferenceXy", [](glm::vec3 d) { return d.x * d.x - d.y * d.y; }, 8, 1.830582}),
    [](const testing::TestParamInfo<ProjectionCase>& info) { return info.param.name; });

TEST(SphericalHarmonics, AConstantColourComesBackOnEveryNormal) {
    std::vector<float> texels;
    for (int texel = 0; texel < 6 * 8 * 8; ++texel) texels.insert(texels.end(), {0.3f, 0.05f, 0.2f, 1.0f});
    const ShCoefficients coefficients = projectCubeMap(texels, 8);
    EXPECT_NEAR(coefficients[0].r, 0.3 * 3.544910, 1e-5);
    const glm::vec3 normals[] = {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}, glm::normalize(glm::vec3(1, -2, 3)),
                                 glm::normalize(glm::vec3(-1, 1, -1))};
    for (const glm::vec3& normal : normals) {
        const glm::vec3 value = evaluateSh(coefficients, normal);
        EXPECT_NEAR(value.r, 0.3f, 1e-6f);
        EXPECT_NEAR(value.g, 0.05f, 1e-6f);
        EXPECT_NEAR(value.b, 0.2f, 1e-6f);
    }
}

TEST(SphericalHarmonics, TheShadersTermsGiveTheSameFunction) {
    // A lopsided function with every band in it: the shader's polynomial and the basis sum agree.
    const ShCoefficients coefficients =
        projectCubeMap(cubeOf([](glm::vec3 d) { return 1.0f + 0.5f * d.x - 0.3f * d.y * d.z + 0.8f * d.z * d.z; }),
                       kSize);
    const std::array<glm::vec4, 9> t = shaderTerms(coefficients);
    for (const glm::vec3& raw : {glm::vec3(1, 2, 3), glm::vec3(-3, 1, 0.5f), glm::vec3(0, 0, -1)}) {
        const glm::vec3 d = glm::normalize(raw);
        const glm::vec3 polynomial = glm::vec3(t[0]) + glm::vec3(t[1]) * d.y + glm::vec3(t[2]) * d.z +
                                     glm::vec3(t[3]) * d.x + glm::vec3(t[4]) * (d.x * d.y) +
                                     glm::vec3(t[5]) * (d.y * d.z) + glm::vec3(t[6]) * (3.0f * d.z * d.z - 1.0f) +
                                     glm::vec3(t[7]) * (d.x * d.z) + glm::vec3(t[8]) * (d.x * d.x - d.y * d.y);
        const glm::vec3 sum = evaluateSh(coefficients, d);
        EXPECT_NEAR(polynomial.r, sum.r, 1e-5f);
        // A function of bands 0 to 2 only: the fit gives it back (to the sums' 0.2 %).
        const float exact = 1.0f + 0.5f * d.x - 0.3f * d.y * d.z + 0.8f * d.z * d.z;
        EXPECT_NEAR(sum.r, exact, 5e-3f);
    }
}

}  // namespace
