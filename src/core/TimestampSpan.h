// The time between two GPU timestamps, from the raw ticks a query pool returns.
#pragma once

#include <cstdint>
#include <optional>

/// Milliseconds from `start` to `end` in ticks of `periodNanoseconds`, of which only the low
/// `validBits` count (the counter wraps there). Empty when the queue writes no timestamps.
std::optional<double> timestampSpanMilliseconds(uint64_t start, uint64_t end, uint32_t validBits,
                                                float periodNanoseconds);
