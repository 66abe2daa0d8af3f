// The bookkeeping behind contact reports, without a world: per-pair sums against the smaller
// threshold, reports on rising edges only, and the running sums handed to both entities.
#include "physics/ContactListener.h"
#include "physics/ContactNotification.h"
#include "physics/ContactThresholds.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kShipThreshold = 100.0f;
// No finite sum exceeds infinity, and the smaller of two thresholds is then the other body's.
constexpr float kNone = std::numeric_limits<float>::infinity();
// The threshold is a force while the solver delivers impulses, so it is scaled by the step time:
// 100 / 60 is about 1.67.
const float kLimit = kShipThreshold * kDt;  // impulse sum a step must exceed
const float kAbove = 2.0f * kLimit;
const float kBelow = 0.5f * kLimit;

// One pair of bodies followed over several steps.
struct ThresholdCase {
    std::string name;
    float thresholdA;
    float thresholdB;
    std::vector<std::vector<float>> steps;  ///< impulses of the pair's manifolds per step; empty: no contact
    std::vector<int> reportedSteps;         ///< counted from 1
};

void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.name; }

class ThresholdEdges : public testing::TestWithParam<ThresholdCase> {};

TEST_P(ThresholdEdges, ReportOnlyTheFirstStepAboveAfterOneThatWasNot) {
    const ThresholdCase& c = GetParam();
    // Only the addresses matter, since the key is built from them; the values are never read.
    const int ship = 0, container = 0;
    ContactThresholds thresholds;
    std::vector<int> reported;
    for (size_t step = 0; step < c.steps.size(); ++step) {
        // A step without contact adds nothing but is still finished below, which is what lets the
        // pair report again later.
        for (float impulse : c.steps[step]) {
            thresholds.add(ContactThresholds::makeKey(&ship, &container), impulse, c.thresholdA, c.thresholdB);
        }
        // Closes the step and returns the pairs that rose above their threshold in it.
        if (!thresholds.finishStep(kDt).empty()) {
            reported.push_back(static_cast<int>(step) + 1);
        }
    }
    EXPECT_EQ(reported, c.reportedSteps);
}

// Against a limit of 1.67 the first row sums to 0.83, 3.33, 3.33, 0.83 and 3.33, so steps 2 and 5
// rise. A sum exactly at the limit does not count as above, and thus the next step can still
// report. Two manifolds of 0.6 limits add up to 1.2 and report together, though neither would
// alone.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ThresholdEdges,
    testing::Values(
        ThresholdCase{"BelowAboveAboveBelowAbove", kShipThreshold, kNone,
                      {{kBelow}, {kAbove}, {kAbove}, {kBelow}, {kAbove}}, {2, 5}},
        ThresholdCase{"LostTouchRearms", kShipThreshold, kNone, {{kAbove}, {}, {kAbove}}, {1, 3}},
        ThresholdCase{"ExactlyAtTheThresholdIsNotAbove", kShipThreshold, kNone, {{kLimit}, {kAbove}}, {2}},
        ThresholdCase{"ManifoldsOfOnePairAddUp", kShipThreshold, kNone, {{0.6f * kLimit, 0.6f * kLimit}}, {1}},
        ThresholdCase{"TheSmallerThresholdCounts", 5.0f * kShipThreshold, kShipThreshold, {{kAbove}}, {1}},
        ThresholdCase{"NoThresholdSetNeverReports", kNone, kNone, {{1e30f}, {1e30f}}, {}}),
    [](const testing::TestParamInfo<ThresholdCase>& info) { return info.param.name; });

TEST(ThresholdPairs, EitherBodyOrderIsOnePairAndOtherPairsAreIndependent) {
    const int ship = 0, containerA = 0, containerB = 0;
    ContactThresholds thresholds;
    thresholds.add(ContactThresholds::makeKey(&ship, &containerA), 0.6f * kLimit, kShipThreshold, kNone);
    // The bodies are swapped and their thresholds with them, so each threshold stays with its
    // body. Only if both orders give one key does the sum reach 1.2 limits and exceed the
    // threshold.
    thresholds.add(ContactThresholds::makeKey(&containerA, &ship), 0.6f * kLimit, kNone, kShipThreshold);
    thresholds.add(ContactThresholds::makeKey(&containerB, &ship), kBelow, kNone, kShipThreshold);
    EXPECT_EQ(thresholds.finishStep(kDt), std::vector<ContactThresholds::PairKey>{
                                              ContactThresholds::makeKey(&ship, &containerA)});

    // In this second step container B rises from below, while container A was above already and
    // must stay silent.
    thresholds.add(ContactThresholds::makeKey(&containerB, &ship), kAbove, kNone, kShipThreshold);
    thresholds.add(ContactThresholds::makeKey(&ship, &containerA), kAbove, kShipThreshold, kNone);
    EXPECT_EQ(thresholds.finishStep(kDt), std::vector<ContactThresholds::PairKey>{
                                              ContactThresholds::makeKey(&ship, &containerB)})
        << "only the pair that was below before rises";
}

TEST(ThresholdPairs, ARemovedActorsPairsAreForgotten) {
    // A new body may reuse a removed one's address; it must not inherit its "above" state.
    const int ship = 0, container = 0;
    const auto key = ContactThresholds::makeKey(&ship, &container);
    ContactThresholds thresholds;
    thresholds.add(key, kAbove, kShipThreshold, kNone);
    ASSERT_EQ(thresholds.finishStep(kDt).size(), 1u);
    // Without this call the next step would follow one that was above, and nothing would be
    // reported.
    thresholds.forget(&container);
    thresholds.add(key, kAbove, kShipThreshold, kNone);
    EXPECT_EQ(thresholds.finishStep(kDt).size(), 1u);
}

// Both entities write into one log, so the order of the calls shows too.
class LoggingEntity : public ContactListener {
public:
    // The log is borrowed, not owned, and must outlive the entity.
    LoggingEntity(std::vector<std::pair<char, float>>* log, char name) : log(log), name(name) {}
    void onCollision(float force) override { log->emplace_back(name, force); }

private:
    std::vector<std::pair<char, float>>* log;
    char name;
};

struct RunningSumCase {
    std::string name;
    std::vector<float> impulses;
    // When false, the second body passes a null entity and must produce no calls.
    bool secondHasEntity;
    // Expected calls in order, each with the receiver's letter and the running sum it was given.
    std::vector<std::pair<char, float>> calls;
};

void PrintTo(const RunningSumCase& c, std::ostream* os) { *os << c.name; }

class RunningSums : public testing::TestWithParam<RunningSumCase> {};

TEST_P(RunningSums, NotifyFirstThenSecondAfterEachPoint) {
    const RunningSumCase& c = GetParam();
    std::vector<std::pair<char, float>> log;
    LoggingEntity first(&log, 'A');
    LoggingEntity second(&log, 'B');
    std::vector<ContactPointImpulse> points;
    for (float impulse : c.impulses) {
        // Each point carries both entities and its own impulse; the sums are formed only in the
        // call below.
        points.push_back({&first, c.secondHasEntity ? &second : nullptr, impulse});
    }
    notifyRunningSums(points);
    EXPECT_EQ(log, c.calls);
}

// Twenty impulses of 1 are passed, but the calls must end at a sum of 16: 32 entries, A before B
// at each sum.
std::vector<std::pair<char, float>> sixteenOnes() {
    std::vector<std::pair<char, float>> calls;
    for (int i = 1; i <= 16; ++i) {
        calls.push_back({'A', float(i)});
        calls.push_back({'B', float(i)});
    }
    return calls;
}

// Each call gets the sum so far rather than the point's own impulse: 1, 2, 3 arrive as 1, 3, 6. A
// point with zero impulse still triggers calls, which repeat the previous sum.
INSTANTIATE_TEST_SUITE_P(
    Points, RunningSums,
    testing::Values(
        RunningSumCase{"ThreePointsGiveOneThreeSix", {1, 2, 3}, true, {{'A', 1}, {'B', 1}, {'A', 3}, {'B', 3}, {'A', 6}, {'B', 6}}},
        RunningSumCase{"AZeroImpulsePointRepeatsTheSum", {2, 0}, true, {{'A', 2}, {'B', 2}, {'A', 2}, {'B', 2}}},
        RunningSumCase{"OnlySixteenPointsAreRead", std::vector<float>(20, 1.0f), true, sixteenOnes()},
        RunningSumCase{"ABodyWithoutEntityIsSkipped", {1, 2}, false, {{'A', 1}, {'A', 3}}}),
    [](const testing::TestParamInfo<RunningSumCase>& info) { return info.param.name; });

}  // namespace
