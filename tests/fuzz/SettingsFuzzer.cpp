// Random bytes as the settings file: parsing must neither crash nor hang, and every value that
// leaves the constructor must be one the engine can use.
#include "core/Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/vorn-settings-fuzz-" + std::to_string(getpid()) + ".ini";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    std::cout.setstate(std::ios::failbit);  // the warning lines are expected; keep the log readable
    const Settings settings(path);
    std::cout.clear();
    if (settings.refresh_rate <= 0) {
        std::abort();
    }
    return 0;
}
