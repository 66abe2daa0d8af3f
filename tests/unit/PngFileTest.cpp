// The PNG files of screenshots and step captures, read back with another decoder than the
// writer's; and their names.
#include "core/PngFile.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Static: no other part of the test program holds the decoder.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

struct Decoded {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> bytes;
};

/// The file's pixels as its own channels give them (none when it does not decode).
Decoded readPng(const std::string& path) {
    Decoded decoded;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(path.c_str(), &decoded.width, &decoded.height, &decoded.channels, 0), stbi_image_free);
    if (pixels) {
        const size_t size = static_cast<size_t>(decoded.width) * decoded.height * decoded.channels;
        decoded.bytes.assign(pixels.get(), pixels.get() + size);
    }
    return decoded;
}

// 5 x 3: an odd width gives rows of 15 bytes, on no boundary of 4, and a picture unlike itself
// turned over or mirrored. Every byte differs from every other (37 and 256 share no factor), so
// any channel, row or column out of place shows.
constexpr uint32_t kWidth = 5;
constexpr uint32_t kHeight = 3;
constexpr size_t kBytes = kWidth * kHeight * 3;

std::vector<uint8_t> distinctPixels() {
    std::vector<uint8_t> rgb(kBytes);
    for (size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = static_cast<uint8_t>((i * 37 + 11) % 256);
    }
    return rgb;
}

TEST(PngFile, ReadsBackAsWrittenRowsFromTheTop) {
    TempDir folder;
    const std::string path = (folder.path / "shot.png").string();
    const std::vector<uint8_t> rgb = distinctPixels();
    ASSERT_EQ(writePngFile(path, kWidth, kHeight, rgb), 0);

    const Decoded decoded = readPng(path);
    EXPECT_EQ(decoded.width, static_cast<int>(kWidth));
    EXPECT_EQ(decoded.height, static_cast<int>(kHeight));
    EXPECT_EQ(decoded.channels, 3) << "8-bit RGB, no alpha";
    EXPECT_FALSE(stbi_is_16_bit(path.c_str()));
    EXPECT_EQ(decoded.bytes, rgb);
}

TEST(PngFile, ReplacesAFileWholeAndLeavesNothingBeside) {
    TempDir folder;
    const std::string path = folder.write("shot.png", "an older file, longer than the new one will be......");
    std::vector<uint8_t> rgb = distinctPixels();
    for (uint8_t& byte : rgb) {
        byte = static_cast<uint8_t>(255 - byte);
    }
    ASSERT_EQ(writePngFile(path, kWidth, kHeight, rgb), 0);
    EXPECT_EQ(readPng(path).bytes, rgb);
    const auto contents = folderContents(folder.path);
    EXPECT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents.count("shot.png"), 1u);
}

struct FailedWrite {
    const char* name;
    const char* file;  ///< inside the test's folder
    uint32_t width;
    uint32_t height;
    size_t bytes;
    int error;  ///< the errno expected; 0: any
};

class PngFileFailure : public testing::TestWithParam<FailedWrite> {};

// A write that fails says why and leaves the folder as it was: no file, no half of one.
TEST_P(PngFileFailure, ReturnsTheErrorAndChangesNothing) {
    const FailedWrite& c = GetParam();
    TempDir folder;
    folder.write("kept/old.png", "the file already there");
    const auto before = folderContents(folder.path);
    const std::vector<uint8_t> rgb(c.bytes, 0x80);
    const int error = writePngFile((folder.path / c.file).string(), c.width, c.height, rgb);
    if (c.error != 0) {
        EXPECT_EQ(error, c.error);
    } else {
        EXPECT_NE(error, 0);
    }
    EXPECT_EQ(folderContents(folder.path), before);
}

INSTANTIATE_TEST_SUITE_P(
    PngFile, PngFileFailure,
    testing::Values(FailedWrite{"IntoAMissingFolder", "missing/shot.png", kWidth, kHeight, kBytes, ENOENT},
                    FailedWrite{"OverAFolder", "kept", kWidth, kHeight, kBytes, 0},
                    FailedWrite{"PixelsShortOfTheSize", "shot.png", kWidth, kHeight, kBytes - 1, 0},
                    FailedWrite{"NoWidth", "shot.png", 0, kHeight, 0, 0}),
    [](const testing::TestParamInfo<FailedWrite>& info) { return info.param.name; });

struct NameCase {
    const char* name;
    int year, month, day, hour, minute, second, serial;
    const char* expected;
};

class ScreenshotName : public testing::TestWithParam<NameCase> {};

TEST_P(ScreenshotName, IsTheLocalTimeAndTheShotOfItsSecond) {
    const NameCase& c = GetParam();
    EXPECT_EQ(screenshotFileName(c.year, c.month, c.day, c.hour, c.minute, c.second, c.serial), c.expected);
}

// README's Controls: "vorn-2026-12-15_09-41-07.png"; a second shot in the same second gets -2,
// and so on.
INSTANTIATE_TEST_SUITE_P(
    PngFile, ScreenshotName,
    testing::Values(NameCase{"First", 2026, 12, 15, 9, 41, 7, 0, "vorn-2026-12-15_09-41-07.png"},
                    NameCase{"Second", 2026, 12, 15, 9, 41, 7, 1, "vorn-2026-12-15_09-41-07-2.png"},
                    NameCase{"Third", 2026, 12, 15, 9, 41, 7, 2, "vorn-2026-12-15_09-41-07-3.png"},
                    NameCase{"Eleventh", 2026, 12, 15, 9, 41, 7, 10, "vorn-2026-12-15_09-41-07-11.png"},
                    NameCase{"SingleDigitsPadded", 2027, 1, 2, 3, 4, 5, 0, "vorn-2027-01-02_03-04-05.png"},
                    NameCase{"LastSecondOfAYear", 2030, 12, 31, 23, 59, 59, 0, "vorn-2030-12-31_23-59-59.png"}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

}  // namespace
