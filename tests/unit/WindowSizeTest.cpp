#include "core/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

struct MonitorCase {
    const char* name;
    ScreenArea window;
    int expected;
};

class MonitorForFullScreen : public testing::TestWithParam<MonitorCase> {};

// Two monitors side by side, 1920 x 1080 on the left and 1280 x 1024 on its right, and a third
// above the first; full screen goes to the one that shows the most of the window.
TEST_P(MonitorForFullScreen, IsTheOneHoldingMostOfTheWindow) {
    const std::vector<ScreenArea> monitors = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}, {0, -900, 1600, 900}};
    EXPECT_EQ(monitorHoldingMost(GetParam().window, monitors), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Window, MonitorForFullScreen,
    testing::Values(MonitorCase{"InsideTheFirst", {100, 100, 800, 600}, 0},
                    MonitorCase{"InsideTheSecond", {2000, 100, 800, 600}, 1},
                    // 400 columns on the first, 500 on the second
                    MonitorCase{"StraddlingMostlyRight", {1520, 100, 900, 600}, 1},
                    MonitorCase{"StraddlingMostlyLeft", {1420, 100, 900, 600}, 0},
                    // 200 rows above the first one's top edge, 400 below it
                    MonitorCase{"StraddlingUpward", {100, -200, 800, 600}, 0},
                    MonitorCase{"MostlyAbove", {100, -500, 800, 600}, 2},
                    // Under the second, in the corner it leaves below its shorter height
                    MonitorCase{"BelowTheShorterOne", {2000, 1030, 400, 40}, -1},
                    MonitorCase{"OffEveryScreen", {5000, 5000, 800, 600}, -1},
                    MonitorCase{"TouchingAnEdgeOnly", {3200, 0, 100, 100}, -1},
                    MonitorCase{"NoArea", {100, 100, 0, 0}, -1}),
    [](const testing::TestParamInfo<MonitorCase>& info) { return std::string(info.param.name); });

TEST(MonitorHoldingMost, NoMonitorsHoldsNothing) { EXPECT_EQ(monitorHoldingMost({0, 0, 800, 600}, {}), -1); }

}  // namespace
