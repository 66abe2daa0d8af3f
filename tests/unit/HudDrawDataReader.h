// Reads ImGui draw data back into what ends up on screen: runs of text, decoded through the font
// atlas's glyph rectangles, and the boxes of the untextured shapes, by colour.
#pragma once

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace hud_test {

/// Axis-aligned box of a set of points; empty until the first point.
struct Box {
    ImVec2 min{1e9f, 1e9f};
    ImVec2 max{-1e9f, -1e9f};

    void add(ImVec2 point) {
        min = ImVec2(std::min(min.x, point.x), std::min(min.y, point.y));
        max = ImVec2(std::max(max.x, point.x), std::max(max.y, point.y));
    }
    bool empty() const { return min.x > max.x; }
    ImVec2 centre() const { return ImVec2(0.5f * (min.x + max.x), 0.5f * (min.y + max.y)); }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
};

/// One line of text as drawn. Spaces draw nothing, so `text` has none.
struct TextRun {
    std::string text;
    const ImFont* font = nullptr;
    ImU32 color = 0;
    ImVec2 origin;  ///< the position the text was drawn at (its line box's top-left corner)
    Box box;        ///< of the glyph quads
    std::vector<Box> glyphs;  ///< each glyph quad, in drawing order
    ImVec4 clip;    ///< the clip rectangle it was drawn with (min x, min y, max x, max y)
    int order = 0;  ///< among all runs, light and dark, in drawing order
};

/// Vertices of one colour that belong to no glyph.
struct Shape {
    std::vector<ImVec2> points;
    Box box;
};

/// A text colour at most this bright in every channel counts as dark (an outline or a shadow).
constexpr unsigned int kDarkChannelLimit = 0x40;

inline bool isDark(ImU32 color) {
    for (int shift : {IM_COL32_R_SHIFT, IM_COL32_G_SHIFT, IM_COL32_B_SHIFT}) {
        if (((color >> shift) & 0xFF) > kDarkChannelLimit) return false;
    }
    return true;
}

struct Picture {
    std::vector<TextRun> texts;      ///< the texts themselves
    std::vector<TextRun> darkTexts;  ///< dark copies of texts, such as outlines
    std::map<ImU32, Shape> shapes;

    const TextRun* findText(const std::string& text) const {
        for (const TextRun& run : texts) {
            if (run.text == text) return &run;
        }
        return nullptr;
    }
    const Shape* findShape(ImU32 color) const {
        const auto found = shapes.find(color);
        return found == shapes.end() ? nullptr : &found->second;
    }
};

inline std::string withoutSpaces(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

inline void appendUtf8(std::string& out, unsigned int codepoint) {
    if (codepoint < 0x80) {
        out += static_cast<char>(codepoint);
    } else if (codepoint < 0x800) {
        out += static_cast<char>(0xC0 | (codepoint >> 6));
        out += static_cast<char>(0x80 | (codepoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (codepoint >> 12));
        out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codepoint & 0x3F));
    }
}

inline Picture readDrawData(const ImDrawData& drawData, const ImFontAtlas& atlas) {
    struct GlyphRef {
        const ImFont* font;
        const ImFontGlyph* glyph;
    };
    std::map<std::tuple<float, float, float, float>, GlyphRef> glyphs;
    for (const ImFont* font : atlas.Fonts) {
        for (const ImFontGlyph& glyph : font->Glyphs) {
            if (glyph.Visible) glyphs[{glyph.U0, glyph.V0, glyph.U1, glyph.V1}] = {font, &glyph};
        }
    }

    Picture picture;
    int order = 0;
    for (int list = 0; list < drawData.CmdListsCount; ++list) {
        const ImDrawList& drawList = *drawData.CmdLists[list];
        const ImVector<ImDrawVert>& vertices = drawList.VtxBuffer;
        std::vector<ImVec4> clipOf(static_cast<size_t>(vertices.Size));
        for (const ImDrawCmd& command : drawList.CmdBuffer) {
            for (unsigned int index = command.IdxOffset; index < command.IdxOffset + command.ElemCount; ++index) {
                clipOf[drawList.IdxBuffer[static_cast<int>(index)] + command.VtxOffset] = command.ClipRect;
            }
        }
        TextRun* run = nullptr;
        float lastX = 0.0f;
        float lastAdvance = 0.0f;
        for (int at = 0; at < vertices.Size;) {
            // A glyph is one quad: top-left, top-right, bottom-right, bottom-left.
            const auto found = at + 3 < vertices.Size
                                   ? glyphs.find({vertices[at].uv.x, vertices[at].uv.y, vertices[at + 2].uv.x,
                                                  vertices[at + 2].uv.y})
                                   : glyphs.end();
            if (found == glyphs.end()) {
                Shape& shape = picture.shapes[vertices[at].col];
                shape.points.push_back(vertices[at].pos);
                shape.box.add(vertices[at].pos);
                run = nullptr;
                ++at;
                continue;
            }
            const ImFont& font = *found->second.font;
            const ImFontGlyph& glyph = *found->second.glyph;
            const ImVec2 origin(vertices[at].pos.x - glyph.X0, vertices[at].pos.y - glyph.Y0);
            const ImU32 color = vertices[at].col;
            // The next glyph of a line starts at least one advance after the previous one; a copy
            // of the same text drawn again a pixel away does not.
            const bool sameLine = run != nullptr && run->font == &font && run->color == color &&
                                  std::abs(run->origin.y - origin.y) < 0.5f && origin.x > lastX + lastAdvance - 0.5f;
            if (!sameLine) {
                std::vector<TextRun>& runs = isDark(color) ? picture.darkTexts : picture.texts;
                runs.push_back(TextRun{});
                run = &runs.back();
                run->font = &font;
                run->color = color;
                run->origin = origin;
                run->clip = clipOf[static_cast<size_t>(at)];
                run->order = order++;
            }
            appendUtf8(run->text, glyph.Codepoint);
            run->box.add(vertices[at].pos);
            run->box.add(vertices[at + 2].pos);
            run->glyphs.emplace_back();
            run->glyphs.back().add(vertices[at].pos);
            run->glyphs.back().add(vertices[at + 2].pos);
            lastX = origin.x;
            lastAdvance = glyph.AdvanceX;
            at += 4;
        }
    }
    return picture;
}

}  // namespace hud_test
