/*
 * Maps dates and typed text to course numbers, and those to generator seeds and output text. A
 * date becomes a day count, which a multiply and modulo spread over the courses from 2 up. The
 * readers return an empty string on success or a message on failure, and write their output
 * argument only on success.
 */
#include "core/Course.h"

#include <cstdio>

namespace {

constexpr uint32_t kDailyStep = 7919;
constexpr uint32_t kDailyCourses = kLastCourse - kFirstCourse;  // 2 to 9999: every course but the written one
constexpr int kLastYear = 9999;

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    // `month` must be 1 to 12, as it indexes the table unchecked.
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

/// Leap days from year 1 up to the end of `year`.
int64_t leapYearsThrough(int64_t year) { return year / 4 - year / 100 + year / 400; }

// Compares characters directly, so signs, spaces and empty text are refused.
bool allDigits(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Has no overflow check; its callers pass at most four characters already known to be digits.
int digitsValue(const std::string& text) {
    int value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

uint32_t courseSeed(uint32_t number) { return 5488u + number; }

int64_t daysSince1970(const CalendarDate& date) {
    const int64_t years = date.year - 1970;
    // Leap days are counted up to the year before; the date's own leap day comes in through the
    // month lengths. For 1972-03-01: 730 + 477 - 477, then 31 + 29, then 1 - 1, gives 790.
    int64_t days = 365 * years + leapYearsThrough(date.year - 1) - leapYearsThrough(1969);
    for (int month = 1; month < date.month; ++month) {
        days += daysInMonth(date.year, month);
    }
    return days + date.day - 1;
}

uint32_t dailyCourseNumber(const CalendarDate& date) {
    const auto days = static_cast<uint64_t>(daysSince1970(date));
    // The product needs 64 bits: late dates pass 2.9 million days, and times 7919 that exceeds 32
    // bits. Day 0 gives course 2, day 1 gives 7921, day 2 gives 15838 mod 9998 + 2 = 5842. A date
    // before 1970 would wrap in the unsigned cast.
    return 2u + static_cast<uint32_t>(days * kDailyStep % kDailyCourses);
}

CourseChoice dailyCourse(const CalendarDate& date) { return {dailyCourseNumber(date), date}; }

CalendarDate utcDate(std::time_t time) {
    std::tm utc{};
    // gmtime_r fills the caller's own struct, so threads share no buffer. Its years count from
    // 1900 and its months from 0.
    gmtime_r(&time, &utc);
    return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
}

std::string formatCalendarDate(const CalendarDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string readCalendarDate(const std::string& text, CalendarDate& date) {
    const std::string expected = "the date \"" + text + "\" is not written YYYY-MM-DD";
    // The length is tested first, which keeps the two index reads in range.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return expected;
    }
    const std::string year = text.substr(0, 4), month = text.substr(5, 2), day = text.substr(8, 2);
    if (!allDigits(year) || !allDigits(month) || !allDigits(day)) {
        return expected;
    }
    const CalendarDate read{digitsValue(year), digitsValue(month), digitsValue(day)};
    if (read.year < 1970 || read.year > kLastYear) {
        return "the date \"" + text + "\" is not between 1970-01-01 and 9999-12-31";
    }
    // The month must be checked before daysInMonth uses it. 2100-02-29 fails here, as 2100 is no
    // leap year.
    if (read.month < 1 || read.month > 12 || read.day < 1 || read.day > daysInMonth(read.year, read.month)) {
        return "the date \"" + text + "\" is no day of the calendar";
    }
    date = read;
    return "";
}

std::string readCourseNumber(const std::string& text, uint32_t& number) {
    const std::string range = "the course \"" + text + "\" is not a whole number from 1 to 9999";
    if (!allDigits(text)) {
        return range;
    }
    uint32_t value = 0;
    for (char c : text) {
        value = value * 10 + static_cast<uint32_t>(c - '0');
        // Checking after each digit keeps the value below 100000, so text of any length cannot
        // overflow. Leading zeros pass: "007" is 7.
        if (value > kLastCourse) {
            return range;
        }
    }
    if (value < kFirstCourse) {
        return range;
    }
    number = value;
    return "";
}

std::string readCourseChoice(const std::string& text, const CalendarDate& today, CourseChoice& choice) {
    if (text == "daily") {
        choice = dailyCourse(today);
        return "";
    }
    uint32_t number = 0;
    if (std::string problem = readCourseNumber(text, number); !problem.empty()) {
        // The inner message is replaced by one that also mentions "daily".
        return "the course \"" + text + "\" is neither a whole number from 1 to 9999 nor \"daily\"";
    }
    // Without a day, this choice compares unequal to a daily choice of the same number.
    choice = CourseChoice{number, std::nullopt};
    return "";
}

std::string describeCourse(const CourseChoice& course) {
    std::string text = "course " + std::to_string(course.number);
    if (course.day) {
        text += ", the course of " + formatCalendarDate(*course.day);
    }
    return text;
}
