// Random bytes as a DDS file: parsing must never read outside the input, and every file it
// accepts must describe levels that lie inside the data and follow one another.
#include "DdsReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vorn::DdsFile file{};
    if (vorn::parseDds(data, size, file) != vorn::DdsStatus::Ok) {
        check(file.levels.empty() && file.data.empty());
        return 0;
    }
    check(file.data.size() == size && std::memcmp(file.data.data(), data, size) == 0);
    check(!file.levels.empty() && file.levels.size() <= 32);
    const size_t blockBytes = vorn::ddsBlockBytes(file.format);
    check(blockBytes == 8 || blockBytes == 16);
    check(file.levels[0].offset == 128 || file.levels[0].offset == 148);
    for (size_t i = 0; i < file.levels.size(); ++i) {
        const vorn::DdsLevel& level = file.levels[i];
        check(level.width >= 1 && level.height >= 1);
        check(level.offset <= file.data.size() && level.size <= file.data.size() - level.offset);
        const uint64_t blocks = (uint64_t(level.width) + 3) / 4 * ((uint64_t(level.height) + 3) / 4);
        check(level.size == blocks * blockBytes);
        if (i > 0) {
            const vorn::DdsLevel& previous = file.levels[i - 1];
            check(level.offset == previous.offset + previous.size);
            check(level.width == std::max(1u, previous.width / 2) && level.height == std::max(1u, previous.height / 2));
            check(previous.width > 1 || previous.height > 1);  // no level below 1x1
        }
    }
    return 0;
}
