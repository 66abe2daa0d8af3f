/*
 * Supplies the station's model, textures and colour to a fixed entity, taking the transform from
 * the static bodies' code instead of repeating it here.
 */
#include "entities/EPxStaticStation.h"

#include "entities/EntityAssets.h"
#include "bodies/StaticBodies.h"

#include <utility>

EPxStaticStation::EPxStaticStation(const EntityEnvironment& environment,
                                   std::shared_ptr<entitySharedGraphics> sharedGraphics)
    : EPxStatic(environment, modelPathOf("space_station_modules"), texturePathsOf("space_station_modules", "modules"),
                stationTransform(), std::move(sharedGraphics)) {
    entityColor = {1.0f, 0.8f, 0.5f, 2.0f};
}
