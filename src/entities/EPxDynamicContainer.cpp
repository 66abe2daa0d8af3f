/*
 * Ties a drawn container to its body by index and supplies the container's model, textures and
 * starting transform; EPxDynamic does the following and the leaving.
 */
#include "entities/EPxDynamicContainer.h"

#include "bodies/DynamicBodies.h"
#include "entities/EntityAssets.h"

#include <utility>

EPxDynamicContainer::EPxDynamicContainer(const EntityEnvironment& environment, size_t index,
                                         std::shared_ptr<entitySharedGraphics> sharedGraphics)
    : EPxDynamic(environment, {BodyHandle::Kind::Container, index}, modelPathOf("container"),
                 texturePathsOf("container", "container"), ContainerBody::transform(), std::move(sharedGraphics)) {}
