// The ship's tessellation level for the scene's render scale. The level is chosen for a scene at
// the window's resolution; a scene drawn smaller shows each patch on fewer pixels, so it needs
// fewer subdivisions for triangles of the same size on screen. The level is rounded up, so that
// the triangles are never larger on screen than at full resolution; at a render scale of 1 it is
// the chosen level.
#pragma once

#include <cstdint>

/// `level` × `renderScale`, rounded up, at least 1.
uint8_t tessellationLevelAtScale(uint8_t level, float renderScale);
