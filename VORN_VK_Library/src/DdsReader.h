// DDS reader for the framework's texture loading: block-compressed 2-D textures only.
//
// Accepted files
// - Classic header: magic "DDS ", a 124-byte header (its size field must say 124) holding a
//   32-byte pixel format (size field 32). The pixel format must carry the FourCC flag (0x4):
//     "DXT1"          -> BC1_RGBA when the alpha-pixels flag (0x1) is set, else BC1_RGB
//     "DXT2", "DXT3"  -> BC2
//     "DXT4", "DXT5"  -> BC3
//   srgb is false. A volume texture (caps2 0x200000, or the depth flag 0x800000 with depth > 1)
//   is unsupported.
// - FourCC "DX10": a 20-byte extension header follows the classic one.
//     DXGI 70, 71, 72 -> BC1_RGBA (72 is sRGB)
//     DXGI 73, 74, 75 -> BC2      (75 is sRGB)
//     DXGI 76, 77, 78 -> BC3      (78 is sRGB)
//   The resource dimension must be 3 (TEXTURE2D), otherwise unsupported; an array size of 0 is
//   malformed. Of an array only the first image is used.
// - Cube maps are accepted; the levels of the first face are used (they come first in the file).
// Everything else (uncompressed bit-mask formats, BC4 to BC7, other FourCCs or DXGI formats,
// 1-D and 3-D textures) is UnsupportedFormat. The format is judged from the header alone, so a
// file with a complete header and an unsupported format is UnsupportedFormat however short its
// payload; an incomplete header is Unreadable.
//
// Levels
// - Count: the header's mip count when the mip-count flag (0x20000) is set and the count is > 0,
//   else 1.
// - Extents halve from level to level (rounded down, at least 1).
// - Size of a level: max(1, ceil(w/4)) * max(1, ceil(h/4)) blocks of 8 bytes (BC1) or 16 bytes
//   (BC2, BC3). The levels lie back to back right after the header(s).
//
// Hostile input is Unreadable: width or height 0; a level count above the full chain
// (floor(log2(max(w, h))) + 1, never more than 32); a payload shorter than the declared levels
// of the first image. All size arithmetic is checked against the file length, so nothing
// overflows and nothing is allocated from header values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

enum class DdsBlockFormat { BC1_RGB, BC1_RGBA, BC2, BC3 };

/// One mip level: its extent and where its bytes lie in DdsFile::data.
struct DdsLevel {
    uint32_t width;
    uint32_t height;
    size_t offset;
    size_t size;
};

struct DdsFile {
    DdsBlockFormat format;
    bool srgb;                     ///< the file says sRGB (DX10 *_SRGB formats)
    std::vector<DdsLevel> levels;  ///< mip levels of the first 2-D image, level 0 first
    std::vector<uint8_t> data;     ///< the whole file
};

enum class DdsStatus { Ok, Unreadable, UnsupportedFormat };

/// Parses a whole file held in memory. Never reads outside [bytes, bytes + size).
/// `out` is changed only when the result is Ok.
DdsStatus parseDds(const uint8_t* bytes, size_t size, DdsFile& out);

/// Reads and parses a file; a missing or unreadable file is Unreadable.
DdsStatus readDdsFile(const std::string& path, DdsFile& out);

/// Bytes of one 4x4 block of the format: 8 for BC1, 16 for BC2 and BC3.
size_t ddsBlockBytes(DdsBlockFormat format);

}  // namespace vorn
