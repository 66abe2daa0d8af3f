// Compares two pictures of the same size by their structural similarity:
//
//   vorn_ssim FIRST.png SECOND.png [--rows FIRST_ROW END_ROW]
//
// prints "ssim <mean>" over the rows [FIRST_ROW, END_ROW) (default: all of them), so that a band
// such as the HUD's can be left out. Exits 1 on an unreadable file or pictures of different sizes,
// 2 on a misused command line.
#include "Ssim.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {
std::optional<LumaImage> load(const char* path) {
    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(path, &width, &height, &channels, 3),
                                                           stbi_image_free);
    if (!pixels) {
        std::cerr << "vorn_ssim: cannot read \"" << path << "\": " << stbi_failure_reason() << std::endl;
        return std::nullopt;
    }
    return lumaOf(pixels.get(), width, height, 3);
}

bool readRow(const char* text, int* row) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 1 << 20) {
        return false;
    }
    *row = static_cast<int>(value);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    int firstRow = 0, endRow = -1;
    const bool rows = argc == 6 && std::string(argv[3]) == "--rows";
    if ((argc != 3 && !rows) || (rows && (!readRow(argv[4], &firstRow) || !readRow(argv[5], &endRow)))) {
        std::cerr << "usage: vorn_ssim FIRST.png SECOND.png [--rows FIRST_ROW END_ROW]" << std::endl;
        return 2;
    }
    const std::optional<LumaImage> a = load(argv[1]);
    const std::optional<LumaImage> b = load(argv[2]);
    if (!a || !b) {
        return 1;
    }
    if (a->width != b->width || a->height != b->height) {
        std::cerr << "vorn_ssim: the pictures differ in size: " << a->width << "x" << a->height << " and "
                  << b->width << "x" << b->height << std::endl;
        return 1;
    }
    const std::optional<double> ssim = meanSsim(*a, *b, firstRow, endRow < 0 ? a->height : endRow);
    if (!ssim) {
        std::cerr << "vorn_ssim: rows " << firstRow << " to " << endRow << " hold no 11 x 11 window of the "
                  << a->width << "x" << a->height << " pictures" << std::endl;
        return 1;
    }
    std::printf("ssim %.6f\n", *ssim);
    return 0;
}
