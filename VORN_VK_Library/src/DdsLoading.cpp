// DDS textures as the framework uses them: block-compressed BC1/BC2/BC3, always sampled as sRGB.
#include "DdsReader.h"
#include "FrameworkState.h"

#include <algorithm>
#include <string>

using namespace vorn::internal;

namespace {

// The file's own srgb flag is not consulted, so DXGI formats 77 and 78 both end up as the BC3 sRGB
// format.
VkFormat srgbFormatOf(vorn::DdsBlockFormat format) {
    switch (format) {
        case vorn::DdsBlockFormat::BC1_RGB:
            return VK_FORMAT_BC1_RGB_SRGB_BLOCK;
        case vorn::DdsBlockFormat::BC1_RGBA:
            return VK_FORMAT_BC1_RGBA_SRGB_BLOCK;
        case vorn::DdsBlockFormat::BC2:
            return VK_FORMAT_BC2_SRGB_BLOCK;
        case vorn::DdsBlockFormat::BC3:
            return VK_FORMAT_BC3_SRGB_BLOCK;
    }
    // Reached only by a value outside the enumeration. With no default case, compilers can warn
    // when a new enumerator is left out above.
    return VK_FORMAT_UNDEFINED;
}

/// Every level must lie inside the file's bytes and hold at least one block.
bool levelsInsideData(const vorn::DdsFile& file) {
    return std::all_of(file.levels.begin(), file.levels.end(), [&](const vorn::DdsLevel& level) {
        // The offset is tested first so that the subtraction cannot wrap, and adding offset and
        // size, which could overflow, is avoided. With 1000 bytes of data, a level of 200 bytes at
        // offset 900 fails because only 100 remain.
        return level.size > 0 && level.offset <= file.data.size() && level.size <= file.data.size() - level.offset;
    });
}

/// Reads and checks the file; every failure is fatal.
vorn::DdsFile loadDds(const std::string& pathText) {
    vorn::DdsFile file;
    const vorn::DdsStatus status = vorn::readDdsFile(pathText, file);
    if (status == vorn::DdsStatus::UnsupportedFormat) {
        vornReportFatalError("Unable to load DDS image file [" + pathText + "] due to an unsupported format.", kUnit,
                             __LINE__);
    }
    // Refusing an empty level list here lets the callers index the levels and compute size() - 1
    // without wrapping.
    if (status != vorn::DdsStatus::Ok || file.levels.empty() || !levelsInsideData(file)) {
        vornReportFatalError("Unable to load DDS image file from path[" + pathText + "]", kUnit, __LINE__);
    }
    return file;
}

}  // namespace

VornDdsImageInfo vornGetDdsImageInfo(const char* path, uint32_t level) {
    // Building a std::string from a null pointer is undefined, so null is replaced before the file
    // is opened.
    const std::string pathText = path != nullptr ? path : "";
    const vorn::DdsFile file = loadDds(pathText);
    // Stricter than vornLoadDdsImageIntoHostCoherentBuffer: for a file with 3 levels, level 5 is a
    // fatal error here, while the loader falls back to level 2.
    if (level >= file.levels.size()) {
        vornReportFatalError("The specificed level[" + std::to_string(level) +
                                 "] is not available in the DDS image file at path[" + pathText +
                                 "]. Your are probably trying to load a level > 0 from a file which does not "
                                 "contain mipmap levels.",
                             kUnit, __LINE__);
    }
    VornDdsImageInfo info;
    info.format = srgbFormatOf(file.format);
    // These are texels, not rounded up to whole blocks: a 2 x 1 level is reported as 2 x 1
    // although it occupies a full 4 x 4 block.
    info.width = file.levels[level].width;
    info.height = file.levels[level].height;
    return info;
}

VkBuffer vornLoadDdsImageIntoHostCoherentBuffer(const char* path, uint32_t level) {
    const vorn::DdsFile file = loadDds(path != nullptr ? path : "");
    const vorn::DdsLevel& chosen = file.levels[std::min<size_t>(level, file.levels.size() - 1)];
    // The buffer passes to the caller, who releases it with
    // vornDestroyHostCoherentBufferAndItsBackingMemory. Its transfer-source usage allows a later
    // copy into an image.
    const VkBuffer buffer = vornCreateHostCoherentBufferWithBackingMemory(
        chosen.size, VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT);
    // Offsets count from the start of the file because `data` includes the headers: level 0 behind
    // a classic header starts at byte 128.
    vornCopyDataIntoHostCoherentBuffer(buffer, file.data.data() + chosen.offset, chosen.size);
    return buffer;
}
