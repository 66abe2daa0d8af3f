// The timing overlay's graph data: the frames of the last seconds, oldest first, in a ring of
// fixed size.
#include "core/FrameTimeHistory.h"
#include "core/FrameTimingTable.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Ages come from subtracting times such as 2.0 - 1.9, which binary doubles cannot hold exactly, so
// they are compared with a tolerance.
constexpr double kTolerance = 1e-9;

struct HistoryCase {
    const char* name;
    double window;
    std::vector<std::pair<double, double>> frames;  ///< (end, milliseconds), in time order
    double now;
    std::vector<std::pair<double, double>> shown;   ///< (seconds ago, milliseconds), oldest first
};

class History : public testing::TestWithParam<HistoryCase> {};

// Frames are all added first and the history is asked once afterwards, so `now` may lie later than
// the last frame's end. A frame's age is counted from its end, not its start.
TEST_P(History, KeepsTheFramesOfTheWindowOldestFirst) {
    const HistoryCase& c = GetParam();
    FrameTimeHistory history(c.window);
    for (const auto& [end, milliseconds] : c.frames) {
        history.add(end, milliseconds);
    }
    const std::vector<FrameSample> shown = history.recent(c.now);
    // Stops the test on a different count, because the loop below indexes the expected list with
    // the positions of the returned one.
    ASSERT_EQ(shown.size(), c.shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_NEAR(shown[i].secondsAgo, c.shown[i].first, kTolerance) << "frame " << i;
        EXPECT_NEAR(shown[i].milliseconds, c.shown[i].second, kTolerance) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    FrameTimeHistory, History,
    testing::Values(HistoryCase{"NoFrames", 3.0, {}, 5.0, {}},
                    HistoryCase{"AllInTheWindow", 3.0, {{0.5, 20.0}, {1.0, 500.0}, {2.0, 33.0}}, 2.0,
                                {{1.5, 20.0}, {1.0, 500.0}, {0.0, 33.0}}},
                    // A frame exactly one window old has left it.
                    HistoryCase{"OlderFramesLeave", 3.0, {{0.0, 10.0}, {1.0, 11.0}, {2.5, 12.0}, {4.0, 13.0}}, 4.0,
                                {{1.5, 12.0}, {0.0, 13.0}}},
                    HistoryCase{"AskedLaterTheWindowHasMovedOn", 3.0, {{1.0, 16.0}, {2.0, 17.0}}, 4.5,
                                {{2.5, 17.0}}},
                    HistoryCase{"AShorterWindow", 0.5, {{1.0, 16.0}, {1.6, 17.0}, {1.9, 300.0}}, 2.0,
                                {{0.4, 17.0}, {0.1, 300.0}}}),
    [](const testing::TestParamInfo<HistoryCase>& info) { return info.param.name; });

// More frames than the ring holds within the window: the newest ones, still oldest first.
TEST(FrameTimeHistory, AFullRingDropsItsOldestFrames) {
    FrameTimeHistory history(3.0);
    // For the size check to hold, kCapacity frames one millisecond apart must also fit in the 3 s
    // window, so a capacity much above 3000 would need a closer spacing here.
    const size_t frames = FrameTimeHistory::kCapacity + 10;
    for (size_t i = 0; i < frames; ++i) {
        // The duration is the frame's index, so each returned sample tells which frame it was.
        history.add(0.001 * static_cast<double>(i), static_cast<double>(i));
    }
    const double now = 0.001 * static_cast<double>(frames - 1);
    const std::vector<FrameSample> shown = history.recent(now);
    ASSERT_EQ(shown.size(), FrameTimeHistory::kCapacity);
    // Ten frames too many push out indices 0 to 9, which leaves index 10 as the oldest.
    EXPECT_EQ(shown.front().milliseconds, 10.0);
    EXPECT_EQ(shown.back().milliseconds, static_cast<double>(frames - 1));
    EXPECT_NEAR(shown.back().secondsAgo, 0.0, kTolerance);
    for (size_t i = 1; i < shown.size(); ++i) {
        // Whole numbers of this size are exact in a double, so neighbours can be compared with ==;
        // a gap or a swap where the ring wraps round would show here.
        ASSERT_EQ(shown[i].milliseconds, shown[i - 1].milliseconds + 1.0) << "frame " << i;
    }
}

// addFrame alone feeds the history, with no GPU marks or CPU phases needed. The last frame ended
// at 10.5, so at 11.0 it is 0.5 s old, and the 250 ms hitch comes back as it was added, not
// averaged.
TEST(FrameTimeHistory, TheTimingTableKeepsEveryFramesDuration) {
    FrameTimingTable table({64, 1.0f});
    table.addFrame(10.0, 16.0);
    table.addFrame(10.5, 250.0);
    const std::vector<FrameSample> shown = table.history().recent(11.0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_DOUBLE_EQ(shown[0].milliseconds, 16.0);
    EXPECT_DOUBLE_EQ(shown[1].milliseconds, 250.0);
    EXPECT_DOUBLE_EQ(shown[1].secondsAgo, 0.5);
    EXPECT_DOUBLE_EQ(table.history().windowSeconds(), 3.0);
}

}  // namespace
