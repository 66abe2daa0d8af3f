/*
 * Subtracts two raw tick counts modulo the counter's width and scales the result to milliseconds.
 */
#include "core/TimestampSpan.h"

std::optional<double> timestampSpanMilliseconds(uint64_t start, uint64_t end, uint32_t validBits,
                                                float periodNanoseconds) {
    if (validBits == 0) {
        return std::nullopt;
    }
    const uint64_t mask = validBits >= 64 ? ~uint64_t{0} : (uint64_t{1} << validBits) - 1;
    // With 8 valid bits, 250 to 4 gives 10 ticks across the wrap.
    const uint64_t ticks = (end - start) & mask;
    return static_cast<double>(ticks) * static_cast<double>(periodNanoseconds) * 1e-6;
}
