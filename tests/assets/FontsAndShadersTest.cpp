// The rest of the asset tree: the HUD fonts copied from the cache, and the shaders from the repo
// (compiled to SPIR-V, or copied as GLSL for the ones the framework compiles at run time).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// vector rather than an error, so callers check existence or size before they index the result.
std::vector<uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class HudFont : public testing::TestWithParam<const char*> {};

// The path is relative, so the test has to run from the directory that holds the assets tree.
TEST_P(HudFont, IsAFontFile) {
  const fs::path path = fs::path("assets/fonts") / GetParam();
  ASSERT_TRUE(fs::exists(path)) << path << " missing: run scripts/fetch-fonts.sh and configure again";
  const std::vector<uint8_t> bytes = readAll(path);
  // Fatal on purpose: the lines below index the first four bytes.
  ASSERT_GT(bytes.size(), 1000u);
  // sfnt version: TrueType outlines (0x00010000 or "true") or CFF outlines ("OTTO").
  const std::string tag(bytes.begin(), bytes.begin() + 4);
  // Compared byte by byte because this tag starts with a zero, which would end a string literal in
  // a comparison like the two below.
  const bool trueType = bytes[0] == 0 && bytes[1] == 1 && bytes[2] == 0 && bytes[3] == 0;
  EXPECT_TRUE(trueType || tag == "OTTO" || tag == "true") << path;
}

INSTANTIATE_TEST_SUITE_P(Fonts, HudFont,
                         testing::Values("Orbitron-bold.ttf", "Orbitron-regular.ttf", "font_awesome_solid.otf",
                                         "font_awesome_outline.otf"),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // Orbitron-bold.ttf becomes Orbitron_bold_ttf.
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(HudFontLicences, LieBesideTheFonts) {
  for (const char* licence : {"LICENSE-Orbitron.txt", "LICENSE-FontAwesome.txt"}) {
    const fs::path path = fs::path("assets/fonts") / licence;
    // The existence check comes first because file_size throws for a missing file.
    EXPECT_TRUE(fs::exists(path) && fs::file_size(path) > 100) << path;
  }
}

TEST(Shaders, EverySourceHasItsOutputInTheAssetTree) {
  const fs::path sources = VORN_SHADER_SOURCE_DIR;
  size_t checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(sources)) {
    if (!entry.is_regular_file()) continue;
    const fs::path& source = entry.path();
    // Only the immediate parent folder counts, and it decides before the extension does.
    const bool runtime = source.parent_path().filename() == "runtime";
    const std::string stage = source.extension().string();
    if (runtime) {
      const fs::path copy = fs::path("assets/shader") / source.filename();
      EXPECT_TRUE(fs::exists(copy)) << copy;
      // The expectation above does not stop the test, so a missing copy is reported once and the
      // walk goes on.
      if (fs::exists(copy)) {
        EXPECT_EQ(readAll(copy), readAll(source)) << copy << " differs from " << source;
      }
      ++checked;
    } else if (stage == ".vert" || stage == ".frag" || stage == ".tesc" || stage == ".tese") {
      // Subfolders are dropped and the stage joins the name: a/b.frag is expected as
      // assets/shader/b_frag.spv.
      const fs::path spirv = fs::path("assets/shader") / (source.stem().string() + "_" + stage.substr(1) + ".spv");
      ASSERT_TRUE(fs::exists(spirv)) << spirv;
      const std::vector<uint8_t> bytes = readAll(spirv);
      // A SPIR-V header is five 32-bit words, hence 20 bytes.
      ASSERT_GE(bytes.size(), 20u) << spirv;
      // Assembled as little-endian, so the bytes 03 02 23 07 give 0x07230203.
      const uint32_t magic = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
      EXPECT_EQ(magic, 0x07230203u) << spirv;
      ++checked;
    }
  }
  std::cout << "checked " << checked << " shader outputs" << std::endl;
}

} // namespace
