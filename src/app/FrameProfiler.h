// Measures the frame while it runs: the CPU phases with a steady clock, the GPU passes with
// timestamps in the frame's command buffer. GPU marks are recorded only while someone looks (the
// F7 overlay or the report at exit), since on a software rasteriser each mark costs a flush.
#pragma once

#include "core/FrameTimingTable.h"
#include "vulkan/FrameUploads.h"
#include "vulkan/GpuTimestamps.h"

#include <array>
#include <memory>

#include <chrono>
#include <ostream>
#include <vector>

#include <vulkan/vulkan.h>

class VulkanContext;

class FrameProfiler {
public:
    explicit FrameProfiler(const VulkanContext& context);

    /// Whether this frame's command buffer gets timestamp marks.
    void setGpuTiming(bool enabled) { gpuTiming = enabled; }
    /// The order the frames record their passes in, which decides what each pass's time spans.
    void setPassOrder(PassOrder order) { passOrder = order; }
    /// Keeps every frame's duration for `printRunReport`; only a run that prints it needs them.
    void keepEveryFrame(bool keep) {
        keepFrames = keep;
        timings.keepEveryFrame(keep);
    }
    /// Starts the run the report covers afresh: the frames so far were loading (warm-up frames).
    void startRun();
    bool gpuTimingEnabled() const { return gpuTiming; }

    /// The start of the frame: the time its first phase is measured from.
    void beginFrame();
    /// The phase ending now, measured from the end of the previous one.
    void endPhase(CpuPhase phase);

    /// Resets the marks of the frame recorded into slot `slot`; outside any render pass, before
    /// the first mark of the frame.
    void resetMarks(VkCommandBuffer commandBuffer, uint32_t slot);
    void mark(VkCommandBuffer commandBuffer, FrameMark mark);
    /// The frame last recorded into slot `slot` has completed on the GPU: its marks are read.
    void slotFinished(uint32_t slot);
    /// After the frame is presented: records its duration, with the physics step it showed and
    /// the scene's scale. Its GPU marks come once its slot has finished (a frame later).
    void endFrame(uint64_t step, float renderScale);
    /// Leaves the time since the last `endFrame` out of the next frame's duration: work between
    /// frames that is no part of playing, such as saving a screenshot.
    void leaveOutTimeSinceFrameEnd() { previousFrameEnd = Clock::now(); }

    /// The overlay's rows over the last second.
    std::vector<TimingRow> overlayRows() const;
    /// The frames of the last few seconds, for the overlay's graph.
    std::vector<FrameSample> recentFrames() const;
    /// The whole run: frame rate, passes, phases, then start-up time and peak resident memory.
    void printRunReport(std::ostream& out) const;
    /// Seconds from the process's start to the first presented frame; recorded by `firstFramePresented`.
    void firstFramePresented();

    const FrameTimingTable& table() const { return timings; }
    /// The GPU time, from its first mark to its last, of the last frame that finished, when it
    /// was marked and the queue has timestamps; otherwise the CPU's wait for the work submitted.
    double lastGpuMilliseconds() const { return lastGpu; }
    /// The last frame's whole duration, from the end of the frame before.
    double lastFrameMilliseconds() const { return lastFrame; }

private:
    using Clock = std::chrono::steady_clock;
    double seconds(Clock::time_point time) const;

    /// One pool a frame slot, read once that slot's frame has finished.
    std::array<std::unique_ptr<GpuTimestamps>, kFramesInFlight> timestamps;
    FrameTimingTable timings;
    bool gpuTiming = false;
    std::array<bool, kFramesInFlight> slotMarked{};
    uint32_t markingSlot = 0;
    PassOrder passOrder = PassOrder::EmissionPassFirst;
    Clock::time_point origin;
    Clock::time_point phaseStart;
    Clock::time_point previousFrameEnd;
    bool hasPreviousFrame = false;
    double startUpSeconds = -1.0;
    double lastGpu = 0.0;
    double lastFrame = 0.0;
    double lastSubmitAndWait = 0.0;
    double cpuSecondsAtFirstFrame = 0.0;
    bool keepFrames = true;
};
