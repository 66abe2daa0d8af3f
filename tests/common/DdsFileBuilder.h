// Writes DDS files field by field for tests: valid ones of any block format and mip count, and
// broken ones (wrong sizes, odd flags, short payloads, cut-off headers).
//
//   auto bytes = DdsFileBuilder("DXT5").extent(64, 32).mipCount(7).bytes();
//   DdsFileBuilder::dx10(72).extent(8, 8).mipCount(4).writeTo(path);
//   DdsFileBuilder("DXT1").extent(8, 8).mipCount(4).payloadSize(40).bytes();   // last level missing
//
// By default the payload holds exactly the declared levels of the first image, level k filled
// with the byte 0x10 + k, so a test can see which level's bytes it was handed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class DdsFileBuilder {
public:
    // Field values defined by the DDS format.
    static constexpr uint32_t kFlagMipCount = 0x20000;
    static constexpr uint32_t kFlagDepth = 0x800000;
    static constexpr uint32_t kPixelFormatAlpha = 0x1;
    static constexpr uint32_t kPixelFormatFourCC = 0x4;
    static constexpr uint32_t kPixelFormatRgb = 0x40;
    static constexpr uint32_t kCaps2CubeMapAllFaces = 0xFE00;
    static constexpr uint32_t kCaps2Volume = 0x200000;
    static constexpr uint32_t kDx10MiscTextureCube = 0x4;
    static constexpr uint32_t kDimensionTexture2D = 3;
    static constexpr uint32_t kDimensionTexture3D = 4;
    static constexpr size_t kClassicHeaderBytes = 128;  // magic + header
    static constexpr size_t kDx10HeaderBytes = 148;     // magic + header + DX10 header

    /// Classic header with the given FourCC (and the FourCC flag), 4x4, one level.
    explicit DdsFileBuilder(const char* code = "DXT1") { fourCC(code); }

    /// DX10 extension header with the given DXGI format: 2-D, array size 1.
    static DdsFileBuilder dx10(uint32_t dxgiFormat) {
        DdsFileBuilder builder("DX10");
        builder.mDxgiFormat = dxgiFormat;
        return builder;
    }

    /// Uncompressed 32-bit RGBA described by bit masks (no FourCC).
    static DdsFileBuilder rgba8() {
        DdsFileBuilder builder;
        builder.mFourCC = 0;
        builder.mPixelFormatFlags = kPixelFormatRgb | kPixelFormatAlpha;
        builder.mRgba8 = true;
        return builder;
    }

    DdsFileBuilder& extent(uint32_t width, uint32_t height) {
        mWidth = width;
        mHeight = height;
        return *this;
    }
    /// Declared level count; `withFlag` false leaves the mip-count flag clear.
    DdsFileBuilder& mipCount(uint32_t count, bool withFlag = true) {
        mMipCount = count;
        mMipCountFlag = withFlag;
        return *this;
    }
    DdsFileBuilder& fourCC(const char* code) {
        char padded[4] = {};
        std::memcpy(padded, code, std::min<size_t>(std::strlen(code), 4));
        mFourCC = uint32_t(uint8_t(padded[0])) | uint32_t(uint8_t(padded[1])) << 8 |
                  uint32_t(uint8_t(padded[2])) << 16 | uint32_t(uint8_t(padded[3])) << 24;
        return *this;
    }
    DdsFileBuilder& pixelFormatFlags(uint32_t flags) {
        mPixelFormatFlags = flags;
        return *this;
    }
    DdsFileBuilder& alphaFlag() { return pixelFormatFlags(mPixelFormatFlags | kPixelFormatAlpha); }
    DdsFileBuilder& caps2(uint32_t caps) {
        mCaps2 = caps;
        return *this;
    }
    /// Sets the depth and the depth flag.
    DdsFileBuilder& depth(uint32_t depth) {
        mDepth = depth;
        mExtraFlags |= kFlagDepth;
        return *this;
    }
    DdsFileBuilder& dimension(uint32_t resourceDimension) {
        mDimension = resourceDimension;
        return *this;
    }
    DdsFileBuilder& arraySize(uint32_t size) {
        mArraySize = size;
        return *this;
    }
    DdsFileBuilder& miscFlag(uint32_t flag) {
        mMiscFlag = flag;
        return *this;
    }
    DdsFileBuilder& magic(const std::string& fourBytes) {
        mMagic = fourBytes;
        return *this;
    }
    DdsFileBuilder& headerSize(uint32_t size) {
        mHeaderSize = size;
        return *this;
    }
    DdsFileBuilder& pixelFormatSize(uint32_t size) {
        mPixelFormatSize = size;
        return *this;
    }
    /// Payload of exactly this many bytes: the default one cut short or padded with 0xEE.
    DdsFileBuilder& payloadSize(size_t bytes) {
        mPayloadSize = bytes;
        return *this;
    }
    /// Payload of exactly these bytes (real block data, for example).
    DdsFileBuilder& payload(std::vector<uint8_t> bytes) {
        mPayload = std::move(bytes);
        return *this;
    }
    /// Cuts the finished file (headers included) to this many bytes.
    DdsFileBuilder& truncateTo(size_t bytes) {
        mTruncateTo = bytes;
        return *this;
    }

    bool isDx10() const { return mFourCC == 0x30315844; }  // "DX10"
    size_t headerBytes() const { return isDx10() ? kDx10HeaderBytes : kClassicHeaderBytes; }

    /// Size of the declared levels of the first image. Throws for extents too large to build.
    size_t defaultPayloadBytes() const {
        const uint32_t levels = mMipCountFlag && mMipCount > 0 ? mMipCount : 1;
        uint64_t total = 0;
        for (uint32_t level = 0; level < levels; ++level) {
            total += levelBytes(level);
            if (total > kLargestPayload) {
                throw std::length_error("DdsFileBuilder: set payloadSize() for files this large");
            }
        }
        return size_t(total);
    }

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> file(headerBytes(), 0);
        std::memcpy(file.data(), mMagic.data(), std::min<size_t>(mMagic.size(), 4));
        // caps, height, width and pixel format are always present
        const uint32_t flags = 0x1 | 0x2 | 0x4 | 0x1000 | (mMipCountFlag ? kFlagMipCount : 0) | mExtraFlags;
        put(file, 4, mHeaderSize);
        put(file, 8, flags);
        put(file, 12, mHeight);
        put(file, 16, mWidth);
        put(file, 24, mDepth);
        put(file, 28, mMipCount);
        put(file, 76, mPixelFormatSize);
        put(file, 80, mPixelFormatFlags);
        put(file, 84, mFourCC);
        if (mRgba8) {
            put(file, 88, 32);
            put(file, 92, 0x000000FF);
            put(file, 96, 0x0000FF00);
            put(file, 100, 0x00FF0000);
            put(file, 104, 0xFF000000);
        }
        put(file, 108, 0x1000 | (mMipCount > 1 ? 0x400008 : 0));  // texture, mip map + complex
        put(file, 112, mCaps2);
        if (isDx10()) {
            put(file, 128, mDxgiFormat);
            put(file, 132, mDimension);
            put(file, 136, mMiscFlag);
            put(file, 140, mArraySize);
        }
        const std::vector<uint8_t> payload = mPayload ? *mPayload : defaultPayload();
        file.insert(file.end(), payload.begin(), payload.end());
        if (mTruncateTo && *mTruncateTo < file.size()) {
            file.resize(*mTruncateTo);
        }
        return file;
    }

    /// Writes the file and returns `path`.
    std::string writeTo(const std::string& path) const {
        const std::vector<uint8_t> file = bytes();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        if (!out) {
            throw std::runtime_error("DdsFileBuilder: cannot write " + path);
        }
        return path;
    }

private:
    static constexpr uint64_t kLargestPayload = uint64_t(1) << 28;

    static void put(std::vector<uint8_t>& file, size_t at, uint32_t value) {
        for (size_t i = 0; i < 4; ++i) {
            file[at + i] = uint8_t(value >> (8 * i));
        }
    }

    // BC1 and BC4 blocks are 8 bytes, other block formats 16; RGBA8 is 4 bytes per pixel.
    uint64_t levelBytes(uint32_t level) const {
        const uint64_t width = level < 32 ? std::max(1u, mWidth >> level) : 1;
        const uint64_t height = level < 32 ? std::max(1u, mHeight >> level) : 1;
        if (mRgba8) {
            return width * height * 4;
        }
        const bool eightByteBlocks = mFourCC == 0x31545844 /* DXT1 */ || mFourCC == 0x31495441 /* ATI1 */ ||
                                     (isDx10() && ((mDxgiFormat >= 70 && mDxgiFormat <= 72) ||
                                                   (mDxgiFormat >= 79 && mDxgiFormat <= 81)));
        const uint64_t blocks = std::max<uint64_t>(1, (width + 3) / 4) * std::max<uint64_t>(1, (height + 3) / 4);
        return blocks * (eightByteBlocks ? 8 : 16);
    }

    std::vector<uint8_t> defaultPayload() const {
        const uint32_t levels = mMipCountFlag && mMipCount > 0 ? mMipCount : 1;
        const size_t wanted = mPayloadSize ? *mPayloadSize : defaultPayloadBytes();
        std::vector<uint8_t> payload;
        payload.reserve(wanted);
        for (uint32_t level = 0; level < levels && payload.size() < wanted; ++level) {
            const size_t bytes = size_t(std::min<uint64_t>(levelBytes(level), wanted - payload.size()));
            payload.insert(payload.end(), bytes, uint8_t(0x10 + level));
        }
        payload.resize(wanted, 0xEE);
        return payload;
    }

    std::string mMagic = "DDS ";
    uint32_t mHeaderSize = 124;
    uint32_t mPixelFormatSize = 32;
    uint32_t mWidth = 4;
    uint32_t mHeight = 4;
    uint32_t mDepth = 0;
    uint32_t mMipCount = 0;
    bool mMipCountFlag = false;
    uint32_t mExtraFlags = 0;
    uint32_t mPixelFormatFlags = kPixelFormatFourCC;
    uint32_t mFourCC = 0;
    bool mRgba8 = false;
    uint32_t mCaps2 = 0;
    uint32_t mDxgiFormat = 0;
    uint32_t mDimension = kDimensionTexture2D;
    uint32_t mMiscFlag = 0;
    uint32_t mArraySize = 1;
    std::optional<std::vector<uint8_t>> mPayload;
    std::optional<size_t> mPayloadSize;
    std::optional<size_t> mTruncateTo;
};
