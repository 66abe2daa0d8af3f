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
#include "Utils.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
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
        frame = std::make_unique<OffscreenFrame>(*context, bloom->width, bloom->height);
    }

    void TearDown() override {
        frame.reset();
        bloom.reset();
        GameContextTest::TearDown();
    }

    void beginBloomPass(VkCommandBuffer commandBuffer, const BloomFramebuffer& target) {
        VkClearValue clears[2]{};
        clears[0].color = {{0.0f, 0.0f, 0.0f, 1.0f}};
        clears[1].depthStencil = {1.0f, 0};
        VkRenderPassBeginInfo beginInfo{};
        beginInfo.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
        beginInfo.renderPass = bloom->renderPass;
        beginInfo.framebuffer = target.framebuffer;
        beginInfo.renderArea = {{0, 0}, {bloom->width, bloom->height}};
        beginInfo.clearValueCount = 2;
        beginInfo.pClearValues = clears;
        vkCmdBeginRenderPass(commandBuffer, &beginInfo, VK_SUBPASS_CONTENTS_INLINE);
    }

    void setFullViewport(VkCommandBuffer commandBuffer) {
        const VkViewport viewport{0.0f, 0.0f, static_cast<float>(bloom->width), static_cast<float>(bloom->height),
                                  0.0f, 1.0f};
        const VkRect2D scissor{{0, 0}, {bloom->width, bloom->height}};
        vkCmdSetViewport(commandBuffer, 0, 1, &viewport);
        vkCmdSetScissor(commandBuffer, 0, 1, &scissor);
    }

    /// The emission pass with one white texel at the dot, then the offscreen blur pass, with
    /// `uniforms` (by default the blur's own).
    void blurDotAlongX(int dotX = kDotX, int dotY = kDotY, const BlurUniforms& uniforms = BlurUniforms{}) {
        bloom->blurUniforms = uniforms;
        bloom->uploadBlurUniforms();
        submitAndWait([&](VkCommandBuffer commandBuffer) {
            setFullViewport(commandBuffer);
            beginBloomPass(commandBuffer, bloom->targets[0]);
            VkClearAttachment dot{};
            dot.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
            dot.colorAttachment = 0;
            dot.clearValue.color = {{1.0f, 1.0f, 1.0f, 1.0f}};
            const VkClearRect rect{{{dotX, dotY}, {1, 1}}, 0, 1};
            vkCmdClearAttachments(commandBuffer, 1, &dot, 1, &rect);
            vkCmdEndRenderPass(commandBuffer);

            beginBloomPass(commandBuffer, bloom->targets[1]);
            vkCmdBindDescriptorSets(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, bloom->blurPipelineLayout, 0, 1,
                                    &bloom->blurSetA, 0, nullptr);
            vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, bloom->offscreenBlurPipeline);
            vkCmdDraw(commandBuffer, 3, 1, 0, 0);
            vkCmdEndRenderPass(commandBuffer);
        });
    }

    /// The composite of the second target with the given tap spacing over the frame cleared to
    /// depth 0; returns the frame.
    std::vector<uint8_t> composite(float blurScale) {
        bloom->blurUniforms.blurScale = blurScale;
        bloom->uploadBlurUniforms();
        submitAndWait([&](VkCommandBuffer commandBuffer) {
            frame->begin(commandBuffer, 0.0f);
            vkCmdBindDescriptorSets(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, bloom->blurPipelineLayout, 0, 1,
                                    &bloom->blurSetB, 0, nullptr);
            vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, bloom->compositeBlurPipeline);
            setFullViewport(commandBuffer);
            vkCmdDraw(commandBuffer, 3, 1, 0, 0);
            frame->endAndCopy(commandBuffer);
        });
        return frame->pixels();
    }

    /// Red channel (the dot is white) at an offset from the dot.
    int at(const std::vector<uint8_t>& pixels, int dx, int dy) const {
        const size_t index = (static_cast<size_t>(kDotY + dy) * bloom->width + static_cast<size_t>(kDotX + dx)) * 4;
        return pixels[index];
    }

    std::unique_ptr<Bloom> bloom;
    std::unique_ptr<OffscreenFrame> frame;
};

TEST_F(BloomTest, OffscreenPassSpreadsTheDotAlongXOnly) {
    blurDotAlongX();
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
    blurDotAlongX();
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
    EXPECT_EQ(bloom->width * 2, static_cast<uint32_t>(context->width));
    EXPECT_EQ(bloom->height * 2, static_cast<uint32_t>(context->height));
    blurDotAlongX(kHalfDotX, kHalfDotY);
    submitAndWait([&](VkCommandBuffer commandBuffer) {
        setFullViewport(commandBuffer);
        beginBloomPass(commandBuffer, bloom->targets[0]);
        vkCmdBindDescriptorSets(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, bloom->blurPipelineLayout, 0, 1,
                                &bloom->blurSetB, 0, nullptr);
        vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, bloom->offscreenVerticalBlurPipeline);
        vkCmdDraw(commandBuffer, 3, 1, 0, 0);
        vkCmdEndRenderPass(commandBuffer);

        frame->begin(commandBuffer, 0.0f);
        vkCmdBindDescriptorSets(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, bloom->blurPipelineLayout, 0, 1,
                                &bloom->blurSetA, 0, nullptr);
        vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, bloom->upsamplePipeline);
        pushUsedShare(commandBuffer, bloom->blurPipelineLayout, bloom->usedShare());
        const VkViewport viewport{0.0f, 0.0f, static_cast<float>(frame->width), static_cast<float>(frame->height),
                                  0.0f, 1.0f};
        const VkRect2D scissor{{0, 0}, {frame->width, frame->height}};
        vkCmdSetViewport(commandBuffer, 0, 1, &viewport);
        vkCmdSetScissor(commandBuffer, 0, 1, &scissor);
        vkCmdDraw(commandBuffer, 3, 1, 0, 0);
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

// The glow keeps its width on the window at any render scale: a single lit texel of the emission,
// blurred along x offscreen and along y by the composite with the taps the frame loop sets for the
// scene's extent, spreads over the same number of window pixels at scales 1, 0.75 and 0.5.
class GlowWidth : public BloomTest {
protected:
    void SetUp() override {}
    void TearDown() override {
        if (context) {
            BloomTest::TearDown();
        }
    }

    /// A context, glow and frame at `scale`, replacing those of the scale before.
    void drawAtScale(float scale) {
        TearDown();
        renderScale = scale;
        BloomTest::SetUp();
    }

    /// Width at half the peak of the glow's row through the scene's centre, in window pixels: the
    /// scene's pixels divided by the scale, between the half-peak crossings (linear interpolation).
    double halfPeakWidthOnTheWindow() {
        const int dotX = static_cast<int>(bloom->width / 2);
        const int dotY = static_cast<int>(bloom->height / 2);
        bloom->spaceTapsForScene();
        const float taps = bloom->blurUniforms.blurScale;
        blurDotAlongX(dotX, dotY, bloom->blurUniforms);
        const std::vector<uint8_t> pixels = composite(taps);
        std::vector<double> row;
        for (uint32_t x = 0; x < bloom->width; ++x) {
            row.push_back(pixels[(static_cast<size_t>(dotY) * bloom->width + x) * 4]);
        }
        const double half = *std::max_element(row.begin(), row.end()) / 2.0;
        double left = 0.0, right = 0.0;
        for (size_t x = 1; x < row.size(); ++x) {
            const double step = row[x] - row[x - 1];
            if (row[x - 1] < half && row[x] >= half) left = static_cast<double>(x) - (row[x] - half) / step;
            if (row[x - 1] >= half && row[x] < half) right = static_cast<double>(x) - (row[x] - half) / step;
        }
        EXPECT_GT(half, 0.0);
        return (right - left) / static_cast<double>(renderScale);
    }
};

TEST_F(GlowWidth, IsTheSameOnTheWindowAtRenderScalesOneThreeQuartersAndHalf) {
    double widths[3] = {};
    const float scales[3] = {1.0f, 0.75f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        drawAtScale(scales[i]);
        widths[i] = halfPeakWidthOnTheWindow();
        std::cout << "glow width at render scale " << scales[i] << ": " << widths[i] << " window pixels" << std::endl;
    }
    EXPECT_GT(widths[0], 3.0) << "the glow spreads at all";
    for (int i = 1; i < 3; ++i) {
        EXPECT_NEAR(widths[i], widths[0], 2.0) << "render scale " << scales[i];
    }
}

}  // namespace
}  // namespace vorn::test
