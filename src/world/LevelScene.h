// The level as drawn: the entities for the ship, the station, the two force fields and the
// containers, spawned in the layout's order, each moving one drawn where its body in the flight's
// simulation is.
#pragma once

#include "world/CourseSimulation.h"
#include "world/LevelGraphics.h"

struct EntityEnvironment;
class Scene;

/// Spawns the entities of course `number` into `scene`. The first layout loads the models and
/// textures and keeps them in `graphics`; every later one reuses them, whatever its course.
void spawnLevelEntities(Scene& scene, const EntityEnvironment& environment, LevelGraphics& graphics,
                        uint32_t number = kFirstCourse);

/// The shapes the course is made of, from the kept graphics (which must outlive the course).
CourseModels courseModelsOf(const LevelGraphics& graphics);
