// Which contacts are reported: word0 is a body's own group, word1 the groups it reports contacts
// with. Every pair collides whatever its words; the words only decide the reports.
#pragma once

struct FilterWords {
    int word0 = 0;
    int word1 = 0;
};

/// The player's ship.
inline constexpr FilterWords playerFilterData{1, 2};
/// Obstacle containers and the station's mesh.
inline constexpr FilterWords obstacleFilterData{2, 1};
/// The station's walls and finish: never reported.
inline constexpr FilterWords noFilterData{0, 0};

/// A pair is reported only when each body's group is among the other's reported groups.
constexpr bool reportsContacts(FilterWords a, FilterWords b) {
    return (a.word0 & b.word1) != 0 && (b.word0 & a.word1) != 0;
}
