// Pictures the game saves (screenshots, step captures) as PNG files, written whole or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Writes `rgb` (`width` × `height` pixels of 3 bytes, rows from the top) to `path` as an 8-bit
/// RGB PNG. Returns 0, or an errno value: then whatever was at `path` is as it was.
int writePngFile(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb);

/// A screenshot's file name from the local time, e.g. "vorn-2026-12-15_09-41-07.png"; `serial`
/// above 0 numbers further shots within the same second: "vorn-2026-12-15_09-41-07-2.png", -3, ...
std::string screenshotFileName(int year, int month, int day, int hour, int minute, int second, int serial);
