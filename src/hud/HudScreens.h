// The HUD's user interface, built on the current ImGui context: the playing screen with the health
// gauge and the objectives, or the won or lost screen. Needs a built font atlas and a display size,
// but no platform or renderer backend, so it runs without a window or a GPU.
#pragma once

#include "core/FrameTimeHistory.h"
#include "core/FrameTimingTable.h"
#include "hud/HudFonts.h"

#include <string>
#include <vector>

struct ImDrawData;

/// How a time compares with the best: the gap's colours, cool ahead and warm behind.
enum class HudTone { Plain, Ahead, Behind };

/// A line of the won screen in its tone.
struct HudLine {
    std::string text;
    HudTone tone = HudTone::Plain;
};

/// The time trial's texts.
struct HudRace {
    std::string clock;  ///< the course clock, at the top centre while flying; empty: none
    std::string gap;    ///< the gap to the ghost, under the clock; empty: none
    bool ahead = false; ///< the gap in a cool colour when ahead, in a warm one when behind
    bool paused = false;
    /// Under "You won!": the course time, the best and the difference, "New best!".
    std::vector<std::string> results;
    std::string course;  ///< the course and its best, in the top-left corner; empty: none
    std::string split;   ///< the last split, under the clock and the gap while flying; empty: none
    HudTone splitTone = HudTone::Plain;
    /// Under the results on the won screen: each split with its difference to the best's.
    std::vector<HudLine> splits;
};

/// The result line of a flight that beat the best, drawn in its own colour.
constexpr const char* kHudNewBest = "New best!";
/// The keys of the won and lost screens.
constexpr const char* kHudOutcomeKeys = "R: fly again  \u2022  Esc: quit";

/// The timing overlay's graph: the frames of the last seconds against the frame time aimed at.
struct HudFrameGraph {
    std::vector<FrameSample> frames;  ///< oldest first; none: no graph
    double windowSeconds = 3.0;       ///< the graph's width in time, the newest frame on the right
    double targetMilliseconds = 0.0;  ///< a line across at this height; 0 or less: none
};

/// What the HUD shows.
struct HudState {
    float health = 1.0f;  ///< fraction of the ship's health, 0 to 1
    bool lost = false;
    bool won = false;     ///< wins over `lost` when both are set
    /// The timing overlay in the top-left corner, over any screen; null or empty: none.
    const std::vector<TimingRow>* timings = nullptr;
    bool replay = false;  ///< a small "REPLAY" mark in the top-right corner: the ship flies a recording
    const HudRace* race = nullptr;  ///< null: no clock, gap or results
    /// Under the timing overlay's rows, shown only with them; null or without frames: none.
    const HudFrameGraph* frameGraph = nullptr;
    bool muted = false;  ///< a small "MUTED" mark in the top-right corner, under "REPLAY" when both
};

/// Flags of the full-window HUD window. Besides hiding every decoration, it must neither scroll
/// nor take mouse or keyboard input, since its content reaches past the window's edges.
int hudWindowFlags();

/// Name of the timing overlay's ImGui window.
constexpr const char* kTimingOverlayWindowName = "TimingOverlay";

/// One ImGui frame: NewFrame, the HUD window for `state`, Render. Returns the frame's draw data.
ImDrawData* buildHudFrame(const HudFonts& fonts, const HudState& state);
