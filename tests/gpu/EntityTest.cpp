// Entities of one model share one set of graphics: loaded by the first, adopted by the others,
// released with the last owner.
#include "GameContextFixture.h"
#include "Utils.h"
#include "core/Controls.h"
#include "entities/EEntity.h"
#include "vulkan/VORNHelper.h"

#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <thread>

namespace vorn::test {
namespace {

const char* const kModel = "assets/models/container.obj";

TexturePaths containerTextures() {
    const std::string prefix = "assets/textures/container/container";
    return {prefix + "_albedo.dds", prefix + "_normal.dds", prefix + "_metallic.dds",
            prefix + "_roughness.dds", prefix + "_ao.dds", prefix + "_emit.dds"};
}

size_t countOccurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

/// The game's context plus stand-ins for the lighting maps (any sampled view will do for the
/// descriptor writes; nothing is drawn).
class EntityTest : public GameContextTest {
protected:
    void SetUp() override {
        GameContextTest::SetUp();
        lightingStandIn = loadDdsTexture(context->device, context->queue, context->commandPool,
                                         "assets/textures/field/field_ao.dds");
        environment.context = context.get();
        environment.brightness = &brightness;
        environment.switches = &switches;
        environment.lighting = {lightingStandIn.view, lightingStandIn.view, lightingStandIn.view,
                                {context->textureSampler, lightingStandIn.view,
                                 VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL}};
    }
    void TearDown() override {
        if (context) {
            vornDestroyImageAndItsBackingMemory(lightingStandIn.image);
            vkDestroyImageView(context->device, lightingStandIn.view, nullptr);
        }
        GameContextTest::TearDown();
    }

    std::unique_ptr<EEntity> makeContainer(std::shared_ptr<entitySharedGraphics> shared) {
        return std::make_unique<EEntity>(environment, kModel, containerTextures(), EntityTransform{},
                                         std::move(shared));
    }

    float brightness = 1.0f;
    RenderSwitches switches;
    EntityEnvironment environment;
    Texture lightingStandIn;
};

TEST_F(EntityTest, SecondEntityAdoptsTheGraphicsAndTheLastOwnerReleasesThem) {
    testing::internal::CaptureStdout();
    auto first = makeContainer(nullptr);
    auto second = makeContainer(first->sharedGraphics());
    const std::string created = testing::internal::GetCapturedStdout();

    EXPECT_EQ(countOccurrences(created, "TINYOBJ: Loading model from assets/models/container.obj\n"), 1u) << created;
    EXPECT_NE(created.find("ENGINE: created EEntity object with model \"assets/models/container.obj\" (instance 1)\n"),
              std::string::npos)
        << created;
    // The adopting entity counts every live owner: the first entity, itself and the argument copy.
    EXPECT_TRUE(std::regex_search(
        created, std::regex("created EEntity object with model \"assets/models/container.obj\" \\(instance [23]\\)\n")))
        << created;
    EXPECT_EQ(first->sharedGraphics(), second->sharedGraphics());

    const std::weak_ptr<entitySharedGraphics> graphics = first->sharedGraphics();
    testing::internal::CaptureStdout();
    first.reset();
    EXPECT_FALSE(graphics.expired()) << "the second entity still uses them";
    second.reset();
    const std::string destroyed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(graphics.expired());
    EXPECT_EQ(countOccurrences(destroyed, "ENGINE: destroying EEntity object with model \"assets/models/container.obj\"\n"),
              2u);
}

TEST_F(EntityTest, UniformsHoldTheEntitysMatricesColourAndBrightness) {
    auto entity = makeContainer(nullptr);
    entity->transform = EntityTransform::fromLocalRotationAndPosePosition(glm::quat(1, 0, 0, 0), {3, 4, 5});
    entity->entityColor = {0.1f, 0.2f, 0.3f, 1.0f};
    brightness = 1.5f;
    EntityUniforms uniforms{};
    uniforms.viewProjection = glm::mat4(2.0f);
    uniforms.time = -1.0f;  // no clock gives this
    entity->updateUniforms(&uniforms);
    EXPECT_EQ(uniforms.model[3], glm::vec4(3, 4, 5, 1));
    EXPECT_EQ(uniforms.entityColor, entity->entityColor);
    EXPECT_EQ(uniforms.brightness, 1.5f);
    EXPECT_EQ(uniforms.viewProjection, glm::mat4(2.0f)) << "camera fields are the frame loop's";
    EXPECT_GE(uniforms.time, 0.0f) << "the time is written";

    // The shaders' time runs with the real clock: a later update shows the time slept in between
    // (less a margin for the rounding of seconds held as a float).
    const float first = uniforms.time;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    entity->updateUniforms(&uniforms);
    EXPECT_GE(uniforms.time - first, 0.045f);
}

}  // namespace
}  // namespace vorn::test
