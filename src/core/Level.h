// The fixed level: the ship, the station course, two force fields and 23 obstacle containers.
#pragma once

class Engine;

/// Spawns the level's entities into the engine's scene, drawing from its random generator.
void layOutLevel(Engine& engine);
