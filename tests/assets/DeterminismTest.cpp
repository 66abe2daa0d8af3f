// The generator writes the same bytes on every run: two runs into fresh folders, and the asset
// tree of the build, must be identical file by file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::vector<char>> readTree(const fs::path& root) {
  std::map<std::string, std::vector<char>> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), root).string()] =
        std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

fs::path generateInto(const std::string& name) {
  const fs::path dir = fs::current_path() / "assetgen_determinism" / name;
  fs::remove_all(dir);
  const std::string command = std::string("\"") + VORN_ASSETGEN_PATH + "\" \"" + dir.string() + "\" > /dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return dir;
}

TEST(AssetGenerator, WritesIdenticalBytesOnEveryRun) {
  const auto first = readTree(generateInto("first"));
  const auto second = readTree(generateInto("second"));
  ASSERT_EQ(first.size(), 47u) << "5 models, 4 sets of 6 maps, 6 sky faces, 12 sounds, and nothing else";
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [name, bytes] : first) {
    const auto other = second.find(name);
    ASSERT_NE(other, second.end()) << name;
    EXPECT_TRUE(bytes == other->second) << name << " differs between runs";
  }
  // The build's own tree came from the same generator: the generated part must match too.
  const auto built = readTree("assets");
  for (const auto& [name, bytes] : first) {
    const auto match = built.find(name);
    ASSERT_NE(match, built.end()) << name << " missing from the build's asset tree";
    EXPECT_TRUE(bytes == match->second) << name << " differs from the build's asset tree";
  }
  fs::remove_all(fs::current_path() / "assetgen_determinism");
}

} // namespace
