#pragma once
// One PNG showing every generated map, decoded from the compressed data, for a visual check.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct SheetTile {
  std::string label;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba; // decoded level 0, sRGB bytes
  bool showAlpha = false;    // composite over a checkerboard
};

struct SheetRow {
  std::string label;
  std::vector<SheetTile> tiles;
};

/// Writes the rows of tiles, each scaled to `tileWidth` wide, with labels. Returns false when the
/// PNG could not be written.
bool writeContactSheet(const std::string& path, const std::vector<SheetRow>& rows, int tileWidth);

/// Simple RGB canvas shared with the mesh previews.
struct Canvas {
  int width, height;
  std::vector<uint8_t> rgb;
  Canvas(int w, int h, uint8_t r, uint8_t g, uint8_t b);
  void set(int x, int y, uint8_t r, uint8_t g, uint8_t b);
  void fillRect(int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b);
  /// Text in stb_easy_font's glyphs, `scale` pixels per font unit.
  void text(int x, int y, const std::string& s, int scale, uint8_t r, uint8_t g, uint8_t b);
  bool writePng(const std::string& path) const;
};

} // namespace assetgen
