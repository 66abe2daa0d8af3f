// Decides, frame by frame, whether the shadow pass draws every caster or starts from the kept
// depth of the casters that never move (the station). The light stands still for long stretches
// (see ShadowAnchor) and jumps now and then, so after a jump the still casters' depth is kept
// aside at once: drawing everything first and keeping the station a frame later would draw it
// twice. Only while the light or the scene keeps changing frame after frame is the map drawn whole,
// as a copy made one frame would be of no use the next. The nearest depth wins whatever the order
// of the draws, so the map is the same either way.
#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

/// What the kept depth depends on: where the light stands and which entities there are.
struct StillCasterKey {
    glm::mat4 lightMatrix{0.0f};
    uint64_t sceneGeneration = 0;  ///< changes whenever an entity joins or leaves the scene

    bool operator==(const StillCasterKey& other) const {
        return lightMatrix == other.lightMatrix && sceneGeneration == other.sceneGeneration;
    }
};

/// Which shadow casters a draw of the shadow pass asks for.
enum class ShadowCasters { All, Still, Moving };

enum class ShadowPassPlan {
    DrawAll,           ///< clear the map and draw every caster
    KeepStillThenCopy, ///< draw the still casters into the kept depth, copy it in, draw the moving ones
    CopyKept,          ///< copy the kept depth in, draw the moving casters
};

class StillCasterDepth {
public:
    /// This frame's plan; remembers `now` as the last frame's key and, when the still casters are
    /// drawn aside, as the kept depth's key.
    ShadowPassPlan plan(const StillCasterKey& now);

private:
    std::optional<StillCasterKey> previous;
    std::optional<StillCasterKey> kept;
    bool changedLastFrame = false;
};
