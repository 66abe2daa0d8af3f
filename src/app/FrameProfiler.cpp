/*
 * Times frames on two tracks and feeds both into one `FrameTimingTable`, with sample times in
 * seconds since the profiler was built. On the CPU track, `beginFrame` sets a starting point that
 * each `endPhase` measures from and then moves on. On the GPU track, `resetMarks` picks the slot
 * that later `mark` calls write to, and `slotFinished` reads that slot's pool, so it must come
 * after the GPU has completed that slot's frame. `endFrame` closes the loop by measuring from one
 * frame's end to the next, and the run report adds figures the kernel keeps for the whole process.
 */
#include "app/FrameProfiler.h"

#include "vulkan/Vulkan.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace {

/// Seconds since this process was started by the kernel (its start time in /proc, in clock ticks
/// of the boot-time clock); negative when it cannot be read.
double secondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name (field 2) may hold blanks; the fields after its closing parenthesis do not.
    const size_t nameEnd = text.rfind(')');
    // An unreadable file leaves `text` empty, so it ends here as well.
    if (nameEnd == std::string::npos) {
        return -1.0;
    }
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string field;
    unsigned long long startTicks = 0;
    // Field 22 is the start time; field 3 is the first after the name.
    for (int number = 3; number <= 22 && fields >> field; ++number) {
        if (number == 22) {
            startTicks = std::stoull(field);
        }
    }
    timespec now{};
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    // `startTicks` is still 0 when the text held fewer than 22 fields.
    if (startTicks == 0 || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return -1.0;
    }
    const double uptime = static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
    // With 100 ticks per second, a start at tick 499900 is 4999.0 s after boot; at an uptime of
    // 5000.25 s the result is 1.25 s.
    return uptime - static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
}

/// CPU seconds used by every thread of the process so far (the software rasteriser's included).
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + 1e-6 * static_cast<double>(time.tv_usec);
    };
    // User and system time are summed over threads, so this can grow faster than the wall clock.
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double peakResidentMebibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kibibytes on Linux
}

}  // namespace

namespace {

std::array<std::unique_ptr<GpuTimestamps>, kFramesInFlight> timestampPools(const VulkanContext& context) {
    std::array<std::unique_ptr<GpuTimestamps>, kFramesInFlight> pools;
    for (auto& pool : pools) {
        pool = std::make_unique<GpuTimestamps>(context.device, context.physicalDevice, context.queueFamilyIndex,
                                               static_cast<uint32_t>(kFrameMarkCount));
    }
    return pools;
}

}  // namespace

// The initialisers read earlier members, so `timestamps` must stay declared before `timings`, and
// `origin` before `phaseStart`. Every pool is made for the same device and queue family, so the
// first one's tick properties serve for all.
FrameProfiler::FrameProfiler(const VulkanContext& context)
    : timestamps(timestampPools(context)),
      timings({timestamps[0]->validBits(), timestamps[0]->periodNanoseconds()}),
      origin(Clock::now()),
      phaseStart(origin) {}

double FrameProfiler::seconds(Clock::time_point time) const {
    return std::chrono::duration<double>(time - origin).count();
}

void FrameProfiler::beginFrame() { phaseStart = Clock::now(); }

void FrameProfiler::endPhase(CpuPhase phase) {
    const Clock::time_point now = Clock::now();
    const double milliseconds = std::chrono::duration<double, std::milli>(now - phaseStart).count();
    timings.addCpuPhase(seconds(now), phase, milliseconds);
    if (phase == CpuPhase::SubmitAndWait) {
        lastSubmitAndWait = milliseconds;
    }
    // Reusing `now` leaves no gap between phases: the bookkeeping above counts towards the next
    // one.
    phaseStart = now;
}

void FrameProfiler::resetMarks(VkCommandBuffer commandBuffer, uint32_t slot) {
    markingSlot = slot % kFramesInFlight;
    // The switch is latched for the slot here. `mark` and `slotFinished` ask the latch, so
    // flipping `gpuTiming` in mid-frame cannot put marks into a pool that was not reset.
    slotMarked[markingSlot] = gpuTiming;
    if (gpuTiming) {
        timestamps[markingSlot]->reset(commandBuffer);
    }
}

void FrameProfiler::mark(VkCommandBuffer commandBuffer, FrameMark mark) {
    if (slotMarked[markingSlot]) {
        timestamps[markingSlot]->mark(commandBuffer, static_cast<uint32_t>(mark));
    }
}

void FrameProfiler::slotFinished(uint32_t slot) {
    const uint32_t finished = slot % kFramesInFlight;
    lastGpu = lastSubmitAndWait;
    // Clearing the latch means a recording is read once; a slot not yet recorded, as in the first
    // frames, stops here too.
    if (!std::exchange(slotMarked[finished], false)) {
        return;
    }
    const GpuTimestamps& pool = *timestamps[finished];
    const std::vector<std::optional<uint64_t>> ticks = pool.read();
    timings.addGpuMarks(seconds(Clock::now()), ticks, passOrder);
    const auto first = static_cast<size_t>(FrameMark::FrameStart);
    const auto last = static_cast<size_t>(FrameMark::MainDone);
    if (last < ticks.size() && ticks[first] && ticks[last]) {
        const std::optional<double> span =
            timestampSpanMilliseconds(*ticks[first], *ticks[last], pool.validBits(), pool.periodNanoseconds());
        // If either mark or the span has no value, the CPU's wait set above stands.
        lastGpu = span.value_or(lastGpu);
    }
}

void FrameProfiler::endFrame(uint64_t step, float renderScale) {
    const Clock::time_point now = Clock::now();
    timings.describeFrame(step, renderScale);
    // The first frame has no earlier end to measure from, so it adds no duration.
    if (hasPreviousFrame) {
        lastFrame = std::chrono::duration<double, std::milli>(now - previousFrameEnd).count();
        timings.addFrame(seconds(now), lastFrame);
    }
    previousFrameEnd = now;
    hasPreviousFrame = true;
}

std::vector<TimingRow> FrameProfiler::overlayRows() const { return timings.overlayRows(seconds(Clock::now())); }

std::vector<FrameSample> FrameProfiler::recentFrames() const {
    return timings.history().recent(seconds(Clock::now()));
}

void FrameProfiler::startRun() {
    timings = FrameTimingTable({timestamps[0]->validBits(), timestamps[0]->periodNanoseconds()});
    // The new table has lost the choice made in `keepEveryFrame`, so it is applied again.
    timings.keepEveryFrame(keepFrames);
    cpuSecondsAtFirstFrame = processCpuSeconds();
}

void FrameProfiler::firstFramePresented() {
    startUpSeconds = secondsSinceProcessStart();
    // Moves the baseline from `startRun` forward, leaving the first frame's own CPU cost out of
    // the average.
    cpuSecondsAtFirstFrame = processCpuSeconds();
}

void FrameProfiler::printRunReport(std::ostream& out) const {
    timings.printRunReport(out);
    char line[64];
    std::snprintf(line, sizeof line, "%.3f", startUpSeconds);
    out << "TIMINGS: startup_seconds " << (startUpSeconds >= 0.0 ? line : "none") << std::endl;
    // Less disturbed by other work on the machine than the frame rate: what the frames cost.
    const size_t frames = timings.frame().runSamples();
    // For example, 3 s of CPU time over 600 frames prints 5.00; without frames the division is
    // skipped and 0.00 printed.
    std::snprintf(line, sizeof line, "%.2f",
                  frames > 0 ? 1000.0 * (processCpuSeconds() - cpuSecondsAtFirstFrame) / static_cast<double>(frames)
                             : 0.0);
    out << "TIMINGS: process_cpu_ms_per_frame " << line << std::endl;
    std::snprintf(line, sizeof line, "%.1f", peakResidentMebibytes());
    out << "TIMINGS: peak_rss_mib " << line << std::endl;
}
