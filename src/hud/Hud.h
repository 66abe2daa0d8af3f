// The head-up display: a health gauge and the objectives while the game runs, "You won!" or
// "You lost :(" once it is decided. Drawn with Dear ImGui, last in the main render pass.
#pragma once

#include "core/FrameTimingTable.h"
#include "hud/HudFonts.h"
#include "hud/HudScreens.h"

#include <GLFW/glfw3.h>
#include <vulkan/vulkan.h>

#include <utility>
#include <vector>

class VulkanContext;
struct ImDrawData;

class Hud {
public:
    /// Creates ImGui's context on `window` (after the `Controls`, whose callbacks stay chained)
    /// and uploads the fonts; a missing font file is fatal.
    Hud(GLFWwindow* window, VulkanContext* vulkan);
    ~Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    /// Builds this frame's user interface; call once per frame before recording.
    void update();
    /// Records the frame's user interface into `commandBuffer`, inside the main render pass.
    void draw(VkCommandBuffer commandBuffer);

    /// The timing overlay's rows for the next `update`; none hides the overlay.
    void setTimingRows(std::vector<TimingRow> rows) { timingRows = std::move(rows); }
    /// The graph under the timing overlay's rows for the next `update`; drawn only with the rows.
    void setFrameGraph(HudFrameGraph graph) { frameGraph = std::move(graph); }
    void setHealth(float fraction) { health = fraction; }
    void setLost(bool value) { lost = value; }
    void setWon(bool value) { won = value; }
    /// Marks the screen while the ship flies a recorded flight.
    void setReplay(bool value) { replay = value; }
    /// Marks the screen while the sound is muted.
    void setMuted(bool value) { muted = value; }
    /// The time trial's texts for the next `update`.
    void setRace(HudRace value) { race = std::move(value); }

    float getHealth() const { return health; }
    bool isLost() const { return lost; }
    bool isWon() const { return won; }

private:
    GLFWwindow* window;     ///< not owned
    VulkanContext* vulkan;  ///< not owned
    ImDrawData* drawData = nullptr;
    HudFonts fonts;
    std::vector<TimingRow> timingRows;
    HudFrameGraph frameGraph;
    float health = 1.0f;  ///< fraction of the ship's health, 0 to 1
    bool lost = false;
    bool won = false;
    bool replay = false;
    bool muted = false;
    HudRace race;
};
