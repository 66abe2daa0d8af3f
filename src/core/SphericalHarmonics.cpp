/*
 * Fits nine smooth functions of direction to a cube map and evaluates the fit. The projection
 * walks the texels, turns each position into a direction and a solid angle, and sums colour times
 * basis value times that angle. Evaluation reuses the same basis, while the shader's terms have
 * the basis constants multiplied in beforehand. These paths agree only while they share one order
 * of the nine terms.
 */
#include "core/SphericalHarmonics.h"

#include <cmath>

namespace {

// The constants of the real harmonics: sqrt(1/(4π)), sqrt(3/(4π)), sqrt(15/(4π)), sqrt(5/(16π)),
// sqrt(15/(16π)).
constexpr float kBand0 = 0.282095f;
constexpr float kBand1 = 0.488603f;
constexpr float kBand2Mixed = 1.092548f;
constexpr float kBand2Zonal = 0.315392f;
constexpr float kBand2Difference = 0.546274f;
constexpr double kPi = 3.14159265358979323846;

// Signed: negative when x and y differ in sign, which the four-corner sum relies on. At (1, 1) it
// is atan(1/√3) = π/6, so a whole face gives 4 × π/6 = 2π/3 and six faces give 4π.
double cornerArea(double x, double y) { return std::atan2(x * y, std::sqrt(x * x + y * y + 1.0)); }

}  // namespace

std::array<float, 9> shBasis(glm::vec3 d) {
    return {kBand0,
            kBand1 * d.y,
            kBand1 * d.z,
            kBand1 * d.x,
            kBand2Mixed * d.x * d.y,
            kBand2Mixed * d.y * d.z,
            kBand2Zonal * (3.0f * d.z * d.z - 1.0f),
            kBand2Mixed * d.x * d.z,
            kBand2Difference * (d.x * d.x - d.y * d.y)};
}

glm::vec3 cubeTexelDirection(uint32_t face, uint32_t column, uint32_t row, uint32_t size) {
    // Face coordinates from -1 to 1 at the texel's centre; s grows with the column, t with the row.
    const float s = (2.0f * (static_cast<float>(column) + 0.5f) / static_cast<float>(size)) - 1.0f;
    const float t = (2.0f * (static_cast<float>(row) + 0.5f) / static_cast<float>(size)) - 1.0f;
    switch (face) {
        case 0:
            return {1.0f, -t, -s};
        case 1:
            return {-1.0f, -t, s};
        case 2:
            return {s, 1.0f, t};
        case 3:
            return {s, -1.0f, -t};
        case 4:
            return {s, -t, 1.0f};
        default:
            return {-s, -t, -1.0f};
    }
}

double cubeTexelSolidAngle(uint32_t column, uint32_t row, uint32_t size) {
    const double step = 2.0 / static_cast<double>(size);
    const double x0 = -1.0 + step * column;
    const double y0 = -1.0 + step * row;
    const double x1 = x0 + step;
    const double y1 = y0 + step;
    return cornerArea(x1, y1) - cornerArea(x0, y1) - cornerArea(x1, y0) + cornerArea(x0, y0);
}

// `texels` must hold at least 6 × size × size × 4 floats; the length is not checked here.
ShCoefficients projectCubeMap(const std::vector<float>& texels, uint32_t size) {
    std::array<glm::dvec3, 9> sums{};
    double weightSum = 0.0;
    size_t at = 0;
    for (uint32_t face = 0; face < 6; ++face) {
        for (uint32_t row = 0; row < size; ++row) {
            // `at` runs on across rows and faces, so the loops must nest in the order the texels
            // are stored.
            for (uint32_t column = 0; column < size; ++column, at += 4) {
                const double weight = cubeTexelSolidAngle(column, row, size);
                const glm::dvec3 value(texels[at], texels[at + 1], texels[at + 2]);
                // The basis polynomials hold only for unit vectors, and towards a face's corner
                // the raw direction is up to almost √3 long.
                const std::array<float, 9> basis = shBasis(glm::normalize(cubeTexelDirection(face, column, row, size)));
                for (size_t term = 0; term < 9; ++term) {
                    sums[term] += value * (weight * static_cast<double>(basis[term]));
                }
                weightSum += weight;
            }
        }
    }
    ShCoefficients coefficients;
    // A size of 0 leaves no weight; the zero scale then gives black coefficients instead of
    // dividing by zero.
    const double scale = weightSum > 0.0 ? 4.0 * kPi / weightSum : 0.0;
    for (size_t term = 0; term < 9; ++term) {
        coefficients[term] = glm::vec3(sums[term] * scale);
    }
    return coefficients;
}

glm::vec3 evaluateSh(const ShCoefficients& coefficients, glm::vec3 d) {
    const std::array<float, 9> basis = shBasis(d);
    glm::vec3 value(0.0f);
    for (size_t term = 0; term < 9; ++term) {
        value += coefficients[term] * basis[term];
    }
    return value;
}

std::array<glm::vec4, 9> shaderTerms(const ShCoefficients& coefficients) {
    // Must follow the order of `shBasis`, constant for constant.
    const float constants[9] = {kBand0,      kBand1,      kBand1,      kBand1,          kBand2Mixed,
                                kBand2Mixed, kBand2Zonal, kBand2Mixed, kBand2Difference};
    std::array<glm::vec4, 9> terms;
    for (size_t term = 0; term < 9; ++term) {
        terms[term] = glm::vec4(coefficients[term] * constants[term], 0.0f);
    }
    return terms;
}
