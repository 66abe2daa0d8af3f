// An ImGui context with the HUD's fonts and a built atlas (outlines baked), but no platform or renderer backend:
// enough to build the HUD's frames and read their draw data.
#pragma once

#include "hud/HudFonts.h"
#include "hud/HudScreens.h"

#include "HudDrawDataReader.h"

#include <imgui.h>

#include <gtest/gtest.h>

#include <filesystem>

class HudFrameTest : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(VORN_FONT_DIR) / "font_awesome_outline.otf")) {
            GTEST_SKIP() << "HUD fonts missing from " << VORN_FONT_DIR << ": run scripts/fetch-fonts.sh";
        }
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        ImGui::StyleColorsDark();
        fonts = addHudFonts(*io.Fonts, VORN_FONT_DIR);
        buildHudFontAtlas(*io.Fonts, fonts);
    }

    void TearDown() override {
        if (context != nullptr) ImGui::DestroyContext(context);
    }

    /// One frame at the given display size; the picture it draws.
    hud_test::Picture frame(const HudState& state, ImVec2 displaySize = ImVec2(800.0f, 800.0f)) {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = displaySize;
        io.DeltaTime = 1.0f / 60.0f;
        const ImDrawData* drawData = buildHudFrame(fonts, state);
        return hud_test::readDrawData(*drawData, *io.Fonts);
    }

    /// The size of `text` in `font`, as the HUD measures it.
    static ImVec2 textSize(ImFont* font, const char* text) {
        return font->CalcTextSizeA(font->FontSize, 1e9f, 0.0f, text);
    }

    ImGuiContext* context = nullptr;
    HudFonts fonts;
};
