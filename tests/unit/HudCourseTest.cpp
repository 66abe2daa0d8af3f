// The HUD's course texts as ImGui draws them: the course and its best in the top-left corner on
// every screen, the last split under the clock (and the gap) in the gap's colours, and the splits
// listed under the results of a win.
#include "HudFrameFixture.h"

#include <string>
#include <vector>

namespace {

using hud_test::Picture;
using hud_test::TextRun;
using hud_test::withoutSpaces;

// The reader's runs contain no spaces, so searches go through withoutSpaces, which turns this into
// "Course7•best0:12.40". The bullet stays and has to come back from the atlas as the same UTF-8
// bytes.
const std::string kCourse = "Course 7  \u2022  best 0:12.40";

// A race still under way: the clock always reads 0:05.01, which the tests search for literally,
// and the result lines are empty. An empty gap makes a frame without a gap line.
HudRace flyingRace(std::string gap, std::string split, HudTone tone) {
    HudRace race{"0:05.01", std::move(gap), false, false, {}};
    race.course = kCourse;
    race.split = std::move(split);
    race.splitTone = tone;
    return race;
}

struct SizeCase {
    const char* name;
    ImVec2 size;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

// HudFrameTest is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class CourseTexts : public HudFrameTest, public testing::WithParamInterface<SizeCase> {};

// Takes no size parameter: where the course goes depends on the window's width, so each test picks
// the sizes it needs.
class CourseCorner : public HudFrameTest {};

TEST_F(CourseCorner, BesideTheClockOnEveryScreenOfAWideWindow) {
    const ImVec2 size(800.0f, 800.0f);
    const HudRace race = flyingRace("+0.31", "Split 1  0:02.00", HudTone::Plain);
    // Flying, won and lost in turn: the second member marks a loss and the third a win. The states
    // hold only a pointer to the race, so it has to outlive the frames built from them.
    for (const HudState& state : {HudState{1.0f, false, false, nullptr, false, &race},
                                  HudState{1.0f, false, true, nullptr, false, &race},
                                  HudState{0.0f, true, false, nullptr, false, &race}}) {
        // Kept in a named variable because findText returns pointers into the picture's own runs.
        const Picture picture = frame(state, size);
        const TextRun* course = picture.findText(withoutSpaces(kCourse));
        ASSERT_NE(course, nullptr) << (state.won ? "won" : state.lost ? "lost" : "flying");
        EXPECT_EQ(course->font, fonts.textFont);
        EXPECT_LT(course->box.min.x, 20.0f);
        EXPECT_LT(course->box.min.y, 20.0f);
        // The won screen draws no clock, so the comparison is made only where one is found.
        if (const TextRun* clock = picture.findText("0:05.01")) {
            EXPECT_LT(course->box.max.x, clock->box.min.x) << "clear of the clock at the top centre";
        }
    }
}

// At 320 pixels the clock's column is centred on x = 160, which leaves too little room for the
// course on its left. It keeps to the left edge but moves down below the split, the lowest line of
// that column.
TEST_F(CourseCorner, UnderTheClocksColumnWhereTheWindowIsTooNarrowBesideIt) {
    const HudRace race = flyingRace("+0.31", "Split 1  0:02.00", HudTone::Plain);
    const Picture picture = frame(HudState{1.0f, false, false, nullptr, false, &race}, ImVec2(320.0f, 320.0f));
    const TextRun* course = picture.findText(withoutSpaces(kCourse));
    const TextRun* split = picture.findText(withoutSpaces(race.split));
    ASSERT_TRUE(course && split);
    EXPECT_LT(course->box.min.x, 20.0f);
    EXPECT_GT(course->box.min.y, split->box.max.y) << "under the clock, the gap and the split";
    EXPECT_LT(course->box.max.y, 160.0f) << "still in the top half";
    // The won screen has no clock: the corner is free.
    const Picture won = frame(HudState{1.0f, false, true, nullptr, false, &race}, ImVec2(320.0f, 320.0f));
    const TextRun* cornered = won.findText(withoutSpaces(kCourse));
    ASSERT_NE(cornered, nullptr);
    EXPECT_LT(cornered->box.min.y, 20.0f);
}

TEST_P(CourseTexts, TheSplitStandsUnderTheClockAndTheGapInTheGapsColours) {
    const ImVec2 size = GetParam().size;
    const HudRace behind = flyingRace("+0.31", "Split 2  0:05.01  +0.20", HudTone::Behind);
    const Picture picture = frame(HudState{1.0f, false, false, nullptr, false, &behind}, size);
    const TextRun* clock = picture.findText("0:05.01");
    const TextRun* gap = picture.findText("+0.31");
    const TextRun* split = picture.findText(withoutSpaces(behind.split));
    ASSERT_TRUE(clock && gap && split);
    // The middle of the glyph box is compared, at 400 in the large window and 160 in the small
    // one. Two pixels of slack allow for rounding and for glyphs that don't fill their advance.
    EXPECT_NEAR(split->box.centre().x, 0.5f * size.x, 2.0f);
    EXPECT_GT(split->box.min.y, gap->box.max.y) << "under the gap";
    EXPECT_EQ(split->color, gap->color) << "behind: the gap's warm colour";

    // The same window size without a gap. The first picture stays alive, so its gap's box can
    // still show which place the split has moved up into.
    const HudRace ahead = flyingRace("", "Split 2  0:05.01  \u22120.20", HudTone::Ahead);
    const Picture alone = frame(HudState{1.0f, false, false, nullptr, false, &ahead}, size);
    const TextRun* aheadSplit = alone.findText(withoutSpaces(ahead.split));
    const TextRun* aheadClock = alone.findText("0:05.01");
    ASSERT_TRUE(aheadSplit && aheadClock);
    EXPECT_GT(aheadSplit->box.min.y, aheadClock->box.max.y) << "under the clock when there is no gap";
    EXPECT_LT(aheadSplit->box.min.y, gap->box.max.y) << "in the gap's place";
    // ImGui packs eight bits per channel, and its shift macros follow the configured channel
    // order. With red in the lowest byte, 0xFF804020 gives red 0x20 and blue 0x80, which would
    // count as cool.
    const auto channel = [](ImU32 color, int shift) { return (color >> shift) & 0xFF; };
    EXPECT_GT(channel(aheadSplit->color, IM_COL32_B_SHIFT), channel(aheadSplit->color, IM_COL32_R_SHIFT))
        << "ahead: cool";

    const HudRace plain = flyingRace("", "Split 1  0:02.00", HudTone::Plain);
    const Picture noBest = frame(HudState{1.0f, false, false, nullptr, false, &plain}, size);
    const TextRun* plainSplit = noBest.findText(withoutSpaces(plain.split));
    const TextRun* plainClock = noBest.findText("0:05.01");
    ASSERT_TRUE(plainSplit && plainClock);
    EXPECT_EQ(plainSplit->color, plainClock->color) << "without a best, in the clock's colour";
}

TEST_P(CourseTexts, TheWonScreenListsTheSplitsOverTheHeadingInsideTheWindow) {
    const ImVec2 size = GetParam().size;
    // Clock, gap and course stay empty, so the only texts to expect are the heading, these three
    // result lines, the splits and the key hints.
    HudRace won{"", "", false, false, {"Time 0:10.93", "Best 0:11.50   \u22120.57", kHudNewBest}};
    won.splits = {{"Split 1  0:06.80  \u22120.10", HudTone::Ahead},
                  {"Split 2  0:08.51  +0.05", HudTone::Behind},
                  {"Split 3  0:09.88  0.00", HudTone::Behind},
                  {"Split 4  0:10.93  \u22120.57", HudTone::Ahead}};
    const Picture picture = frame(HudState{1.0f, false, true, nullptr, false, &won}, size);
    // This is the order of drawing, not of position: the splits are drawn after the results yet
    // stand higher up, which the boxes check further down. Dark outline copies are collected apart
    // in darkTexts and don't appear here.
    std::vector<std::string> expected = {"Youwon!"};
    for (const std::string& line : won.results) expected.push_back(withoutSpaces(line));
    for (const HudLine& line : won.splits) expected.push_back(withoutSpaces(line.text));
    expected.push_back(withoutSpaces(kHudOutcomeKeys));
    std::vector<std::string> texts;
    for (const TextRun& run : picture.texts) texts.push_back(run.text);
    // ImGui emits no glyphs for a line wholly outside its clip rectangle, so a line pushed off the
    // window would be missing from this list.
    EXPECT_EQ(texts, expected) << "every line drawn: none falls off the window";
    const TextRun* heading = picture.findText("Youwon!");
    ASSERT_NE(heading, nullptr);
    // It is the heading's left edge that sits on the centre line, at x = 400 in the large window,
    // not the middle of its box as with the split under the clock.
    EXPECT_NEAR(heading->box.min.x, 0.5f * size.x, 2.0f) << "the heading stays at the centre";
    // Starts at the window's top edge, so the first split must begin inside the window. After that
    // it holds the previous split's bottom, and any overlap between two lines fails.
    float above = 0.0f;
    for (const HudLine& line : won.splits) {
        const TextRun* split = picture.findText(withoutSpaces(line.text));
        ASSERT_NE(split, nullptr);
        EXPECT_GT(split->box.min.y, above) << "in order, one under the other";
        EXPECT_LT(split->box.max.y, heading->box.min.y) << "over the heading";
        EXPECT_GE(split->box.min.x, 0.0f);
        EXPECT_LE(split->box.max.x, size.x) << "inside the window";
        above = split->box.max.y;
    }
    // The first split is toned Ahead and the second Behind, so equal colours would mean the tone
    // was lost on the way to the list.
    const TextRun* first = picture.findText(withoutSpaces(won.splits[0].text));
    const TextRun* second = picture.findText(withoutSpaces(won.splits[1].text));
    EXPECT_NE(first->color, second->color) << "ahead and behind apart";
}

// Both layouts have to hold in the small window too, where four splits and three results compete
// for 320 pixels of height.
INSTANTIATE_TEST_SUITE_P(Hud, CourseTexts,
                         testing::Values(SizeCase{"Square800", {800.0f, 800.0f}}, SizeCase{"Small320", {320.0f, 320.0f}}),
                         [](const testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

}  // namespace
