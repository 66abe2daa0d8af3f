/*
 * Carries the settings' shading switches into shader source and into a start line. One table ties
 * each flag to its settings key and its shader define, and both text builders walk it, so they
 * agree on which switches are on and in what order.
 */
#include "core/EntityShading.h"

#include <vector>

namespace {

struct Switch {
    // A pointer to member lets one loop read the flag from whichever EntityShading it is given.
    bool EntityShading::*member;
    const char* key;     ///< the [performance] key
    const char* define;  ///< the shader's name for it
};

// In the order of the README's table.
const Switch kSwitches[] = {
    {&EntityShading::shIrradiance, "sh_irradiance", "VORN_SH_IRRADIANCE"},
    {&EntityShading::analyticBrdf, "analytic_brdf", "VORN_ANALYTIC_BRDF"},
    {&EntityShading::hardwareShadowCompare, "hardware_shadow_compare", "VORN_HARDWARE_SHADOW_COMPARE"},
    {&EntityShading::coarseReflections, "coarse_reflections", "VORN_COARSE_REFLECTIONS"},
};

}  // namespace

// Copied by hand, apart from the table: a new switch needs a line here and a table entry, or it is
// never set or never reaches the shader.
EntityShading entityShadingOf(const PerformanceSettings& settings) {
    EntityShading shading;
    shading.shIrradiance = settings.sh_irradiance;
    shading.analyticBrdf = settings.analytic_brdf;
    shading.hardwareShadowCompare = settings.hardware_shadow_compare;
    shading.coarseReflections = settings.coarse_reflections;
    return shading;
}

std::string shaderDefines(const EntityShading& shading) {
    std::string defines;
    for (const Switch& entry : kSwitches) {
        if (shading.*entry.member) {
            // Every define ends its own line, so the result can be joined directly to source text
            // that follows.
            defines += std::string("#define ") + entry.define + "\n";
        }
    }
    return defines;
}

std::string shadingLine(const EntityShading& shading) {
    std::string line = "ENGINE: entity shading: ";
    std::vector<const char*> on;
    for (const Switch& entry : kSwitches) {
        if (shading.*entry.member) {
            on.push_back(entry.key);
        }
    }
    if (on.empty()) {
        line += "full (irradiance cube, BRDF table, 3 x 3 shadow compares in the shader, trilinear reflections)";
    }
    // Does nothing when no switch is on. With the first and last on, the line ends "cheaper paths
    // sh_irradiance, coarse_reflections".
    for (size_t index = 0; index < on.size(); ++index) {
        line += index == 0 ? "cheaper paths " : ", ";
        line += on[index];
    }
    return line;
}
