/*
 * Checks how Settings turns ini text into values: defaults, parsing, limits and their warnings,
 * the quality set chosen for a device, and the merging of a shipped file with the player's own.
 * Most tests write a small file into a temporary folder, build a Settings from it and compare its
 * fields. Where messages matter, stdout is captured around the call that prints them. Tables of
 * named rows drive the parameterised suites. Performance keys can be seen in two places:
 * performanceWritten tells what the files gave, with an empty optional for nothing usable, while
 * the plain fields hold the values in force.
 */
#include "core/Settings.h"
#include "ScopedEnvironment.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

// Builds a Settings from one file with the given content. The folder object lives only until the
// return, so the result must already hold everything it needs from the file. The path is not
// handed out, so tests that compare a whole message containing it make their own TempDir instead.
Settings settingsFrom(const std::string& content) {
    TempDir dir;
    return Settings(dir.write("settings.ini", content));
}

TEST(Settings, MissingFileKeepsEveryDefaultAndSaysSo) {
    // GoogleTest allows one stdout capture at a time, so each capture is ended by
    // GetCapturedStdout before another may start. Ending it before the checks also keeps their
    // failure messages out of the captured text.
    testing::internal::CaptureStdout();
    // The path is relative, so this test relies on being run from a folder that has no
    // assets/settings.ini below it. With such a file present, the error line would be missing and
    // the values could differ.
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
    // Follows from the default size: 800 / 800 = 1.
    EXPECT_FLOAT_EQ(settings.aspect, 1.0f);
    EXPECT_EQ(settings.refresh_rate, 60);
    EXPECT_FALSE(settings.present_mode_immediate);
    // The performance section defaults to full quality.
    EXPECT_EQ(settings.shadow_map_size, 2048);
    // A divisor of 1 leaves the bloom resolution undivided, which is why it counts as full
    // quality.
    EXPECT_EQ(settings.bloom_resolution_divisor, 1);
    EXPECT_TRUE(settings.trilinear_material_maps);
    EXPECT_TRUE(settings.pacing_sleeps_when_due);
    EXPECT_TRUE(settings.depth_prepass);
    EXPECT_FLOAT_EQ(settings.render_scale, 1.0f);
    EXPECT_FALSE(settings.report_timings);
    EXPECT_FALSE(settings.sh_irradiance) << "the full shading";
    EXPECT_FALSE(settings.analytic_brdf);
    EXPECT_FALSE(settings.hardware_shadow_compare);
    EXPECT_FALSE(settings.coarse_reflections);
    EXPECT_TRUE(settings.fixed_steps) << "the same game at any frame rate";
    EXPECT_FLOAT_EQ(settings.volume, 0.8f);
    EXPECT_FLOAT_EQ(settings.effects_volume, 1.0f);
    EXPECT_FLOAT_EQ(settings.music_volume, 0.5f);
    EXPECT_TRUE(settings.audio_enabled);
    EXPECT_TRUE(settings.pause_when_unfocused);
}

// One spelling of a boolean and the result it must give. The name becomes the end of the test's
// name, so it has to be unique within the table and made of letters and digits, which is why the
// value itself cannot serve: one of them is empty.
struct BoolCase {
    const char* name;
    const char* value;
    bool expected;
};

class FullscreenValue : public testing::TestWithParam<BoolCase> {};

TEST_P(FullscreenValue, IsParsedLikeInih) {
    // The row's value ends up after the equals sign, so the empty row produces a key with nothing
    // behind it. Since fullscreen is false by default, the rows expecting false show the outcome
    // but cannot tell a parsed \"no\" from a value that was passed over.
    const Settings settings = settingsFrom(std::string("[window]\nfullscreen = ") + GetParam().value + "\n");
    EXPECT_EQ(settings.fullscreen, GetParam().expected) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Settings, FullscreenValue,
                         testing::Values(BoolCase{"Yes", "yes", true}, BoolCase{"UppercaseOn", "ON", true},
                                         BoolCase{"One", "1", true}, BoolCase{"True", "true", true},
                                         BoolCase{"No", "no", false}, BoolCase{"Zero", "0", false},
                                         BoolCase{"UnknownWord", "maybe", false}, BoolCase{"Empty", "", false}),
                         [](const testing::TestParamInfo<BoolCase>& info) { return info.param.name; });

// Every value written here differs from its default, so a key that was not read would show up. The
// section and key that Settings does not know must leave the rest untouched.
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
    // No key sets the aspect; it comes from the size just read, 1280 / 720 = 1.7777778. An integer
    // division would give 1.
    EXPECT_FLOAT_EQ(settings.aspect, 1.7777778f);
    EXPECT_EQ(settings.refresh_rate, 144);
    EXPECT_TRUE(settings.present_mode_immediate);
}

TEST(Settings, AcceptsHexadecimalIntegers) {
    // 0x400 is 4 * 256 = 1024. A reader limited to decimal digits would stop at the x and see 0,
    // or reject the value and keep 800.
    EXPECT_EQ(settingsFrom("[window]\nwidth = 0x400\n").width, 1024);
}

TEST(Settings, EmptyTitleIsKeptNotReplacedByDefault) {
    // A key written with no value differs from a key left out: the first gives an empty title, the
    // second the default one.
    EXPECT_EQ(settingsFrom("[window]\ntitle =\n").title, "");
}

TEST(Settings, SectionAndKeyNamesIgnoreCase) {
    const Settings settings = settingsFrom("[Window]\nWidth = 640\nHEIGHT = 480\n[CAMERA]\nFoV = 90\n");
    EXPECT_EQ(settings.width, 640);
    EXPECT_EQ(settings.height, 480);
    EXPECT_FLOAT_EQ(settings.fov, 90.0f);
    // The aspect must follow the size even when the keys are written in mixed case: 640 / 480 is
    // about 1.333, whereas the default size would give 1.
    EXPECT_FLOAT_EQ(settings.aspect, 640.0f / 480.0f);
}

// The good height stands between two bad values, so the test shows both that a failure does not
// stop the reading and that it does not reset what was read. Width returns to 800 and brightness
// to 1, while height stays at the 600 from the file.
TEST(Settings, UnparsableValueFallsBackForThatKeyAlone) {
    const Settings settings = settingsFrom("[window]\nwidth = wide\nheight = 600\nbrightness = bright\n");
    EXPECT_EQ(settings.width, 800);
    EXPECT_EQ(settings.height, 600);
    EXPECT_FLOAT_EQ(settings.brightness, 1.0f);
}

// The middle line has neither an equals sign nor a section header. The width before it shows that
// earlier values are not thrown away, and the height after it shows that reading goes on in the
// same section.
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
    // These are the plain fields, read without a device having been chosen. The file's values
    // therefore have to be in force straight after construction, in place of the full-quality
    // defaults.
    EXPECT_EQ(settings.shadow_map_size, 1024);
    EXPECT_EQ(settings.bloom_resolution_divisor, 2);
    EXPECT_FALSE(settings.trilinear_material_maps);
    EXPECT_FALSE(settings.pacing_sleeps_when_due);
    EXPECT_FALSE(settings.depth_prepass);
    EXPECT_FLOAT_EQ(settings.render_scale, 0.5f);
    EXPECT_TRUE(settings.report_timings);
}

// The entity shader's four switches, each read on its own, in the words inih takes for true.
struct ShadingKeyCase {
    const char* name;
    const char* lines;
    // A pointer to member names a field without an object, so one test body can serve all the
    // switches. It can be applied to a Settings because Settings derives from PerformanceSettings.
    bool PerformanceSettings::*on;  ///< the one switch the lines turn on
};

// GoogleTest finds this overload by the argument's type and uses it when it prints a parameter.
// Without it, a struct that has no printer is shown as raw bytes, which here would be mostly
// pointer values that change from run to run.
void PrintTo(const ShadingKeyCase& c, std::ostream* os) { *os << c.name; }

class ShadingKey : public testing::TestWithParam<ShadingKeyCase> {};

TEST_P(ShadingKey, TurnsItsSwitchOnAndNoOther) {
    // No newline is added here, because the rows already end their lines with one.
    const Settings settings = settingsFrom(std::string("[performance]\n") + GetParam().lines);
    for (bool PerformanceSettings::*key : {&PerformanceSettings::sh_irradiance, &PerformanceSettings::analytic_brdf,
                                           &PerformanceSettings::hardware_shadow_compare,
                                           &PerformanceSettings::coarse_reflections}) {
        // Pointers to members compare equal when they name the same field, so the right-hand side
        // is true for the row's own switch and false for the other three. For \"analytic_brdf =
        // yes\", the loop expects false, true, false, false. A key stored in the wrong field
        // therefore fails twice, once for the field left off and once for the field turned on.
        EXPECT_EQ(settings.*key, key == GetParam().on) << GetParam().lines;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ShadingKey,
    testing::Values(ShadingKeyCase{"ShIrradiance", "sh_irradiance = true\n", &PerformanceSettings::sh_irradiance},
                    ShadingKeyCase{"AnalyticBrdf", "analytic_brdf = yes\n", &PerformanceSettings::analytic_brdf},
                    ShadingKeyCase{"HardwareShadowCompare", "hardware_shadow_compare = on\n",
                                   &PerformanceSettings::hardware_shadow_compare},
                    ShadingKeyCase{"CoarseReflections", "Coarse_Reflections = 1\n",
                                   &PerformanceSettings::coarse_reflections}),
    [](const testing::TestParamInfo<ShadingKeyCase>& info) { return info.param.name; });

// The [performance] keys as written: the device's set decides where a file wrote none, or none
// within the key's limits.
struct ResolutionCase {
    const char* name;
    const char* lines;
    // An empty optional means that no usable value was written. It has to stay distinct from 0,
    // which is a valid value for this key: the TargetOff row expects a stored 0 and not an empty
    // optional.
    std::optional<int32_t> target;
    std::optional<float> minimum;
    const char* warning;  ///< null: taken without a word
};

void PrintTo(const ResolutionCase& c, std::ostream* os) { *os << c.name; }

class DynamicResolutionKeys : public testing::TestWithParam<ResolutionCase> {};

// Each row checks both keys, even when it writes only one, so a value that landed in the other key
// would be noticed. The rows lie on both sides of the limits: a target of 1000 is stored while
// 1001 is refused, and a floor of 0.25 is stored while 0.2 is refused.
TEST_P(DynamicResolutionKeys, AreTakenWithinTheirLimitsElseWarnAndLeaveThemToTheDevice) {
    const ResolutionCase& c = GetParam();
    testing::internal::CaptureStdout();
    const Settings settings = settingsFrom(std::string("[performance]\n") + c.lines);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(settings.performanceWritten.target_frame_rate, c.target);
    // Optionals are compared exactly, without the tolerance of EXPECT_FLOAT_EQ. The text 0.3 must
    // therefore end up as the very float that the literal 0.3f gives.
    EXPECT_EQ(settings.performanceWritten.min_render_scale, c.minimum);
    if (c.warning != nullptr) {
        // Only a part of the message is looked for, since settingsFrom keeps the file's path to
        // itself and the full line cannot be built here.
        EXPECT_NE(out.find(c.warning), std::string::npos) << out;
    } else {
        // A word that is no number, such as \"fast\", belongs in this branch too. It is passed
        // over silently and leaves the optional empty, unlike a number outside the limits, which
        // leaves it empty but also warns.
        EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DynamicResolutionKeys,
    testing::Values(ResolutionCase{"LeftToTheDevice", "", std::nullopt, std::nullopt, nullptr},
                    ResolutionCase{"TargetAndFloor", "target_frame_rate = 30\nmin_render_scale = 0.3\n", 30, 0.3f,
                                   nullptr},
                    ResolutionCase{"TargetOff", "target_frame_rate = 0\n", 0, std::nullopt, nullptr},
                    ResolutionCase{"TargetAtItsLimit", "target_frame_rate = 1000\n", 1000, std::nullopt, nullptr},
                    ResolutionCase{"NegativeTarget", "target_frame_rate = -5\n", std::nullopt, std::nullopt,
                                   "WARNING: target_frame_rate"},
                    ResolutionCase{"TargetTooHigh", "target_frame_rate = 1001\n", std::nullopt, std::nullopt,
                                   "using the quality set's value instead"},
                    ResolutionCase{"TargetNotANumber", "target_frame_rate = fast\n", std::nullopt, std::nullopt,
                                   nullptr},
                    ResolutionCase{"FloorAtItsLimits", "min_render_scale = 0.25\n", std::nullopt, 0.25f, nullptr},
                    ResolutionCase{"FloorTooLow", "min_render_scale = 0.2\n", std::nullopt, std::nullopt,
                                   "WARNING: min_render_scale"},
                    ResolutionCase{"FloorAboveOne", "min_render_scale = 1.5\n", std::nullopt, std::nullopt,
                                   "WARNING: min_render_scale"}),
    [](const testing::TestParamInfo<ResolutionCase>& info) { return std::string(info.param.name); });

TEST(Settings, ZeroInThePhysicsSectionGivesOneStepPerFrame) {
    // The values 0 and 1 serve as a boolean here. The default is true, so the first line is the
    // one that proves the key is read; the second shows that reading it does not simply turn the
    // switch off.
    EXPECT_FALSE(settingsFrom("[physics]\nfixed_steps = 0\n").fixed_steps);
    EXPECT_TRUE(settingsFrom("[physics]\nfixed_steps = 1\n").fixed_steps);
}

// One line of the [performance] section and what it must leave in three of its keys. All three are
// listed in every row, so a row also states which keys must stay unset.
struct PerformanceValueCase {
    const char* name;
    const char* line;
    std::optional<int32_t> shadowMapSize;
    std::optional<int32_t> bloomDivisor;
    std::optional<float> renderScale;
    const char* warning;  ///< null: the value is taken without a word
};

class PerformanceValue : public testing::TestWithParam<PerformanceValueCase> {};

// The rows cover both sides of each limit, for example 255 refused and 256 taken, or 8192 taken
// and 8193 refused. The bloom divisor is not a plain range: 4 is taken but 3, which lies below it,
// is refused. The nan row matters because NaN compares false with every number, so a check that
// only asks whether the value is below 0.25 or above 1 would let it through.
TEST_P(PerformanceValue, IsTakenWithinItsRangeElseWarnsAndLeavesItToTheDevice) {
    const PerformanceValueCase& value = GetParam();
    testing::internal::CaptureStdout();
    // The rows hold a line without its end, so the newline is added here.
    const Settings settings = settingsFrom(std::string("[performance]\n") + value.line + "\n");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(settings.performanceWritten.shadow_map_size, value.shadowMapSize);
    EXPECT_EQ(settings.performanceWritten.bloom_resolution_divisor, value.bloomDivisor);
    EXPECT_EQ(settings.performanceWritten.render_scale, value.renderScale);
    if (value.warning != nullptr) {
        // The row with the huge number looks for that number itself in the message, so the warning
        // must report the value as written. 4294967552 is 2^32 + 256, and a value cut to 32 bits
        // would be printed as 256.
        EXPECT_NE(out.find(value.warning), std::string::npos) << out;
    } else {
        EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
    }
}

// Default-constructed optionals hold no value. They are named so that the table shows which keys
// are expected to be missing.
constexpr std::optional<int32_t> kUnset;
constexpr std::optional<float> kUnsetScale;

// The limits themselves are allowed: 256 and 8192 texels, 0.25 and 1 of the window.
INSTANTIATE_TEST_SUITE_P(
    Settings, PerformanceValue,
    testing::Values(
        PerformanceValueCase{"ShadowMapAtTheLowerLimit", "shadow_map_size = 256", 256, kUnset, kUnsetScale, nullptr},
        PerformanceValueCase{"ShadowMapAtTheUpperLimit", "shadow_map_size = 8192", 8192, kUnset, kUnsetScale, nullptr},
        PerformanceValueCase{"ShadowMapJustBelow", "shadow_map_size = 255", kUnset, kUnset, kUnsetScale,
                             "WARNING: shadow_map_size"},
        PerformanceValueCase{"ShadowMapJustAbove", "shadow_map_size = 8193", kUnset, kUnset, kUnsetScale,
                             "using the quality set's value instead"},
        // Read as a long, not cut to 32 bits first (that would give 256).
        PerformanceValueCase{"ShadowMapBeyond32Bits", "shadow_map_size = 4294967552", kUnset, kUnset, kUnsetScale,
                             "but is 4294967552;"},
        PerformanceValueCase{"BloomDivisorFour", "bloom_resolution_divisor = 4", kUnset, 4, kUnsetScale, nullptr},
        PerformanceValueCase{"BloomDivisorThree", "bloom_resolution_divisor = 3", kUnset, kUnset, kUnsetScale,
                             "using the quality set's value instead"},
        PerformanceValueCase{"BloomDivisorZero", "bloom_resolution_divisor = 0", kUnset, kUnset, kUnsetScale,
                             "WARNING: bloom_resolution_divisor"},
        PerformanceValueCase{"RenderScaleAtTheLowerLimit", "render_scale = 0.25", kUnset, kUnset, 0.25f, nullptr},
        PerformanceValueCase{"RenderScaleAtTheUpperLimit", "render_scale = 1", kUnset, kUnset, 1.0f, nullptr},
        PerformanceValueCase{"RenderScaleJustBelow", "render_scale = 0.249", kUnset, kUnset, kUnsetScale,
                             "WARNING: render_scale"},
        PerformanceValueCase{"RenderScaleJustAbove", "render_scale = 1.001", kUnset, kUnset, kUnsetScale,
                             "using the quality set's value instead"},
        PerformanceValueCase{"RenderScaleNotANumber", "render_scale = nan", kUnset, kUnset, kUnsetScale,
                             "WARNING: render_scale"},
        PerformanceValueCase{"RenderScaleUnparsable", "render_scale = sharp", kUnset, kUnset, kUnsetScale, nullptr}),
    [](const testing::TestParamInfo<PerformanceValueCase>& info) { return info.param.name; });

// Camera and brightness values that cannot draw a picture: one warning line naming the key and its
// value, and the default kept (for a near plane beyond the default far plane, both defaults).
struct CameraValueCase {
    const char* name;
    const char* lines;    ///< the file's content
    const char* warning;  ///< the warning line, with PATH for the file's path
    // The values expected after loading, for all four settings and not just the faulty one. They
    // show that a good value next to a bad one survives: the row with fov = 180 and near = 0.5
    // expects fov 60 but near 0.5.
    float fov, near, far, brightness;
};

class CameraOrBrightnessOutsideItsLimits : public testing::TestWithParam<CameraValueCase> {};

TEST_P(CameraOrBrightnessOutsideItsLimits, WarnsOnceAndKeepsTheDefault) {
    TempDir dir;
    // The file is written here instead of through settingsFrom because the expected line contains
    // its path.
    const std::string path = dir.write("settings.ini", GetParam().lines);
    testing::internal::CaptureStdout();
    const Settings settings(path);
    const std::string out = testing::internal::GetCapturedStdout();
    std::string warning = GetParam().warning;
    // Each row's warning has to contain PATH. If find did not find it, replace would be given npos
    // as its position and throw std::out_of_range.
    warning.replace(warning.find("PATH"), 4, path);
    // The whole output is compared, so a second warning, a repeated one or any other printed line
    // makes the test fail.
    EXPECT_EQ(out, warning + "\n");
    EXPECT_FLOAT_EQ(settings.fov, GetParam().fov);
    EXPECT_FLOAT_EQ(settings.near, GetParam().near);
    EXPECT_FLOAT_EQ(settings.far, GetParam().far);
    EXPECT_FLOAT_EQ(settings.brightness, GetParam().brightness);
}

// Several rows sit where a simple comparison would go wrong. A fov of 180 has a half angle of 90
// degrees, whose tangent is not finite. Infinity is above any near plane, yet it is refused as a
// far plane. 1e39 is a finite double but exceeds the largest float, about 3.4e38, and the message
// still shows 1e+39, the value before narrowing. With near = 5 and far = 5 only far is replaced,
// because 5 fits below the default 100; with near = 200 it does not fit, so both return to their
// defaults.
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
    // Again all four expected values, so that accepting one setting at its limit is shown not to
    // disturb the others.
    float fov, near, far, brightness;
};

// The counterpart of the suite above: that one shows what is refused, this one that the limits are
// not drawn too tightly.
class CameraOrBrightnessAtItsLimits : public testing::TestWithParam<CameraLimitCase> {};

TEST_P(CameraOrBrightnessAtItsLimits, IsUsedAsGiven) {
    testing::internal::CaptureStdout();
    const Settings settings = settingsFrom(GetParam().lines);
    // Any output at all is a failure here, not just a warning.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FLOAT_EQ(settings.fov, GetParam().fov);
    EXPECT_FLOAT_EQ(settings.near, GetParam().near);
    EXPECT_FLOAT_EQ(settings.far, GetParam().far);
    EXPECT_FLOAT_EQ(settings.brightness, GetParam().brightness);
}

// Fov may be exactly 1 or 179, and brightness may be 0, while near has to be above 0, so its row
// uses a tiny positive number. The pair near = 200 and far = 5000 must pass although near = 200
// alone is refused. Near can therefore not be judged against the default far plane while the file
// is still being read; the two have to be compared once both are known.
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

// The [audio] section: volumes from 0 to 1, each out of range or not a finite number warned
// about with the value before it kept; a word that is no number is passed over, as for every key.
struct AudioCase {
    const char* name;
    const char* lines;
    const char* warning;  ///< the whole output, with PATH for the file's path; "" for none
    // Expected in every row for all three volumes, so a value stored under the wrong key is
    // noticed. The three defaults differ (0.8, 1 and 0.5), which also shows whether a warning fell
    // back to its own key's default.
    float volume, effects, music;
    bool enabled;
};

void PrintTo(const AudioCase& c, std::ostream* os) { *os << c.name; }

class AudioKeys : public testing::TestWithParam<AudioCase> {};

TEST_P(AudioKeys, AreTakenWithinTheirLimitsElseWarnAndKeepTheDefault) {
    const AudioCase& c = GetParam();
    TempDir dir;
    // A row holds only the lines below the section header. For an empty row the file is just
    // \"[audio]\", which must give the defaults without a message.
    const std::string path = dir.write("settings.ini", std::string("[audio]\n") + c.lines);
    testing::internal::CaptureStdout();
    const Settings settings(path);
    const std::string out = testing::internal::GetCapturedStdout();
    std::string warning = c.warning;
    const size_t at = warning.find("PATH");
    // Unlike the camera rows, a row here may expect no output at all. Its warning is then empty
    // and has no PATH, and calling replace with npos would throw.
    if (at != std::string::npos) {
        warning.replace(at, 4, path);
    }
    // The rows carry their own newline, so an empty expectation means that not even a blank line
    // may be printed.
    EXPECT_EQ(out, warning);
    EXPECT_FLOAT_EQ(settings.volume, c.volume);
    EXPECT_FLOAT_EQ(settings.effects_volume, c.effects);
    EXPECT_FLOAT_EQ(settings.music_volume, c.music);
    EXPECT_EQ(settings.audio_enabled, c.enabled);
}

// The last two rows separate words from numbers. \"loud\" is no number and is passed over
// silently, while nan is read as a number and warned about. \"maybe\" leaves the sound on, so an
// unknown word keeps the value before it and does not mean false. The fullscreen rows could not
// show this, because there the default is false as well.
INSTANTIATE_TEST_SUITE_P(
    Settings, AudioKeys,
    testing::Values(
        AudioCase{"NoneGiven", "", "", 0.8f, 1.0f, 0.5f, true},
        AudioCase{"EveryKey", "volume = 0.3\neffects_volume = 0.6\nmusic_volume = 0.2\nenabled = off\n", "", 0.3f,
                  0.6f, 0.2f, false},
        AudioCase{"AtTheLowerLimits", "volume = 0\neffects_volume = 0\nmusic_volume = 0\n", "", 0.0f, 0.0f, 0.0f,
                  true},
        AudioCase{"AtTheUpperLimits", "volume = 1\neffects_volume = 1\nmusic_volume = 1\n", "", 1.0f, 1.0f, 1.0f,
                  true},
        AudioCase{"KeyNamesIgnoreCase", "Volume = 0.25\nENABLED = no\n", "", 0.25f, 1.0f, 0.5f, false},
        AudioCase{"VolumeAboveOne", "volume = 1.5\n",
                  "WARNING: volume in 'PATH' must be between 0 and 1 but is 1.5; using 0.8 instead.\n", 0.8f, 1.0f,
                  0.5f, true},
        AudioCase{"EffectsBelowZero", "effects_volume = -0.1\n",
                  "WARNING: effects_volume in 'PATH' must be between 0 and 1 but is -0.1; using 1 instead.\n", 0.8f,
                  1.0f, 0.5f, true},
        AudioCase{"MusicJustAboveOne", "music_volume = 1.001\n",
                  "WARNING: music_volume in 'PATH' must be between 0 and 1 but is 1.001; using 0.5 instead.\n", 0.8f,
                  1.0f, 0.5f, true},
        AudioCase{"MusicNotANumber", "music_volume = nan\n",
                  "WARNING: music_volume in 'PATH' must be between 0 and 1 but is nan; using 0.5 instead.\n", 0.8f,
                  1.0f, 0.5f, true},
        AudioCase{"VolumeUnparsable", "volume = loud\n", "", 0.8f, 1.0f, 0.5f, true},
        AudioCase{"EnabledUnknownWord", "enabled = maybe\n", "", 0.8f, 1.0f, 0.5f, true}),
    [](const testing::TestParamInfo<AudioCase>& info) { return std::string(info.param.name); });

struct RefreshRateCase {
    const char* name;
    const char* value;
};

class NonPositiveRefreshRate : public testing::TestWithParam<RefreshRateCase> {};

// Zero and a negative rate take the same path: the value is replaced by the default of 60 and the
// message names both the key and the replacement. Checking the field alone would not be enough,
// since 60 would also be there if the key had been ignored.
TEST_P(NonPositiveRefreshRate, WarnsAndUsesSixty) {
    testing::internal::CaptureStdout();
    const Settings settings = settingsFrom(std::string("[window]\nrefresh_rate = ") + GetParam().value + "\n");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(settings.refresh_rate, 60);
    // Two separate searches step around the file's path, which settingsFrom does not give out.
    EXPECT_NE(out.find("WARNING: refresh_rate"), std::string::npos) << out;
    EXPECT_NE(out.find("using 60 instead"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Settings, NonPositiveRefreshRate,
                         testing::Values(RefreshRateCase{"Zero", "0"}, RefreshRateCase{"Negative", "-30"}),
                         [](const testing::TestParamInfo<RefreshRateCase>& info) { return info.param.name; });

}  // namespace

namespace {

TEST(Settings, ChoosingTheDeviceFillsTheSetUnderTheFilesKeysAndSaysSo) {
    // One key is written and the rest are left open, so the test can tell the file's value from
    // those the device's set fills in.
    Settings settings = settingsFrom("[performance]\nrender_scale = 0.8\n");
    // The capture starts after the construction, so the text compared below comes from
    // choosePerformance alone.
    testing::internal::CaptureStdout();
    settings.choosePerformance(VK_PHYSICAL_DEVICE_TYPE_CPU, "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ENGINE: quality: the light set, for a CPU device (\"llvmpipe (LLVM 15.0.6, 256 bits)\"), with "
              "render_scale from the settings\n");
    // The file's value has to survive the choice, which is also why the message names
    // render_scale.
    EXPECT_FLOAT_EQ(settings.render_scale, 0.8f);
    // From here on the values come from the light set. Several differ from the defaults in force
    // before the call, for instance a shadow map of 1024 instead of 2048 and trilinear maps off
    // instead of on, so a call that changed nothing would fail.
    EXPECT_EQ(settings.target_frame_rate, 30);
    EXPECT_FLOAT_EQ(settings.min_render_scale, 0.3f);
    EXPECT_EQ(settings.shadow_map_size, 1024);
    EXPECT_FALSE(settings.trilinear_material_maps);
    EXPECT_FALSE(settings.pacing_sleeps_when_due);
    EXPECT_TRUE(settings.analytic_brdf) << "the light set's one cheaper path of the entity shader";
    // The set turns on one shading switch, so a neighbouring one is checked to have stayed off.
    EXPECT_FALSE(settings.sh_irradiance);
}

// The shipped file and the player's own, read one after the other: key by key, the player's value
// wins where it is usable; an unusable one is named with its file and the shipped file's value
// (else the default) stays.
struct MergeCase {
    const char* name;
    const char* shipped;  ///< the shipped file's content; null: no such file
    const char* user;     ///< the player's file's content; null: no such file
    // Picks the one setting a row is about and turns it into text. Rows about integers, floats,
    // booleans and strings can then share one struct and one comparison.
    std::string (*value)(const Settings&);
    const char* expected;
    const char* output;  ///< all that is printed; SHIPPED and USER stand for the files' paths
};

// The helpers below are the rows' value functions. std::to_string prints a float with six
// decimals, so a fov of 90 is expected as \"90.000000\" and a volume of 0.6 as \"0.600000\".
std::string widthOf(const Settings& settings) { return std::to_string(settings.width); }
std::string titleOf(const Settings& settings) { return settings.title; }
std::string fovOf(const Settings& settings) { return std::to_string(settings.fov); }
std::string refreshRateOf(const Settings& settings) { return std::to_string(settings.refresh_rate); }
// Booleans are given as words, so a failed row says what was expected without a look at the
// helper.
std::string ghostOf(const Settings& settings) { return settings.ghost ? "ghost" : "no ghost"; }
std::string focusPauseOf(const Settings& settings) {
    return settings.pause_when_unfocused ? "pauses" : "flies on";
}
std::string volumeOf(const Settings& settings) { return std::to_string(settings.volume); }
std::string audioOf(const Settings& settings) { return settings.audio_enabled ? "sound" : "no sound"; }
// Reads performanceWritten and not the plain field. The plain field holds a default when no file
// gave a value, so only the optional can show that the choice was left to the device.
std::string writtenShadowMapOf(const Settings& settings) {
    const std::optional<int32_t> size = settings.performanceWritten.shadow_map_size;
    return size ? std::to_string(*size) : "the set's";
}
std::string writtenRenderScaleOf(const Settings& settings) {
    const std::optional<float> scale = settings.performanceWritten.render_scale;
    return scale ? std::to_string(*scale) : "the set's";
}

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

/// Replaces every `placeholder` in `text` with `path`.
std::string withPath(std::string text, const std::string& placeholder, const std::string& path) {
    // The search goes on behind the inserted path, not at its start. If the path itself contained
    // the placeholder, searching from the start would find it again and the loop would not end.
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + path.size())) {
        text.replace(at, placeholder.size(), path);
    }
    return text;
}

class SettingsMerge : public testing::TestWithParam<MergeCase> {};

// Builds up to two files, loads them as shipped and player's settings, and checks one value, the
// complete output and the folder. The output is as much the subject as the value: it must say
// which files were used and which of them held an unusable key.
TEST_P(SettingsMerge, TakesThePlayersKeysOverTheShippedOnes) {
    const MergeCase& c = GetParam();
    TempDir dir;
    // Both paths are formed whether or not the files exist. Settings gets them either way, and the
    // message about a missing shipped file has to name its path.
    const std::string shipped = (dir.path / "assets/settings.ini").string();
    const std::string user = (dir.path / "config/vorn/settings.ini").string();
    // Null and an empty string mean different things: for null no file is made, while for \"\" an
    // empty file exists and can be opened.
    if (c.shipped != nullptr) {
        dir.write("assets/settings.ini", c.shipped);
    }
    if (c.user != nullptr) {
        dir.write("config/vorn/settings.ini", c.user);
    }
    // Taken after the test's own files are written and before Settings sees them, so a difference
    // at the end can only have arisen in between.
    const auto before = folderContents(dir.path);
    testing::internal::CaptureStdout();
    const Settings settings(shipped, user);
    const std::string out = testing::internal::GetCapturedStdout();
    // Compares std::string with a C string, so the text is compared and not the pointer.
    EXPECT_EQ(c.value(settings), c.expected);
    // The comparison is exact, so the order of the lines counts as well as their wording.
    EXPECT_EQ(out, withPath(withPath(c.output, "SHIPPED", shipped), "USER", user));
    EXPECT_EQ(folderContents(dir.path), before) << "neither file is written";
}

// The line expected whenever a player's file was read, even if none of its keys could be used.
// USER is a placeholder that the test replaces with the real path.
constexpr const char* kUserRead = "ENGINE: settings from \"USER\" override the shipped ones\n";

// Messages come in reading order: those about the shipped file, then the line naming the player's
// file, then the warnings about that file. A refused value falls back to what was in force at that
// moment. With fov 75 shipped and 500 from the player, 75 stays; with 0 shipped, the first warning
// sets 60 and the second keeps that 60. The row with the unparsable focus pause ships \"off\"
// because the default is on, so the result shows that the shipped value was kept and not the
// default.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsMerge,
    testing::Values(
        MergeCase{"KeyInBothFilesThePlayersWins", "[window]\nwidth = 1024\n", "[window]\nwidth = 640\n", widthOf,
                  "640", kUserRead},
        MergeCase{"KeyInTheShippedFileOnlyIsTaken", "[window]\nwidth = 1024\n", "[camera]\nfov = 90\n", widthOf,
                  "1024", kUserRead},
        MergeCase{"KeyInThePlayersFileOnlyIsTaken", "[window]\nwidth = 1024\n", "[camera]\nfov = 90\n", fovOf,
                  "90.000000", kUserRead},
        MergeCase{"TitleChangedInThePlayersFileOnly", "[window]\ntitle = VORN 2021\nwidth = 1024\n",
                  "[window]\ntitle = Night run\n", titleOf, "Night run", kUserRead},
        MergeCase{"NoPlayersFileIsNotMentioned", "[window]\ntitle = VORN 2021\n", nullptr, titleOf, "VORN 2021", ""},
        MergeCase{"PlayersFileAloneOverTheDefaults", "", "[Window]\nTitle = Night run\n", titleOf, "Night run",
                  kUserRead},
        MergeCase{"OutOfRangeInThePlayersFileKeepsTheShippedValue", "[camera]\nfov = 75\n", "[camera]\nfov = 500\n",
                  fovOf, "75.000000",
                  "ENGINE: settings from \"USER\" override the shipped ones\n"
                  "WARNING: fov in 'USER' must be between 1 and 179 but is 500; using 75 instead.\n"},
        MergeCase{"OutOfRangeInThePlayersFileWithoutAShippedValueKeepsTheDefault", "[window]\nwidth = 1024\n",
                  "[camera]\nfov = 500\n", fovOf, "60.000000",
                  "ENGINE: settings from \"USER\" override the shipped ones\n"
                  "WARNING: fov in 'USER' must be between 1 and 179 but is 500; using 60 instead.\n"},
        MergeCase{"OutOfRangeInBothFilesNamesEach", "[camera]\nfov = 0\n", "[camera]\nfov = 500\n", fovOf,
                  "60.000000",
                  "WARNING: fov in 'SHIPPED' must be between 1 and 179 but is 0; using 60 instead.\n"
                  "ENGINE: settings from \"USER\" override the shipped ones\n"
                  "WARNING: fov in 'USER' must be between 1 and 179 but is 500; using 60 instead.\n"},
        MergeCase{"UnparsableInThePlayersFileKeepsTheShippedValue", "[window]\nwidth = 1024\n",
                  "[window]\nwidth = wide\n", widthOf, "1024", kUserRead},
        MergeCase{"RefreshRateZeroInThePlayersFileKeepsTheShippedRate", "[window]\nrefresh_rate = 144\n",
                  "[window]\nrefresh_rate = 0\n", refreshRateOf, "144",
                  "ENGINE: settings from \"USER\" override the shipped ones\n"
                  "WARNING: refresh_rate in 'USER' must be positive but is 0; using 144 instead.\n"},
        MergeCase{"GameSectionInThePlayersFile", "[game]\nghost = true\n", "[game]\nghost = false\n", ghostOf,
                  "no ghost", kUserRead},
        MergeCase{"FocusPauseTurnedOffInThePlayersFile", "", "[game]\npause_when_unfocused = no\n", focusPauseOf,
                  "flies on", kUserRead},
        MergeCase{"FocusPauseUnparsableKeepsTheShippedValue", "[game]\npause_when_unfocused = off\n",
                  "[game]\npause_when_unfocused = sometimes\n", focusPauseOf, "flies on", kUserRead},
        MergeCase{"AudioTurnedOffInThePlayersFile", "[audio]\nenabled = true\n", "[audio]\nenabled = false\n",
                  audioOf, "no sound", kUserRead},
        MergeCase{"VolumeOutOfRangeInThePlayersFileKeepsTheShippedValue", "[audio]\nvolume = 0.6\n",
                  "[audio]\nvolume = 2\n", volumeOf, "0.600000",
                  "ENGINE: settings from \"USER\" override the shipped ones\n"
                  "WARNING: volume in 'USER' must be between 0 and 1 but is 2; using 0.6 instead.\n"},
        MergeCase{"PerformanceKeyInBothFilesThePlayersWins", "[performance]\nrender_scale = 0.5\n",
                  "[performance]\nrender_scale = 0.8\n", writtenRenderScaleOf, "0.800000", kUserRead},
        MergeCase{"PerformanceKeyInTheShippedFileOnlyIsTaken", "[performance]\nshadow_map_size = 4096\n",
                  "[performance]\nrender_scale = 0.8\n", writtenShadowMapOf, "4096", kUserRead},
        MergeCase{"PerformanceKeyOutOfRangeInThePlayersFileKeepsTheShippedValue",
                  "[performance]\nshadow_map_size = 4096\n", "[performance]\nshadow_map_size = 9000\n",
                  writtenShadowMapOf, "4096",
                  "ENGINE: settings from \"USER\" override the shipped ones\n"
                  "WARNING: shadow_map_size in 'USER' must be between 256 and 8192 but is 9000; using 4096 "
                  "instead.\n"},
        MergeCase{"PerformanceKeyOutOfRangeInThePlayersFileAloneLeavesItToTheDevice", "",
                  "[performance]\nshadow_map_size = 9000\n", writtenShadowMapOf, "the set's",
                  "ENGINE: settings from \"USER\" override the shipped ones\n"
                  "WARNING: shadow_map_size in 'USER' must be between 256 and 8192 but is 9000; using the quality "
                  "set's value instead.\n"},
        // The shipped file missing says so as before; the player's file still counts.
        MergeCase{"MissingShippedFileAndAPlayersFile", nullptr, "[window]\nwidth = 640\n", widthOf, "640",
                  "ERROR: Failed to load 'SHIPPED'. Using default values instead.\n"
                  "ENGINE: settings from \"USER\" override the shipped ones\n"}),
    [](const testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

TEST(Settings, AFolderInPlaceOfThePlayersFileIsNamedAndPassedOver) {
    TempDir dir;
    const std::string shipped = dir.write("settings.ini", "[window]\nwidth = 1024\n");
    const std::filesystem::path user = dir.path / "config/vorn/settings.ini";
    // Creates a folder at the very path where the file is expected, its last part included. The
    // path therefore exists, but there are no settings to read from it.
    std::filesystem::create_directories(user);
    testing::internal::CaptureStdout();
    const Settings settings(shipped, user.string());
    // The usual line about overriding the shipped settings must not appear, since nothing was read
    // from the player's side.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING: \"" + user.string() + "\" is not a settings file; the shipped settings stay.\n");
    // 1024 is the shipped width; the default of 800 here would mean that the folder had spoilt the
    // shipped values too.
    EXPECT_EQ(settings.width, 1024);
}

/// The player's file found through the environment, with XDG_CONFIG_HOME and with HOME alone,
/// both pointed at a temporary folder.
TEST(Settings, ThePlayersFileIsFoundThroughTheEnvironment) {
    // Each file has its own title, so the title alone tells which of the three was used.
    TempDir dir;
    const std::string shipped = dir.write("assets/settings.ini", "[window]\ntitle = VORN 2021\n");
    dir.write("xdg/vorn/settings.ini", "[window]\ntitle = From XDG_CONFIG_HOME\n");
    dir.write("home/.config/vorn/settings.ini", "[window]\ntitle = From HOME\n");
    const std::string xdg = (dir.path / "xdg").string();
    const std::string home = (dir.path / "home").string();
    // Stays set through both blocks below. In the first block both variables therefore lead to an
    // existing file, which makes it a test of which one comes first.
    ScopedEnvironment homeVariable("HOME", home.c_str());
    // One capture spans both loads, so the two messages are compared together and in order.
    testing::internal::CaptureStdout();
    {
        ScopedEnvironment xdgVariable("XDG_CONFIG_HOME", xdg.c_str());
        // userSettingsPath is called while the block's variable is set; outside the block the old
        // environment is back.
        EXPECT_EQ(Settings(shipped, userSettingsPath()).title, "From XDG_CONFIG_HOME");
    }
    {
        // Null unsets the variable, which matters if the machine running the test has one of its
        // own. Without this, that value could be used and HOME would not be reached.
        ScopedEnvironment xdgVariable("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(Settings(shipped, userSettingsPath()).title, "From HOME");
    }
    // The two paths differ by more than the folder: below XDG_CONFIG_HOME the file is in vorn
    // directly, below HOME it is in .config/vorn.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ENGINE: settings from \"" + xdg + "/vorn/settings.ini\" override the shipped ones\n"
              "ENGINE: settings from \"" + home + "/.config/vorn/settings.ini\" override the shipped ones\n");
}

}  // namespace
