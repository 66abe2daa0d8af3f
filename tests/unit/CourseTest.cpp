// The rules that name a course: a number and its seed, the course of a UTC date, and how both are
// read from text. The expected courses of the dates are worked out apart from the game: the days
// since 1970-01-01 by Python's datetime, then 2 + days × 7919 mod 9998.
#include "core/Course.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A date with its day count and course, both stated as literals, so that an error in the count
// shows apart from an error in the step from count to course.
struct DayCase {
    std::string name;
    CalendarDate date;
    int64_t days;
    // For day 20823 the product with 7919 is 164897337, which leaves 323 modulo 9998, and adding 2
    // gives 325.
    uint32_t course;
};

void PrintTo(const DayCase& c, std::ostream* os) { *os << c.name; }

// The parameterized tests run under the prefix "Dates/", so the plain TEST further down can use
// the same suite name without clashing with this fixture.
class CourseOfTheDay : public testing::TestWithParam<DayCase> {};

TEST_P(CourseOfTheDay, IsTheDaysSince1970Stepped) {
    const DayCase& c = GetParam();
    EXPECT_EQ(daysSince1970(c.date), c.days);
    EXPECT_EQ(dailyCourseNumber(c.date), c.course);
    const CourseChoice daily = dailyCourse(c.date);
    EXPECT_EQ(daily.number, c.course);
    // Must stop the test when the day is missing, since the next line dereferences the optional.
    ASSERT_TRUE(daily.day.has_value());
    EXPECT_EQ(*daily.day, c.date);
}

// The neighbouring dates pin the edges of months and years. From one day to the next the course
// rises by 7919 or, past the end of the range, falls by 9998 - 7919 = 2079: 7075, 4996, 2917
// around the leap day of 2024, and 722 to 8641 over the new year. 2000 has a leap day and 2100 has
// none.
INSTANTIATE_TEST_SUITE_P(
    Dates, CourseOfTheDay,
    testing::Values(DayCase{"TheFirstDay", {1970, 1, 1}, 0, 2},
                    DayCase{"TheNextDay", {1970, 1, 2}, 1, 7921},
                    DayCase{"ACenturysLeapDay", {2000, 2, 29}, 11016, 3156},
                    DayCase{"AfterACenturysLeapDay", {2000, 3, 1}, 11017, 1077},
                    DayCase{"BeforeALeapDay", {2024, 2, 28}, 19781, 7075},
                    DayCase{"ALeapDay", {2024, 2, 29}, 19782, 4996},
                    DayCase{"AfterALeapDay", {2024, 3, 1}, 19783, 2917},
                    DayCase{"TheLastDayOfAYear", {2026, 12, 31}, 20818, 722},
                    DayCase{"TheFirstDayOfTheNext", {2027, 1, 1}, 20819, 8641},
                    DayCase{"AnOrdinaryDay", {2027, 1, 5}, 20823, 325},
                    DayCase{"ACenturyWithoutALeapDay", {2100, 3, 1}, 47541, 2491},
                    DayCase{"TheLastDay", {9999, 12, 31}, 2932896, 9474}),
    [](const testing::TestParamInfo<DayCase>& info) { return info.param.name; });

TEST(CourseOfTheDay, NeverTheWrittenCourseAndNoneTwiceInAFullRound) {
    // Indexed by the course number itself, hence one entry more than the last course; entries 0
    // and 1 stay false.
    std::vector<bool> seen(kLastCourse + 1, false);
    const CalendarDate first{2026, 1, 1};
    const int64_t start = daysSince1970(first);
    // Walking the calendar day by day, so that the month lengths are the reader's, not the rule's.
    CalendarDate date = first;
    // kLastCourse - 1 days for the courses 2 to kLastCourse, which are just as many. With no
    // repeat in that many days, each of them has come up exactly once.
    for (int64_t day = 0; day < kLastCourse - 1; ++day) {
        ASSERT_EQ(daysSince1970(date), start + day);
        const uint32_t number = dailyCourseNumber(date);
        ASSERT_GE(number, 2u);
        // The range is asserted before the number is used as an index, so a wrong course ends the
        // test instead of reaching outside the vector.
        ASSERT_LE(number, kLastCourse);
        ASSERT_FALSE(seen[number]) << formatCalendarDate(date) << " repeats course " << number;
        seen[number] = true;
        CalendarDate next = date;
        next.day += 1;
        // The reader decides whether the next day exists. 2026-01-32 is refused, so the walk tries
        // 2026-02-01; after 2026-12-31 both 2026-12-32 and 2026-13-01 are refused, which leaves
        // 2027-01-01.
        if (!readCalendarDate(formatCalendarDate(next), next).empty()) {
            next = {date.year, date.month + 1, 1};
            if (!readCalendarDate(formatCalendarDate(next), next).empty()) {
                next = {date.year + 1, 1, 1};
            }
        }
        date = next;
    }
}

// The three values fit one rule, the course number plus 5488, up to 9999 + 5488 = 15487.
TEST(CourseSeed, TheWrittenCourseHasTheGeneratorsDefaultSeed) {
    EXPECT_EQ(courseSeed(1), 5489u);
    EXPECT_EQ(courseSeed(2), 5490u);
    EXPECT_EQ(courseSeed(9999), 15487u);
}

TEST(UtcDate, IsTheDateAtGreenwich) {
    EXPECT_EQ(utcDate(0), (CalendarDate{1970, 1, 1}));
    // 2027-01-05 00:00:00 UTC is 20823 days of 86400 s; a second before it is the 4th.
    EXPECT_EQ(utcDate(20823LL * 86400), (CalendarDate{2027, 1, 5}));
    // One second short of a full day must still count as the day before, so the division has to
    // round down and not to the nearest day.
    EXPECT_EQ(utcDate(20823LL * 86400 - 1), (CalendarDate{2027, 1, 4}));
}

struct TextCase {
    std::string name;
    std::string text;
    std::string problem;  ///< part of what is wrong; empty: read
    // Compared only when `problem` is empty; the refused cases leave it at its default.
    CourseChoice read;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class CourseText : public testing::TestWithParam<TextCase> {};

TEST_P(CourseText, IsReadOrRefusedWithItsReason) {
    const TextCase& c = GetParam();
    // No case expects course 42, so a reader that reports success without setting the choice is
    // caught, and so is one that changes it before refusing.
    CourseChoice choice{42, std::nullopt};
    // The date stands for today and matters to the text "daily" alone, which becomes course 325
    // with that date.
    const std::string problem = readCourseChoice(c.text, CalendarDate{2027, 1, 5}, choice);
    if (c.problem.empty()) {
        EXPECT_EQ(problem, "");
        EXPECT_EQ(choice, c.read);
    } else {
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_EQ(choice, (CourseChoice{42, std::nullopt})) << "a refused text changes nothing";
    }
}

// The text must be nothing but digits or the exact word "daily". Unlike the course line of a
// replay file, which allows spaces and tabs round the number, " 7" is refused here. The 20 digits
// of Huge are more than 64 bits can hold.
INSTANTIATE_TEST_SUITE_P(
    Texts, CourseText,
    testing::Values(TextCase{"One", "1", "", {1, std::nullopt}},
                    TextCase{"Seven", "7", "", {7, std::nullopt}},
                    TextCase{"TheLast", "9999", "", {9999, std::nullopt}},
                    TextCase{"LeadingZeros", "007", "", {7, std::nullopt}},
                    TextCase{"Daily", "daily", "", {325, CalendarDate{2027, 1, 5}}},
                    TextCase{"Zero", "0", "\"0\" is neither", {}},
                    TextCase{"PastTheLast", "10000", "\"10000\" is neither", {}},
                    TextCase{"Huge", "99999999999999999999", "is neither", {}},
                    TextCase{"Negative", "-3", "is neither", {}},
                    TextCase{"PlusSign", "+3", "is neither", {}},
                    TextCase{"Fraction", "2.5", "is neither", {}},
                    TextCase{"Empty", "", "is neither", {}},
                    TextCase{"Spaced", " 7", "is neither", {}},
                    TextCase{"CapitalDaily", "Daily", "is neither", {}},
                    TextCase{"Word", "weekly", "is neither", {}}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

struct DateTextCase {
    std::string name;
    std::string text;
    std::string problem;  ///< part of what is wrong; empty: read
    CalendarDate read;
};

void PrintTo(const DateTextCase& c, std::ostream* os) { *os << c.name; }

class DateText : public testing::TestWithParam<DateTextCase> {};

TEST_P(DateText, IsReadOrRefusedWithItsReason) {
    const DateTextCase& c = GetParam();
    // A valid date that no case expects, so an untouched result can't pass for a read one.
    CalendarDate date{2000, 6, 15};
    const std::string problem = readCalendarDate(c.text, date);
    if (c.problem.empty()) {
        EXPECT_EQ(problem, "");
        EXPECT_EQ(date, c.read);
        // Works only because the form has fixed widths: month and day must be padded with zeros
        // again, as in 2027-01-05.
        EXPECT_EQ(formatCalendarDate(date), c.text) << "written back as read";
    } else {
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_EQ(date, (CalendarDate{2000, 6, 15})) << "a refused date changes nothing";
    }
}

// The refusals are of three kinds: text not in the form, a well-formed date that doesn't exist,
// and a real day out of range, such as 1969-12-31. "2027-01-+5" has the right length and dashes,
// so the digits must be checked one by one; a common number parser would take "+5" as 5.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateText,
    testing::Values(DateTextCase{"AnOrdinaryDay", "2027-01-05", "", {2027, 1, 5}},
                    DateTextCase{"ALeapDay", "2024-02-29", "", {2024, 2, 29}},
                    DateTextCase{"ACenturysLeapDay", "2000-02-29", "", {2000, 2, 29}},
                    DateTextCase{"TheFirst", "1970-01-01", "", {1970, 1, 1}},
                    DateTextCase{"TheLast", "9999-12-31", "", {9999, 12, 31}},
                    DateTextCase{"NoLeapDay", "2027-02-29", "no day of the calendar", {}},
                    DateTextCase{"NoCenturyLeapDay", "2100-02-29", "no day of the calendar", {}},
                    DateTextCase{"ThirteenthMonth", "2027-13-01", "no day of the calendar", {}},
                    DateTextCase{"MonthZero", "2027-00-10", "no day of the calendar", {}},
                    DateTextCase{"DayZero", "2027-01-00", "no day of the calendar", {}},
                    DateTextCase{"ThirtyFirstOfApril", "2027-04-31", "no day of the calendar", {}},
                    DateTextCase{"BeforeTheFirst", "1969-12-31", "between 1970-01-01 and 9999-12-31", {}},
                    DateTextCase{"ShortFields", "2027-1-5", "YYYY-MM-DD", {}},
                    DateTextCase{"TwoDigitYear", "27-01-05", "YYYY-MM-DD", {}},
                    DateTextCase{"Slashes", "2027/01/05", "YYYY-MM-DD", {}},
                    DateTextCase{"Letters", "2027-0a-05", "YYYY-MM-DD", {}},
                    DateTextCase{"SignedDay", "2027-01-+5", "YYYY-MM-DD", {}},
                    DateTextCase{"Empty", "", "YYYY-MM-DD", {}}),
    [](const testing::TestParamInfo<DateTextCase>& info) { return info.param.name; });

// The date is named only when the choice carries one, so a course picked by number never mentions
// a day.
TEST(DescribeCourse, NamesTheNumberAndTheDay) {
    EXPECT_EQ(describeCourse({7, std::nullopt}), "course 7");
    EXPECT_EQ(describeCourse(dailyCourse({2027, 1, 5})), "course 325, the course of 2027-01-05");
}

}  // namespace
