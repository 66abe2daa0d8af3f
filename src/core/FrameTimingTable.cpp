/*
 * Turns raw GPU ticks and measured CPU times into milliseconds per pass, phase and frame, and
 * writes them out as overlay rows or as a run report. The order of the passes picks a table of
 * mark pairs; each pass's span goes into its window and into `lastPasses`, which the next
 * `addFrame` copies into the frame's record and then clears. A frame's marks and description must
 * therefore arrive before its `addFrame`. The overlay reads the windows' averages at a given time,
 * while the report reads their run averages and the lists of kept frames.
 */
#include "core/FrameTimingTable.h"

#include "core/TimestampSpan.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <utility>

namespace {

/// The time from one mark to another, plus (where `laterFrom` is not `Count`) from a later pair.
struct PassSpan {
    FrameMark from;
    FrameMark to;
    // `Count` stands for "no later pair", so a row with only two marks is a single span.
    FrameMark laterFrom = FrameMark::Count;
    FrameMark laterTo = FrameMark::Count;
};

// Indexed by GpuPass.
constexpr PassSpan kEmissionPassFirstSpans[kGpuPassCount] = {
    {FrameMark::FrameStart, FrameMark::ShadowDone},     {FrameMark::ShadowDone, FrameMark::EmissionDone},
    {FrameMark::EmissionDone, FrameMark::BlurDone},     {FrameMark::BlurDone, FrameMark::MainDone},
    {FrameMark::BlurDone, FrameMark::EntitiesDone},     {FrameMark::EntitiesDone, FrameMark::SkyBoxDone},
    {FrameMark::SkyBoxDone, FrameMark::GhostDone},      {FrameMark::GhostDone, FrameMark::FieldsDone},
    {FrameMark::FieldsDone, FrameMark::CompositeDone},
    {FrameMark::CompositeDone, FrameMark::UpscaleDone}, {FrameMark::UpscaleDone, FrameMark::MainDone}};

// The emission and the composite span marks such a frame never writes.
constexpr PassSpan kEmissionInScenePassSpans[kGpuPassCount] = {
    {FrameMark::FrameStart, FrameMark::ShadowDone},
    {FrameMark::EmissionDone, FrameMark::EmissionDone},
    {FrameMark::FieldsDone, FrameMark::BlurDone},
    {FrameMark::ShadowDone, FrameMark::FieldsDone, FrameMark::BlurDone, FrameMark::MainDone},
    {FrameMark::ShadowDone, FrameMark::EntitiesDone},
    {FrameMark::EntitiesDone, FrameMark::SkyBoxDone},
    {FrameMark::SkyBoxDone, FrameMark::GhostDone},
    {FrameMark::GhostDone, FrameMark::FieldsDone},
    {FrameMark::CompositeDone, FrameMark::CompositeDone},
    {FrameMark::BlurDone, FrameMark::UpscaleDone},
    {FrameMark::UpscaleDone, FrameMark::MainDone}};

// Indexed by `GpuPass`, so the order must follow the enum. The names also end up in the report's
// keys, which must stay free of blanks.
const char* const kGpuPassNames[kGpuPassCount] = {"shadow",         "emission",     "blur",       "main",
                                                   "main.entities",  "main.sky",     "main.ghost", "main.fields",
                                                   "main.composite", "main.upscale", "main.hud"};
const char* const kCpuPhaseNames[kCpuPhaseCount] = {"wait",    "physics", "input",     "scene",           "hud",
                                                    "uniforms", "acquire", "recording", "submit_and_wait", "present"};

// Text is cut at 31 characters, the buffer's size less the terminator.
std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The overlay's form of a figure: two decimals, or "n/a" where no average exists.
std::string milliseconds(const std::optional<double>& value) { return value ? fixed(*value, 2) : "n/a"; }

// The report's form, which writes "none" for a missing average.
std::string orNone(const std::optional<double>& value, int decimals) { return value ? fixed(*value, decimals) : "none"; }

}  // namespace

// The pass indexes the array unchecked, so `Count` must not be passed.
const char* gpuPassName(GpuPass pass) { return kGpuPassNames[static_cast<size_t>(pass)]; }
const char* cpuPhaseName(CpuPhase phase) { return kCpuPhaseNames[static_cast<size_t>(phase)]; }

FrameTimingTable::FrameTimingTable(TimestampFormat format, double windowSeconds)
    : format(format), frameWindow(windowSeconds) {
    // The arrays begin with default-built windows; filling them gives each one the requested
    // length.
    gpuWindows.fill(TimingWindow(windowSeconds));
    cpuWindows.fill(TimingWindow(windowSeconds));
}

void FrameTimingTable::addGpuMarks(double now, const std::vector<std::optional<uint64_t>>& ticks, PassOrder order) {
    const PassSpan* spans = order == PassOrder::EmissionInScenePass ? kEmissionInScenePassSpans : kEmissionPassFirstSpans;
    // Milliseconds between two marks, or empty when either is missing. A vector shorter than the
    // mark list is allowed: marks past its end count as missing.
    const auto between = [&](FrameMark fromMark, FrameMark toMark) -> std::optional<double> {
        const auto from = static_cast<size_t>(fromMark);
        const auto to = static_cast<size_t>(toMark);
        if (from >= ticks.size() || to >= ticks.size() || !ticks[from] || !ticks[to]) {
            return std::nullopt;
        }
        return timestampSpanMilliseconds(*ticks[from], *ticks[to], format.validBits, format.periodNanoseconds);
    };
    for (size_t pass = 0; pass < kGpuPassCount; ++pass) {
        const PassSpan& passSpan = spans[pass];
        std::optional<double> span = between(passSpan.from, passSpan.to);
        // Only the main pass of `EmissionInScenePass` has a second pair: 4 ms from shadow to
        // fields and 1.5 ms from blur to the end give 5.5 ms, with the blur between them left out.
        // If the later pair is missing the whole pass is, since half a sum would look like a fast
        // pass.
        if (span && passSpan.laterFrom != FrameMark::Count) {
            const std::optional<double> later = between(passSpan.laterFrom, passSpan.laterTo);
            span = later ? std::optional<double>(*span + *later) : std::nullopt;
        }
        gpuWindows[pass].add(now, span);
        // Held for the `addFrame` that closes this frame; a second call before it replaces these
        // values.
        lastPasses[pass] = span;
    }
}

void FrameTimingTable::addCpuPhase(double now, CpuPhase phase, double milliseconds) {
    cpuWindows[static_cast<size_t>(phase)].add(now, milliseconds);
}

void FrameTimingTable::addFrame(double now, double milliseconds) {
    frameWindow.add(now, milliseconds);
    frameHistory.add(now, milliseconds);
    // Both lists grow together or not at all, because the report uses one index for a frame's
    // duration and its record.
    if (keepFrames) {
        frameMilliseconds.push_back(milliseconds);
        frameRecords.push_back({nextStep, nextScale, lastPasses});
    }
    // Cleared even when frames are not kept, so that a frame without marks shows no passes instead
    // of the previous frame's. The step and scale are not cleared and hold until the next
    // `describeFrame`.
    lastPasses.fill(std::nullopt);
}

std::vector<TimingRow> FrameTimingTable::overlayRows(double now) const {
    std::vector<TimingRow> rows;
    const std::optional<double> frameTime = frameWindow.average(now);
    // The rate comes from the average duration: 16.7 ms gives 59.9. A missing or zero average
    // gives "n/a" and avoids the division.
    rows.push_back({"frames per second", frameTime && *frameTime > 0.0 ? fixed(1000.0 / *frameTime, 1) : "n/a"});
    rows.push_back({"frame ms", milliseconds(frameTime)});
    rows.push_back({"GPU ms", ""});
    // Without valid bits no span can be measured, so one row explains that in place of a column of
    // "n/a".
    if (format.validBits == 0) {
        rows.push_back({"no valid timestamp bits on this queue", ""});
    } else {
        for (size_t pass = 0; pass < kGpuPassCount; ++pass) {
            rows.push_back({kGpuPassNames[pass], milliseconds(gpuWindows[pass].average(now))});
        }
    }
    rows.push_back({"CPU ms", ""});
    for (size_t phase = 0; phase < kCpuPhaseCount; ++phase) {
        rows.push_back({kCpuPhaseNames[phase], milliseconds(cpuWindows[phase].average(now))});
    }
    return rows;
}

void FrameTimingTable::printRunReport(std::ostream& out) const {
    // Sums only the kept frames, so with none kept the total is 0 and the figures divided by it
    // print "none".
    const double total = std::accumulate(frameMilliseconds.begin(), frameMilliseconds.end(), 0.0);
    out << "TIMINGS: frames " << frameMilliseconds.size() << std::endl;
    out << "TIMINGS: seconds " << fixed(total / 1000.0, 3) << std::endl;
    // Frames over total time, not the mean of the single rates: frames of 10 ms and 30 ms give
    // 2000 / 40 = 50, where averaging 100 and 33.3 would give 66.7.
    out << "TIMINGS: fps_mean " << (total > 0.0 ? fixed(1000.0 * frameMilliseconds.size() / total, 2) : "none")
        << std::endl;
    out << "TIMINGS: fps_1pct_low " << fixed(lowFramesPerSecond(frameMilliseconds, 0.01), 2) << std::endl;
    out << "TIMINGS: timestamp_valid_bits " << format.validBits << std::endl;
    for (size_t pass = 0; pass < kGpuPassCount; ++pass) {
        out << "TIMINGS: gpu." << kGpuPassNames[pass] << " " << orNone(gpuWindows[pass].runAverage(), 3) << std::endl;
    }
    for (size_t phase = 0; phase < kCpuPhaseCount; ++phase) {
        out << "TIMINGS: cpu." << kCpuPhaseNames[phase] << " " << orNone(cpuWindows[phase].runAverage(), 3)
            << std::endl;
    }
    // The scale the run was mostly seen at: each frame counts for as long as it stayed on screen.
    double weightedScale = 0.0;
    for (size_t frame = 0; frame < frameRecords.size(); ++frame) {
        // For example, 10 ms at scale 1 and 30 ms at scale 0.5 give (10 + 15) / 40 = 0.625.
        weightedScale += frameMilliseconds[frame] * frameRecords[frame].scale;
    }
    out << "TIMINGS: render_scale_mean " << (total > 0.0 ? fixed(weightedScale / total, 3) : "none") << std::endl;
    printSlowestFrames(out, 10);
}

void FrameTimingTable::printSlowestFrames(std::ostream& out, size_t count) const {
    // Frame indices are sorted instead of the durations, so both lists stay in run order and an
    // index still finds its record.
    std::vector<size_t> order(frameMilliseconds.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // A run shorter than `count` lists all its frames; `partial_sort` must not be given a middle
    // past the end.
    count = std::min(count, order.size());
    // The slowest first; of equally slow frames the earlier.
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), order.end(),
                      [this](size_t a, size_t b) {
                          // The index has to break ties because `partial_sort` does not keep equal
                          // elements in order.
                          return frameMilliseconds[a] != frameMilliseconds[b] ? frameMilliseconds[a] > frameMilliseconds[b]
                                                                              : a < b;
                      });
    for (size_t rank = 0; rank < count; ++rank) {
        const size_t frame = order[rank];
        const FrameRecord& record = frameRecords[frame];
        // Ranks and frame numbers are printed from 1, while the lists count from 0.
        out << "TIMINGS: slowest " << rank + 1 << ": " << fixed(frameMilliseconds[frame], 1) << " ms, frame "
            << frame + 1 << ", step " << record.step << ", scale " << fixed(record.scale, 2) << ", GPU ms";
        for (size_t pass = 0; pass < kGpuPassCount; ++pass) {
            out << " " << kGpuPassNames[pass] << " " << (record.gpu[pass] ? fixed(*record.gpu[pass], 1) : "n/a");
        }
        out << std::endl;
    }
}
