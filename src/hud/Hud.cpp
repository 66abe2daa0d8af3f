#include "hud/Hud.h"

#include "hud/HudBackends.h"
#include "hud/HudScreens.h"
#include "vulkan/Vulkan.h"

#include <imgui.h>
#include <backends/imgui_impl_vulkan.h>

namespace {
const char* const kFontDirectory = "assets/fonts";
}

Hud::Hud(GLFWwindow* window, VulkanContext* vulkan) : window(window), vulkan(vulkan) {
    // Before anything is set up, so a missing font leaves nothing to undo.
    requireHudFontFiles(kFontDirectory);

    ImGui::CreateContext();
    // The game writes no files; ImGui would save window settings into the working folder.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();

    initHudBackends(window, *vulkan);
    fonts = addHudFonts(*ImGui::GetIO().Fonts, kFontDirectory);
    buildHudFontAtlas(*ImGui::GetIO().Fonts, fonts);
    uploadHudFontTexture(*vulkan);
}

Hud::~Hud() {
    // ImGui's pipeline, buffers and font image go now; the last frame must be done with them.
    vkDeviceWaitIdle(vulkan->device);
    shutdownHudBackends();
    ImGui::DestroyContext();
}

void Hud::update() {
    beginHudBackendFrame(vulkan->extent());
    drawData = buildHudFrame(fonts, HudState{health, lost, won, &timingRows, replay, &race, &frameGraph, muted});
}

void Hud::draw(VkCommandBuffer commandBuffer) {
    if (drawData != nullptr) {
        ImGui_ImplVulkan_RenderDrawData(drawData, commandBuffer);
    }
}
