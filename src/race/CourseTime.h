// Course times as players read them: whole physics steps of 1/60 s shown in minutes, seconds and
// hundredths. Hundredths are cut, not rounded, as race clocks do, so a time never shows less than
// was flown.
#pragma once

#include <cstdint>
#include <string>

/// Physics steps per second of course time.
constexpr uint64_t kCourseStepsPerSecond = 60;

/// "m:ss.cc", e.g. 661 steps: "0:11.01".
std::string formatCourseTime(uint64_t steps);

/// Seconds with a sign and two decimals, e.g. 21 steps: "+0.35", −25.5 steps: "-0.42"; "0.00" for
/// none. `minus` is the sign written before a negative value.
std::string formatSignedSeconds(double steps, const char* minus = "-");
