// The physics of the course without its drawing: the station's modules as a fixed triangle mesh,
// with the five invisible walls around the corridor and the finish plane added to it. The flight's
// simulation builds it this way; the physics tests build the same course on their own.
#pragma once

#include "core/EntityTransform.h"
#include "physics/PhysicsWorld.h"

#include <string>

struct GeometryData;
class ContactListener;

/// A fixed body of the model's triangles under `transform`, with the obstacles' filter words and no
/// listener. A model without usable triangles is a fatal error naming `modelPath`.
StaticActor createMeshActor(PhysicsWorld& world, const GeometryData& model, const std::string& modelPath,
                            const EntityTransform& transform);

/// Where the station sits: turned a quarter about +Y, at (70, −5, 0).
EntityTransform stationTransform();

/// Adds the walls and the finish to the station's actor. `finish` hears the ship enter or leave it.
void addStationBounds(StaticActor& station, ContactListener* finish);
