// The built-in test mesh that vornInitFramework uploads and vornDrawBuiltInMesh draws. Internal.
#pragma once

#include "FrameworkState.h"

namespace vorn::internal {

/// Creates and fills the vertex and index buffers of the built-in mesh in `state`.
void createBuiltInMesh(FrameworkState& state);

/// Releases them: index memory, index buffer, vertex memory, vertex buffer.
void releaseBuiltInMesh(FrameworkState& state);

}  // namespace vorn::internal
