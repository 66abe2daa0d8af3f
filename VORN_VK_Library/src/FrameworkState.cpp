/*
 * Creates the shared state and the memory records on first use, and bases both guards on one flag,
 * mFrameworkInitialized, which init sets as its last step and destroy clears before it releases
 * anything.
 */
#include "FrameworkState.h"

namespace vorn::internal {

FrameworkState& frameworkState() {
    static auto* state = new FrameworkState();
    return *state;
}

ResourceRecords& resourceRecords() {
    static auto* records = new ResourceRecords();
    return *records;
}

void requireInitializedFramework(int line) {
    if (!frameworkState().mFrameworkInitialized) {
        vornReportFatalError(kNotInitializedMessage, kUnit, line);
    }
}

void requireFrameworkNotDestroyed(int line) {
    if (!frameworkState().mFrameworkInitialized) {
        vornReportFatalError(kAlreadyDestroyedMessage, kUnit, line);
    }
}

}  // namespace vorn::internal

bool vornIsFrameworkInitialized() {
    return vorn::internal::frameworkState().mFrameworkInitialized;
}
