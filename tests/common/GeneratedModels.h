// The generated models as their OBJ files list them, built in memory by the asset generator's
// own mesh code, so tests need no asset tree (the sanitizer build has none).
#pragma once

#include "assets/VulkanGeometry.h"
#include "world/CourseSimulation.h"

#include <string>

/// "spaceship", "container" or "space_station_modules": the OBJ text the generator writes for
/// the model, read back into positions and triangle indices (normals and coordinates left empty).
GeometryData generatedModelGeometry(const std::string& name);

/// The same OBJ text read by the game's own model reader, exactly as the game reads the file.
GeometryData generatedModelAsLoaded(const std::string& name);

/// The ship, container and station as the game reads them, made once for the process.
CourseModels generatedCourseModels();
