/*
 * Turns step counts into text with hundredths as the unit, cut towards zero.
 */
#include "race/CourseTime.h"

#include <cmath>
#include <cstdio>

std::string formatCourseTime(uint64_t steps) {
    // Multiplying first keeps the fraction: 661 steps give 66100 / 60 = 1101, shown as "0:11.01".
    const uint64_t hundredths = steps * 100 / kCourseStepsPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%llu:%02u.%02u", static_cast<unsigned long long>(hundredths / 6000),
                  static_cast<unsigned>(hundredths / 100 % 60), static_cast<unsigned>(hundredths % 100));
    return text;
}

std::string formatSignedSeconds(double steps, const char* minus) {
    if (!std::isfinite(steps)) {
        return "";
    }
    const double hundredths = std::floor(std::fabs(steps) * 100.0 / static_cast<double>(kCourseStepsPerSecond));
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.0f.%02d", std::floor(hundredths / 100.0),
                  static_cast<int>(std::fmod(hundredths, 100.0)));
    // Less than a hundredth gets no sign: −0.5 steps is 0.83 hundredths, cut to 0.
    if (hundredths == 0.0) {
        return digits;
    }
    return std::string(steps < 0 ? minus : "+") + digits;
}
