// Replays of version 2, which name their course: the course line read as a number or as the
// course of a day (the date's course by the daily rule: 2024-02-29 is course 4996, 2027-01-05 course
// 325), every malformed course line refused with its number, version 1 read as course 1, and the
// writer's text read back as the same course and runs.
#include "replay/Replay.h"
#include "replay/ReplayFile.h"

#include "KeyRunsText.h"
#include "ReplayCases.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// A replay text that must be read, with the course and runs expected from it. `runs` is in the
// form summary() gives: the runs joined by commas, each its count and its keys, "-" for no keys,
// and an empty string for no runs at all.
struct GoodCase {
    std::string name;
    std::string text;
    CourseChoice course;
    std::string runs;
};

// GoogleTest finds this through the type's namespace and prints a case by its name in failure
// messages, where it would otherwise dump the bytes of the struct.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class GoodCourseReplays : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodCourseReplays, AreReadWithTheirCourse) {
    const GoodCase& c = GetParam();
    const ReplayParse parsed = parse(c.text);
    // A refused text ends the test here with the parser's own line and message, so the checks
    // below only compare what a successful parse gave.
    ASSERT_TRUE(parsed.ok()) << "line " << parsed.errorLine << ": " << parsed.error;
    EXPECT_EQ(parsed.course, c.course);
    EXPECT_EQ(summary(parsed.runs), c.runs);
}

// Version 1 has no course line and gives the same value as "course 1". The number is decimal even
// with leading zeros: 0042 is 42, not octal 34. Blank lines and # comments may stand before the
// course, and a file with a course but no runs is still good. A daily course keeps its date beside
// the number. In the last case the escape \xBF ends where it should because the v after it is no
// hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(
    Files, GoodCourseReplays,
    testing::Values(
        GoodCase{"VersionOneIsTheFirstCourse", "vorn-replay 1\n120 W\n", {1, std::nullopt}, "120 W"},
        GoodCase{"ACourseNumber", "vorn-replay 2\ncourse 7\n120 W\n30 WB\n", {7, std::nullopt}, "120 W, 30 WB"},
        GoodCase{"TheFirstCourseByNumber", "vorn-replay 2\ncourse 1\n5 D\n", {1, std::nullopt}, "5 D"},
        GoodCase{"TheLastCourse", "vorn-replay 2\ncourse 9999\n", {9999, std::nullopt}, ""},
        GoodCase{"LeadingZeros", "vorn-replay 2\ncourse 0042\n1 -\n", {42, std::nullopt}, "1 -"},
        GoodCase{"CommentsBeforeTheCourse", "vorn-replay 2\n# mine\n\ncourse 12\n# go\n2 A\n", {12, std::nullopt},
                 "2 A"},
        GoodCase{"SpacingAndWindowsLineEnds", "vorn-replay 2\r\n \tcourse \t 3 \r\n4 S\r\n", {3, std::nullopt}, "4 S"},
        GoodCase{"TheCourseOfADay", "vorn-replay 2\ncourse daily 2027-01-05\n1 W\n", {325, CalendarDate{2027, 1, 5}},
                 "1 W"},
        GoodCase{"TheCourseOfALeapDay", "vorn-replay 2\ncourse daily 2024-02-29\n", {4996, CalendarDate{2024, 2, 29}},
                 ""},
        GoodCase{"AByteOrderMark", "\xEF\xBB\xBFvorn-replay 2\ncourse 5\n1 -\n", {5, std::nullopt}, "1 -"}),
    [](const testing::TestParamInfo<GoodCase>& info) { return info.param.name; });

// Each BadCase holds its name, the text, the number of the line to be blamed and a piece of the
// expected message.
class BadCourseLines : public testing::TestWithParam<BadCase> {};

TEST_P(BadCourseLines, AreRefusedWithTheirLine) { expectRefused(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Files, BadCourseLines,
    testing::Values(
        BadCase{"NoCourseLine", "vorn-replay 2\n10 W\n", 2, "names its course before its runs"},
        BadCase{"TheFileEndsFirst", "vorn-replay 2\n# nothing\n\n", 1, "the file ends first"},
        BadCase{"NoCourse", "vorn-replay 2\ncourse\n", 2, "names no course"},
        BadCase{"CourseZero", "vorn-replay 2\ncourse 0\n", 2, "\"0\" is not a whole number from 1 to 9999"},
        BadCase{"PastTheLastCourse", "vorn-replay 2\ncourse 10000\n", 2, "\"10000\" is not a whole number"},
        BadCase{"AHugeCourse", "vorn-replay 2\ncourse 123456789012345678901\n", 2, "is not a whole number"},
        BadCase{"ANegativeCourse", "vorn-replay 2\ncourse -7\n", 2, "\"-7\" is not a whole number"},
        BadCase{"AFraction", "vorn-replay 2\ncourse 7.5\n", 2, "\"7.5\" is not a whole number"},
        BadCase{"AWord", "vorn-replay 2\ncourse seven\n", 2, "\"seven\" is not a whole number"},
        BadCase{"TextAfterTheCourse", "vorn-replay 2\ncourse 7 fast\n", 2, "unexpected text after the course: \"fast\""},
        BadCase{"ACapitalCourse", "vorn-replay 2\nCourse 7\n", 2, "not \"Course 7\""},
        BadCase{"TheCourseAfterTheRuns", "vorn-replay 2\n\n1 W\ncourse 7\n", 3, "names its course before its runs"},
        BadCase{"TwoCourses", "vorn-replay 2\ncourse 7\n1 W\ncourse 8\n", 4, "named once"},
        BadCase{"ACourseInVersionOne", "vorn-replay 1\n# x\ncourse 7\n1 W\n", 3, "needs version 2"},
        BadCase{"ADayWithoutItsDate", "vorn-replay 2\ncourse daily\n", 2, "needs its date"},
        BadCase{"NoSuchDay", "vorn-replay 2\ncourse daily 2027-02-29\n", 2, "no day of the calendar"},
        BadCase{"NoThirteenthMonth", "vorn-replay 2\ncourse daily 2027-13-01\n", 2, "no day of the calendar"},
        BadCase{"ADayBefore1970", "vorn-replay 2\ncourse daily 1969-12-31\n", 2, "between 1970-01-01"},
        BadCase{"AShortDate", "vorn-replay 2\ncourse daily 2027-1-5\n", 2, "is not written YYYY-MM-DD"},
        BadCase{"TextAfterTheDate", "vorn-replay 2\ncourse daily 2027-01-05 UTC\n", 2,
                "unexpected text after the date: \"UTC\""},
        BadCase{"ALongLineQuotedShort",
                "vorn-replay 2\n" + std::string(100, 'x') + "\n", 2, "\"" + std::string(40, 'x') + "...\""},
        BadCase{"AThirdVersion", "vorn-replay 3\ncourse 7\n", 1, "only 1 and 2"}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

struct WrittenCase {
    std::string name;
    CourseChoice course;
    // The whole file, byte for byte, for `course` with the fixed runs and comment of the test
    // below.
    std::string text;
};

void PrintTo(const WrittenCase& c, std::ostream* os) { *os << c.name; }

class WrittenCourseReplays : public testing::TestWithParam<WrittenCase> {};

TEST_P(WrittenCourseReplays, NameTheCourseAfterTheHeaderAndReadBackTheSame) {
    const WrittenCase& c = GetParam();
    // Covers one key, two keys held together, and none, which the text must show as "600 -".
    const KeyRuns runs = {{120, keysOf("W")}, {30, keysOf("WB")}, {600, MovementKeys{}}};
    std::ostringstream out;
    writeCourseReplay(out, c.course, runs, {"flown today"});
    EXPECT_EQ(out.str(), c.text);
    // Reads what was written, not c.text, so the round trip is still checked when the comparison
    // above has failed: EXPECT_EQ records a failure and goes on.
    const ReplayParse parsed = parse(out.str());
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.course, c.course);
    EXPECT_EQ(summary(parsed.runs), "120 W, 30 WB, 600 -");
}

// The daily course is written by its date, not as 325, so the reader must work the number out
// again to return an equal choice. Course 1 also gets the version 2 header and a course line,
// although version 1 would mean the same.
INSTANTIATE_TEST_SUITE_P(
    Files, WrittenCourseReplays,
    testing::Values(WrittenCase{"ACourseNumber", {7, std::nullopt},
                                "vorn-replay 2\ncourse 7\n# flown today\n120 W\n30 WB\n600 -\n"},
                    WrittenCase{"TheFirstCourse", {1, std::nullopt},
                                "vorn-replay 2\ncourse 1\n# flown today\n120 W\n30 WB\n600 -\n"},
                    WrittenCase{"TheCourseOfADay", dailyCourse({2027, 1, 5}),
                                "vorn-replay 2\ncourse daily 2027-01-05\n# flown today\n120 W\n30 WB\n600 -\n"}),
    [](const testing::TestParamInfo<WrittenCase>& info) { return info.param.name; });

TEST(CourseReplayFiles, AreReadWithTheirCourseAndSavedWhole) {
    TempDir dir;
    // The file already holds other text, so the exact comparison after saving fails if the writer
    // appends to it.
    const std::string path = dir.write("seven.replay", "old content");
    ASSERT_TRUE(saveCourseReplay(path, {7, std::nullopt}, {{3, keysOf("W")}}));
    EXPECT_EQ(fileContent(path), "vorn-replay 2\ncourse 7\n3 W\n");
    const std::optional<CourseReplay> read = loadCourseReplay(path);
    ASSERT_TRUE(read.has_value());
    // The extra parentheses are needed: the preprocessor doesn't treat braces as grouping and
    // would split the macro's arguments at the comma inside them.
    EXPECT_EQ(read->course, (CourseChoice{7, std::nullopt}));
    EXPECT_EQ(summary(read->runs), "3 W");

    const std::string bad = dir.write("bad.replay", "vorn-replay 2\ncourse 0\n3 W\n");
    testing::internal::CaptureStdout();
    // Not an ASSERT, because leaving the test here would skip GetCapturedStdout(), which ends the
    // capture; GoogleTest allows only one capture of stdout at a time.
    EXPECT_FALSE(loadCourseReplay(bad).has_value());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: replay file \"" + bad +
                                                          "\", line 2: the course \"0\" is not a whole number from "
                                                          "1 to 9999\n");
}

}  // namespace
