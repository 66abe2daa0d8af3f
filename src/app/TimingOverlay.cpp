/*
 * Both functions copy the profiler's current figures into new values for the HUD and keep nothing
 * between calls.
 */
#include "app/TimingOverlay.h"

#include <iomanip>
#include <sstream>

std::vector<TimingRow> timingOverlayRows(const FrameProfiler& profiler, float renderScale) {
    std::vector<TimingRow> rows = profiler.overlayRows();
    std::ostringstream scale;
    // Always two decimals: 0.5 reads "0.50".
    scale << std::fixed << std::setprecision(2) << renderScale;
    rows.push_back({"render scale", scale.str()});
    return rows;
}

HudFrameGraph timingOverlayGraph(const FrameProfiler& profiler, int32_t aimedFrameRate) {
    HudFrameGraph graph;
    graph.frames = profiler.recentFrames();
    graph.windowSeconds = profiler.table().history().windowSeconds();
    // A rate of 60 gives about 16.67 ms; zero would give no finite target.
    graph.targetMilliseconds = 1000.0 / static_cast<double>(aimedFrameRate);
    return graph;
}
