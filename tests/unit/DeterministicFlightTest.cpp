// The same flight at any frame rate: the committed replays flown on the level's physics with
// frames of 1/60 s and with frames of anything from 1/200 to 1/8 s end identically, bit for bit,
// in the outcome they were recorded for and with the decided line written in the file.
#include "ReplayFlight.h"
#include "replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <ostream>
#include <random>
#include <string>

namespace {

constexpr uint64_t kSteps = 1200;

/// The "# GAME: decided at step ..." comment that says how the flight ends in the game.
std::string expectedDecidedLine(const std::string& path) {
    std::ifstream file(path);
    const std::string prefix = "# GAME: decided at step ";
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(prefix, 0) == 0) {
            return line.substr(2);
        }
    }
    return "";
}

bool sameBits(const btTransform& a, const btTransform& b) {
    const btQuaternion ra = a.getRotation(), rb = b.getRotation();
    return std::memcmp(&a.getOrigin(), &b.getOrigin(), 3 * sizeof(btScalar)) == 0 &&
           std::memcmp(&ra, &rb, 4 * sizeof(btScalar)) == 0;
}

/// The largest distance, over the frames that drew the ship, between where it was drawn and the
/// same fraction of the way between its places after the last two steps.
double farthestFromItsSteps(const FlightResult& flight) {
    double farthest = 0.0;
    for (const DrawnFrame& frame : flight.frames) {
        if (!frame.shipAlive || frame.step == 0 || frame.step >= flight.shipPositions.size()) {
            continue;
        }
        const btVector3 expected = flight.shipPositions[frame.step - 1].lerp(flight.shipPositions[frame.step],
                                                                             frame.fraction);
        const glm::vec3 drawn = frame.poses.front().position;
        farthest = std::max(farthest, static_cast<double>(expected.distance(btVector3(drawn.x, drawn.y, drawn.z))));
    }
    return farthest;
}

struct FlightCase {
    std::string name;
    std::string file;
    bool won;
};

void PrintTo(const FlightCase& c, std::ostream* os) { *os << c.name; }

class CommittedFlight : public testing::TestWithParam<FlightCase> {};

TEST_P(CommittedFlight, EndsTheSameAtEveryFrameRate) {
    const std::string path = std::string(VORN_REPLAY_DIR) + "/" + GetParam().file;
    const auto runs = loadReplayFile(path);
    ASSERT_TRUE(runs.has_value());

    const FlightResult steady = flyReplay(*runs, kSteps, [](uint64_t) { return 1.0 / 60.0; });
    std::mt19937 generator(2024);
    std::uniform_real_distribution<double> frameTimes(1.0 / 200.0, 1.0 / 8.0);
    const FlightResult uneven = flyReplay(*runs, kSteps, [&](uint64_t) { return frameTimes(generator); });

    EXPECT_EQ(steady.won, GetParam().won);
    EXPECT_EQ(steady.lost, !GetParam().won);
    ASSERT_NE(steady.decidedAt, 0u) << "decided within " << kSteps << " steps";
    EXPECT_EQ(steady.decidedLine(), expectedDecidedLine(path)) << "the game printed this for the recording";

    // Frames of up to 1/8 s take several steps each, with keys that change between them.
    EXPECT_EQ(steady.mostStepsInAFrame, 1);
    EXPECT_GE(uneven.mostStepsInAFrame, 5);
    // Drawing places the ship between its last two steps. The centre of mass moves on that line;
    // the ship's origin, off it, swings around it by well under a millimetre in one step's turn.
    EXPECT_LT(farthestFromItsSteps(steady), 1e-3);
    EXPECT_LT(farthestFromItsSteps(uneven), 1e-3);

    EXPECT_EQ(uneven.steps, steady.steps);
    EXPECT_EQ(uneven.won, steady.won);
    EXPECT_EQ(uneven.lost, steady.lost);
    EXPECT_EQ(uneven.decidedAt, steady.decidedAt);
    EXPECT_EQ(std::memcmp(&uneven.health, &steady.health, sizeof(float)), 0) << uneven.health << " " << steady.health;
    ASSERT_EQ(uneven.shipAlive, steady.shipAlive);
    if (steady.shipAlive) {
        EXPECT_TRUE(sameBits(uneven.shipPose, steady.shipPose));
    }
    ASSERT_EQ(uneven.containerPoses.size(), steady.containerPoses.size());
    for (size_t i = 0; i < steady.containerPoses.size(); ++i) {
        EXPECT_TRUE(sameBits(uneven.containerPoses[i], steady.containerPoses[i])) << "container " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Replays, CommittedFlight,
                         testing::Values(FlightCase{"Won", "won.replay", true}, FlightCase{"Lost", "lost.replay", false}),
                         [](const testing::TestParamInfo<FlightCase>& info) { return info.param.name; });

}  // namespace
