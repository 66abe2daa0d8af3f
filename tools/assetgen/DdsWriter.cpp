#include "DdsWriter.h"

namespace assetgen {

namespace {
// Header flags and capability bits of the DDS format.
constexpr uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPixelFormat = 0x1000, kMipMapCount = 0x20000,
                   kLinearSize = 0x80000;
constexpr uint32_t kFourCcFlag = 0x4;
constexpr uint32_t kCapsComplex = 0x8, kCapsTexture = 0x1000, kCapsMipMap = 0x400000;

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
uint32_t fourCc(const char* code) {
  return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
         uint32_t(uint8_t(code[3])) << 24;
}
} // namespace

std::vector<uint8_t> ddsBytes(const EncodedTexture& texture) {
  std::vector<uint8_t> out;
  const EncodedLevel& top = texture.levels.front();
  const bool chain = texture.levels.size() > 1;
  put32(out, fourCc("DDS "));
  put32(out, 124); // header size
  put32(out, kCaps | kHeight | kWidth | kPixelFormat | kLinearSize | (chain ? kMipMapCount : 0));
  put32(out, uint32_t(top.height));
  put32(out, uint32_t(top.width));
  put32(out, uint32_t(top.size)); // linear size of the first level
  put32(out, 0);                  // depth
  put32(out, uint32_t(texture.levels.size()));
  for (int i = 0; i < 11; ++i) put32(out, 0); // reserved
  // Pixel format.
  put32(out, 32);
  put32(out, kFourCcFlag);
  put32(out, fourCc(texture.format == BlockFormat::BC1 ? "DXT1" : "DXT5"));
  for (int i = 0; i < 5; ++i) put32(out, 0); // bit count and masks
  put32(out, kCapsTexture | (chain ? kCapsComplex | kCapsMipMap : 0));
  for (int i = 0; i < 4; ++i) put32(out, 0); // caps2, caps3, caps4, reserved
  out.insert(out.end(), texture.data.begin(), texture.data.end());
  return out;
}

} // namespace assetgen
