// DDS header parsing and mip-level layout; the accepted formats are listed in DdsReader.h.
#include "DdsReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace vorn {
namespace {

// Byte positions in the file, the 4-byte magic included.
constexpr size_t kHeaderSizeAt = 4;
constexpr size_t kFlagsAt = 8;
constexpr size_t kHeightAt = 12;
constexpr size_t kWidthAt = 16;
constexpr size_t kDepthAt = 24;
constexpr size_t kMipCountAt = 28;
constexpr size_t kPixelFormatSizeAt = 76;
constexpr size_t kPixelFormatFlagsAt = 80;
constexpr size_t kFourCCAt = 84;
constexpr size_t kCaps2At = 112;
// 4 bytes of magic plus the 124-byte header. The extension header, when present, starts exactly
// here and adds 20 bytes, which gives the 148 of kDx10HeaderEnd.
constexpr size_t kClassicHeaderEnd = 128;
constexpr size_t kDxgiFormatAt = 128;
constexpr size_t kDimensionAt = 132;
constexpr size_t kArraySizeAt = 140;
constexpr size_t kDx10HeaderEnd = 148;

constexpr uint32_t kHeaderBytes = 124;
constexpr uint32_t kPixelFormatBytes = 32;
constexpr uint32_t kFlagMipCount = 0x20000;
constexpr uint32_t kFlagDepth = 0x800000;
constexpr uint32_t kPixelFormatAlpha = 0x1;
constexpr uint32_t kPixelFormatFourCC = 0x4;
constexpr uint32_t kCaps2Volume = 0x200000;
constexpr uint32_t kDimensionTexture2D = 3;
constexpr uint32_t kDxgiFirstBlockFormat = 70;  // BC1_TYPELESS; BC3_UNORM_SRGB is 78
constexpr uint32_t kDxgiLastBlockFormat = 78;

// Builds the little-endian value byte by byte, so neither the host's byte order nor the alignment
// of `at` matters. There is no bounds check: the caller must already know that at + 3 lies inside
// the data.
uint32_t readU32(const uint8_t* bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

// Uses the same byte order as readU32, so the two results compare directly. The array length of 5
// admits only four-character literals with their terminator, and the casts through uint8_t prevent
// sign extension.
constexpr uint32_t fourCC(const char (&code)[5]) {
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
           uint32_t(uint8_t(code[3])) << 24;
}

// The extension header: DXGI BC1..BC3 come in threes (typeless, unorm, sRGB).
DdsStatus readDx10Format(const uint8_t* bytes, size_t size, DdsFile& file) {
    // The classic check covered only the first 128 bytes, so the length is tested again before the
    // extension fields are read.
    if (size < kDx10HeaderEnd) {
        return DdsStatus::Unreadable;
    }
    const uint32_t dxgiFormat = readU32(bytes, kDxgiFormatAt);
    if (dxgiFormat < kDxgiFirstBlockFormat || dxgiFormat > kDxgiLastBlockFormat ||
        readU32(bytes, kDimensionAt) != kDimensionTexture2D) {
        return DdsStatus::UnsupportedFormat;
    }
    // Only zero images is malformed. Larger arrays pass, since layOutLevels reads just the first
    // image.
    if (readU32(bytes, kArraySizeAt) == 0) {
        return DdsStatus::Unreadable;
    }
    static constexpr DdsBlockFormat kFamilies[] = {DdsBlockFormat::BC1_RGBA, DdsBlockFormat::BC2, DdsBlockFormat::BC3};
    // For example, 75 lies 5 above the first format: 5 / 3 = 1 selects BC2, and the remainder 2
    // marks the sRGB member of the three.
    file.format = kFamilies[(dxgiFormat - kDxgiFirstBlockFormat) / 3];
    file.srgb = (dxgiFormat - kDxgiFirstBlockFormat) % 3 == 2;
    return DdsStatus::Ok;
}

// Judges the header alone and tells where the payload starts.
DdsStatus readFormat(const uint8_t* bytes, size_t size, DdsFile& file, size_t& payloadStart) {
    // The length test must stay first: short-circuiting keeps the comparison and the field reads
    // behind it from going past the end of a short file.
    if (size < kClassicHeaderEnd || std::memcmp(bytes, "DDS ", 4) != 0 ||
        readU32(bytes, kHeaderSizeAt) != kHeaderBytes || readU32(bytes, kPixelFormatSizeAt) != kPixelFormatBytes) {
        return DdsStatus::Unreadable;
    }
    const uint32_t pixelFormatFlags = readU32(bytes, kPixelFormatFlagsAt);
    if ((pixelFormatFlags & kPixelFormatFourCC) == 0) {
        return DdsStatus::UnsupportedFormat;  // uncompressed bit-mask formats
    }
    const uint32_t code = readU32(bytes, kFourCCAt);
    // This branch leaves before the volume test below; for such files the extension's dimension
    // field decides whether the texture is flat.
    if (code == fourCC("DX10")) {
        payloadStart = kDx10HeaderEnd;
        return readDx10Format(bytes, size, file);
    }
    // The depth field counts only when its flag is set, and a depth of 1 is still accepted as a
    // 2-D image.
    const bool volume = (readU32(bytes, kCaps2At) & kCaps2Volume) != 0 ||
                        ((readU32(bytes, kFlagsAt) & kFlagDepth) != 0 && readU32(bytes, kDepthAt) > 1);
    if (volume) {
        return DdsStatus::UnsupportedFormat;
    }
    payloadStart = kClassicHeaderEnd;
    file.srgb = false;
    if (code == fourCC("DXT1")) {
        file.format = (pixelFormatFlags & kPixelFormatAlpha) != 0 ? DdsBlockFormat::BC1_RGBA : DdsBlockFormat::BC1_RGB;
    } else if (code == fourCC("DXT2") || code == fourCC("DXT3")) {
        file.format = DdsBlockFormat::BC2;
    } else if (code == fourCC("DXT4") || code == fourCC("DXT5")) {
        file.format = DdsBlockFormat::BC3;
    } else {
        return DdsStatus::UnsupportedFormat;
    }
    return DdsStatus::Ok;
}

// floor(log2(max(width, height))) + 1; at most 32 for 32-bit extents.
uint32_t fullChainLength(uint32_t width, uint32_t height) {
    // Counts the halvings until the larger side reaches zero: 1024 x 512 gives 11, and 300 x 20
    // gives 9. Zero extents would give 0, but layOutLevels rejects them before calling this.
    uint32_t length = 0;
    for (uint32_t extent = std::max(width, height); extent != 0; extent >>= 1) {
        ++length;
    }
    return length;
}

DdsStatus layOutLevels(const uint8_t* bytes, size_t size, size_t payloadStart, DdsFile& file) {
    const uint32_t width = readU32(bytes, kWidthAt);
    const uint32_t height = readU32(bytes, kHeightAt);
    if (width == 0 || height == 0) {
        return DdsStatus::Unreadable;
    }
    const uint32_t declaredCount = readU32(bytes, kMipCountAt);
    // A declared count is used only together with its flag; without the flag, or with a count of
    // 0, the file is taken to hold level 0 alone.
    const uint32_t count = (readU32(bytes, kFlagsAt) & kFlagMipCount) != 0 && declaredCount > 0 ? declaredCount : 1;
    // Besides rejecting nonsense, this bounds the loop and keeps every shift by `level` at 31 or
    // less; shifting a 32-bit value by 32 would be undefined.
    if (count > fullChainLength(width, height)) {
        return DdsStatus::Unreadable;
    }
    const size_t blockBytes = ddsBlockBytes(file.format);
    size_t offset = payloadStart;  // invariant: offset <= size
    for (uint32_t level = 0; level < count; ++level) {
        // On long, narrow images one side runs out first: level 5 of 256 x 16 is 8 x 1, because 16
        // >> 5 is 0 and is raised to 1.
        const uint32_t levelWidth = std::max(1u, width >> level);
        const uint32_t levelHeight = std::max(1u, height >> level);
        // At most 2^30 blocks per side, so the block count fits; compare blocks before bytes so
        // the byte count cannot overflow either.
        const uint64_t blocks = (uint64_t(levelWidth) + 3) / 4 * ((uint64_t(levelHeight) + 3) / 4);
        // Since offset never exceeds size, the subtraction cannot wrap. A 10 x 6 level needs 3 * 2
        // = 6 blocks, or 48 bytes in BC1, so it is refused when fewer than 48 bytes remain.
        if (blocks > (size - offset) / blockBytes) {
            return DdsStatus::Unreadable;
        }
        const size_t levelBytes = size_t(blocks) * blockBytes;
        file.levels.push_back({levelWidth, levelHeight, offset, levelBytes});
        offset += levelBytes;
    }
    // Bytes left over after the last level are not an error; further cube faces or array images
    // lie there.
    return DdsStatus::Ok;
}

// Everything but the data copy, so that readDdsFile can hand over its buffer.
DdsStatus parseLayout(const uint8_t* bytes, size_t size, DdsFile& file) {
    // Set by readFormat to 128 or 148, and used only when the format was accepted.
    size_t payloadStart = 0;
    const DdsStatus status = readFormat(bytes, size, file, payloadStart);
    return status == DdsStatus::Ok ? layOutLevels(bytes, size, payloadStart, file) : status;
}

}  // namespace

size_t ddsBlockBytes(DdsBlockFormat format) {
    return format == DdsBlockFormat::BC1_RGB || format == DdsBlockFormat::BC1_RGBA ? 8 : 16;
}

DdsStatus parseDds(const uint8_t* bytes, size_t size, DdsFile& out) {
    // Parsing fills a local object, so a failure halfway through the levels leaves `out` as it
    // was.
    DdsFile file{};
    const DdsStatus status = parseLayout(bytes, size, file);
    if (status == DdsStatus::Ok) {
        file.data.assign(bytes, bytes + size);
        out = std::move(file);
    }
    return status;
}

DdsStatus readDdsFile(const std::string& path, DdsFile& out) {
    // The owning pointer closes the stream on every return path; a failed open leaves it null, and
    // then fclose is not called.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!stream) {
        return DdsStatus::Unreadable;
    }
    // Read in chunks rather than trusting a seek to the end: the buffer only ever holds bytes that
    // were really read (a directory or a pipe reports no sensible length).
    std::vector<uint8_t> bytes;
    uint8_t chunk[64 * 1024];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, stream.get())) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // fread returns 0 both at the end of the file and on an error, so only this test keeps a
    // partly read file from being parsed as complete.
    if (std::ferror(stream.get())) {
        return DdsStatus::Unreadable;
    }
    DdsFile file{};
    // An empty file is harmless here even if data() is null: readFormat tests the size before it
    // touches the bytes.
    const DdsStatus status = parseLayout(bytes.data(), bytes.size(), file);
    if (status == DdsStatus::Ok) {
        // Moving spares the copy that parseDds makes. The levels remain valid because they hold
        // offsets, not pointers into the buffer.
        file.data = std::move(bytes);
        out = std::move(file);
    }
    return status;
}

}  // namespace vorn
