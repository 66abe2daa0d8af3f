// Health: clamped to 0..maximum, death at 0 or below (again on every later hit), change after
// any other damage, and a NaN ignored rather than poisoning every later hit.
#include "bodies/Health.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace {

// Infinity and NaN are the amounts that ordinary clamping is most likely to get wrong, so each has
// its own row in the table below.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

enum class Operation { Damage, SetCurrent };

struct HealthCase {
    std::string name;
    // A row may start at 0. Setting that with the handlers in place would add a death of its own,
    // and "AHitWhenDeadDiesAgain" would no longer count just the one its hit causes.
    float start;  ///< set before the handlers are installed
    Operation operation;
    float amount;
    bool withDeathHandler;
    float current;
    int changes;
    int deaths;
};

void PrintTo(const HealthCase& c, std::ostream* os) { *os << c.name; }

class HealthRules : public testing::TestWithParam<HealthCase> {};

TEST_P(HealthRules, ClampAndCallTheHandlers) {
    const HealthCase& c = GetParam();
    Health health;
    health.setCurrent(c.start);
    int changes = 0, deaths = 0;
    health.onChange = [&] { ++changes; };
    // Left unset in one row: 100 less 150 still stops at 0, but with no death to report it counts
    // as a change.
    if (c.withDeathHandler) {
        health.onDeath = [&] { ++deaths; };
    }
    if (c.operation == Operation::Damage) {
        health.damage(c.amount);
    } else {
        health.setCurrent(c.amount);
    }
    // Exact comparison works because the expected values are whole numbers a float holds exactly.
    // A NaN that got into the current value would fail here, since NaN equals nothing.
    EXPECT_EQ(health.current(), c.current);
    EXPECT_EQ(health.maximum(), 10000.0f);
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(deaths, c.deaths);
}

// No row expects both handlers to run. For example, 9000 less -5000 would be 14000, is held at
// 10000 and counts one change, while 1000 less 3000 stops at 0 and counts one death and no change.
INSTANTIATE_TEST_SUITE_P(
    Cases, HealthRules,
    testing::Values(
        // A container (1000) hit with 10 in a frame of 1/60 s takes 600.
        HealthCase{"DamageThatLeavesItAlive", 1000, Operation::Damage, 600, true, 400, 1, 0},
        HealthCase{"DamageBeyondZeroStopsAtZeroAndKills", 1000, Operation::Damage, 3000, true, 0, 0, 1},
        HealthCase{"NegativeDamageHealsUpToTheMaximum", 9000, Operation::Damage, -5000, true, 10000, 1, 0},
        HealthCase{"InfiniteDamageKills", 10000, Operation::Damage, kInfinity, true, 0, 0, 1},
        HealthCase{"NanDamageIsIgnored", 1000, Operation::Damage, kNaN, true, 1000, 0, 0},
        HealthCase{"AHitWhenDeadDiesAgain", 0, Operation::Damage, 5, true, 0, 0, 1},
        HealthCase{"WithoutDeathHandlerZeroOnlyChanges", 100, Operation::Damage, 150, false, 0, 1, 0},
        HealthCase{"SetCurrentClampsToTheMaximumSilently", 1000, Operation::SetCurrent, 20000, true, 10000, 0, 0},
        HealthCase{"SetCurrentBelowZeroKillsWithoutChange", 1000, Operation::SetCurrent, -5, true, 0, 0, 1},
        HealthCase{"SetCurrentNanIsIgnored", 1000, Operation::SetCurrent, kNaN, true, 1000, 0, 0}),
    [](const testing::TestParamInfo<HealthCase>& info) { return info.param.name; });

}  // namespace
