/*
 * Checks how frame times are gathered and reported, from single samples up to the finished text. A
 * window averages the samples of the last second and also keeps totals for the run, a span turns
 * two GPU counter readings into milliseconds, and the table combines both. Marks, frame times and
 * CPU phases go into the table; rows for the overlay and a report on the whole run come out.
 * Moments are in seconds and durations in milliseconds, and the tests pass the moments in, so
 * nothing depends on a real clock.
 */
#include "core/FrameTimingTable.h"
#include "core/TimingWindow.h"
#include "vulkan/GpuTimestamps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(TimingWindow, AveragesOnlyTheSamplesOfTheLastWindow) {
    TimingWindow window(1.0);
    window.add(0.0, 100.0);  // falls out once a sample a second later arrives
    window.add(0.5, 2.0);
    window.add(1.2, 4.0);
    // The window reaches back from the moment asked about, not from the newest sample: at 1.2 it
    // starts at 0.2 and holds 2 and 4, at 1.6 it starts at 0.6 and holds only 4.
    EXPECT_DOUBLE_EQ(*window.average(1.2), 3.0);
    EXPECT_DOUBLE_EQ(*window.average(1.6), 4.0) << "asked later, the 0.5 s sample has aged out too";
    EXPECT_FALSE(window.average(2.5)) << "nothing within the last second";
    EXPECT_DOUBLE_EQ(*window.runAverage(), (100.0 + 2.0 + 4.0) / 3.0) << "the run keeps every sample";
}

TEST(TimingWindow, AMissingSampleIsCountedButNotAveraged) {
    TimingWindow window(1.0);
    window.add(0.1, 6.0);
    window.add(0.2, std::nullopt);
    window.add(0.3, 2.0);
    // (6 + 2) / 2. Taking the missing sample as zero would give 8 / 3, about 2.67.
    EXPECT_DOUBLE_EQ(*window.average(0.3), 4.0);
    EXPECT_EQ(window.missing(0.3), 1u);
    // The run's sample count includes the missing one, so the number of measured samples is
    // runSamples() less runMissingSamples().
    EXPECT_EQ(window.runSamples(), 3u);
    EXPECT_EQ(window.runMissingSamples(), 1u);
    EXPECT_DOUBLE_EQ(*window.runAverage(), 4.0);
}

TEST(TimingWindow, OnlyMissingSamplesGiveNoAverage) {
    TimingWindow window(1.0);
    window.add(0.1, std::nullopt);
    EXPECT_FALSE(window.average(0.1));
    EXPECT_FALSE(window.runAverage());
    EXPECT_EQ(window.missing(0.1), 1u);
}

// The share is a fraction of the frames, 0.01 for the slowest 1 %. The number of frames it stands
// for is rounded up, so three frames still give one: the 50 ms frame, at 20 frames per second.
struct LowCase {
    const char* name;
    std::vector<double> frameMilliseconds;
    double share;
    double expectedFps;
};

class LowFramesPerSecond : public testing::TestWithParam<LowCase> {};

// The rate comes from the mean duration of the slowest frames, not from the mean of their rates:
// 10 and 30 ms average 20 ms, which is 50 frames per second, while averaging 100 and 33.3 would
// give 66.7. No frames give 0 and no division by zero.
TEST_P(LowFramesPerSecond, IsTheRateOfTheSlowestFrames) {
    const LowCase& c = GetParam();
    EXPECT_NEAR(lowFramesPerSecond(c.frameMilliseconds, c.share), c.expectedFps, 1e-9);
}

// The hitches stand in the middle and the longer one comes second, so the slowest frames have to
// be looked for. They average 50 ms, or 20 frames per second; taking in a third frame of 10 ms
// would give 27.3.
std::vector<double> steadyWithTwoHitches() {
    std::vector<double> frames(198, 10.0);
    frames.insert(frames.begin() + 50, 40.0);
    frames.insert(frames.begin() + 120, 60.0);
    return frames;  // 200 frames: the slowest 1 % are the two hitches
}

INSTANTIATE_TEST_SUITE_P(
    TimingWindow, LowFramesPerSecond,
    testing::Values(LowCase{"NoFrames", {}, 0.01, 0.0},
                    LowCase{"FewerFramesThanOneInAHundredTakeTheSlowest", {10.0, 50.0, 20.0}, 0.01, 20.0},
                    LowCase{"OnePercentOfTwoHundredIsTheTwoHitches", steadyWithTwoHitches(), 0.01, 20.0},
                    LowCase{"EveryFrameWhenTheShareIsWhole", {10.0, 30.0}, 1.0, 50.0}),
    [](const testing::TestParamInfo<LowCase>& info) { return info.param.name; });

TEST(TimestampSpan, ScalesTicksByThePeriod) {
    // The period is in nanoseconds per tick: 2000 ticks of 1 ns are 0.002 ms, and below a million
    // ticks of 2.5 ns are 2.5 ms.
    EXPECT_DOUBLE_EQ(*timestampSpanMilliseconds(1000, 3000, 64, 1.0f), 0.002);
    EXPECT_DOUBLE_EQ(*timestampSpanMilliseconds(0, 1000000, 64, 2.5f), 2.5);
}

TEST(TimestampSpan, WrapsAtTheValidBits) {
    // A 32-bit counter that passed its top between the two marks.
    EXPECT_DOUBLE_EQ(*timestampSpanMilliseconds(0xFFFFFF00u, 0x100u, 32, 1000.0f), 0x200 * 1e-3);
    // Bits above the valid ones are ignored.
    EXPECT_DOUBLE_EQ(*timestampSpanMilliseconds(0xAB00000000ull, 0xCD00000064ull, 32, 1000.0f), 0.1);
}

// In Vulkan, a queue family with zero valid timestamp bits has no timestamps. The result is then
// empty and not 0 ms, which would read as a very fast pass.
TEST(TimestampSpan, NoValidBitsMeansNoTime) { EXPECT_FALSE(timestampSpanMilliseconds(1, 2, 0, 1.0f)); }

// One reading for each frame mark, indexed by the mark's value and evenly spaced. At the 1 ns
// period used below, a million ticks make one millisecond. The start at 1000 does not matter, as
// only differences are used.
std::vector<std::optional<uint64_t>> marksEvery(uint64_t ticks) {
    std::vector<std::optional<uint64_t>> marks;
    for (size_t mark = 0; mark < kFrameMarkCount; ++mark) {
        marks.push_back(1000 + mark * ticks);
    }
    return marks;
}

TEST(FrameTimingTable, PassesAreSpansBetweenTheirMarks) {
    FrameTimingTable table({64, 1.0f});
    table.addGpuMarks(0.0, marksEvery(1000000));  // one millisecond between neighbouring marks
    EXPECT_DOUBLE_EQ(*table.gpu(GpuPass::Shadow).average(0.0), 1.0);
    EXPECT_DOUBLE_EQ(*table.gpu(GpuPass::Hud).average(0.0), 1.0);
    // The main pass spans the entities, sky box, ghost, fields, composite, upscale and HUD.
    EXPECT_DOUBLE_EQ(*table.gpu(GpuPass::Main).average(0.0), 7.0);
}

// A mark is where one pass ends and the next begins, so losing FieldsDone costs both the fields
// and the composite their time. The loss is counted as a missing sample. The main pass keeps its 7
// ms because it is measured between its own outer marks, not added up from its parts.
TEST(FrameTimingTable, AMissingMarkLeavesOnlyItsPassesWithoutTime) {
    FrameTimingTable table({64, 1.0f});
    std::vector<std::optional<uint64_t>> marks = marksEvery(1000000);
    marks[static_cast<size_t>(FrameMark::FieldsDone)].reset();
    table.addGpuMarks(0.0, marks);
    EXPECT_FALSE(table.gpu(GpuPass::Fields).average(0.0));
    EXPECT_FALSE(table.gpu(GpuPass::Composite).average(0.0));
    EXPECT_EQ(table.gpu(GpuPass::Fields).missing(0.0), 1u);
    EXPECT_DOUBLE_EQ(*table.gpu(GpuPass::Entities).average(0.0), 1.0);
    EXPECT_DOUBLE_EQ(*table.gpu(GpuPass::Main).average(0.0), 7.0);
}

// A scaled scene whose pass writes the glow's emission records its marks in another order: the
// scene's parts right after the shadow, the blur after the fields, then the enlargement and the HUD.
TEST(FrameTimingTable, PassesOfAFrameThatWritesTheEmissionInTheScenesPass) {
    FrameTimingTable table({64, 1.0f});
    // All marks start out empty; those not set below stay so, as in a frame that never records
    // them.
    std::vector<std::optional<uint64_t>> marks(kFrameMarkCount);
    const auto at = [&](FrameMark mark, double milliseconds) {
        marks[static_cast<size_t>(mark)] = static_cast<uint64_t>(milliseconds * 1e6);
    };
    at(FrameMark::FrameStart, 10.0);
    at(FrameMark::ShadowDone, 11.0);
    at(FrameMark::EntitiesDone, 13.0);
    at(FrameMark::SkyBoxDone, 14.0);
    at(FrameMark::GhostDone, 14.5);
    at(FrameMark::FieldsDone, 15.0);
    at(FrameMark::BlurDone, 19.0);
    at(FrameMark::UpscaleDone, 20.0);
    at(FrameMark::MainDone, 22.0);
    // A mark tells only when something ended, so the order must be passed along for the table to
    // know which mark a pass starts from. Here the blur runs from FieldsDone to BlurDone, 19 − 15
    // = 4 ms.
    table.addGpuMarks(0.0, marks, PassOrder::EmissionInScenePass);
    const auto milliseconds = [&](GpuPass pass) { return table.gpu(pass).average(0.0); };
    EXPECT_DOUBLE_EQ(*milliseconds(GpuPass::Shadow), 1.0);
    EXPECT_DOUBLE_EQ(*milliseconds(GpuPass::Entities), 2.0);
    EXPECT_DOUBLE_EQ(*milliseconds(GpuPass::SkyBox), 1.0);
    EXPECT_DOUBLE_EQ(*milliseconds(GpuPass::Ghost), 0.5);
    EXPECT_DOUBLE_EQ(*milliseconds(GpuPass::Fields), 0.5);
    EXPECT_DOUBLE_EQ(*milliseconds(GpuPass::Blur), 4.0);
    EXPECT_DOUBLE_EQ(*milliseconds(GpuPass::Upscale), 1.0);
    EXPECT_DOUBLE_EQ(*milliseconds(GpuPass::Hud), 2.0);
    // The scene's pass (4 ms) and the window's (3 ms), without the blur between them.
    EXPECT_DOUBLE_EQ(*milliseconds(GpuPass::Main), 7.0);
    // No emission pass, no composite of their own.
    EXPECT_FALSE(milliseconds(GpuPass::Emission));
    EXPECT_FALSE(milliseconds(GpuPass::Composite));
}

// The text for an absent row differs from an empty value, since a row may carry its whole message
// in its label and have nothing as its value.
std::string valueOf(const std::vector<TimingRow>& rows, const std::string& label) {
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const TimingRow& r) { return r.label == label; });
    return row == rows.end() ? "<no row>" : row->value;
}

TEST(FrameTimingTable, OverlayShowsFrameRateAndAveragesOfTheLastSecond) {
    FrameTimingTable table({64, 1.0f});
    table.addFrame(0.5, 20.0);
    table.addFrame(1.0, 30.0);
    table.addCpuPhase(1.0, CpuPhase::Physics, 1.25);
    table.addGpuMarks(1.0, marksEvery(2000000));
    const std::vector<TimingRow> rows = table.overlayRows(1.0);
    // Two frames of 20 and 30 ms average 25 ms, and 1000 / 25 is 40. Averaging the two rates, 50
    // and 33.3, would show 41.7.
    EXPECT_EQ(valueOf(rows, "frames per second"), "40.0");
    EXPECT_EQ(valueOf(rows, "frame ms"), "25.00");
    EXPECT_EQ(valueOf(rows, "shadow"), "2.00");
    EXPECT_EQ(valueOf(rows, "physics"), "1.25");
    EXPECT_EQ(valueOf(rows, "wait"), "n/a") << "a phase without samples";
}

TEST(FrameTimingTable, OverlaySaysSoWhenTheQueueHasNoTimestamps) {
    FrameTimingTable table({0, 1.0f});
    table.addGpuMarks(0.0, std::vector<std::optional<uint64_t>>(kFrameMarkCount));
    const std::vector<TimingRow> rows = table.overlayRows(0.0);
    // The notice is the row's label, so finding it with an empty value shows that it is there. It
    // takes the place of the rows for the GPU passes.
    EXPECT_EQ(valueOf(rows, "no valid timestamp bits on this queue"), "");
    EXPECT_EQ(valueOf(rows, "shadow"), "<no row>");
}

TEST(FrameTimingTable, RunReportCoversTheWholeRun) {
    FrameTimingTable table({64, 1.0f});
    for (int frame = 0; frame < 100; ++frame) {
        table.addFrame(frame * 0.01, 10.0);
        // The average is (50 × 1 + 50 × 3) / 100 = 2 ms. The hitch added after the loop brings no
        // wait sample, so it does not enter the division.
        table.addCpuPhase(frame * 0.01, CpuPhase::Wait, frame < 50 ? 1.0 : 3.0);
    }
    table.addFrame(1.0, 110.0);  // one hitch: the slowest 1 % of 101 frames are two
    std::ostringstream report;
    table.printRunReport(report);
    const std::string text = report.str();
    EXPECT_NE(text.find("TIMINGS: frames 101\n"), std::string::npos) << text;
    // The seconds are the sum of the frame times, 100 × 10 + 110 = 1110 ms, not the moment of the
    // last frame. The mean rate is 101 / 1.11 = 90.99, and the low one is 1000 / ((110 + 10) / 2)
    // = 16.67.
    EXPECT_NE(text.find("TIMINGS: seconds 1.110\n"), std::string::npos) << text;
    EXPECT_NE(text.find("TIMINGS: fps_mean 90.99\n"), std::string::npos) << text;
    EXPECT_NE(text.find("TIMINGS: fps_1pct_low 16.67\n"), std::string::npos) << text;
    EXPECT_NE(text.find("TIMINGS: cpu.wait 2.000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("TIMINGS: gpu.shadow none\n"), std::string::npos) << "no frame was timed on the GPU";
}

// The report's mean render scale counts each frame for its duration, and it names the slowest frames,
// the slowest first, with their step, scale and GPU passes.
TEST(FrameTimingTable, RunReportWeighsTheScaleByTimeAndListsTheSlowestFrames) {
    FrameTimingTable table({64, 1.0f});
    for (int frame = 0; frame < 12; ++frame) {
        // Given ahead of the frame's marks and time, so that the step and scale belong to the
        // frame that addFrame() then records.
        table.describeFrame(100 + frame, frame < 4 ? 0.3f : 0.6f);
        if (frame == 7) {
            table.addGpuMarks(frame * 0.1, marksEvery(2000000));
        }
        // Frames 0-3: 40 ms at 0.3; frames 4-11: 10 ms at 0.6, but frame 7 takes 50 ms.
        table.addFrame(frame * 0.1, frame < 4 ? 40.0 : (frame == 7 ? 50.0 : 10.0));
    }
    std::ostringstream report;
    table.printRunReport(report);
    const std::string text = report.str();
    // (4 × 40 × 0.3 + 7 × 10 × 0.6 + 50 × 0.6) / (160 + 70 + 50) = 120 / 280
    EXPECT_NE(text.find("TIMINGS: render_scale_mean 0.429\n"), std::string::npos) << text;
    // Frames are numbered from 1 in the report, so index 7 is frame 8, and its step is 100 + 7.
    // Its marks lie 2 ms apart, which gives every single pass 2.0. Counting each frame alike, the
    // mean scale above would be 0.5 and not 0.429.
    EXPECT_NE(text.find("TIMINGS: slowest 1: 50.0 ms, frame 8, step 107, scale 0.60, GPU ms shadow 2.0 emission 2.0"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("main 14.0 "), std::string::npos) << "the main pass spans seven marks: " << text;
    EXPECT_NE(text.find("TIMINGS: slowest 2: 40.0 ms, frame 1, step 100, scale 0.30, GPU ms shadow n/a"),
              std::string::npos)
        << "equally slow frames in their order, without the marks of another frame: " << text;
    // After the 50 ms frame come the four of 40 ms, then those of 10 ms in their order, indices 4,
    // 5, 6, 8 and 9. The tenth is therefore index 9, frame 10. Twelve frames were recorded, so the
    // list really is cut short.
    EXPECT_NE(text.find("TIMINGS: slowest 10: 10.0 ms, frame 10, step 109,"), std::string::npos) << text;
    EXPECT_EQ(text.find("TIMINGS: slowest 11:"), std::string::npos) << "ten at most";
}

TEST(FrameTimingTable, WithoutEveryFrameKeptTheOverlayStillHasTheFrameRate) {
    FrameTimingTable table({64, 1.0f});
    // Switched off before the first frame. The overlay reads the window of the last second and
    // goes on working, while the report counts the kept frames and so finds none.
    table.keepEveryFrame(false);
    table.addFrame(0.5, 20.0);
    table.addFrame(1.0, 30.0);
    EXPECT_EQ(valueOf(table.overlayRows(1.0), "frames per second"), "40.0");
    std::ostringstream report;
    table.printRunReport(report);
    EXPECT_NE(report.str().find("TIMINGS: frames 0\n"), std::string::npos) << report.str();
}

}  // namespace
