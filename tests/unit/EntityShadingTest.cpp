// The entity shader's cheaper paths: the [performance] switches they come from, the #define lines
// the shader is compiled with, and the start line naming them.
#include "core/EntityShading.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the expected value for a one-switch case: a default EntityShading with just the flag
// behind the member pointer set. Comparing against the whole struct also catches a setting that
// turns on a second flag.
EntityShading only(bool EntityShading::*member) {
    EntityShading shading;
    shading.*member = true;
    return shading;
}

// One row ties a setting to the flag, define and key it must produce. The member pointers let a
// single test body set and check a different field for each row.
struct SwitchCase {
    const char* name;
    bool PerformanceSettings::*setting;
    bool EntityShading::*member;
    const char* define;  ///< the line the shader tests with #ifdef
    const char* key;
};

// GoogleTest finds this by argument-dependent lookup, so a failure shows the row's name instead of
// the struct's raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class ShadingSwitch : public testing::TestWithParam<SwitchCase> {};

TEST_P(ShadingSwitch, ComesFromItsKeyAndDefinesItsName) {
    const SwitchCase& c = GetParam();
    PerformanceSettings settings;
    // The dot binds tighter than .*, so this reads c.setting first and then applies that pointer
    // to settings.
    settings.*c.setting = true;
    const EntityShading shading = entityShadingOf(settings);
    EXPECT_TRUE(shading == only(c.member));
    // The newline is part of the contract: it ends each directive, so several can be joined.
    EXPECT_EQ(shaderDefines(shading), std::string("#define ") + c.define + "\n");
    EXPECT_EQ(shadingLine(shading), std::string("ENGINE: entity shading: cheaper paths ") + c.key);
}

// The row name becomes the test name's suffix, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    EntityShading, ShadingSwitch,
    testing::Values(SwitchCase{"ShIrradiance", &PerformanceSettings::sh_irradiance, &EntityShading::shIrradiance,
                               "VORN_SH_IRRADIANCE", "sh_irradiance"},
                    SwitchCase{"AnalyticBrdf", &PerformanceSettings::analytic_brdf, &EntityShading::analyticBrdf,
                               "VORN_ANALYTIC_BRDF", "analytic_brdf"},
                    SwitchCase{"HardwareShadowCompare", &PerformanceSettings::hardware_shadow_compare,
                               &EntityShading::hardwareShadowCompare, "VORN_HARDWARE_SHADOW_COMPARE",
                               "hardware_shadow_compare"},
                    SwitchCase{"CoarseReflections", &PerformanceSettings::coarse_reflections,
                               &EntityShading::coarseReflections, "VORN_COARSE_REFLECTIONS", "coarse_reflections"}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

TEST(EntityShading, AllOffIsTheFullShadingWithNoDefine) {
    const EntityShading full = entityShadingOf(PerformanceSettings{});
    EXPECT_FALSE(full.any());
    EXPECT_EQ(shaderDefines(full), "");
    EXPECT_EQ(shadingLine(full),
              "ENGINE: entity shading: full (irradiance cube, BRDF table, 3 x 3 shadow compares in the shader, "
              "trilinear reflections)");
}

TEST(EntityShading, EverySwitchOnDefinesAllFourInTheTablesOrder) {
    EntityShading all;
    // The flags are set directly, bypassing entityShadingOf, so this checks only the text: order
    // and separators, which single-switch rows cannot show.
    all.shIrradiance = all.analyticBrdf = all.hardwareShadowCompare = all.coarseReflections = true;
    EXPECT_EQ(shaderDefines(all),
              "#define VORN_SH_IRRADIANCE\n#define VORN_ANALYTIC_BRDF\n#define VORN_HARDWARE_SHADOW_COMPARE\n"
              "#define VORN_COARSE_REFLECTIONS\n");
    EXPECT_EQ(shadingLine(all), "ENGINE: entity shading: cheaper paths sh_irradiance, analytic_brdf, "
                                      "hardware_shadow_compare, coarse_reflections");
}

}  // namespace
