#include "core/Settings.h"
#include "TempFile.h"

#include <gtest/gtest.h>

namespace {

Settings settingsFrom(const std::string& content) {
    TempDir dir;
    return Settings(dir.write("settings.ini", content));
}

TEST(Settings, MissingFileKeepsEveryDefaultAndSaysSo) {
    testing::internal::CaptureStdout();
    const Settings settings("assets/settings.ini");
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(out, "ERROR: Failed to load 'assets/settings.ini'. Using default values instead.\n");
    EXPECT_EQ(settings.width, 800);
    EXPECT_EQ(settings.height, 800);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_FLOAT_EQ(settings.brightness, 1.0f);
    EXPECT_EQ(settings.title, "VORN 2021");
    EXPECT_FLOAT_EQ(settings.fov, 60.0f);
    EXPECT_FLOAT_EQ(settings.near, 0.1f);
    EXPECT_FLOAT_EQ(settings.far, 100.0f);
    EXPECT_FLOAT_EQ(settings.aspect, 1.0f);
    EXPECT_EQ(settings.refresh_rate, 60);
    EXPECT_FALSE(settings.present_mode_immediate);
    // The performance section defaults to full quality.
    EXPECT_EQ(settings.shadow_map_size, 2048);
    EXPECT_EQ(settings.bloom_resolution_divisor, 1);
    EXPECT_TRUE(settings.trilinear_material_maps);
    EXPECT_TRUE(settings.pacing_sleeps_when_due);
    EXPECT_TRUE(settings.depth_prepass);
    EXPECT_FLOAT_EQ(settings.render_scale, 1.0f);
    EXPECT_FALSE(settings.report_timings);
    EXPECT_TRUE(settings.fixed_steps) << "the same game at any frame rate";
}

struct BoolCase {
    const char* name;
    const char* value;
    bool expected;
};

class FullscreenValue : public testing::TestWithParam<BoolCase> {};

TEST_P(FullscreenValue, IsParsedLikeInih) {
    const Settings settings = settingsFrom(std::string("[window]\nfullscreen = ") + GetParam().value + "\n");
    EXPECT_EQ(settings.fullscreen, GetParam().expected) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Settings, FullscreenValue,
                         testing::Values(BoolCase{"Yes", "yes", true}, BoolCase{"UppercaseOn", "ON", true},
                                         BoolCase{"One", "1", true}, BoolCase{"True", "true", true},
                                         BoolCase{"No", "no", false}, BoolCase{"Zero", "0", false},
                                         BoolCase{"UnknownWord", "maybe", false}, BoolCase{"Empty", "", false}),
                         [](const testing::TestParamInfo<BoolCase>& info) { return info.param.name; });

TEST(Settings, ReadsEveryKeyAndDerivesAspect) {
    const Settings settings = settingsFrom(
        "[window]\nwidth=1280\nheight=720\nfullscreen=on\nbrightness=1.5\ntitle=Corridor run\n"
        "refresh_rate=144\npresent_mode_immediate=yes\n"
        "[camera]\nfov=75\nnear=0.5\nfar=250\n[unknown]\nkey=value\n");
    EXPECT_EQ(settings.width, 1280);
    EXPECT_EQ(settings.height, 720);
    EXPECT_TRUE(settings.fullscreen);
    EXPECT_FLOAT_EQ(settings.brightness, 1.5f);
    EXPECT_EQ(settings.title, "Corridor run");
    EXPECT_FLOAT_EQ(settings.fov, 75.0f);
    EXPECT_FLOAT_EQ(settings.near, 0.5f);
    EXPECT_FLOAT_EQ(settings.far, 250.0f);
    EXPECT_FLOAT_EQ(settings.aspect, 1.7777778f);
    EXPECT_EQ(settings.refresh_rate, 144);
    EXPECT_TRUE(settings.present_mode_immediate);
}

TEST(Settings, AcceptsHexadecimalIntegers) {
    EXPECT_EQ(settingsFrom("[window]\nwidth = 0x400\n").width, 1024);
}

TEST(Settings, EmptyTitleIsKeptNotReplacedByDefault) {
    EXPECT_EQ(settingsFrom("[window]\ntitle =\n").title, "");
}

TEST(Settings, SectionAndKeyNamesIgnoreCase) {
    const Settings settings = settingsFrom("[Window]\nWidth = 640\nHEIGHT = 480\n[CAMERA]\nFoV = 90\n");
    EXPECT_EQ(settings.width, 640);
    EXPECT_EQ(settings.height, 480);
    EXPECT_FLOAT_EQ(settings.fov, 90.0f);
    EXPECT_FLOAT_EQ(settings.aspect, 640.0f / 480.0f);
}

TEST(Settings, UnparsableValueFallsBackForThatKeyAlone) {
    const Settings settings = settingsFrom("[window]\nwidth = wide\nheight = 600\nbrightness = bright\n");
    EXPECT_EQ(settings.width, 800);
    EXPECT_EQ(settings.height, 600);
    EXPECT_FLOAT_EQ(settings.brightness, 1.0f);
}

TEST(Settings, SyntaxErrorKeepsValuesAroundTheBadLine) {
    const Settings settings = settingsFrom("[window]\nwidth = 1000\nthis line is not ini\nheight = 500\n");
    EXPECT_EQ(settings.width, 1000);
    EXPECT_EQ(settings.height, 500);
}

TEST(Settings, ReadsThePerformanceSection) {
    const Settings settings = settingsFrom(
        "[performance]\nshadow_map_size = 1024\nbloom_resolution_divisor = 2\ntrilinear_material_maps = off\n"
        "pacing_sleeps_when_due = no\n"
        "depth_prepass = off\nrender_scale = 0.5\nreport_timings = yes\n");
    EXPECT_EQ(settings.shadow_map_size, 1024);
    EXPECT_EQ(settings.bloom_resolution_divisor, 2);
    EXPECT_FALSE(settings.trilinear_material_maps);
    EXPECT_FALSE(settings.pacing_sleeps_when_due);
    EXPECT_FALSE(settings.depth_prepass);
    EXPECT_FLOAT_EQ(settings.render_scale, 0.5f);
    EXPECT_TRUE(settings.report_timings);
}

struct ResolutionCase {
    const char* name;
    const char* lines;
    int32_t target;
    float minimum;
    const char* warning;  ///< null: taken without a word
};

void PrintTo(const ResolutionCase& c, std::ostream* os) { *os << c.name; }

class DynamicResolutionKeys : public testing::TestWithParam<ResolutionCase> {};

TEST_P(DynamicResolutionKeys, AreTakenWithinTheirLimitsElseWarnAndKeepTheDefault) {
    const ResolutionCase& c = GetParam();
    testing::internal::CaptureStdout();
    const Settings settings = settingsFrom(std::string("[performance]\n") + c.lines);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(settings.target_frame_rate, c.target);
    EXPECT_FLOAT_EQ(settings.min_render_scale, c.minimum);
    if (c.warning != nullptr) {
        EXPECT_NE(out.find(c.warning), std::string::npos) << out;
    } else {
        EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DynamicResolutionKeys,
    testing::Values(ResolutionCase{"OffByDefault", "", 0, 0.5f, nullptr},
                    ResolutionCase{"TargetAndFloor", "target_frame_rate = 30\nmin_render_scale = 0.3\n", 30, 0.3f,
                                   nullptr},
                    ResolutionCase{"TargetAtItsLimit", "target_frame_rate = 1000\n", 1000, 0.5f, nullptr},
                    ResolutionCase{"NegativeTarget", "target_frame_rate = -5\n", 0, 0.5f,
                                   "WARNING: target_frame_rate"},
                    ResolutionCase{"TargetTooHigh", "target_frame_rate = 1001\n", 0, 0.5f, "using 0 instead"},
                    ResolutionCase{"FloorAtItsLimits", "min_render_scale = 0.25\n", 0, 0.25f, nullptr},
                    ResolutionCase{"FloorTooLow", "min_render_scale = 0.2\n", 0, 0.5f, "WARNING: min_render_scale"},
                    ResolutionCase{"FloorAboveOne", "min_render_scale = 1.5\n", 0, 0.5f, "WARNING: min_render_scale"}),
    [](const testing::TestParamInfo<ResolutionCase>& info) { return std::string(info.param.name); });

TEST(Settings, ZeroInThePhysicsSectionGivesOneStepPerFrame) {
    EXPECT_FALSE(settingsFrom("[physics]\nfixed_steps = 0\n").fixed_steps);
    EXPECT_TRUE(settingsFrom("[physics]\nfixed_steps = 1\n").fixed_steps);
}

struct PerformanceValueCase {
    const char* name;
    const char* line;
    int32_t shadowMapSize;
    int32_t bloomDivisor;
    float renderScale;
    const char* warning;  ///< null: the value is taken without a word
};

class PerformanceValue : public testing::TestWithParam<PerformanceValueCase> {};

TEST_P(PerformanceValue, IsTakenWithinItsRangeElseWarnsAndKeepsTheFullQualityValue) {
    const PerformanceValueCase& value = GetParam();
    testing::internal::CaptureStdout();
    const Settings settings = settingsFrom(std::string("[performance]\n") + value.line + "\n");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(settings.shadow_map_size, value.shadowMapSize);
    EXPECT_EQ(settings.bloom_resolution_divisor, value.bloomDivisor);
    EXPECT_FLOAT_EQ(settings.render_scale, value.renderScale);
    if (value.warning != nullptr) {
        EXPECT_NE(out.find(value.warning), std::string::npos) << out;
    } else {
        EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
    }
}

// The limits themselves are allowed: 256 and 8192 texels, 0.25 and 1 of the window.
INSTANTIATE_TEST_SUITE_P(
    Settings, PerformanceValue,
    testing::Values(
        PerformanceValueCase{"ShadowMapAtTheLowerLimit", "shadow_map_size = 256", 256, 1, 1.0f, nullptr},
        PerformanceValueCase{"ShadowMapAtTheUpperLimit", "shadow_map_size = 8192", 8192, 1, 1.0f, nullptr},
        PerformanceValueCase{"ShadowMapJustBelow", "shadow_map_size = 255", 2048, 1, 1.0f, "WARNING: shadow_map_size"},
        PerformanceValueCase{"ShadowMapJustAbove", "shadow_map_size = 8193", 2048, 1, 1.0f, "using 2048 instead"},
        PerformanceValueCase{"BloomDivisorFour", "bloom_resolution_divisor = 4", 2048, 4, 1.0f, nullptr},
        PerformanceValueCase{"BloomDivisorThree", "bloom_resolution_divisor = 3", 2048, 1, 1.0f, "using 1 instead"},
        PerformanceValueCase{"BloomDivisorZero", "bloom_resolution_divisor = 0", 2048, 1, 1.0f,
                             "WARNING: bloom_resolution_divisor"},
        PerformanceValueCase{"RenderScaleAtTheLowerLimit", "render_scale = 0.25", 2048, 1, 0.25f, nullptr},
        PerformanceValueCase{"RenderScaleAtTheUpperLimit", "render_scale = 1", 2048, 1, 1.0f, nullptr},
        PerformanceValueCase{"RenderScaleJustBelow", "render_scale = 0.249", 2048, 1, 1.0f, "WARNING: render_scale"},
        PerformanceValueCase{"RenderScaleJustAbove", "render_scale = 1.001", 2048, 1, 1.0f, "using 1 instead"},
        PerformanceValueCase{"RenderScaleNotANumber", "render_scale = nan", 2048, 1, 1.0f, "WARNING: render_scale"}),
    [](const testing::TestParamInfo<PerformanceValueCase>& info) { return info.param.name; });

// Camera and brightness values that cannot draw a picture: one warning line naming the key and its
// value, and the default kept (for a near plane beyond the default far plane, both defaults).
struct CameraValueCase {
    const char* name;
    const char* lines;    ///< the file's content
    const char* warning;  ///< the warning line, with PATH for the file's path
    float fov, near, far, brightness;
};

class CameraOrBrightnessOutsideItsLimits : public testing::TestWithParam<CameraValueCase> {};

TEST_P(CameraOrBrightnessOutsideItsLimits, WarnsOnceAndKeepsTheDefault) {
    TempDir dir;
    const std::string path = dir.write("settings.ini", GetParam().lines);
    testing::internal::CaptureStdout();
    const Settings settings(path);
    const std::string out = testing::internal::GetCapturedStdout();
    std::string warning = GetParam().warning;
    warning.replace(warning.find("PATH"), 4, path);
    EXPECT_EQ(out, warning + "\n");
    EXPECT_FLOAT_EQ(settings.fov, GetParam().fov);
    EXPECT_FLOAT_EQ(settings.near, GetParam().near);
    EXPECT_FLOAT_EQ(settings.far, GetParam().far);
    EXPECT_FLOAT_EQ(settings.brightness, GetParam().brightness);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, CameraOrBrightnessOutsideItsLimits,
    testing::Values(
        CameraValueCase{"FovZero", "[camera]\nfov = 0\n",
                        "WARNING: fov in 'PATH' must be between 1 and 179 but is 0; using 60 instead.", 60, 0.1f, 100,
                        1},
        CameraValueCase{"FovStraightAngle", "[camera]\nfov = 180\nnear = 0.5\n",
                        "WARNING: fov in 'PATH' must be between 1 and 179 but is 180; using 60 instead.", 60, 0.5f,
                        100, 1},
        CameraValueCase{"FovJustBelowOne", "[camera]\nfov = 0.99\n",
                        "WARNING: fov in 'PATH' must be between 1 and 179 but is 0.99; using 60 instead.", 60, 0.1f,
                        100, 1},
        CameraValueCase{"FovNotANumber", "[camera]\nfov = nan\n",
                        "WARNING: fov in 'PATH' must be between 1 and 179 but is nan; using 60 instead.", 60, 0.1f,
                        100, 1},
        CameraValueCase{"NearZero", "[camera]\nnear = 0\n",
                        "WARNING: near in 'PATH' must be above 0 but is 0; using 0.1 instead.", 60, 0.1f, 100, 1},
        CameraValueCase{"NearNegative", "[camera]\nnear = -2\nfar = 50\n",
                        "WARNING: near in 'PATH' must be above 0 but is -2; using 0.1 instead.", 60, 0.1f, 50, 1},
        // Narrowed to float, 1e-50 is no distance at all.
        CameraValueCase{"NearUnderflowsToZero", "[camera]\nnear = 1e-50\n",
                        "WARNING: near in 'PATH' must be above 0 but is 1e-50; using 0.1 instead.", 60, 0.1f, 100, 1},
        CameraValueCase{"FarBelowNear", "[camera]\nfar = 0.05\n",
                        "WARNING: far in 'PATH' must be above near (0.1) but is 0.05; using 100 instead.", 60, 0.1f,
                        100, 1},
        CameraValueCase{"FarEqualToNear", "[camera]\nnear = 5\nfar = 5\n",
                        "WARNING: far in 'PATH' must be above near (5) but is 5; using 100 instead.", 60, 5, 100, 1},
        CameraValueCase{"NearBeyondTheDefaultFar", "[camera]\nnear = 200\n",
                        "WARNING: far in 'PATH' must be above near (200) but is 100; using near 0.1 and far 100 "
                        "instead.",
                        60, 0.1f, 100, 1},
        CameraValueCase{"FarInfinite", "[camera]\nfar = inf\n",
                        "WARNING: far in 'PATH' must be above near (0.1) but is inf; using 100 instead.", 60, 0.1f,
                        100, 1},
        CameraValueCase{"BrightnessNegative", "[window]\nbrightness = -0.5\n",
                        "WARNING: brightness in 'PATH' must be 0 or more but is -0.5; using 1 instead.", 60, 0.1f,
                        100, 1},
        CameraValueCase{"BrightnessInfinite", "[window]\nbrightness = inf\n",
                        "WARNING: brightness in 'PATH' must be 0 or more but is inf; using 1 instead.", 60, 0.1f, 100,
                        1},
        CameraValueCase{"BrightnessNotANumber", "[window]\nbrightness = nan\n",
                        "WARNING: brightness in 'PATH' must be 0 or more but is nan; using 1 instead.", 60, 0.1f, 100,
                        1},
        CameraValueCase{"BrightnessBeyondFloat", "[window]\nbrightness = 1e39\n",
                        "WARNING: brightness in 'PATH' must be 0 or more but is 1e+39; using 1 instead.", 60, 0.1f,
                        100, 1}),
    [](const testing::TestParamInfo<CameraValueCase>& info) { return info.param.name; });

// Values at the limits are used as given, without a word.
struct CameraLimitCase {
    const char* name;
    const char* lines;
    float fov, near, far, brightness;
};

class CameraOrBrightnessAtItsLimits : public testing::TestWithParam<CameraLimitCase> {};

TEST_P(CameraOrBrightnessAtItsLimits, IsUsedAsGiven) {
    testing::internal::CaptureStdout();
    const Settings settings = settingsFrom(GetParam().lines);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FLOAT_EQ(settings.fov, GetParam().fov);
    EXPECT_FLOAT_EQ(settings.near, GetParam().near);
    EXPECT_FLOAT_EQ(settings.far, GetParam().far);
    EXPECT_FLOAT_EQ(settings.brightness, GetParam().brightness);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, CameraOrBrightnessAtItsLimits,
    testing::Values(CameraLimitCase{"FovOne", "[camera]\nfov = 1\n", 1, 0.1f, 100, 1},
                    CameraLimitCase{"Fov179", "[camera]\nfov = 179\n", 179, 0.1f, 100, 1},
                    CameraLimitCase{"TinyNear", "[camera]\nnear = 0.000001\n", 60, 0.000001f, 100, 1},
                    CameraLimitCase{"FarJustBeyondNear", "[camera]\nnear = 1\nfar = 1.001\n", 60, 1, 1.001f, 1},
                    CameraLimitCase{"NearBeyondTheDefaultFarWithItsOwnFar", "[camera]\nnear = 200\nfar = 5000\n",
                                    60, 200, 5000, 1},
                    CameraLimitCase{"BrightnessZero", "[window]\nbrightness = 0\n", 60, 0.1f, 100, 0},
                    CameraLimitCase{"BrightnessHigh", "[window]\nbrightness = 25\n", 60, 0.1f, 100, 25}),
    [](const testing::TestParamInfo<CameraLimitCase>& info) { return info.param.name; });

struct RefreshRateCase {
    const char* name;
    const char* value;
};

class NonPositiveRefreshRate : public testing::TestWithParam<RefreshRateCase> {};

TEST_P(NonPositiveRefreshRate, WarnsAndUsesSixty) {
    testing::internal::CaptureStdout();
    const Settings settings = settingsFrom(std::string("[window]\nrefresh_rate = ") + GetParam().value + "\n");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(settings.refresh_rate, 60);
    EXPECT_NE(out.find("WARNING: refresh_rate"), std::string::npos) << out;
    EXPECT_NE(out.find("using 60 instead"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Settings, NonPositiveRefreshRate,
                         testing::Values(RefreshRateCase{"Zero", "0"}, RefreshRateCase{"Negative", "-30"}),
                         [](const testing::TestParamInfo<RefreshRateCase>& info) { return info.param.name; });

}  // namespace
