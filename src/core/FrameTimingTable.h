// What the frame's timings add up to: the GPU time of every pass (spans between timestamp marks),
// the CPU time of every phase of the frame and the frame's own duration, each over the last
// second (the F7 overlay) and over the whole run (the benchmark's report at exit).
#pragma once

#include "core/FrameTimeHistory.h"
#include "core/TimingWindow.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

/// The points of the frame's command buffer where the GPU writes a timestamp, in recording order
/// (that of `PassOrder::EmissionPassFirst`).
enum class FrameMark : uint32_t {
    FrameStart,
    ShadowDone,
    EmissionDone,
    BlurDone,
    EntitiesDone,
    SkyBoxDone,
    GhostDone,  ///< the time trial's ghost (at once after the sky box when there is none)
    FieldsDone,
    CompositeDone,
    UpscaleDone,  ///< the scene enlarged onto the window (right after the composite at full scale)
    MainDone,
    Count
};

/// The timed GPU work: the passes, then the parts of the main pass in their order.
enum class GpuPass { Shadow, Emission, Blur, Main, Entities, SkyBox, Ghost, Fields, Composite, Upscale, Hud, Count };

/// The order of the frame's passes, which decides the marks each pass spans.
enum class PassOrder {
    /// Shadow, emission, blur, then the main pass: the scene (its parts up to the fields), the
    /// glow's composite, the enlargement, the HUD.
    EmissionPassFirst,
    /// Shadow, the scene's pass writing the emission as it shades (up to the fields), the blur, then
    /// the window's pass: the enlargement adding the glow, the HUD. No emission pass, no composite
    /// (their marks are not written), and the main pass is the scene's pass and the window's
    /// together, without the blur between them.
    EmissionInScenePass,
};

/// The frame's phases on the CPU, in frame order.
enum class CpuPhase { Wait, Physics, Input, Scene, Hud, Uniforms, Acquire, Recording, SubmitAndWait, Present, Count };

constexpr size_t kFrameMarkCount = static_cast<size_t>(FrameMark::Count);
constexpr size_t kGpuPassCount = static_cast<size_t>(GpuPass::Count);
constexpr size_t kCpuPhaseCount = static_cast<size_t>(CpuPhase::Count);

const char* gpuPassName(GpuPass pass);
const char* cpuPhaseName(CpuPhase phase);

/// One row of the overlay: a label and its figure; a row without figure is a heading.
struct TimingRow {
    std::string label;
    std::string value;
};

class FrameTimingTable {
public:
    /// How the GPU's timestamps are to be read.
    struct TimestampFormat {
        uint32_t validBits = 0;  ///< 0: the queue writes no timestamps
        float periodNanoseconds = 1.0f;
    };

    explicit FrameTimingTable(TimestampFormat format, double windowSeconds = 1.0);

    /// The raw ticks of this frame's marks (empty where a mark has no result), taken at `now`, of a
    /// frame recorded in `order`. A pass whose marks are not all there counts as missing.
    void addGpuMarks(double now, const std::vector<std::optional<uint64_t>>& ticks,
                     PassOrder order = PassOrder::EmissionPassFirst);
    void addCpuPhase(double now, CpuPhase phase, double milliseconds);
    /// What the next `addFrame` drew: the physics step it showed and the scene's render scale.
    void describeFrame(uint64_t step, float renderScale) {
        nextStep = step;
        nextScale = renderScale;
    }
    /// The frame's whole duration, from the end of the previous frame; also into the history.
    /// With every frame kept, its step, scale and GPU passes (the last `addGpuMarks`) go along.
    void addFrame(double now, double milliseconds);
    /// Whether every frame's duration is kept for the run report's slowest share (on by default);
    /// a run without the report need not grow the list.
    void keepEveryFrame(bool keep) { keepFrames = keep; }

    /// The overlay's rows: frame rate, GPU passes and CPU phases averaged over the last second.
    std::vector<TimingRow> overlayRows(double now) const;
    /// The whole run as "TIMINGS: <key> <value>" lines, keys without blanks.
    void printRunReport(std::ostream& out) const;

    const TimingWindow& gpu(GpuPass pass) const { return gpuWindows[static_cast<size_t>(pass)]; }
    const TimingWindow& cpu(CpuPhase phase) const { return cpuWindows[static_cast<size_t>(phase)]; }
    const TimingWindow& frame() const { return frameWindow; }
    /// The last seconds of frame durations, for the overlay's graph.
    const FrameTimeHistory& history() const { return frameHistory; }

private:
    TimestampFormat format;
    std::array<TimingWindow, kGpuPassCount> gpuWindows;
    std::array<TimingWindow, kCpuPhaseCount> cpuWindows;
    TimingWindow frameWindow;
    FrameTimeHistory frameHistory;
    bool keepFrames = true;
    std::vector<double> frameMilliseconds;  ///< every frame of the run, for the slowest share
    /// What the report says of a frame besides its duration.
    struct FrameRecord {
        uint64_t step = 0;
        float scale = 1.0f;
        std::array<std::optional<double>, kGpuPassCount> gpu{};
    };
    std::vector<FrameRecord> frameRecords;  ///< beside `frameMilliseconds`
    std::array<std::optional<double>, kGpuPassCount> lastPasses{};
    uint64_t nextStep = 0;
    float nextScale = 1.0f;
    /// The report's lines of the slowest frames, the slowest first.
    void printSlowestFrames(std::ostream& out, size_t count) const;
};
