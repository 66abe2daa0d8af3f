// Structural similarity (SSIM) of two pictures, on their luma: how alike two captures of the same
// moment look, 1 for the same picture. Wang, Bovik, Sheikh and Simoncelli's index with its usual
// constants: a Gaussian window of σ = 1.5 over 11 × 11 pixels, K1 = 0.01, K2 = 0.03, 8-bit range.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

/// One channel of `width` × `height` values from 0 to 255, rows from the top.
struct LumaImage {
    int width = 0;
    int height = 0;
    std::vector<float> values;
};

/// The luma (Rec. 601 weights) of 8-bit pixels of `channels` (3 or 4) bytes each.
LumaImage lumaOf(const uint8_t* pixels, int width, int height, int channels);

/// The mean SSIM of the windows that lie wholly within rows [`firstRow`, `endRow`) of both
/// pictures, which must have the same size. None when they differ in size, or the rows hold no
/// whole window.
std::optional<double> meanSsim(const LumaImage& a, const LumaImage& b, int firstRow, int endRow);
