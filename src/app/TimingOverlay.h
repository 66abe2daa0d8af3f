// The timing overlay (F7): the profiler's rows with the scene's scale, and the graph of the last
// frames against the frame time aimed at.
#pragma once

#include "app/FrameProfiler.h"
#include "hud/HudScreens.h"

#include <cstdint>
#include <vector>

/// The overlay's rows, with the scene's current `renderScale`.
std::vector<TimingRow> timingOverlayRows(const FrameProfiler& profiler, float renderScale);
/// The graph of the last frames, against 1 / `aimedFrameRate` seconds.
HudFrameGraph timingOverlayGraph(const FrameProfiler& profiler, int32_t aimedFrameRate);
