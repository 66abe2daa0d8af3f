// The OBJ library's parser compiled from its installed single-file header, so that the fuzz build
// instruments it too: libFuzzer then follows its branches and ASan checks its reads.
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
