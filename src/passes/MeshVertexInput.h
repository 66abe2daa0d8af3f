// The mesh vertex streams moved down to vulkan/, where the entity pipelines read them too; this
// name stays for the units that still include it from here.
#pragma once

#include "vulkan/MeshVertexInput.h"
