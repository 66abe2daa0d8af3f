/*
 * Scores how alike two luma images are over a band of rows. lumaOf reduces packed pixels to one
 * float each, and meanSsim checks sizes and band before windowSums reads either image. windowSums
 * applies the Gaussian window as two one-dimensional passes, costing 11 + 11 samples per window
 * instead of 121. meanSsim then turns the five weighted means into variances, a covariance and one
 * score per window, and averages the scores.
 */
#include "Ssim.h"

#include <cmath>

namespace {
constexpr int kRadius = 5;  // 11 × 11 window
constexpr double kSigma = 1.5;
// Both constants are positive, so the score's denominator stays above zero even where a window is
// entirely black or flat.
constexpr double kC1 = (0.01 * 255.0) * (0.01 * 255.0);
constexpr double kC2 = (0.03 * 255.0) * (0.03 * 255.0);

std::vector<double> gaussianWeights() {
    std::vector<double> weights(2 * kRadius + 1);
    double sum = 0.0;
    for (int i = -kRadius; i <= kRadius; ++i) {
        weights[i + kRadius] = std::exp(-(i * i) / (2.0 * kSigma * kSigma));
        sum += weights[i + kRadius];
    }
    // The weights must sum to 1, or xx - mx * mx would not be a variance. Before this the sum is
    // about 3.76, so the centre weight goes from 1 to about 0.27.
    for (double& weight : weights) {
        weight /= sum;
    }
    return weights;
}

/// The window-weighted means of x, y, x², y² and xy at every window centre within the band.
struct WindowSums {
    std::vector<double> x, y, xx, yy, xy;
};

WindowSums windowSums(const LumaImage& a, const LumaImage& b, int firstRow, int endRow, int columns, int rows) {
    const std::vector<double> weights = gaussianWeights();
    // Rows first (a horizontal pass over every row of the band), then columns.
    const int bandRows = endRow - firstRow;
    // This pass keeps all band rows, 2 * kRadius more than the result has, because the vertical
    // pass needs them.
    const size_t horizontalSize = static_cast<size_t>(bandRows) * columns;
    WindowSums across{std::vector<double>(horizontalSize), std::vector<double>(horizontalSize),
                      std::vector<double>(horizontalSize), std::vector<double>(horizontalSize),
                      std::vector<double>(horizontalSize)};
    for (int row = 0; row < bandRows; ++row) {
        const size_t source = static_cast<size_t>(firstRow + row) * a.width;
        for (int column = 0; column < columns; ++column) {
            double x = 0, y = 0, xx = 0, yy = 0, xy = 0;
            for (int k = 0; k <= 2 * kRadius; ++k) {
                const double w = weights[k];
                // Column indexes a window's left edge, not its centre, so column + k ends at
                // a.width - 1 at most. b is read with a's width, hence the size check in meanSsim.
                const double p = a.values[source + column + k];
                const double q = b.values[source + column + k];
                x += w * p;
                y += w * q;
                xx += w * p * p;
                yy += w * q * q;
                xy += w * p * q;
            }
            const size_t at = static_cast<size_t>(row) * columns + column;
            across.x[at] = x;
            across.y[at] = y;
            across.xx[at] = xx;
            across.yy[at] = yy;
            across.xy[at] = xy;
        }
    }
    const size_t size = static_cast<size_t>(rows) * columns;
    WindowSums sums{std::vector<double>(size), std::vector<double>(size), std::vector<double>(size),
                    std::vector<double>(size), std::vector<double>(size)};
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const size_t at = static_cast<size_t>(row) * columns + column;
            for (int k = 0; k <= 2 * kRadius; ++k) {
                const double w = weights[k];
                // The largest row + k is rows - 1 + 10, the last row of the band.
                const size_t from = static_cast<size_t>(row + k) * columns + column;
                sums.x[at] += w * across.x[from];
                sums.y[at] += w * across.y[from];
                sums.xx[at] += w * across.xx[from];
                sums.yy[at] += w * across.yy[from];
                sums.xy[at] += w * across.xy[from];
            }
        }
    }
    return sums;
}
}  // namespace

LumaImage lumaOf(const uint8_t* pixels, int width, int height, int channels) {
    LumaImage image{width, height, std::vector<float>(static_cast<size_t>(width) * height)};
    for (size_t pixel = 0; pixel < image.values.size(); ++pixel) {
        const uint8_t* p = pixels + pixel * channels;
        // The weights sum to 1, keeping results within 0 to 255; pure red gives about 76.2. A
        // fourth byte is ignored.
        image.values[pixel] = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
    }
    return image;
}

std::optional<double> meanSsim(const LumaImage& a, const LumaImage& b, int firstRow, int endRow) {
    if (a.width != b.width || a.height != b.height || firstRow < 0 || endRow > a.height) {
        return std::nullopt;
    }
    const int columns = a.width - 2 * kRadius;
    // An 11-row band gives one row of windows; a shorter or reversed one gives zero or less and is
    // rejected below.
    const int rows = endRow - firstRow - 2 * kRadius;
    if (columns <= 0 || rows <= 0) {
        return std::nullopt;
    }
    const WindowSums sums = windowSums(a, b, firstRow, endRow, columns, rows);
    double total = 0.0;
    for (size_t at = 0; at < sums.x.size(); ++at) {
        const double mx = sums.x[at];
        const double my = sums.y[at];
        const double vx = sums.xx[at] - mx * mx;
        const double vy = sums.yy[at] - my * my;
        const double cxy = sums.xy[at] - mx * my;
        // For identical images vx, vy and cxy coincide, so the quotient is 1. Flat black against
        // flat white gives about 0.0001.
        total += ((2.0 * mx * my + kC1) * (2.0 * cxy + kC2)) / ((mx * mx + my * my + kC1) * (vx + vy + kC2));
    }
    return total / static_cast<double>(sums.x.size());
}
