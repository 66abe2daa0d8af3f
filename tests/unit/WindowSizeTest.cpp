/*
 * Checks how a requested window size is fitted to a screen of 1920 x 1080. Each case passes a size
 * through `fitWindowToScreen` while standard output is captured, then compares both sides and the
 * exact text printed. Width and height are cut independently, with one warning for each side that
 * was cut.
 */
#include "core/Window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// `warnings` is compared whole, so "" means that nothing at all may be printed.
struct FitCase {
    const char* name;
    WindowSize requested;
    WindowSize expected;
    const char* warnings;  ///< the lines printed, in order
};

class WindowFitsTheScreen : public testing::TestWithParam<FitCase> {};

// The screen in every case is 1920 x 1080.
TEST_P(WindowFitsTheScreen, CutsEachSideLargerThanTheScreenAndSaysSo) {
    // Capturing has to start before the call and be ended by GetCapturedStdout, as googletest
    // allows one capture at a time.
    testing::internal::CaptureStdout();
    const WindowSize fitted = fitWindowToScreen(GetParam().requested, {1920, 1080});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(fitted.width, GetParam().expected.width);
    EXPECT_EQ(fitted.height, GetParam().expected.height);
    EXPECT_EQ(out, GetParam().warnings);
}

// The limit itself fits: 1080 passes silently, while 1081 is cut to 1080.
INSTANTIATE_TEST_SUITE_P(
    Window, WindowFitsTheScreen,
    testing::Values(
        FitCase{"Inside", {800, 800}, {800, 800}, ""},
        FitCase{"ExactlyTheScreen", {1920, 1080}, {1920, 1080}, ""},
        FitCase{"HugeWidth", {100000, 800}, {1920, 800},
                "WARNING: width = 100000 is more than the screen's 1920 pixels; using 1920 instead.\n"},
        FitCase{"OnePixelTooTall", {800, 1081}, {800, 1080},
                "WARNING: height = 1081 is more than the screen's 1080 pixels; using 1080 instead.\n"},
        FitCase{"BothSides", {4000, 3000}, {1920, 1080},
                "WARNING: width = 4000 is more than the screen's 1920 pixels; using 1920 instead.\n"
                "WARNING: height = 3000 is more than the screen's 1080 pixels; using 1080 instead.\n"},
        // Left for window creation to refuse with its own error.
        FitCase{"ZeroAndNegative", {0, -5}, {0, -5}, ""}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

}  // namespace
