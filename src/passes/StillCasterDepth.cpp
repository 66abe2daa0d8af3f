#include "passes/StillCasterDepth.h"

ShadowPassPlan StillCasterDepth::plan(const StillCasterKey& now) {
    ShadowPassPlan result = ShadowPassPlan::DrawAll;
    if (kept && *kept == now) {
        result = ShadowPassPlan::CopyKept;
    } else if (previous && *previous == now) {
        // Standing still: worth a copy from now on. A light that moves every frame never pays it.
        kept = now;
        result = ShadowPassPlan::KeepStillThenCopy;
    }
    previous = now;
    return result;
}
