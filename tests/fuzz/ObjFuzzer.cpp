// Random bytes as an OBJ model: parsing must never read outside the library's lists, a bad file
// must end in the fatal error (an exception), and every model it accepts must be one the upload
// and the physics cooking can use.
#include "assets/ObjLoader.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {
void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    std::cout.setstate(std::ios::failbit);  // rejected files print their error line; keep the log readable
    GeometryData geometry;
    bool accepted = true;
    try {
        geometry = parseObjModel(text, "fuzz.obj");
    } catch (const std::runtime_error& error) {
        accepted = false;
        check(std::string(error.what()).rfind("OBJ file 'fuzz.obj': ", 0) == 0);
    }
    std::cout.clear();
    if (!accepted) {
        return 0;
    }
    check(geometry.normals.size() == geometry.positions.size());
    check(geometry.texCoords.size() == geometry.positions.size());
    check(geometry.indices.size() % 3 == 0);
    check(geometry.positions.size() <= geometry.indices.size());
    for (uint32_t index : geometry.indices) {
        check(index < geometry.positions.size());
    }
    return 0;
}
