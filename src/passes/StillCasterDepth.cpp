#include "passes/StillCasterDepth.h"

ShadowPassPlan StillCasterDepth::plan(const StillCasterKey& now) {
    const bool changed = !previous || !(*previous == now);
    ShadowPassPlan result = ShadowPassPlan::DrawAll;
    if (kept && *kept == now) {
        result = ShadowPassPlan::CopyKept;
    } else if (!changed || !changedLastFrame) {
        // A key that stands still, or a jump after standing still: the kept depth will serve the
        // frames after this one. A key that changes every frame never pays for the copy.
        kept = now;
        result = ShadowPassPlan::KeepStillThenCopy;
    }
    changedLastFrame = changed;
    previous = now;
    return result;
}
