// An entity's uniform buffer and descriptor sets come from the game's context and go back to it.
#include "GameContextFixture.h"
#include "vulkan/EntityGpuResources.h"

namespace vorn::test {
namespace {

using EntityGpuResourcesTest = GameContextTest;

TEST_F(EntityGpuResourcesTest, SetsAreReturnedToThePoolSoItCanBeReusedWithoutLimit) {
    // The pool holds 256 sets; allocating and freeing twice as many pairs only works when the
    // destructor really frees them.
    for (int round = 0; round < 256; ++round) {
        EntityGpuResources resources(context.get());
        ASSERT_NE(resources.uniformBuffer, VK_NULL_HANDLE);
        ASSERT_NE(resources.mainSet, VK_NULL_HANDLE);
        ASSERT_NE(resources.emissiveSet, VK_NULL_HANDLE);
    }
}

}  // namespace
}  // namespace vorn::test
