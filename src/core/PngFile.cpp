/*
 * Encodes a picture to PNG in memory and hands the finished bytes to writeFileWhole, so a failed
 * encoding never touches the file at the path; it also builds screenshot names.
 */
#include "core/PngFile.h"

#include "core/AtomicFile.h"

#include <cerrno>
#include <cstdio>

// Static: the asset generator links its own copy of the writer into the same test programs.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {
// The encoder passes `context` back untouched; it must point to the string that collects the
// output.
void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

int writePngFile(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb) {
    // Widened before multiplying, since the sides are not yet checked and a 32-bit product could
    // wrap.
    const uint64_t pixels = static_cast<uint64_t>(width) * height;
    if (width == 0 || height == 0 || width > 1u << 15 || height > 1u << 15 || rgb.size() != pixels * 3) {
        return EINVAL;
    }
    std::string encoded;
    const int w = static_cast<int>(width);
    if (stbi_write_png_to_func(appendBytes, &encoded, w, static_cast<int>(height), 3, rgb.data(), w * 3) == 0) {
        return ENOMEM;
    }
    return writeFileWhole(path, encoded);
}

std::string screenshotFileName(int year, int month, int day, int hour, int minute, int second, int serial) {
    char name[64];
    std::snprintf(name, sizeof(name), "vorn-%04d-%02d-%02d_%02d-%02d-%02d", year, month, day, hour, minute, second);
    std::string result = name;
    if (serial > 0) {
        // The unnumbered shot counts as the first, so serial 1 yields "-2".
        result += "-" + std::to_string(serial + 1);
    }
    return result + ".png";
}
