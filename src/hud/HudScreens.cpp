#include "hud/HudScreens.h"

#include <imgui.h>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const char* const kWindowName = "HealthBarWindow";

constexpr float kGaugeInset = 70.0f;  // from the right and bottom edges to the gauge's centre
constexpr float kGaugeRadius = 50.0f;
constexpr int kGaugeSegments = 64;  // for the whole ring; an arc gets its share
constexpr float kHealthThickness = 13.0f;
constexpr float kTrackThickness = 8.0f;
const ImVec4 kHealthColor(0.0f, 0.4f, 1.0f, 1.0f);
const ImVec4 kTrackColor(0.0f, 0.4f, 1.0f, 0.3f);

// Every text gets a thin dark outline: itself in this colour one pixel off in the eight directions,
// under the text, so that it reads over bright surfaces and the glow as well as over space. The
// outline fonts' glyphs are those eight copies baked into one, so an outline is one text draw.
const ImVec4 kOutlineColor(0.0f, 0.0f, 0.0f, 1.0f);  // opaque: no light shows through it
// The least distance from a text to the window's right edge, its outline included.
constexpr float kEdgeMargin = 4.0f;

constexpr float kOverlayInset = 10.0f;
constexpr float kOverlayBackgroundAlpha = 0.75f;
constexpr float kOverlayValueWidth = 70.0f;  // the figures' column
const ImVec4 kOverlayHeadingColor(0.4f, 0.7f, 1.0f, 1.0f);

// The graph of the last frames under the overlay's rows: the newest frame at the right edge.
constexpr float kFrameGraphWidth = 200.0f;
constexpr float kFrameGraphHeight = 60.0f;
constexpr float kFrameLineThickness = 1.5f;
const ImVec4 kFrameGraphBackground(0.0f, 0.0f, 0.0f, 0.5f);
const ImVec4 kFrameLineColor(1.0f, 0.8f, 0.25f, 1.0f);
const ImVec4 kTargetLineColor(0.35f, 0.9f, 0.45f, 1.0f);

// The time trial: the clock at the top centre, the gap to the ghost under it.
constexpr float kClockTop = 14.0f;
constexpr float kGapGap = 4.0f;
const ImVec4 kAheadColor(0.45f, 0.85f, 1.0f, 1.0f);   // cool: ahead of the ghost
const ImVec4 kBehindColor(1.0f, 0.6f, 0.25f, 1.0f);   // warm: behind it
const ImVec4 kNewBestColor(1.0f, 0.85f, 0.3f, 1.0f);
const char* const kPaused = "PAUSED";
const char* const kPausedKeys = "P: resume";
// The course and its best, in the top-left corner.
constexpr float kCourseInset = 12.0f;
// Under the outcome's heading: the results, then the keys.
constexpr float kResultsTop = 40.0f;
constexpr float kResultLine = 24.0f;
constexpr float kSplitsGap = 12.0f;  // from the last split to the heading

const char* const kReplayMark = "REPLAY";
const char* const kMutedMark = "MUTED";
constexpr float kReplayMarkInset = 12.0f;
const ImVec4 kReplayMarkColor(1.0f, 0.35f, 0.3f, 1.0f);

// From the top of the ring through decreasing angles; with y growing downwards the arc runs over
// the left side first. ImGui spreads the segments over the arc, so a short arc given the whole
// ring's count would only be finer than the ring and cost the rasteriser triangles that change nothing.
void strokeGaugeArc(ImDrawList& drawList, ImVec2 centre, float fraction, const ImVec4& color, float thickness) {
    const float top = -glm::half_pi<float>();
    const int segments = std::max(1, static_cast<int>(std::ceil(static_cast<float>(kGaugeSegments) * fraction)));
    drawList.PathArcTo(centre, kGaugeRadius, top, top - glm::two_pi<float>() * fraction, segments);
    drawList.PathStroke(ImGui::GetColorU32(color), 0, thickness);
}

// The text at the cursor in `color`, over its outline; the cursor moves on as after any text.
void outlinedText(const HudFonts& fonts, const char* text, const ImVec4& color) {
    ImGui::GetWindowDrawList()->AddText(hudOutlineFontOf(fonts, ImGui::GetFont()), ImGui::GetFontSize(),
                                        ImGui::GetCursorScreenPos(), ImGui::GetColorU32(kOutlineColor), text);
    ImGui::PushStyleColor(ImGuiCol_Text, color);
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
}

void outlinedText(const HudFonts& fonts, const char* text) {
    outlinedText(fonts, text, ImGui::GetStyleColorVec4(ImGuiCol_Text));
}

// The same at a cursor position in the HUD window.
void outlinedTextAt(const HudFonts& fonts, ImVec2 position, const char* text) {
    ImGui::SetCursorPos(position);
    outlinedText(fonts, text);
}

void buildPlayingScreen(const HudFonts& fonts, float health, ImVec2 size) {
    const ImVec2 centre(size.x - kGaugeInset, size.y - kGaugeInset);
    const ImVec2 origin = ImGui::GetWindowPos();
    ImDrawList& drawList = *ImGui::GetWindowDrawList();
    const ImVec2 screenCentre(origin.x + centre.x, origin.y + centre.y);
    strokeGaugeArc(drawList, screenCentre, health, kHealthColor, kHealthThickness);
    strokeGaugeArc(drawList, screenCentre, 1.0f, kTrackColor, kTrackThickness);

    ImGui::PushFont(fonts.largeFont);
    char percentage[16];
    std::snprintf(percentage, sizeof percentage, "%.0f%%", static_cast<double>(health * 100.0f));
    const ImVec2 percentageSize = ImGui::CalcTextSize(percentage);
    // Left of the centre by 0.3 of its width; a wide one ("100%") would reach past the window's
    // edge there, so it moves left just as far as it must.
    const float percentageX = std::min(centre.x - 0.3f * percentageSize.x, size.x - kEdgeMargin - percentageSize.x);
    outlinedTextAt(fonts, ImVec2(percentageX, centre.y - 0.5f * percentageSize.y - 5.0f), percentage);
    ImGui::PopFont();

    ImGui::PushFont(fonts.solidIconFont);
    const ImVec2 iconSize = ImGui::CalcTextSize(kHudHeartIcon);
    outlinedTextAt(fonts, ImVec2(centre.x - 0.5f * iconSize.x, centre.y - 0.5f * iconSize.y + 25.0f), kHudHeartIcon);
    ImGui::PopFont();

    ImGui::PushFont(fonts.headingFont);
    outlinedTextAt(fonts, ImVec2(20.0f, size.y - 90.0f), "Objectives");
    ImGui::PopFont();

    ImGui::PushFont(fonts.textFont);
    outlinedTextAt(fonts, ImVec2(20.0f, size.y - 60.0f), "Don't get hit by the obstacles");
    outlinedTextAt(fonts, ImVec2(20.0f, size.y - 40.0f), "Reach the end of the city");
    ImGui::PopFont();
}

// A line centred across the window at height `y`.
void centredText(const HudFonts& fonts, float y, const char* text, const ImVec4& color, float width) {
    const float textWidth = ImGui::CalcTextSize(text).x;
    ImGui::SetCursorPos(ImVec2(0.5f * (width - textWidth), y));
    outlinedText(fonts, text, color);
}

ImVec4 toneColor(HudTone tone) {
    switch (tone) {
        case HudTone::Ahead: return kAheadColor;
        case HudTone::Behind: return kBehindColor;
        case HudTone::Plain: break;
    }
    return ImGui::GetStyleColorVec4(ImGuiCol_Text);
}

void buildRaceClock(const HudFonts& fonts, const HudRace& race, ImVec2 size) {
    if (race.clock.empty()) {
        return;
    }
    ImGui::PushFont(fonts.headingFont);
    centredText(fonts, kClockTop, race.clock.c_str(), ImGui::GetStyleColorVec4(ImGuiCol_Text), size.x);
    float top = kClockTop + ImGui::GetFontSize() + kGapGap;
    ImGui::PopFont();
    ImGui::PushFont(fonts.textFont);
    if (!race.gap.empty()) {
        centredText(fonts, top, race.gap.c_str(), race.ahead ? kAheadColor : kBehindColor, size.x);
        top += ImGui::GetFontSize() + kGapGap;
    }
    if (!race.split.empty()) {
        centredText(fonts, top, race.split.c_str(), toneColor(race.splitTone), size.x);
    }
    ImGui::PopFont();
}

// In the top-left corner; where the window is too narrow for it beside the clock, under the clock's
// column (the clock, the gap and the split) instead.
void buildCourseLine(const HudFonts& fonts, const HudRace& race, ImVec2 size, bool clockShown) {
    if (race.course.empty()) {
        return;
    }
    ImGui::PushFont(fonts.headingFont);
    const float clockWidth = clockShown ? ImGui::CalcTextSize(race.clock.c_str()).x : 0.0f;
    const float columnBottom = kClockTop + ImGui::GetFontSize() + kGapGap;
    ImGui::PopFont();
    ImGui::PushFont(fonts.textFont);
    const float courseWidth = ImGui::CalcTextSize(race.course.c_str()).x;
    float top = kCourseInset;
    if (clockShown && kCourseInset + courseWidth + kCourseInset > 0.5f * (size.x - clockWidth)) {
        top = columnBottom + 2.0f * (ImGui::GetFontSize() + kGapGap);
    }
    outlinedTextAt(fonts, ImVec2(kCourseInset, top), race.course.c_str());
    ImGui::PopFont();
}

void buildPausedMark(const HudFonts& fonts, ImVec2 size) {
    ImGui::PushFont(fonts.largeFont);
    const float top = 0.4f * size.y;
    centredText(fonts, top, kPaused, ImGui::GetStyleColorVec4(ImGuiCol_Text), size.x);
    const float keysTop = top + ImGui::GetFontSize() + kGapGap;
    ImGui::PopFont();
    ImGui::PushFont(fonts.textFont);
    centredText(fonts, keysTop, kPausedKeys, ImGui::GetStyleColorVec4(ImGuiCol_Text), size.x);
    ImGui::PopFont();
}

void buildOutcomeScreen(const HudFonts& fonts, const char* text, ImVec2 size, const HudRace* race) {
    const ImVec2 at(0.5f * size.x, 0.5f * size.y);
    ImGui::PushFont(fonts.headingFont);
    outlinedTextAt(fonts, at, text);
    ImGui::PopFont();

    ImGui::PushFont(fonts.textFont);
    float y = at.y + kResultsTop;
    if (race != nullptr) {
        for (const std::string& line : race->results) {
            ImGui::SetCursorPos(ImVec2(at.x, y));
            const ImVec4 color = line == kHudNewBest ? kNewBestColor : ImGui::GetStyleColorVec4(ImGuiCol_Text);
            outlinedText(fonts, line.c_str(), color);
            y += kResultLine;
        }
        // Above the heading, where the window has room for them at any size the results leave
        // under it; each kept inside the window, as the keys are.
        float splitTop = std::max(0.0f, at.y - kSplitsGap - static_cast<float>(race->splits.size()) * kResultLine);
        for (const HudLine& line : race->splits) {
            const float width = ImGui::CalcTextSize(line.text.c_str()).x;
            ImGui::SetCursorPos(ImVec2(std::max(0.0f, std::min(at.x, size.x - kEdgeMargin - width)), splitTop));
            outlinedText(fonts, line.text.c_str(), toneColor(line.tone));
            splitTop += kResultLine;
        }
    }
    // The keys stay inside the window, however far right the heading starts.
    const float keysWidth = ImGui::CalcTextSize(kHudOutcomeKeys).x;
    const float keysX = std::max(0.0f, std::min(at.x, size.x - kEdgeMargin - keysWidth));
    outlinedTextAt(fonts, ImVec2(keysX, y + 0.5f * kResultLine), kHudOutcomeKeys);
    ImGui::PopFont();
}

/// The small marks of the top-right corner, one under the other.
void buildCornerMarks(const HudFonts& fonts, ImVec2 size, bool replay, bool muted) {
    ImGui::PushFont(fonts.textFont);
    float top = kReplayMarkInset;
    for (const char* mark : {replay ? kReplayMark : nullptr, muted ? kMutedMark : nullptr}) {
        if (mark == nullptr) {
            continue;
        }
        const ImVec2 textSize = ImGui::CalcTextSize(mark);
        ImGui::SetCursorPos(ImVec2(size.x - textSize.x - kReplayMarkInset, top));
        ImGui::TextColored(kReplayMarkColor, "%s", mark);
        top += textSize.y;
    }
    ImGui::PopFont();
}

// Milliseconds at the graph's top: the larger of twice the target and the slowest frame shown, so
// that the target line stands at half the height or lower.
double frameGraphTopMilliseconds(const HudFrameGraph& graph) {
    double top = 2.0 * graph.targetMilliseconds;
    for (const FrameSample& frame : graph.frames) {
        top = std::max(top, frame.milliseconds);
    }
    // Frames of no time at all and no target still need a scale.
    return top > 0.0 ? top : 1.0;
}

// The frame times against the frame time aimed at, so that a stutter stands out as a spike.
void buildFrameGraph(const HudFrameGraph& graph) {
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + kFrameGraphWidth, min.y + kFrameGraphHeight);
    ImGui::Dummy(ImVec2(kFrameGraphWidth, kFrameGraphHeight));
    ImDrawList& drawList = *ImGui::GetWindowDrawList();
    drawList.AddRectFilled(min, max, ImGui::GetColorU32(kFrameGraphBackground));
    const double top = frameGraphTopMilliseconds(graph);
    const auto heightOf = [&](double milliseconds) {
        return max.y - kFrameGraphHeight * static_cast<float>(std::min(milliseconds / top, 1.0));
    };
    std::vector<ImVec2> points;
    points.reserve(graph.frames.size());
    for (const FrameSample& frame : graph.frames) {
        const float age = static_cast<float>(std::min(frame.secondsAgo / graph.windowSeconds, 1.0));
        points.emplace_back(max.x - kFrameGraphWidth * age, heightOf(frame.milliseconds));
    }
    drawList.AddPolyline(points.data(), static_cast<int>(points.size()), ImGui::GetColorU32(kFrameLineColor),
                         ImDrawFlags_None, kFrameLineThickness);
    if (graph.targetMilliseconds > 0.0) {
        const float y = heightOf(graph.targetMilliseconds);
        drawList.AddLine(ImVec2(min.x, y), ImVec2(max.x, y), ImGui::GetColorU32(kTargetLineColor));
    }
}

// Figures right-aligned in a second column, on a dark panel so they read over any scene.
void buildTimingOverlay(const HudFonts& fonts, const std::vector<TimingRow>& rows, const HudFrameGraph* graph) {
    ImGui::SetNextWindowPos(ImVec2(kOverlayInset, kOverlayInset), ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowBgAlpha(kOverlayBackgroundAlpha);
    const int flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                      ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                      ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoMove;
    ImGui::Begin(kTimingOverlayWindowName, nullptr, flags);
    ImGui::PushFont(fonts.textFont);
    if (ImGui::BeginTable("timings", 2, ImGuiTableFlags_SizingFixedFit)) {
        for (const TimingRow& row : rows) {
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            if (row.value.empty()) {
                outlinedText(fonts, row.label.c_str(), kOverlayHeadingColor);
                continue;
            }
            outlinedText(fonts, row.label.c_str());
            ImGui::TableSetColumnIndex(1);
            const float width = ImGui::CalcTextSize(row.value.c_str()).x;
            ImGui::SetCursorPosX(ImGui::GetCursorPosX() + kOverlayValueWidth - width);
            outlinedText(fonts, row.value.c_str());
        }
        ImGui::EndTable();
    }
    if (graph != nullptr && !graph->frames.empty()) {
        buildFrameGraph(*graph);
    }
    ImGui::PopFont();
    ImGui::End();
}

}  // namespace

int hudWindowFlags() {
    return ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
           ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBackground |
           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoInputs;
}

ImDrawData* buildHudFrame(const HudFonts& fonts, const HudState& state) {
    ImGui::NewFrame();
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f), ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(size);
    // No padding and no border: the window's clip rectangle is then the whole display, so a text
    // near an edge is cut only where the display ends.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin(kWindowName, nullptr, hudWindowFlags());
    ImGui::PopStyleVar(2);
    if (state.won) {
        buildOutcomeScreen(fonts, "You won!", size, state.race);
    } else if (state.lost) {
        buildOutcomeScreen(fonts, "You lost :(", size, nullptr);
    } else {
        buildPlayingScreen(fonts, state.health, size);
        if (state.race != nullptr) {
            buildRaceClock(fonts, *state.race, size);
        }
    }
    if (state.race != nullptr && state.race->paused) {
        buildPausedMark(fonts, size);
    }
    if (state.race != nullptr) {
        buildCourseLine(fonts, *state.race, size, !state.won && !state.lost && !state.race->clock.empty());
    }
    buildCornerMarks(fonts, size, state.replay, state.muted);
    ImGui::End();
    if (state.timings != nullptr && !state.timings->empty()) {
        buildTimingOverlay(fonts, *state.timings, state.frameGraph);
    }
    ImGui::Render();
    return ImGui::GetDrawData();
}
