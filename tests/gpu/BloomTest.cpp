// The bloom blur on a single lit texel, recorded as the frame loop records it: the dot is cleared
// into the emission target, the offscreen blur spreads it along x into the second target, and the
// composite spreads that along y while adding it onto a frame compatible with the main pass.
//
// The second target is looked at through the composite with a tap spacing of 0, which reads every
// tap from the fragment's own texel and so shows the target unchanged (times the strength). The
// frame's depth is cleared to 0, the nearest possible scene: the composite must still cover it.
#include "GameContextFixture.h"
#include "OffscreenFrame.h"
#include "passes/Bloom.h"
#include "passes/SceneTarget.h"
#include "vulkan/ViewportAndScissor.h"
#include "Utils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace vorn::test {
namespace {

constexpr int kDotX = 128;
constexpr int kDotY = 120;
constexpr int kReach = 4;  // the blur's taps reach four texels to either side

class BloomTest : public GameContextTest {
protected:
    void SetUp() override {
        GameContextTest::SetUp();
        bloom = std::make_unique<Bloom>(context.get());
        frame = std::make_unique<OffscreenFrame>(*context, bloom->targetExtent().width, bloom->targetExtent().height);
    }

    void TearDown() override {
        frame.reset();
        bloom.reset();
        GameContextTest::TearDown();
    }

    /// The emission pass's draw: one white texel at (x, y) instead of the entities.
    static Bloom::EmissionDraw litTexel(VkCommandBuffer commandBuffer, int32_t x, int32_t y) {
        return [=](VkPipelineLayout, VkPipeline) {
            VkClearAttachment dot{};
            dot.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
            dot.colorAttachment = 0;
            dot.clearValue.color = {{1.0f, 1.0f, 1.0f, 1.0f}};
            const VkClearRect rect{{{x, y}, {1, 1}}, 0, 1};
            vkCmdClearAttachments(commandBuffer, 1, &dot, 1, &rect);
        };
    }

    /// The emission pass with one white texel at the dot, then the offscreen blur passes (along x,
    /// and at a reduced resolution along y too), with `uniforms` (by default the blur's own).
    void blurDot(int dotX = kDotX, int dotY = kDotY, const BlurUniforms& uniforms = BlurUniforms{}) {
        bloom->setBlur(uniforms);
        submitAndWait([&](VkCommandBuffer commandBuffer) {
            bloom->recordEmission(commandBuffer, wholeScene(), litTexel(commandBuffer, dotX, dotY));
            bloom->recordBlur(commandBuffer, wholeScene());
        });
    }

    /// The scene at the context's render scale.
    SceneFrame wholeScene() const { return context->largestSceneFrame(); }

    /// The composite of the blurred glow with the given tap spacing over the frame cleared to
    /// depth 0; returns the frame.
    std::vector<uint8_t> composite(float blurScale) {
        BlurUniforms blur = bloom->blur();
        blur.blurScale = blurScale;
        bloom->setBlur(blur);
        submitAndWait([&](VkCommandBuffer commandBuffer) {
            frame->begin(commandBuffer, 0.0f);
            bloom->recordComposite(commandBuffer, wholeScene());
            frame->endAndCopy(commandBuffer);
        });
        return frame->pixels();
    }

    /// Red channel (the dot is white) at an offset from the dot.
    int at(const std::vector<uint8_t>& pixels, int dx, int dy) const {
        const size_t index =
            (static_cast<size_t>(kDotY + dy) * bloom->targetExtent().width + static_cast<size_t>(kDotX + dx)) * 4;
        return pixels[index];
    }

    std::unique_ptr<Bloom> bloom;
    std::unique_ptr<OffscreenFrame> frame;
};

TEST_F(BloomTest, OffscreenPassSpreadsTheDotAlongXOnly) {
    blurDot();
    const std::vector<uint8_t> pixels = composite(0.0f);
    for (int d = 1; d <= kReach; ++d) {
        EXPECT_GT(at(pixels, d, 0), 0) << "texel " << d << " to the right";
        EXPECT_EQ(at(pixels, d, 0), at(pixels, -d, 0)) << "left and right of the dot at distance " << d;
        EXPECT_LT(at(pixels, d, 0), at(pixels, d - 1, 0)) << "fading outwards at distance " << d;
    }
    EXPECT_EQ(at(pixels, kReach + 1, 0), 0) << "beyond the taps";
    EXPECT_EQ(at(pixels, -kReach - 1, 0), 0) << "beyond the taps";
    for (int dy : {-3, -1, 1, 3}) {
        for (int dx = -kReach - 1; dx <= kReach + 1; ++dx) {
            EXPECT_EQ(at(pixels, dx, dy), 0) << "spread along y at (" << dx << ", " << dy << ")";
        }
    }
}

TEST_F(BloomTest, CompositeSpreadsTheDotEvenlyInBothDirectionsOverTheNearestScene) {
    blurDot();
    const std::vector<uint8_t> pixels = composite(1.0f);
    const int centre = at(pixels, 0, 0);
    EXPECT_GT(centre, 0) << "the composite passes the depth test against the nearest depth";
    for (int d = 1; d <= kReach; ++d) {
        const int right = at(pixels, d, 0);
        EXPECT_GT(right, 0) << "distance " << d;
        EXPECT_LT(right, at(pixels, d - 1, 0)) << "fading outwards at distance " << d;
        // The second target holds 8-bit values, so the two axes may differ by a rounding step.
        for (const int other : {at(pixels, -d, 0), at(pixels, 0, d), at(pixels, 0, -d)}) {
            EXPECT_LE(std::abs(other - right), 3) << "not the same at distance " << d << " on every side";
        }
        EXPECT_GT(at(pixels, d, d), 0) << "diagonal " << d;
        EXPECT_LE(std::abs(at(pixels, d, d) - at(pixels, -d, -d)), 3) << "diagonal " << d;
    }
    EXPECT_EQ(at(pixels, 0, kReach + 1), 0) << "beyond the taps";
    EXPECT_EQ(at(pixels, kReach + 1, 0), 0) << "beyond the taps";
}

// At half resolution the glow is blurred along both axes offscreen (back into the emission
// target) and enlarged onto the frame by the upsample composite, one read per frame pixel.
class HalfResolutionBloomTest : public BloomTest {
protected:
    static constexpr int kHalfDotX = 40;
    static constexpr int kHalfDotY = 30;

    void SetUp() override {
        GameContextTest::SetUp();
        bloom = std::make_unique<Bloom>(context.get(), 2);
        frame = std::make_unique<OffscreenFrame>(*context, static_cast<uint32_t>(context->width),
                                                 static_cast<uint32_t>(context->height));
    }

    /// Red channel of the frame at full-resolution pixel (x, y).
    int frameAt(const std::vector<uint8_t>& pixels, int x, int y) const {
        return pixels[(static_cast<size_t>(y) * frame->width + static_cast<size_t>(x)) * 4];
    }
};

TEST_F(HalfResolutionBloomTest, BlursBothAxesOffscreenAndEnlargesTheGlowOntoTheFrame) {
    ASSERT_TRUE(bloom->reducedResolution());
    EXPECT_EQ(bloom->targetExtent().width * 2, static_cast<uint32_t>(context->width));
    EXPECT_EQ(bloom->targetExtent().height * 2, static_cast<uint32_t>(context->height));
    blurDot(kHalfDotX, kHalfDotY);
    submitAndWait([&](VkCommandBuffer commandBuffer) {
        frame->begin(commandBuffer, 0.0f);
        bloom->recordComposite(commandBuffer, wholeScene());
        frame->endAndCopy(commandBuffer);
    });
    const std::vector<uint8_t> pixels = frame->pixels();
    // The dot's texel covers frame pixels 2x to 2x + 1; around its centre the glow is symmetric.
    const int centreX = 2 * kHalfDotX, centreY = 2 * kHalfDotY;
    EXPECT_GT(frameAt(pixels, centreX, centreY), 0) << "the composite passes the depth test against the nearest depth";
    for (int d = 2; d <= 2 * kReach; d += 2) {
        const int right = frameAt(pixels, centreX + 1 + d, centreY);
        EXPECT_GT(right, 0) << "distance " << d;
        EXPECT_LT(right, frameAt(pixels, centreX + 1 + d - 2, centreY)) << "fading outwards at distance " << d;
        for (const int other : {frameAt(pixels, centreX - d, centreY), frameAt(pixels, centreX, centreY + 1 + d),
                                frameAt(pixels, centreX, centreY - d)}) {
            EXPECT_LE(std::abs(other - right), 6) << "not the same at distance " << d << " on every side";
        }
    }
    const int beyond = 2 * (kReach + 2);
    EXPECT_EQ(frameAt(pixels, centreX + beyond, centreY), 0) << "beyond the taps";
    EXPECT_EQ(frameAt(pixels, centreX, centreY + beyond), 0) << "beyond the taps";
    EXPECT_EQ(frameAt(pixels, 2, 2), 0) << "far from the dot the frame keeps its clear colour";
}

// The glow keeps its width on the window whatever the scene's resolution: a single lit texel of
// the emission, recorded as the frame loop records it with the taps it sets for the scene this
// frame, spreads over as many window pixels as the blur's own Gaussian, nine taps one window pixel
// apart, gives when worked out here from its weights. Each row sizes the scene's targets, draws the
// scene at a share of the window inside them and the glow at a fraction of the scene.
struct GlowRow {
    const char* name;
    float targetScale;  ///< the scene's targets are sized for this share of the window
    float sceneScale;   ///< the share the scene is drawn at this frame, in their top-left corner
    uint32_t divisor;   ///< of the scene's extent, for the glow's
};

// Every row's extents come out whole: 240, 180, 144, 120, 72 and 36 pixels.
constexpr int32_t kWindowSide = 240;

/// Distance between the half-peak crossings of a row of samples, interpolated linearly between
/// neighbours; `positions` in window pixels.
double halfPeakWidth(const std::vector<double>& positions, const std::vector<double>& values) {
    const double half = *std::max_element(values.begin(), values.end()) / 2.0;
    double left = 0.0, right = 0.0;
    for (size_t i = 1; i < values.size(); ++i) {
        const bool rises = values[i - 1] < half && values[i] >= half;
        const bool falls = values[i - 1] >= half && values[i] < half;
        if (rises || falls) {
            const double share = (half - values[i - 1]) / (values[i] - values[i - 1]);
            (rises ? left : right) = positions[i - 1] + share * (positions[i] - positions[i - 1]);
        }
    }
    EXPECT_GT(half, 0.0) << "the glow is there at all";
    return right - left;
}

/// The blur's Gaussian: exp(-i² / 8) (a sigma of two taps) for taps -4 to 4, summing to 1.
double tapWeight(int tap) {
    double sum = 0.0;
    for (int i = -4; i <= 4; ++i) {
        sum += std::exp(-i * i / 8.0);
    }
    return std::exp(-tap * tap / 8.0) / sum;
}

/// The light an 8-bit frame value stands for: the frame takes the window's format, which encodes
/// sRGB, while the blur adds linear light.
double lightOf(uint8_t value, VkFormat format) {
    const double encoded = value / 255.0;
    const bool srgb = format == VK_FORMAT_B8G8R8A8_SRGB || format == VK_FORMAT_R8G8B8A8_SRGB;
    if (!srgb) {
        return encoded;
    }
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

/// A linear sampler's share of a texel `distance` texels from the point it reads.
double linearShare(double distance) { return std::max(0.0, 1.0 - std::abs(distance)); }

/// The half-peak width on the window of the row through a lone lit glow texel, as the blur is
/// meant to spread it: nine taps one window pixel apart, read by the linear sampler from the glow's
/// texels, and below the scene's resolution enlarged onto the scene's pixels by one linear read
/// each. Sampled at the scene's pixel centres, as the frame is. The blur along y scales the whole
/// row alike, which leaves its width as it is.
double intendedWidthOnTheWindow(const GlowRow& row) {
    const double windowPixelsPerScenePixel = 1.0 / row.sceneScale;
    const double scenePixelsPerTexel = row.divisor;
    const double tapSpacingInTexels = 1.0 / (scenePixelsPerTexel * windowPixelsPerScenePixel);
    const auto blurredAlongX = [&](int texel) {
        double sum = 0.0;
        for (int tap = -4; tap <= 4; ++tap) {
            sum += tapWeight(tap) * linearShare(texel + tap * tapSpacingInTexels);
        }
        return sum;
    };
    std::vector<double> positions, values;
    for (int pixel = -24; pixel <= 24; ++pixel) {
        // From the lit texel's centre; the texel's left edge lies on the left edge of pixel 0.
        const double fromTheTexel = pixel + 0.5 - scenePixelsPerTexel / 2.0;
        double value = 0.0;
        for (int texel = -8; texel <= 8; ++texel) {
            value += blurredAlongX(texel) * linearShare(fromTheTexel / scenePixelsPerTexel - texel);
        }
        positions.push_back(fromTheTexel * windowPixelsPerScenePixel);
        values.push_back(value);
    }
    return halfPeakWidth(positions, values);
}

class GlowWidth : public BloomTest, public testing::WithParamInterface<GlowRow> {
protected:
    void SetUp() override {
        const GlowRow& row = GetParam();
        width = height = kWindowSide;
        renderScale = row.targetScale;
        dynamicResolution = row.sceneScale < row.targetScale;
        GameContextTest::SetUp();
        bloom = std::make_unique<Bloom>(context.get(), row.divisor);
        const VkExtent2D targets = context->maxSceneExtent();
        frame = std::make_unique<OffscreenFrame>(*context, targets.width, targets.height);
    }

    /// The glow of one lit texel at the centre of the part of the glow drawn this frame, blurred
    /// and composited onto the scene's frame with the frame loop's viewports and taps; its row
    /// through the texel's centre, measured in window pixels.
    double measuredWidthOnTheWindow(const SceneFrame& sceneFrame) {
        bloom->spaceTapsForScene(sceneFrame);
        // A lone texel lit in full, at the usual strength, fills the 8-bit targets past 1 once the
        // taps crowd into it, and a flattened peak reads wider. At 1 the weights sum to 1 and
        // nothing saturates; the strength scales the whole glow alike, not its width.
        BlurUniforms blur = bloom->blur();
        blur.blurStrength = 1.0f;
        bloom->setBlur(blur);
        const VkExtent2D drawn = bloom->drawnExtent(sceneFrame);
        const VkExtent2D scene = sceneFrame.extent;
        const int32_t dotX = static_cast<int32_t>(drawn.width / 2);
        const int32_t dotY = static_cast<int32_t>(drawn.height / 2);
        submitAndWait([&](VkCommandBuffer commandBuffer) {
            bloom->recordEmission(commandBuffer, sceneFrame, litTexel(commandBuffer, dotX, dotY));
            bloom->recordBlur(commandBuffer, sceneFrame);
            frame->begin(commandBuffer, 0.0f);
            bloom->recordComposite(commandBuffer, sceneFrame);
            frame->endAndCopy(commandBuffer);
        });
        const std::vector<uint8_t> pixels = frame->pixels();
        // The scene's pixels are stretched over the window's.
        const double windowPixelsPerScenePixel = static_cast<double>(context->width) / scene.width;
        // A glow texel spans `divisor` rows of the scene: the one at its centre, or just below.
        const uint32_t divisor = bloom->resolutionDivisor();
        const size_t rowY = static_cast<size_t>(dotY) * divisor + divisor / 2;
        std::vector<double> positions, values;
        for (uint32_t x = 0; x < scene.width; ++x) {
            positions.push_back((x + 0.5) * windowPixelsPerScenePixel);
            values.push_back(lightOf(pixels[(rowY * frame->width + x) * 4], frame->colorFormat));
        }
        return halfPeakWidth(positions, values);
    }
};

TEST_P(GlowWidth, IsTheBlursOwnOnTheWindow) {
    const GlowRow& row = GetParam();
    const SceneFrame sceneFrame = context->sceneFrameAt(row.sceneScale);
    ASSERT_EQ(sceneFrame.extent.width, static_cast<uint32_t>(std::lround(kWindowSide * row.sceneScale)))
        << "the scene is drawn at the row's share of the window";
    const double measured = measuredWidthOnTheWindow(sceneFrame);
    const double intended = intendedWidthOnTheWindow(row);
    std::cout << "glow width, " << row.name << ": " << measured << " window pixels at half the peak, "
              << intended << " from the blur's weights" << std::endl;
    EXPECT_GT(measured, 3.0) << "the glow spreads at all";
    // The targets' 8 bits, and the shader's neighbouring taps read in pairs (the same taps only a
    // whole texel apart), leave some per cent.
    EXPECT_NEAR(measured, intended, 0.1 * intended) << "against nine taps one window pixel apart";
}

/// As `intendedWidthOnTheWindow`, for a glow that the scene's enlargement adds: the blurred glow
/// texels read by one linear read at each window pixel's centre, with no enlargement onto the
/// scene's pixels between (above a divisor of 1, less widened by the texel), the lit texel's centre
/// `litCentre` window pixels from the window's left edge.
double intendedWidthThroughTheEnlargement(const GlowRow& row, double litCentre) {
    const double tapSpacingInTexels = row.sceneScale / row.divisor;
    const auto blurredAlongX = [&](int texel) {
        double sum = 0.0;
        for (int tap = -4; tap <= 4; ++tap) {
            sum += tapWeight(tap) * linearShare(texel + tap * tapSpacingInTexels);
        }
        return sum;
    };
    const double windowPixelsPerTexel = row.divisor / row.sceneScale;
    std::vector<double> positions, values;
    for (int pixel = 0; pixel < kWindowSide; ++pixel) {
        const double fromTheTexel = pixel + 0.5 - litCentre;
        double value = 0.0;
        for (int texel = -8; texel <= 8; ++texel) {
            value += blurredAlongX(texel) * linearShare(fromTheTexel / windowPixelsPerTexel - texel);
        }
        positions.push_back(fromTheTexel);
        values.push_back(value);
    }
    return halfPeakWidth(positions, values);
}

// Where the scaled scene's pass writes the emission, the glow is blurred after that pass, from the
// scene's resolution, and the scene's enlargement adds it onto the window: the same lone lit glow
// texel (at a divisor above 1, the divisor's scene texels under it, lit in the scene's emission)
// spreads as wide on the window, measured on the window's own pixels.
class GlowWidthThroughTheEnlargement : public GlowWidth {
protected:
    void SetUp() override {
        GlowWidth::SetUp();
        sceneTarget = std::make_unique<SceneTarget>(context.get(), *bloom);
        window = std::make_unique<OffscreenFrame>(*context, static_cast<uint32_t>(context->width),
                                                  static_cast<uint32_t>(context->height),
                                                  OffscreenFrame::Pass::Window);
    }

    void TearDown() override {
        window.reset();
        sceneTarget.reset();
        GlowWidth::TearDown();
    }

    /// Where the lit texel's centre lies on the window, in window pixels from its left edge.
    double litCentreOnTheWindow(const SceneFrame& sceneFrame) const {
        const uint32_t divisor = bloom->resolutionDivisor();
        const uint32_t dot = sceneFrame.extent.width / divisor / 2;
        return (dot + 0.5) * divisor * context->width / sceneFrame.extent.width;
    }

    double measuredThroughTheEnlargement(const SceneFrame& sceneFrame) {
        bloom->spaceTapsForScene(sceneFrame);
        BlurUniforms blur = bloom->blur();
        blur.blurStrength = 1.0f;  // as above: nothing saturates
        bloom->setBlur(blur);
        const VkExtent2D drawn = bloom->drawnExtent(sceneFrame);
        const int32_t divisor = static_cast<int32_t>(bloom->resolutionDivisor());
        const int32_t dotX = static_cast<int32_t>(drawn.width / 2);
        const int32_t dotY = static_cast<int32_t>(drawn.height / 2);
        submitAndWait([&](VkCommandBuffer commandBuffer) {
            const VkClearValue clears[2] = {{{{0.0f, 0.0f, 0.0f, 1.0f}}}, {{{1.0f, 0.0f, 0.0f, 0.0f}}}};
            sceneTarget->begin(commandBuffer, clears);
            setViewportAndScissor(commandBuffer, sceneFrame.extent);
            VkClearAttachment dot{};
            dot.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
            dot.colorAttachment = 1;  // the emission
            dot.clearValue.color = {{1.0f, 1.0f, 1.0f, 1.0f}};
            const VkClearRect rect{{{dotX * divisor, dotY * divisor},
                                    {static_cast<uint32_t>(divisor), static_cast<uint32_t>(divisor)}},
                                   0, 1};
            vkCmdClearAttachments(commandBuffer, 1, &dot, 1, &rect);
            vkCmdEndRenderPass(commandBuffer);
            bloom->recordBlurOfSceneEmission(commandBuffer, sceneFrame);
            window->begin(commandBuffer, 0.0f);
            sceneTarget->drawEnlarged(commandBuffer, sceneFrame, true);
            window->endAndCopy(commandBuffer);
        });
        const std::vector<uint8_t> pixels = window->pixels();
        // The window row through the lit texel's centre, which lies (dotY + 1/2) glow texels down.
        const double scenePixelsPerWindowPixel = static_cast<double>(sceneFrame.extent.width) / context->width;
        const double centreY = (dotY + 0.5) * divisor / scenePixelsPerWindowPixel;
        const auto rowY = static_cast<size_t>(centreY);
        std::vector<double> positions, values;
        for (uint32_t x = 0; x < window->width; ++x) {
            positions.push_back(x + 0.5);
            values.push_back(lightOf(pixels[(rowY * window->width + x) * 4], window->colorFormat));
        }
        return halfPeakWidth(positions, values);
    }

    std::unique_ptr<SceneTarget> sceneTarget;
    std::unique_ptr<OffscreenFrame> window;
};

TEST_P(GlowWidthThroughTheEnlargement, IsTheBlursOwnOnTheWindow) {
    const GlowRow& row = GetParam();
    ASSERT_TRUE(bloom->emissionInScenePass()) << "a scaled scene on lavapipe writes the emission as it shades";
    const SceneFrame sceneFrame = context->sceneFrameAt(row.sceneScale);
    const double measured = measuredThroughTheEnlargement(sceneFrame);
    const double intended = intendedWidthThroughTheEnlargement(row, litCentreOnTheWindow(sceneFrame));
    std::cout << "glow width through the enlargement, " << row.name << ": " << measured
              << " window pixels at half the peak, " << intended << " from the blur's weights ("
              << intendedWidthOnTheWindow(row) << " enlarged onto the scene's pixels first)" << std::endl;
    EXPECT_GT(measured, 3.0) << "the glow spreads at all";
    EXPECT_NEAR(measured, intended, 0.1 * intended) << "against nine taps one window pixel apart";
}

INSTANTIATE_TEST_SUITE_P(
    ScaledScenes, GlowWidthThroughTheEnlargement,
    testing::Values(GlowRow{"RenderScaleThreeQuarters", 0.75f, 0.75f, 1}, GlowRow{"RenderScaleHalf", 0.5f, 0.5f, 1},
                    GlowRow{"SceneAtThreeTenthsInTargetsForSixTenths", 0.6f, 0.3f, 1},
                    GlowRow{"GlowAtHalfASceneAtThreeTenthsInTargetsForSixTenths", 0.6f, 0.3f, 2}),
    [](const testing::TestParamInfo<GlowRow>& info) { return std::string(info.param.name); });

// The enlargement that adds the glow against the scene's pass that composites it before the plain
// enlargement, on one fixed picture: a scene of flat rectangles (one bright enough that adding the
// glow reaches white) and an emission of a lone texel, a block, a bar and a patch at the edge of
// the part drawn, in the glow's texels. Before: the emission pass, the blur, the composite in the
// scene's pass, the enlargement. Now: the emission in the scene's pass (at a divisor above 1, the
// divisor's scene texels under each glow texel), its blur, the enlargement adding the glow.
struct Rectangle {
    int32_t x, y;
    uint32_t width, height;
    float red, green, blue;
};

// Scene and glow stay below white where they add up, so neither order clamps the sum.
const Rectangle kSceneRectangles[] = {{4, 6, 30, 20, 0.4f, 0.2f, 0.05f}, {40, 30, 24, 26, 0.3f, 0.35f, 0.3f}};
// In glow texels of the smallest glow drawn (the scene at 0.3 of 240 pixels, over 2: 36 texels).
const Rectangle kEmissionRectangles[] = {{8, 8, 1, 1, 0.2f, 0.2f, 0.2f},
                                         {14, 20, 3, 2, 0.06f, 0.03f, 0.01f},
                                         {2, 28, 12, 1, 0.02f, 0.04f, 0.06f},
                                         {22, 16, 5, 4, 0.05f, 0.04f, 0.035f},
                                         {31, 2, 5, 6, 0.02f, 0.06f, 0.015f}};

void clearRectangles(VkCommandBuffer commandBuffer, uint32_t attachment, const Rectangle* rectangles, size_t count,
                     int32_t scale) {
    for (size_t index = 0; index < count; ++index) {
        const Rectangle& r = rectangles[index];
        VkClearAttachment clear{};
        clear.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
        clear.colorAttachment = attachment;
        clear.clearValue.color = {{r.red, r.green, r.blue, 1.0f}};
        const VkClearRect rect{{{r.x * scale, r.y * scale},
                                {r.width * static_cast<uint32_t>(scale), r.height * static_cast<uint32_t>(scale)}},
                               0, 1};
        vkCmdClearAttachments(commandBuffer, 1, &clear, 1, &rect);
    }
}

class EnlargementWithTheGlow : public BloomTest, public testing::WithParamInterface<GlowRow> {
protected:
    void SetUp() override {
        const GlowRow& row = GetParam();
        width = height = kWindowSide;
        renderScale = row.targetScale;
        dynamicResolution = row.sceneScale < row.targetScale;
        GameContextTest::SetUp();
        bloom = std::make_unique<Bloom>(context.get(), row.divisor);
        sceneTarget = std::make_unique<SceneTarget>(context.get(), *bloom);
        frame = std::make_unique<OffscreenFrame>(*context, static_cast<uint32_t>(context->width),
                                                 static_cast<uint32_t>(context->height), OffscreenFrame::Pass::Window);
    }

    void TearDown() override {
        sceneTarget.reset();
        BloomTest::TearDown();
    }

    /// The emission is drawn for the smallest glow, 36 texels wide, and at that share of a larger one.
    int32_t glowShare(const SceneFrame& sceneFrame) const {
        return static_cast<int32_t>(bloom->drawnExtent(sceneFrame).width / 36);
    }

    void beginScene(VkCommandBuffer commandBuffer, const SceneFrame& sceneFrame) {
        const VkClearValue clears[2] = {{{{0.05f, 0.1f, 0.2f, 1.0f}}}, {{{1.0f, 0.0f, 0.0f, 0.0f}}}};
        sceneTarget->begin(commandBuffer, clears);
        setViewportAndScissor(commandBuffer, sceneFrame.extent);
        // Drawn for the smallest scene, 72 pixels wide, and at that share of a larger one.
        const auto share = static_cast<int32_t>(sceneFrame.extent.width / 72);
        clearRectangles(commandBuffer, 0, kSceneRectangles, std::size(kSceneRectangles), share);
    }

    /// The window after the old order: emission pass, blur, composite in the scene's pass, plain enlargement.
    std::vector<uint8_t> compositedThenEnlarged(const SceneFrame& sceneFrame) {
        submitAndWait([&](VkCommandBuffer commandBuffer) {
            bloom->recordEmission(commandBuffer, sceneFrame, [&](VkPipelineLayout, VkPipeline) {
                clearRectangles(commandBuffer, 0, kEmissionRectangles, std::size(kEmissionRectangles),
                                glowShare(sceneFrame));
            });
            bloom->recordBlur(commandBuffer, sceneFrame);
            beginScene(commandBuffer, sceneFrame);
            bloom->recordComposite(commandBuffer, sceneFrame);
            vkCmdEndRenderPass(commandBuffer);
            frame->begin(commandBuffer, 0.0f);
            sceneTarget->drawEnlarged(commandBuffer, sceneFrame, false);
            frame->endAndCopy(commandBuffer);
        });
        return frame->pixels();
    }

    /// The window after the new order: emission in the scene's pass, its blur, the enlargement
    /// adding the glow (or, without `withGlow`, leaving it out).
    std::vector<uint8_t> enlargedWithTheGlow(const SceneFrame& sceneFrame, bool withGlow = true) {
        const auto divisor = static_cast<int32_t>(bloom->resolutionDivisor());
        submitAndWait([&](VkCommandBuffer commandBuffer) {
            beginScene(commandBuffer, sceneFrame);
            clearRectangles(commandBuffer, 1, kEmissionRectangles, std::size(kEmissionRectangles),
                            glowShare(sceneFrame) * divisor);
            vkCmdEndRenderPass(commandBuffer);
            bloom->recordBlurOfSceneEmission(commandBuffer, sceneFrame);
            frame->begin(commandBuffer, 0.0f);
            sceneTarget->drawEnlarged(commandBuffer, sceneFrame, withGlow);
            frame->endAndCopy(commandBuffer);
        });
        return frame->pixels();
    }

    std::unique_ptr<SceneTarget> sceneTarget;
};

/// How many pixels differ by more than `by` in any colour channel, and the largest difference.
std::pair<size_t, int> differences(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second, int by) {
    size_t count = 0;
    int largest = 0;
    for (size_t pixel = 0; pixel + 3 < first.size(); pixel += 4) {
        int difference = 0;
        for (size_t channel = 0; channel < 3; ++channel) {
            difference = std::max(difference, std::abs(int{first[pixel + channel]} - int{second[pixel + channel]}));
        }
        largest = std::max(largest, difference);
        count += difference > by ? 1 : 0;
    }
    return {count, largest};
}

TEST_P(EnlargementWithTheGlow, IsTheEnlargementOfTheCompositedScene) {
    ASSERT_TRUE(bloom->emissionInScenePass());
    const SceneFrame sceneFrame = context->sceneFrameAt(GetParam().sceneScale);
    bloom->spaceTapsForScene(sceneFrame);
    const std::vector<uint8_t> before = compositedThenEnlarged(sceneFrame);
    const std::vector<uint8_t> now = enlargedWithTheGlow(sceneFrame);
    const std::vector<uint8_t> withoutGlow = enlargedWithTheGlow(sceneFrame, false);
    const size_t pixels = before.size() / 4;

    const auto [glowing, brightest] = differences(before, withoutGlow, 8);
    EXPECT_GT(glowing, pixels / 20) << "the glow shows on a good part of the window";
    EXPECT_GT(brightest, 60) << "and brightly";
    const auto [differing, largest] = differences(before, now, 3);
    // The light each adds to the scene, over the whole window.
    double addedBefore = 0.0, addedNow = 0.0;
    for (size_t index = 0; index < before.size(); ++index) {
        if (index % 4 != 3) {
            addedBefore += lightOf(before[index], frame->colorFormat) - lightOf(withoutGlow[index], frame->colorFormat);
            addedNow += lightOf(now[index], frame->colorFormat) - lightOf(withoutGlow[index], frame->colorFormat);
        }
    }
    std::cout << GetParam().name << ": " << differing << " of " << pixels
              << " pixels differ by more than 3 (largest " << largest << "); " << glowing
              << " glow; light added " << addedBefore << " before, " << addedNow << " now" << std::endl;
    EXPECT_NEAR(addedNow, addedBefore, 0.03 * addedBefore) << "as much glow";
    if (bloom->resolutionDivisor() == 1) {
        // 8-bit targets: the blurred glow is rounded once more before it is added.
        EXPECT_LE(differing, pixels / 1000) << "nearly every pixel within 3 of 255";
        EXPECT_LE(largest, 6) << "and none far off";
    } else {
        // Below the scene's resolution the composite enlarged the glow onto the scene's pixels,
        // which the scene's enlargement then enlarged again; now it is read once, at the window's
        // pixels: small features glow a little sharper, by as much light.
        EXPECT_LE(differing, pixels / 100) << "nearly every pixel within 3 of 255";
        EXPECT_LE(largest, 20) << "and none far off";
    }
}

INSTANTIATE_TEST_SUITE_P(
    ScaledScenes, EnlargementWithTheGlow,
    testing::Values(GlowRow{"SceneAtSixTenths", 0.6f, 0.6f, 1},
                    GlowRow{"SceneAtThreeTenthsInTargetsForSixTenths", 0.6f, 0.3f, 1},
                    GlowRow{"GlowAtHalfASceneAtThreeTenthsInTargetsForSixTenths", 0.6f, 0.3f, 2}),
    [](const testing::TestParamInfo<GlowRow>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Scales, GlowWidth,
    testing::Values(GlowRow{"RenderScaleOne", 1.0f, 1.0f, 1}, GlowRow{"RenderScaleThreeQuarters", 0.75f, 0.75f, 1},
                    GlowRow{"RenderScaleHalf", 0.5f, 0.5f, 1},
                    // The light set's floor: targets for 0.6 of the window, the scene at 0.3.
                    GlowRow{"SceneAtThreeTenthsInTargetsForSixTenths", 0.6f, 0.3f, 1},
                    GlowRow{"GlowAtHalfTheScene", 1.0f, 1.0f, 2},
                    GlowRow{"GlowAtHalfASceneAtThreeTenthsInTargetsForSixTenths", 0.6f, 0.3f, 2}),
    [](const testing::TestParamInfo<GlowRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::test
