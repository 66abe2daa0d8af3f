/*
 * Lays out labelled rows of RGBA tiles on an RGB canvas and saves it as a PNG. writeContactSheet
 * first measures every row to size the canvas, then walks the rows again to draw labels and
 * resampled tiles. All drawing ends in Canvas::set, which clips, so callers may pass coordinates
 * outside the picture.
 */
#include "ContactSheet.h"

#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace assetgen {

Canvas::Canvas(int w, int h, uint8_t r, uint8_t g, uint8_t b) : width(w), height(h), rgb(size_t(w) * size_t(h) * 3) {
  fillRect(0, 0, w, h, r, g, b);
}

void Canvas::set(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
  p[0] = r;
  p[1] = g;
  p[2] = b;
}

void Canvas::fillRect(int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b) {
  // The end coordinates are exclusive. Clamping the range here keeps the loops short for
  // rectangles that lie mostly outside the canvas.
  for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(width, x1); ++x) set(x, y, r, g, b);
}

void Canvas::text(int x, int y, const std::string& s, int scale, uint8_t r, uint8_t g, uint8_t b) {
  // stb_easy_font emits axis-aligned quads (4 vertices of 16 bytes: x, y, z floats and a colour).
  std::vector<char> buffer(s.size() * 300 + 1024);
  // stb_easy_font takes a mutable, zero-terminated char pointer, hence the copy.
  std::vector<char> textCopy(s.begin(), s.end());
  textCopy.push_back('\0');
  const int quads = stb_easy_font_print(0, 0, textCopy.data(), nullptr, buffer.data(), int(buffer.size()));
  for (int q = 0; q < quads; ++q) {
    float v[4][2];
    for (int k = 0; k < 4; ++k) std::memcpy(v[k], buffer.data() + (q * 4 + k) * 16, sizeof(float) * 2);
    // Taking the extremes of the four corners makes the rectangle independent of the order in
    // which the vertices are stored.
    const float qx0 = std::min({v[0][0], v[1][0], v[2][0], v[3][0]}), qx1 = std::max({v[0][0], v[1][0], v[2][0], v[3][0]});
    const float qy0 = std::min({v[0][1], v[1][1], v[2][1], v[3][1]}), qy1 = std::max({v[0][1], v[1][1], v[2][1], v[3][1]});
    fillRect(x + int(qx0) * scale, y + int(qy0) * scale, x + int(qx1) * scale, y + int(qy1) * scale, r, g, b);
  }
}

bool Canvas::writePng(const std::string& path) const {
  return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

bool writeContactSheet(const std::string& path, const std::vector<SheetRow>& rows, int tileWidth) {
  const int gap = 8, labelHeight = 20, rowLabelWidth = 150;
  size_t columns = 0;
  int totalHeight = gap;
  std::vector<int> rowHeights;
  for (const SheetRow& row : rows) {
    columns = std::max(columns, row.tiles.size());
    int h = 0;
    // Keeps the tile's aspect ratio: 1024 x 256 at a tile width of 256 becomes 64 pixels high. The
    // row is as high as its tallest tile, and a zero width does not divide by zero.
    for (const SheetTile& t : row.tiles) h = std::max(h, tileWidth * t.height / std::max(1, t.width));
    rowHeights.push_back(h);
    totalHeight += labelHeight + h + gap;
  }
  const int totalWidth = rowLabelWidth + int(columns) * (tileWidth + gap) + gap;
  Canvas canvas(totalWidth, totalHeight, 24, 26, 32);
  int y = gap;
  for (size_t r = 0; r < rows.size(); ++r) {
    canvas.text(gap, y + labelHeight + 4, rows[r].label, 2, 235, 235, 240);
    for (size_t c = 0; c < rows[r].tiles.size(); ++c) {
      const SheetTile& tile = rows[r].tiles[c];
      const int x0 = rowLabelWidth + int(c) * (tileWidth + gap);
      canvas.text(x0, y + 3, tile.label, 2, 200, 200, 210);
      // Must stay the same formula as in the measuring pass, or tiles would outgrow the height
      // reserved for their row.
      const int h = tileWidth * tile.height / std::max(1, tile.width);
      for (int py = 0; py < h; ++py) {
        for (int px = 0; px < tileWidth; ++px) {
          // Mean of the texels under this pixel's footprint.
          const int sx0 = px * tile.width / tileWidth, sx1 = std::max(sx0 + 1, (px + 1) * tile.width / tileWidth);
          // The + 1 keeps at least one texel when a tile is enlarged. With 4 texel rows shown on
          // 16 pixel rows, py = 5 gives 1 for both quotients, so row 1 alone is read.
          const int sy0 = py * tile.height / h, sy1 = std::max(sy0 + 1, (py + 1) * tile.height / h);
          int sum[4] = {0, 0, 0, 0};
          for (int sy = sy0; sy < std::min(sy1, tile.height); ++sy)
            for (int sx = sx0; sx < std::min(sx1, tile.width); ++sx)
              for (int k = 0; k < 4; ++k) sum[k] += tile.rgba[(size_t(sy) * size_t(tile.width) + size_t(sx)) * 4 + size_t(k)];
          // Counts the texels after the same clamping as the loops above, so the mean stays right
          // at the tile's edges.
          const int count = std::max(1, (std::min(sy1, tile.height) - sy0) * (std::min(sx1, tile.width) - sx0));
          const int t[4] = {sum[0] / count, sum[1] / count, sum[2] / count, sum[3] / count};
          int out[3] = {t[0], t[1], t[2]};
          if (tile.showAlpha) {
            const int checker = ((px / 8 + py / 8) & 1) ? 70 : 40;
            // Blends the stored sRGB bytes directly. A value of 200 with alpha 128 over a checker
            // of 40 gives (200 * 128 + 40 * 127) / 255 = 120.
            for (int k = 0; k < 3; ++k) out[k] = (out[k] * t[3] + checker * (255 - t[3])) / 255;
          }
          canvas.set(x0 + px, y + labelHeight + py, uint8_t(out[0]), uint8_t(out[1]), uint8_t(out[2]));
        }
      }
    }
    y += labelHeight + rowHeights[r] + gap;
  }
  return canvas.writePng(path);
}

} // namespace assetgen
