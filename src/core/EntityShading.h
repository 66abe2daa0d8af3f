// The entity shader's cheaper paths for a CPU device, each a [performance] switch: which are on,
// the lines the shader is compiled with for them, and the start line that names them. All off is
// the full shading.
#pragma once

#include "core/PerformanceDefaults.h"

#include <string>

struct EntityShading {
    bool shIrradiance = false;           ///< irradiance from nine spherical-harmonic terms, no cube read
    bool analyticBrdf = false;           ///< the environment BRDF from a fitted formula, no table read
    bool hardwareShadowCompare = false;  ///< the sampler compares the shadow map, 2 x 2 texels a gather
    bool coarseReflections = false;      ///< rough surfaces reflect one fixed level of the pre-filtered cube

    bool any() const { return shIrradiance || analyticBrdf || hardwareShadowCompare || coarseReflections; }
    bool operator==(const EntityShading& other) const {
        return shIrradiance == other.shIrradiance && analyticBrdf == other.analyticBrdf &&
               hardwareShadowCompare == other.hardwareShadowCompare && coarseReflections == other.coarseReflections;
    }
};

/// The switches of these [performance] values.
EntityShading entityShadingOf(const PerformanceSettings& settings);

/// One `#define` line per switch that is on, for the entity fragment shader's source; empty when
/// none is.
std::string shaderDefines(const EntityShading& shading);

/// The start line naming the paths in use.
std::string shadingLine(const EntityShading& shading);
