// Which course is flown: a number from 1 to 9999, or the course of a UTC date. A course is its
// number: the number seeds the containers' generator, so these rules are part of the replay format
// and never change.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

constexpr uint32_t kFirstCourse = 1;  ///< the written layout
constexpr uint32_t kLastCourse = 9999;

/// A day of the Gregorian calendar, from 1970-01-01 to 9999-12-31.
struct CalendarDate {
    int year = 1970;
    int month = 1;  ///< 1 to 12
    int day = 1;    ///< 1 to the month's length

    bool operator==(const CalendarDate& other) const {
        return year == other.year && month == other.month && day == other.day;
    }
};

/// The course flown, and the date whose course it is when it was chosen as the course of a day.
struct CourseChoice {
    uint32_t number = kFirstCourse;
    std::optional<CalendarDate> day;

    bool operator==(const CourseChoice& other) const { return number == other.number && day == other.day; }
    bool operator!=(const CourseChoice& other) const { return !(*this == other); }
};

/// The seed of course `number`'s generator (a 32-bit Mersenne Twister): 5488 + number, so that
/// course 1 has the generator's default seed, 5489, as the written layout.
uint32_t courseSeed(uint32_t number);

/// Days from 1970-01-01 to `date`.
int64_t daysSince1970(const CalendarDate& date);
/// The course of a day: 2 + (days since 1970-01-01 × 7919) mod 9998. 7919 and 9998 share no
/// factor, so the days of any 9998 in a row have 9998 different courses, never course 1.
uint32_t dailyCourseNumber(const CalendarDate& date);
/// The course of `date`, named as such.
CourseChoice dailyCourse(const CalendarDate& date);
/// The UTC date at `time`.
CalendarDate utcDate(std::time_t time);

/// "YYYY-MM-DD".
std::string formatCalendarDate(const CalendarDate& date);
/// Reads "YYYY-MM-DD" (four, two and two digits) of a day from 1970-01-01 to 9999-12-31 into
/// `date`; empty on success, else what is wrong.
std::string readCalendarDate(const std::string& text, CalendarDate& date);
/// Reads a course number, decimal digits only, from 1 to 9999, into `number`; empty on success,
/// else what is wrong.
std::string readCourseNumber(const std::string& text, uint32_t& number);
/// Reads a course as given on the command line or in the settings: a number, or "daily" for the
/// course of `today`; empty on success, else what is wrong.
std::string readCourseChoice(const std::string& text, const CalendarDate& today, CourseChoice& choice);

/// "course 7", or "course 325, the course of 2027-01-05": as the output lines name it.
std::string describeCourse(const CourseChoice& course);
