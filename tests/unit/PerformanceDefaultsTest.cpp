// The [performance] values a device gets: the light set on a CPU device, the full set on any other,
// and every key a settings file wrote in place of the set's value; and the start line saying so.
#include "core/PerformanceDefaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

/// Every [performance] value, in the order of the README's table.
struct Values {
    int32_t shadowMapSize;
    int32_t bloomDivisor;
    bool trilinear;
    bool pacingSleeps;
    bool depthPrepass;
    float renderScale;
    bool reportTimings;
    int32_t targetFrameRate;
    float minRenderScale;
    bool shIrradiance;
    bool analyticBrdf;
    bool hardwareShadowCompare;
    bool coarseReflections;
};

// The sets as the README and the shipped settings file describe them.
constexpr Values kLight{1024, 1, false, false, true, 0.6f, false, 30, 0.3f, false, true, false, false};
constexpr Values kFull{2048, 1, true, true, true, 1.0f, false, 60, 0.5f, false, false, false, false};

// No key is set, so each resulting value has to come from the device's own set.
WrittenPerformance nothing() { return {}; }

// Starts from no written keys and lets the callback set some, so that a table row can be written
// as one expression.
WrittenPerformance with(const std::function<void(WrittenPerformance&)>& write) {
    WrittenPerformance written;
    write(written);
    return written;
}

// The values are taken by copy, so the constant sets stay untouched and the result differs from
// them only in what the callback changes.
Values with(Values values, const std::function<void(Values&)>& change) {
    change(values);
    return values;
}

/// Every key written, with these values.
WrittenPerformance everyKey(const Values& values) {
    WrittenPerformance written;
    written.shadow_map_size = values.shadowMapSize;
    written.bloom_resolution_divisor = values.bloomDivisor;
    written.trilinear_material_maps = values.trilinear;
    written.pacing_sleeps_when_due = values.pacingSleeps;
    written.depth_prepass = values.depthPrepass;
    written.render_scale = values.renderScale;
    written.report_timings = values.reportTimings;
    written.target_frame_rate = values.targetFrameRate;
    written.min_render_scale = values.minRenderScale;
    written.sh_irradiance = values.shIrradiance;
    written.analytic_brdf = values.analyticBrdf;
    written.hardware_shadow_compare = values.hardwareShadowCompare;
    written.coarse_reflections = values.coarseReflections;
    return written;
}

const std::string kEveryKey =
    "shadow_map_size, bloom_resolution_divisor, trilinear_material_maps, pacing_sleeps_when_due, depth_prepass, "
    "render_scale, target_frame_rate, min_render_scale, report_timings, sh_irradiance, analytic_brdf, "
    "hardware_shadow_compare, coarse_reflections";

struct ChoiceCase {
    const char* name;
    VkPhysicalDeviceType device;
    // Only the keys a settings file would contain; the others stay unset.
    WrittenPerformance written;
    // The outcome after the written keys were laid over the device's set, not the set itself.
    Values expected;
    std::string line;  ///< the start line for the device named "Test device"
};

// GoogleTest finds this through argument-dependent lookup and prints the row's name instead of its
// bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class PerformanceChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(PerformanceChoice, TakesTheDevicesSetUnderTheWrittenKeys) {
    const ChoiceCase& c = GetParam();
    const PerformanceSettings values = performanceFor(c.device, c.written);
    EXPECT_EQ(values.shadow_map_size, c.expected.shadowMapSize);
    EXPECT_EQ(values.bloom_resolution_divisor, c.expected.bloomDivisor);
    EXPECT_EQ(values.trilinear_material_maps, c.expected.trilinear);
    EXPECT_EQ(values.pacing_sleeps_when_due, c.expected.pacingSleeps);
    EXPECT_EQ(values.depth_prepass, c.expected.depthPrepass);
    EXPECT_FLOAT_EQ(values.render_scale, c.expected.renderScale);
    EXPECT_EQ(values.report_timings, c.expected.reportTimings);
    EXPECT_EQ(values.target_frame_rate, c.expected.targetFrameRate);
    EXPECT_FLOAT_EQ(values.min_render_scale, c.expected.minRenderScale);
    EXPECT_EQ(values.sh_irradiance, c.expected.shIrradiance);
    EXPECT_EQ(values.analytic_brdf, c.expected.analyticBrdf);
    EXPECT_EQ(values.hardware_shadow_compare, c.expected.hardwareShadowCompare);
    EXPECT_EQ(values.coarse_reflections, c.expected.coarseReflections);
    EXPECT_EQ(qualityLine(c.device, "Test device", c.written), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    PerformanceDefaults, PerformanceChoice,
    testing::Values(
        ChoiceCase{"CpuNothingWritten", VK_PHYSICAL_DEVICE_TYPE_CPU, nothing(), kLight,
                   "ENGINE: quality: the light set, for a CPU device (\"Test device\")"},
        ChoiceCase{"IntegratedGpuNothingWritten", VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU, nothing(), kFull,
                   "ENGINE: quality: the full set, for an integrated GPU (\"Test device\")"},
        ChoiceCase{"DiscreteGpuNothingWritten", VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU, nothing(), kFull,
                   "ENGINE: quality: the full set, for a discrete GPU (\"Test device\")"},
        ChoiceCase{"VirtualGpuNothingWritten", VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU, nothing(), kFull,
                   "ENGINE: quality: the full set, for a virtual GPU (\"Test device\")"},
        ChoiceCase{"OtherDeviceNothingWritten", VK_PHYSICAL_DEVICE_TYPE_OTHER, nothing(), kFull,
                   "ENGINE: quality: the full set, for a device of another type (\"Test device\")"},
        ChoiceCase{"CpuRenderScaleWrittenStays", VK_PHYSICAL_DEVICE_TYPE_CPU,
                   with([](WrittenPerformance& w) { w.render_scale = 0.8f; }),
                   with(kLight, [](Values& v) { v.renderScale = 0.8f; }),
                   "ENGINE: quality: the light set, for a CPU device (\"Test device\"), with render_scale from the "
                   "settings"},
        ChoiceCase{"DiscreteGpuTargetZeroTurnsDynamicResolutionOff", VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU,
                   with([](WrittenPerformance& w) { w.target_frame_rate = 0; }),
                   with(kFull, [](Values& v) { v.targetFrameRate = 0; }),
                   "ENGINE: quality: the full set, for a discrete GPU (\"Test device\"), with target_frame_rate from "
                   "the settings"},
        // A written value equal to the other set's is still the file's.
        ChoiceCase{"CpuWithTheFullSetWrittenOut", VK_PHYSICAL_DEVICE_TYPE_CPU, everyKey(kFull), kFull,
                   "ENGINE: quality: the light set, for a CPU device (\"Test device\"), with " + kEveryKey +
                       " from the settings"},
        ChoiceCase{"IntegratedGpuWithTheLightSetWrittenOut", VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU,
                   everyKey(kLight), kLight,
                   "ENGINE: quality: the full set, for an integrated GPU (\"Test device\"), with " + kEveryKey +
                       " from the settings"},
        // Keys the two sets share are written over either alike.
        ChoiceCase{"VirtualGpuWithTheKeysBothSetsShare", VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU,
                   with([](WrittenPerformance& w) {
                       w.bloom_resolution_divisor = 4;
                       w.depth_prepass = false;
                       w.report_timings = true;
                   }),
                   with(kFull,
                        [](Values& v) {
                            v.bloomDivisor = 4;
                            v.depthPrepass = false;
                            v.reportTimings = true;
                        }),
                   "ENGINE: quality: the full set, for a virtual GPU (\"Test device\"), with bloom_resolution_divisor, "
                   "depth_prepass, report_timings from the settings"},
        // The entity shader's switches: the full set's off written over the light set, and on over the full set.
        ChoiceCase{"CpuWithTheShadingSwitchesOff", VK_PHYSICAL_DEVICE_TYPE_CPU,
                   with([](WrittenPerformance& w) {
                       w.sh_irradiance = false;
                       w.analytic_brdf = false;
                       w.hardware_shadow_compare = false;
                       w.coarse_reflections = false;
                   }),
                   with(kLight,
                        [](Values& v) {
                            v.shIrradiance = false;
                            v.analyticBrdf = false;
                            v.hardwareShadowCompare = false;
                            v.coarseReflections = false;
                        }),
                   "ENGINE: quality: the light set, for a CPU device (\"Test device\"), with sh_irradiance, "
                   "analytic_brdf, hardware_shadow_compare, coarse_reflections from the settings"},
        ChoiceCase{"DiscreteGpuWithOneShadingSwitchOn", VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU,
                   with([](WrittenPerformance& w) { w.analytic_brdf = true; }),
                   with(kFull, [](Values& v) { v.analyticBrdf = true; }),
                   "ENGINE: quality: the full set, for a discrete GPU (\"Test device\"), with analytic_brdf from "
                   "the settings"},
        ChoiceCase{"CpuFloorWrittenKeepsTheLightCeiling", VK_PHYSICAL_DEVICE_TYPE_CPU,
                   with([](WrittenPerformance& w) { w.min_render_scale = 0.25f; }),
                   with(kLight, [](Values& v) { v.minRenderScale = 0.25f; }),
                   "ENGINE: quality: the light set, for a CPU device (\"Test device\"), with min_render_scale from "
                   "the settings"}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

}  // namespace
