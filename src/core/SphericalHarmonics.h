// Irradiance as nine spherical-harmonic coefficients (Ramamoorthi & Hanrahan 2001, "An Efficient
// Representation for Irradiance Environment Maps"): the real harmonics of bands 0 to 2 fitted to a
// cube map of the irradiance, so that the entity shader evaluates a quadratic polynomial of the
// normal instead of reading the irradiance cube (sh_irradiance).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

/// Coefficients L_lm in the order (0,0), (1,-1), (1,0), (1,1), (2,-2), (2,-1), (2,0), (2,1), (2,2);
/// one rgb triple each.
using ShCoefficients = std::array<glm::vec3, 9>;

/// The nine real basis functions at the unit direction `d`, in the coefficients' order:
/// 0.282095; 0.488603 y, z, x; 1.092548 xy, yz; 0.315392 (3z² - 1); 1.092548 xz; 0.546274 (x² - y²).
std::array<float, 9> shBasis(glm::vec3 d);

/// The direction through the centre of texel (`column`, `row`) of face `face` (+x, -x, +y, -y, +z,
/// -z) of a cube map `size` texels wide, as Vulkan's cube sampling picks faces and face coordinates;
/// not normalised (the face lies at distance 1).
glm::vec3 cubeTexelDirection(uint32_t face, uint32_t column, uint32_t row, uint32_t size);

/// The solid angle the texel (`column`, `row`) of any face covers: the area of the face square
/// [x0, x1] x [y0, y1] seen from the centre, A(x1,y1) - A(x0,y1) - A(x1,y0) + A(x0,y0) with
/// A(x, y) = atan(x y / sqrt(x² + y² + 1)), the integral of dA / (1 + x² + y²)^(3/2).
double cubeTexelSolidAngle(uint32_t column, uint32_t row, uint32_t size);

/// Projects a cube map onto the nine functions: L_lm = Σ f(texel) Y_lm(direction) dω over every
/// texel of the six faces. `texels` holds the faces one after the other, rows from the top, four
/// floats (rgba; a ignored) a texel. The solid angles are scaled to sum to exactly 4π, so that a
/// constant map gives exactly its value back.
ShCoefficients projectCubeMap(const std::vector<float>& texels, uint32_t size);

/// The function the coefficients describe, at unit direction `d`.
glm::vec3 evaluateSh(const ShCoefficients& coefficients, glm::vec3 d);

/// The shader's nine terms: each coefficient times its basis function's constant, so that
/// f(d) = t0 + t1 y + t2 z + t3 x + t4 xy + t5 yz + t6 (3z² - 1) + t7 xz + t8 (x² - y²).
std::array<glm::vec4, 9> shaderTerms(const ShCoefficients& coefficients);
