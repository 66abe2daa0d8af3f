/*
 * Checks how a Scene updates, removes, orders and filters its entities, using probes that write
 * their ids into a log instead of drawing. Each test gives its probes the log's address, calls the
 * scene, and then reads from the log which ids were reached and, where it matters, in what order.
 * The probes ignore the Vulkan handles, so null ones will do. The log has to be declared before
 * the scene, because probes that are still alive write to it while the scene is being destroyed.
 */
#include "world/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Holds ids rather than pointers, so an entry can still be compared after its probe is gone.
struct Log {
    std::vector<int> updated;
    std::vector<int> drawn;
    std::vector<int> destroyed;
};

class Probe : public EBase {
public:
    Probe(Log* log, int id, bool shadow = true, bool still = false) : log(log), id(id) {
        // Both flags are inherited, and a derived constructor cannot name base members in its
        // initialiser list, so they are assigned here.
        castsShadow = shadow;
        neverMoves = still;
    }
    ~Probe() override { log->destroyed.push_back(id); }
    void update(float) override { log->updated.push_back(id); }
    void drawWithPipeline(VkCommandBuffer, VkPipelineLayout, VkPipeline, bool) override {
        log->drawn.push_back(id);
    }
    void draw(VkCommandBuffer) override { log->drawn.push_back(id); }

    Log* log;
    int id;
};

TEST(Scene, UpdateRemovesDestroyedEntitiesAndUpdatesTheRest) {
    Log log;
    Scene scene;
    scene.spawn<Probe>(&log, 1);
    Probe* doomed = scene.spawn<Probe>(&log, 2);
    scene.spawn<Probe>(&log, 3);
    doomed->destroyed = true;

    scene.update(0.016f);

    // The braces make a vector holding the one value 2; parentheses would make two zeros.
    EXPECT_EQ(log.destroyed, std::vector<int>{2});
    EXPECT_EQ(scene.size(), 2u);
    std::vector<int> updated = log.updated;
    // Sorted because this test expects ids 1 and 3 but no particular update order.
    std::sort(updated.begin(), updated.end());
    EXPECT_EQ(updated, (std::vector<int>{1, 3}));

    log.drawn.clear();
    scene.draw(VK_NULL_HANDLE);
    EXPECT_EQ(log.drawn.size(), 2u) << "a removed entity is never drawn again";
}

TEST(Scene, RemovesDestroyedEntitiesInSpawnOrder) {
    Log log;
    Scene scene;
    // Enough entities that an order by address or hash would differ from the spawn order.
    std::vector<Probe*> probes;
    for (int id = 1; id <= 40; ++id) {
        probes.push_back(scene.spawn<Probe>(&log, id));
    }
    for (int id : {33, 7, 21, 2}) {
        // Ids start at 1 and indices at 0, so id 33 marks probes[32]. The marks are set out of
        // order, which tells removal in spawn order from removal in marking order.
        probes[id - 1]->destroyed = true;
    }
    scene.removeDestroyed();
    EXPECT_EQ(log.destroyed, (std::vector<int>{2, 7, 21, 33}));
    EXPECT_EQ(scene.size(), 36u);
    EXPECT_TRUE(log.updated.empty()) << "removal updates nothing";
}

TEST(Scene, ShadowPassSkipsEntitiesThatCastNoShadow) {
    Log log;
    Scene scene;
    scene.spawn<Probe>(&log, 1, true);
    scene.spawn<Probe>(&log, 2, false);

    scene.drawWithPipeline(VK_NULL_HANDLE, VK_NULL_HANDLE, VK_NULL_HANDLE, false, true);
    EXPECT_EQ(log.drawn, std::vector<int>{1});

    log.drawn.clear();
    scene.drawWithPipeline(VK_NULL_HANDLE, VK_NULL_HANDLE, VK_NULL_HANDLE, true, false);
    EXPECT_EQ(log.drawn.size(), 2u) << "the emissive pass draws every entity";
}

TEST(Scene, BlendedEntitiesAreDrawnAfterEveryOpaqueOne) {
    Log log;
    Scene scene;
    // Enough entities that the set's order mixes the two kinds.
    for (int id = 1; id <= 12; ++id) {
        // Ids 3, 6, 9 and 12 become blended, which leaves 8 opaque probes out of 12.
        scene.spawn<Probe>(&log, id)->blended = id % 3 == 0;
    }
    scene.draw(VK_NULL_HANDLE);
    ASSERT_EQ(log.drawn.size(), 12u);
    const auto firstBlended =
        std::find_if(log.drawn.begin(), log.drawn.end(), [](int id) { return id % 3 == 0; });
    EXPECT_EQ(firstBlended - log.drawn.begin(), 8) << "the 8 opaque entities come first";
    EXPECT_TRUE(std::all_of(firstBlended, log.drawn.end(), [](int id) { return id % 3 == 0; }));

    log.drawn.clear();
    scene.drawOpaque(VK_NULL_HANDLE);
    EXPECT_EQ(log.drawn.size(), 8u);
    log.drawn.clear();
    scene.drawBlended(VK_NULL_HANDLE);
    EXPECT_EQ(log.drawn.size(), 4u);
}

TEST(Scene, DestroysRemainingEntitiesWithItself) {
    Log log;
    {
        // The inner scope ends the scene's life before the log is read.
        Scene scene;
        scene.spawn<Probe>(&log, 7);
    }
    EXPECT_EQ(log.destroyed, std::vector<int>{7});
}

}  // namespace

namespace {

TEST(Scene, ShadowCastersSplitIntoStillAndMovingOnesAndNonCastersStayOut) {
    Log log;
    Scene scene;
    scene.spawn<Probe>(&log, 1, true, true);    // the station
    scene.spawn<Probe>(&log, 2, true, false);   // a container
    scene.spawn<Probe>(&log, 3, false, false);  // a force field
    scene.spawn<Probe>(&log, 4, false, true);   // still, but casts no shadow

    const std::vector<std::pair<ShadowCasters, std::vector<int>>> cases = {
        {ShadowCasters::All, {1, 2}}, {ShadowCasters::Still, {1}}, {ShadowCasters::Moving, {2}}};
    for (const auto& [casters, expected] : cases) {
        log.drawn.clear();
        scene.drawShadowCasters(VK_NULL_HANDLE, VK_NULL_HANDLE, VK_NULL_HANDLE, casters);
        EXPECT_EQ(log.drawn, expected) << static_cast<int>(casters);
    }
}

TEST(Scene, GenerationChangesWhenAnEntityJoinsOrLeavesOnly) {
    Log log;
    Scene scene;
    const uint64_t empty = scene.generation();
    Probe* probe = scene.spawn<Probe>(&log, 1);
    const uint64_t one = scene.generation();
    EXPECT_NE(one, empty);
    scene.update(0.016f);
    EXPECT_EQ(scene.generation(), one) << "an update without removals";
    probe->destroyed = true;
    // This update removes the marked probe, so the number must now differ from the one taken while
    // it was in the scene.
    scene.update(0.016f);
    EXPECT_NE(scene.generation(), one);
}

}  // namespace
