// The HUD's screens as ImGui draws them: which texts appear where, and the health gauge's rings.
#include "HudFrameFixture.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using hud_test::Picture;
using hud_test::Shape;
using hud_test::TextRun;
using hud_test::withoutSpaces;

// Shapes are looked up by packed colour, so these must equal the rounded bytes ImGui stores: 0.4 *
// 255 = 102, and the alpha 0.3 * 255 = 76.5 rounds up to 77. Health arc and track share their red,
// green and blue; alpha alone tells one ring from the other.
const ImU32 kHealthArcColor = IM_COL32(0, 102, 255, 255);  // (0, 0.4, 1, 1)
const ImU32 kTrackColor = IM_COL32(0, 102, 255, 77);       // (0, 0.4, 1, 0.3)
constexpr float kRadius = 50.0f;
// Half the stroke plus the one-pixel anti-aliased fringe.
constexpr float kHealthHalfWidth = 13.0f / 2.0f + 1.0f;
// Gives 5 pixels, against 7.5 for the health arc. Around the same radius of 50 the track's box is
// therefore 110 pixels wide and the full health ring's 115.
constexpr float kTrackHalfWidth = 8.0f / 2.0f + 1.0f;

// Keeps the picture's drawing order, so comparing the result with a list checks order, count and
// content at once. The dark outline copies sit in darkTexts and don't appear here.
std::vector<std::string> textsOf(const Picture& picture) {
    std::vector<std::string> texts;
    for (const TextRun& run : picture.texts) texts.push_back(run.text);
    return texts;
}

// Angle swept from the top of the ring towards the left, in [-pi/4, 7pi/4).
float sweptFromTop(ImVec2 point, ImVec2 centre) {
    // Screen y grows downwards, so atan2 gives -pi/2 at the top of the ring and pi/2 at the
    // bottom.
    const float angle = std::atan2(point.y - centre.y, point.x - centre.x);
    // A point on the far left has the angle pi, giving -3pi/2, which the first loop lifts to pi/2:
    // a quarter turn. The wrap falls at the upper right rather than at the top, so a fringe vertex
    // slightly right of the start reads as a small negative angle instead of nearly a full turn,
    // which would spoil a minimum or maximum taken over the points.
    float swept = -glm::half_pi<float>() - angle;
    while (swept < -glm::quarter_pi<float>()) swept += glm::two_pi<float>();
    while (swept >= 1.75f * glm::pi<float>()) swept -= glm::two_pi<float>();
    return swept;
}

// ---- Which screen shows what ------------------------------------------------------------------

struct ScreenCase {
    const char* name;
    HudState state;
    std::vector<std::string> texts;  ///< in drawing order
    // True if both rings of the gauge are expected, false if neither may be drawn.
    bool gauge;
};

class HudScreen : public HudFrameTest, public testing::WithParamInterface<ScreenCase> {};

TEST_P(HudScreen, ShowsItsTextsAndNothingElse) {
    const ScreenCase& screen = GetParam();
    const Picture picture = frame(screen.state);

    std::vector<std::string> expected;
    // The picture's texts carry no spaces, so an expected text has to lose its own before it can
    // match.
    for (const std::string& text : screen.texts) expected.push_back(withoutSpaces(text));
    EXPECT_EQ(textsOf(picture), expected);

    // Comparing presence with the flag works both ways: a gauge screen must have the ring, and an
    // outcome screen must not.
    EXPECT_EQ(picture.findShape(kTrackColor) != nullptr, screen.gauge);
    EXPECT_EQ(picture.findShape(kHealthArcColor) != nullptr, screen.gauge);
    // Nothing but the gauge's two colours: no window background, border or scrollbar.
    EXPECT_EQ(picture.shapes.size(), screen.gauge ? 2u : 0u);
}

const std::vector<std::string> kPlaying = {"Objectives", "Don't get hit by the obstacles", "Reach the end of the city"};

// The percentage and the heart come first because the gauge's texts are drawn before the
// objectives. playing("50%") thus gives five texts: the percentage, the heart, the heading and its
// two lines.
std::vector<std::string> playing(const char* percentage) {
    std::vector<std::string> texts = {percentage, kHudHeartIcon};
    texts.insert(texts.end(), kPlaying.begin(), kPlaying.end());
    return texts;
}

// The state's first three values are health, lost and won. Health 0.666 is 66.6 percent and must
// read 67%, which tells rounding from cutting off. With both outcome flags set, the won screen is
// expected. The lambda turns each case's name into part of the test's name, so names must be
// unique within the suite and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Hud, HudScreen,
    testing::Values(ScreenCase{"PlayingAtFullHealth", {1.0f, false, false}, playing("100%"), true},
                    ScreenCase{"PlayingAtHalfHealth", {0.5f, false, false}, playing("50%"), true},
                    ScreenCase{"PlayingAtZeroHealth", {0.0f, false, false}, playing("0%"), true},
                    ScreenCase{"PercentageRoundsToWhole", {0.666f, false, false}, playing("67%"), true},
                    ScreenCase{"Won", {1.0f, false, true}, {"You won!", kHudOutcomeKeys}, false},
                    ScreenCase{"Lost", {0.0f, true, false}, {"You lost :(", kHudOutcomeKeys}, false},
                    ScreenCase{"WonWinsOverLost", {0.3f, true, true}, {"You won!", kHudOutcomeKeys}, false}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

// ---- The marks of the top-right corner --------------------------------------------------------

struct MarkCase {
    const char* name;
    bool replay;
    bool muted;
    std::vector<std::string> marks;  ///< from the top
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the same namespace
// as MarkCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class CornerMarks : public HudFrameTest, public testing::WithParamInterface<MarkCase> {};

TEST_P(CornerMarks, StandInTheTopRightCornerOneUnderTheOther) {
    const MarkCase& c = GetParam();
    const ImVec2 size(640.0f, 480.0f);
    HudState state;
    state.replay = c.replay;
    state.muted = c.muted;
    const Picture picture = frame(state, size);
    // Lower bound for the next mark's upper edge. Starting at 0, it makes the first mark begin
    // strictly inside the window.
    float top = 0.0f;
    for (const std::string& mark : c.marks) {
        const TextRun* run = picture.findText(mark);
        // Has to be an ASSERT: it leaves the test when the mark is missing, before the lines below
        // dereference the pointer.
        ASSERT_NE(run, nullptr) << mark;
        EXPECT_NEAR(run->box.max.x, size.x - 12.0f, 2.0f) << mark << " ends 12 pixels from the right edge";
        EXPECT_GT(run->box.min.y, top) << mark << " stands under the mark before it";
        EXPECT_LT(run->box.max.y, 60.0f) << mark;
        // Lets neighbouring boxes overlap by less than a pixel: if one mark ends at y = 30, the
        // next must start below 29.
        top = run->box.max.y - 1.0f;
    }
    // The loop above proves that the expected marks are there; this one also proves that the
    // others are absent. In the Muted case, REPLAY must not be found.
    for (const char* mark : {"REPLAY", "MUTED"}) {
        // The vector holds std::string, so the comparison with the character pointer is by
        // content, not by address.
        const bool shown = std::find(c.marks.begin(), c.marks.end(), mark) != c.marks.end();
        EXPECT_EQ(picture.findText(mark) != nullptr, shown) << mark;
    }
}

INSTANTIATE_TEST_SUITE_P(Hud, CornerMarks,
                         testing::Values(MarkCase{"None", false, false, {}}, MarkCase{"Replay", true, false, {"REPLAY"}},
                                         MarkCase{"Muted", false, true, {"MUTED"}},
                                         MarkCase{"Both", true, true, {"REPLAY", "MUTED"}}),
                         [](const testing::TestParamInfo<MarkCase>& info) { return info.param.name; });

// ---- Where things are, at several window sizes ----------------------------------------------

struct SizeCase {
    const char* name;
    ImVec2 size;
};

class HudLayout : public HudFrameTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(HudLayout, GaugeFollowsTheLowerRightAndObjectivesTheLowerLeftCorner) {
    const ImVec2 size = GetParam().size;
    const Picture picture = frame(HudState{}, size);
    // The gauge keeps a fixed distance of 70 pixels from the right and bottom edges. An 800 x 800
    // window puts its centre at (730, 730), the point the arc tests further down use directly.
    const ImVec2 centre(size.x - 70.0f, size.y - 70.0f);

    const Shape* track = picture.findShape(kTrackColor);
    const Shape* arc = picture.findShape(kHealthArcColor);
    ASSERT_TRUE(track && arc);
    for (const Shape* ring : {track, arc}) {
        EXPECT_NEAR(ring->box.centre().x, centre.x, 0.5f);
        EXPECT_NEAR(ring->box.centre().y, centre.y, 0.5f);
    }
    // These sizes hold only for closed rings. The default state has full health, so the arc goes
    // all the way round and its box is centred like the track's; a partial arc would have a
    // smaller box with another centre.
    EXPECT_NEAR(track->box.width(), 2.0f * (kRadius + kTrackHalfWidth), 1.0f);
    EXPECT_NEAR(arc->box.width(), 2.0f * (kRadius + kHealthHalfWidth), 1.0f);
    EXPECT_NEAR(arc->box.height(), 2.0f * (kRadius + kHealthHalfWidth), 1.0f);

    // Where a text is expected: its string without spaces, as findText takes it, the font it is
    // drawn with, and the position of its origin rather than of its box.
    struct Placed {
        std::string text;
        ImFont* font;
        ImVec2 origin;
    };
    const ImVec2 heart = textSize(fonts.solidIconFont, kHudHeartIcon);
    const Placed expected[] = {
        {kHudHeartIcon, fonts.textFont, {centre.x - 0.5f * heart.x, centre.y - 0.5f * heart.y + 25.0f}},
        {"Objectives", fonts.headingFont, {20.0f, size.y - 90.0f}},
        {"Don'tgethitbytheobstacles", fonts.textFont, {20.0f, size.y - 60.0f}},
        {"Reachtheendofthecity", fonts.textFont, {20.0f, size.y - 40.0f}},
    };
    for (const Placed& placed : expected) {
        const TextRun* run = picture.findText(placed.text);
        ASSERT_NE(run, nullptr) << placed.text;
        EXPECT_EQ(run->font, placed.font) << placed.text;
        // ImGui snaps text to whole pixels.
        EXPECT_NEAR(run->origin.x, placed.origin.x, 1.0f) << placed.text;
        EXPECT_NEAR(run->origin.y, placed.origin.y, 1.0f) << placed.text;
    }
    // The percentage stands over the gauge's centre, the heart below it.
    const TextRun* percentageRun = picture.findText("100%");
    const TextRun* heartRun = picture.findText(kHudHeartIcon);
    EXPECT_LT(percentageRun->box.min.x, centre.x);
    EXPECT_GT(percentageRun->box.max.x, centre.x);
    // The percentage may reach into the heart's box by less than a pixel. The next two checks keep
    // the heart in the lower half of the ring, between the centre and 50 pixels below it.
    EXPECT_LT(percentageRun->box.max.y, heartRun->box.min.y + 1.0f);
    EXPECT_GT(heartRun->box.min.y, centre.y);
    EXPECT_LT(heartRun->box.max.y, centre.y + kRadius);
}

TEST_P(HudLayout, PercentageThatFitsStandsLeftOfTheCentreByAThirdOfItsWidth) {
    const ImVec2 size = GetParam().size;
    const ImVec2 centre(size.x - 70.0f, size.y - 70.0f);
    const Picture picture = frame(HudState{0.5f, false, false}, size);
    const TextRun* run = picture.findText("50%");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->font, fonts.largeFont);
    const ImVec2 text = textSize(fonts.largeFont, "50%");
    // Three tenths of the text lie left of the centre and seven tenths right of it. A text 60
    // pixels wide would start 18 pixels left of the centre and end 42 pixels right of it, within
    // the 70 pixels left to the window's edge.
    EXPECT_NEAR(run->origin.x, centre.x - 0.3f * text.x, 1.0f);
    EXPECT_NEAR(run->origin.y, centre.y - 0.5f * text.y - 5.0f, 1.0f);
}

// "100%" in the large font is wider than the room right of the gauge's centre allows at 0.3.
TEST_P(HudLayout, PercentageAndItsOutlineAreNeverClipped) {
    const ImVec2 size = GetParam().size;
    const ImVec2 centre(size.x - 70.0f, size.y - 70.0f);
    // 0.999 is 99.9 percent and rounds to the same wide "100%" as full health, but comes from an
    // arc that isn't closed. The other two values give shorter texts.
    for (const float health : {1.0f, 0.999f, 0.5f, 0.0f}) {
        const Picture picture = frame(HudState{health, false, false}, size);
        std::vector<const TextRun*> runs;
        // The percentage is in one list and its outline in the other, so both are searched, and
        // the large fonts pick them out. The collected pointers refer into this round's picture,
        // which outlives them.
        for (const auto* texts : {&picture.texts, &picture.darkTexts}) {
            for (const TextRun& run : *texts) {
                if (run.font == fonts.largeFont || run.font == fonts.largeOutline) runs.push_back(&run);
            }
        }
        ASSERT_GE(runs.size(), 2u) << "the percentage and its outline, at health " << health;
        for (const TextRun* run : runs) {
            // A text is visible only where its clip rectangle and the window overlap, so each edge
            // is held to the tighter of the two. In the clip, x and y are the left and top edges,
            // z and w the right and bottom ones. The outline is checked as well because its glyphs
            // reach a pixel further out than the text's.
            EXPECT_GE(run->box.min.x, std::max(run->clip.x, 0.0f)) << run->text << " at health " << health;
            EXPECT_LE(run->box.max.x, std::min(run->clip.z, size.x)) << run->text << " at health " << health;
            EXPECT_GE(run->box.min.y, std::max(run->clip.y, 0.0f)) << run->text << " at health " << health;
            EXPECT_LE(run->box.max.y, std::min(run->clip.w, size.y)) << run->text << " at health " << health;
            // Still over the gauge.
            EXPECT_LT(run->box.min.x, centre.x);
            EXPECT_GT(run->box.max.x, centre.x);
        }
    }
}

TEST_P(HudLayout, OutcomeTextStartsAtTheWindowCentre) {
    const ImVec2 size = GetParam().size;
    for (const HudState& state : {HudState{1.0f, false, true}, HudState{1.0f, true, false}}) {
        const Picture picture = frame(state, size);
        // Also guards front() below, which takes the outcome because it is drawn before the keys.
        ASSERT_EQ(picture.texts.size(), 2u) << "the outcome and the keys";
        const TextRun& run = picture.texts.front();
        EXPECT_EQ(run.font, fonts.headingFont) << run.text;
        // The text's origin is at the window's centre, not its middle: in a 1280 x 720 window it
        // starts at (640, 360) and runs to the right from there.
        EXPECT_NEAR(run.origin.x, 0.5f * size.x, 1.0f) << run.text;
        EXPECT_NEAR(run.origin.y, 0.5f * size.y, 1.0f) << run.text;
    }
}

// The keys under the outcome, inside the window however narrow it is.
TEST_P(HudLayout, OutcomeKeysStandUnderTheOutcomeInsideTheWindow) {
    const ImVec2 size = GetParam().size;
    const Picture picture = frame(HudState{1.0f, false, true}, size);
    const TextRun* keys = picture.findText(withoutSpaces(kHudOutcomeKeys));
    ASSERT_NE(keys, nullptr);
    // The outcome's origin is at half the height, so the keys must start more than 20 pixels below
    // it: under y = 260 in a window 480 high.
    EXPECT_GT(keys->origin.y, 0.5f * size.y + 20.0f);
    EXPECT_LE(keys->box.max.x, size.x);
}

INSTANTIATE_TEST_SUITE_P(Hud, HudLayout,
                         testing::Values(SizeCase{"Square800", {800.0f, 800.0f}},
                                         SizeCase{"Wide1280x720", {1280.0f, 720.0f}},
                                         SizeCase{"Small640x480", {640.0f, 480.0f}},
                                         SizeCase{"Tall600x1000", {600.0f, 1000.0f}}),
                         [](const testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

// ---- Outlines --------------------------------------------------------------------------------

struct OutlineCase {
    const char* name;
    HudState state;
};

class TextOutline : public HudFrameTest, public testing::WithParamInterface<OutlineCase> {};

// Each text has one dark copy of itself, drawn before it (so under it) at the same place, in the
// outline font of its font, whose glyphs are the text's glyphs grown by one pixel on every side
// (the eight one-pixel offsets, a corner's included, in one). It is opaque: a translucent one lets
// the station's lights through the outline. No other dark copy of the text lies near it.
TEST_P(TextOutline, EveryTextHasAThinDarkOutlineUnderIt) {
    const Picture picture = frame(GetParam().state);
    ASSERT_FALSE(picture.texts.empty());
    for (const TextRun& text : picture.texts) {
        std::vector<const TextRun*> copies;
        for (const TextRun& dark : picture.darkTexts) {
            // Casts a wider net than the exact position check below. A second copy shifted by a
            // pixel or two, as in an outline made of several offset draws, is counted here and
            // fails the test for a single copy.
            if (dark.text == text.text && std::abs(dark.origin.x - text.origin.x) <= 3.0f &&
                std::abs(dark.origin.y - text.origin.y) <= 3.0f) {
                copies.push_back(&dark);
            }
        }
        ASSERT_EQ(copies.size(), 1u) << text.text << ": the dark copies near it";
        const TextRun& outline = *copies.front();
        EXPECT_EQ(outline.font, hudOutlineFontOf(fonts, text.font)) << text.text;
        // Needed next to the comparison above, which would also hold if the lookup gave null and
        // the outline's font were null too.
        EXPECT_NE(outline.font, nullptr) << text.text;
        EXPECT_LT(outline.order, text.order) << text.text << ": the outline drawn over the text";
        // Shifts the alpha byte of the packed colour down and masks it off; 255 is fully opaque.
        EXPECT_EQ((outline.color >> IM_COL32_A_SHIFT) & 0xFF, 255u) << text.text << ": a translucent outline";
        EXPECT_NEAR(outline.origin.x, text.origin.x, 0.01f) << text.text;
        EXPECT_NEAR(outline.origin.y, text.origin.y, 0.01f) << text.text;
        // The loop pairs glyphs by index, so a differing count must end the test before it reads
        // past the outline's glyphs.
        ASSERT_EQ(outline.glyphs.size(), text.glyphs.size()) << text.text;
        for (size_t index = 0; index < text.glyphs.size(); ++index) {
            const hud_test::Box& glyph = text.glyphs[index];
            const hud_test::Box& grown = outline.glyphs[index];
            // A glyph spanning x from 10 to 18 needs an outline glyph from 9 to 19. Both
            // differences are checked per axis, so a copy that is merely shifted, or grown on one
            // side, fails.
            EXPECT_NEAR(grown.min.x, glyph.min.x - 1.0f, 0.01f) << text.text << ", glyph " << index;
            EXPECT_NEAR(grown.min.y, glyph.min.y - 1.0f, 0.01f) << text.text << ", glyph " << index;
            EXPECT_NEAR(grown.max.x, glyph.max.x + 1.0f, 0.01f) << text.text << ", glyph " << index;
            EXPECT_NEAR(grown.max.y, glyph.max.y + 1.0f, 0.01f) << text.text << ", glyph " << index;
        }
    }
}

// HudState refers to timings, races and graphs by pointer. These objects have namespace scope so
// that the parameters holding their addresses stay valid while the tests run. The graph tests also
// rely on "18.2" being the value of the last row.
const std::vector<TimingRow> kTimingRows = {{"GPU ms", ""}, {"shadow", "6.1"}, {"frame rate", "18.2"}};
const HudRace kRaceBehind{"0:05.01", "+0.31", false, false, {}};
const HudRace kPausedRace{"0:05.01", "", false, true, {}};
// The escape is the Unicode minus sign, a different character from the ASCII hyphen. A lookup
// written with a hyphen would not find such a text.
const HudRace kWonRace{"", "", false, false, {"Time 0:10.93", "Best 0:11.50   \u22120.57", kHudNewBest}};

INSTANTIATE_TEST_SUITE_P(Hud, TextOutline,
                         testing::Values(OutlineCase{"Playing", {0.75f, false, false}},
                                         OutlineCase{"Won", {1.0f, false, true}},
                                         OutlineCase{"Lost", {0.0f, true, false}},
                                         OutlineCase{"TimingOverlay", {1.0f, false, false, &kTimingRows}},
                                         OutlineCase{"RaceClockAndGap", {1.0f, false, false, nullptr, false, &kRaceBehind}},
                                         OutlineCase{"Paused", {1.0f, false, false, nullptr, false, &kPausedRace}},
                                         OutlineCase{"WonWithResults", {1.0f, false, true, nullptr, false, &kWonRace}}),
                         [](const testing::TestParamInfo<OutlineCase>& info) { return info.param.name; });

// ---- The time trial ---------------------------------------------------------------------------

struct RaceSizeCase {
    const char* name;
    ImVec2 size;
};

class RaceTexts : public HudFrameTest, public testing::WithParamInterface<RaceSizeCase> {};

TEST_P(RaceTexts, ClockAtTheTopCentreWithTheGapUnderIt) {
    const ImVec2 size = GetParam().size;
    const HudRace race{"0:05.01", "\u22120.42", true, false, {}};
    const Picture picture = frame(HudState{1.0f, false, false, nullptr, false, &race}, size);
    const TextRun* clock = picture.findText("0:05.01");
    const TextRun* gap = picture.findText("\u22120.42");
    ASSERT_TRUE(clock && gap);
    EXPECT_EQ(clock->font, fonts.headingFont) << "as large as the objectives' heading";
    // Compares the middle of the box, not the origin, so the check holds whatever the width of the
    // digits: 400 in the 800-pixel window, 160 in the 320-pixel one, within 2 pixels.
    EXPECT_NEAR(clock->box.centre().x, 0.5f * size.x, 2.0f);
    EXPECT_NEAR(gap->box.centre().x, 0.5f * size.x, 2.0f);
    EXPECT_LT(clock->box.min.y, 40.0f);
    EXPECT_GT(gap->box.min.y, clock->box.max.y);
}

TEST_P(RaceTexts, TheGapIsCoolAheadAndWarmBehind) {
    const HudRace ahead{"0:05.01", "\u22120.42", true, false, {}};
    const HudRace behind{"0:05.01", "+0.31", false, false, {}};
    const Picture aheadPicture = frame(HudState{1.0f, false, false, nullptr, false, &ahead}, GetParam().size);
    const Picture behindPicture = frame(HudState{1.0f, false, false, nullptr, false, &behind}, GetParam().size);
    const TextRun* cool = aheadPicture.findText("\u22120.42");
    const TextRun* warm = behindPicture.findText("+0.31");
    ASSERT_TRUE(cool && warm);
    // Picks one 8-bit channel out of a packed colour. Comparing blue with red fixes only the
    // tendency of the hue, so the exact shades can change without touching this test.
    const auto channel = [](ImU32 color, int shift) { return (color >> shift) & 0xFF; };
    EXPECT_GT(channel(cool->color, IM_COL32_B_SHIFT), channel(cool->color, IM_COL32_R_SHIFT));
    EXPECT_GT(channel(warm->color, IM_COL32_R_SHIFT), channel(warm->color, IM_COL32_B_SHIFT));
}

TEST_P(RaceTexts, WonScreenListsTheResultsThenTheKeys) {
    const ImVec2 size = GetParam().size;
    const Picture picture = frame(HudState{1.0f, false, true, nullptr, false, &kWonRace}, size);
    // With the three result lines of kWonRace the list holds five texts: the outcome, the results
    // in their given order, and the keys last.
    std::vector<std::string> expected = {"Youwon!"};
    for (const std::string& line : kWonRace.results) expected.push_back(withoutSpaces(line));
    expected.push_back(withoutSpaces(kHudOutcomeKeys));
    EXPECT_EQ(textsOf(picture), expected);
    const TextRun* time = picture.findText("Time0:10.93");
    const TextRun* newBest = picture.findText(withoutSpaces(kHudNewBest));
    ASSERT_TRUE(time && newBest);
    EXPECT_NE(newBest->color, time->color) << "a new best stands out";
    EXPECT_GT(time->origin.y, 0.5f * size.y) << "under the outcome";
}

TEST_P(RaceTexts, APausedFlightSaysSoAndHowToGoOn) {
    const Picture picture = frame(HudState{1.0f, false, false, nullptr, false, &kPausedRace}, GetParam().size);
    EXPECT_NE(picture.findText("PAUSED"), nullptr);
    EXPECT_NE(picture.findText("P:resume"), nullptr);
    // The counterpart with a race that isn't paused: without it, a HUD that showed PAUSED during
    // every race would pass.
    const Picture flying = frame(HudState{1.0f, false, false, nullptr, false, &kRaceBehind}, GetParam().size);
    EXPECT_EQ(flying.findText("PAUSED"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Hud, RaceTexts,
                         testing::Values(RaceSizeCase{"Square800", {800.0f, 800.0f}},
                                         RaceSizeCase{"Small320", {320.0f, 320.0f}}),
                         [](const testing::TestParamInfo<RaceSizeCase>& info) { return info.param.name; });

// ---- The health arc --------------------------------------------------------------------------

struct ArcCase {
    const char* name;
    float health;
};

class HealthArc : public HudFrameTest, public testing::WithParamInterface<ArcCase> {};

TEST_P(HealthArc, RunsFromTheTopOverTheLeftSideForItsFraction) {
    const float health = GetParam().health;
    const ImVec2 centre(730.0f, 730.0f);
    const Picture picture = frame(HudState{health, false, false});
    const Shape* arc = picture.findShape(kHealthArcColor);
    ASSERT_NE(arc, nullptr);

    // A quarter of health ends at pi/2, the leftmost point; half ends at pi, the bottom; three
    // quarters end at 3pi/2, the rightmost point.
    const float end = glm::two_pi<float>() * health;
    // At a radius of 50 pixels this is one pixel along the ring.
    const float tolerance = 0.02f;  // radians
    // Both start outside the range sweptFromTop can return, about -0.79 to 5.50, so the first
    // point replaces them. If the arc had no points they would stay and fail the checks after the
    // loop.
    float first = 10.0f;
    float last = -10.0f;
    for (const ImVec2& point : arc->points) {
        const float distance = std::hypot(point.x - centre.x, point.y - centre.y);
        // Allows 8 pixels either way, so each vertex lies between 42 and 58 pixels from the
        // centre. This catches points that have the right angle but don't belong to the ring, such
        // as one at the centre.
        EXPECT_NEAR(distance, kRadius, kHealthHalfWidth + 0.5f);
        const float swept = sweptFromTop(point, centre);
        first = std::min(first, swept);
        last = std::max(last, swept);
    }
    EXPECT_NEAR(first, 0.0f, tolerance);
    EXPECT_NEAR(last, end, tolerance);
}

// The arc is as fine as the whole ring and no finer: every vertex is a triangle's worth of work for
// a software rasteriser, and finer than the ring changes nothing on screen. Its vertices may exceed
// its share of the ring's by one segment's worth; one sixteenth of the ring leaves room for that.
TEST_P(HealthArc, HasItsShareOfTheWholeRingsVertices) {
    const float health = GetParam().health;
    // The pictures are kept: their shapes are read through pointers into them.
    const auto fullPicture = frame(HudState{1.0f, false, false});
    const Shape* ring = fullPicture.findShape(kHealthArcColor);
    ASSERT_NE(ring, nullptr);
    const auto ringVertices = static_cast<float>(ring->points.size());
    const auto arcPicture = frame(HudState{health, false, false});
    const Shape* arc = arcPicture.findShape(kHealthArcColor);
    ASSERT_NE(arc, nullptr);
    // If the full ring had 400 vertices, a quarter arc could have at most 100 + 25 = 125. This is
    // an upper bound only; the angles of the arc are checked in the test before.
    EXPECT_LE(static_cast<float>(arc->points.size()), health * ringVertices + ringVertices / 16.0f);
}

// Full health is left out because its end, a whole turn, wraps to the same angle as its start, so
// the first and last angles could not be told apart. Zero health has a test of its own.
INSTANTIATE_TEST_SUITE_P(Hud, HealthArc,
                         testing::Values(ArcCase{"QuarterIsTheUpperLeft", 0.25f},
                                         ArcCase{"HalfIsTheLeftHalf", 0.5f},
                                         ArcCase{"ThreeQuartersLeaveTheUpperRight", 0.75f}),
                         [](const testing::TestParamInfo<ArcCase>& info) { return info.param.name; });

TEST_F(HudFrameTest, HalfHealthArcCoversTheLeftHalfOfTheRing) {
    const Picture picture = frame(HudState{0.5f, false, false});
    const Shape* arc = picture.findShape(kHealthArcColor);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->box.min.x, 730.0f - kRadius - kHealthHalfWidth, 0.5f);
    // The half arc ends at the top and the bottom of the ring, both straight above and below the
    // centre, so its box stops at the centre's x. On the left it reaches 730 - 57.5 = 672.5.
    EXPECT_NEAR(arc->box.max.x, 730.0f, 0.5f);
    EXPECT_NEAR(arc->box.min.y, 730.0f - kRadius - kHealthHalfWidth, 0.5f);
    EXPECT_NEAR(arc->box.max.y, 730.0f + kRadius + kHealthHalfWidth, 0.5f);
}

TEST_F(HudFrameTest, ZeroHealthArcHasNoArea) {
    const Picture picture = frame(HudState{0.0f, false, false});
    const Shape* arc = picture.findShape(kHealthArcColor);
    // The arc must still be submitted at zero health, with its vertices collapsed to almost a
    // point. The ShowsItsTextsAndNothingElse test counts on it too, expecting both gauge colours
    // at 0%.
    ASSERT_NE(arc, nullptr);
    EXPECT_LT(arc->box.width(), 0.5f);
    EXPECT_LT(arc->box.height(), 0.5f);
}

TEST_F(HudFrameTest, TrackRingIsDrawnOverTheHealthArc) {
    // Reads ImGui's vertex buffer directly instead of a Picture, because the order of the vertices
    // is what matters. The draw data belongs to ImGui and stays valid until the next frame starts.
    const ImDrawData* drawData = nullptr;
    ImGui::GetIO().DisplaySize = ImVec2(800.0f, 800.0f);
    ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
    drawData = buildHudFrame(fonts, HudState{});
    int firstArc = -1;
    int firstTrack = -1;
    // Shapes are appended to a draw list as they are drawn, so a later first vertex means the
    // shape is painted over the earlier one. This holds within one list, and only the first is
    // read.
    const ImVector<ImDrawVert>& vertices = drawData->CmdLists[0]->VtxBuffer;
    for (int at = 0; at < vertices.Size; ++at) {
        if (vertices[at].col == kHealthArcColor && firstArc < 0) firstArc = at;
        if (vertices[at].col == kTrackColor && firstTrack < 0) firstTrack = at;
    }
    ASSERT_GE(firstArc, 0);
    // A missing track leaves firstTrack at -1, which fails here as well, since firstArc is known
    // to be at least 0.
    EXPECT_GT(firstTrack, firstArc);
}

// ---- The timing overlay's graph of the last frames --------------------------------------------

const ImU32 kGraphBackground = IM_COL32(0, 0, 0, 128);    // (0, 0, 0, 0.5)
const ImU32 kFrameLine = IM_COL32(255, 204, 64, 255);     // (1, 0.8, 0.25, 1)
const ImU32 kTargetLine = IM_COL32(89, 230, 115, 255);    // (0.35, 0.9, 0.45, 1)
constexpr float kGraphWidth = 200.0f;
constexpr float kGraphHeight = 60.0f;

class FrameGraphTest : public HudFrameTest {
protected:
    /// The overlay sizes itself to its content, which a new window measures in a hidden first frame.
    Picture settledFrame(const HudState& state) {
        // The first picture is dropped; the same state is drawn again so that the measured size
        // fits the content being tested.
        frame(state);
        return frame(state);
    }
};

// Each frame is its age in seconds followed by its duration in milliseconds, oldest first; the
// scale test takes front() as the oldest. After the frames come the window in seconds and the
// target, here 33.3 ms.
const HudFrameGraph kSteadyGraph{{{2.5, 33.0}, {1.0, 34.0}, {0.0, 33.5}}, 3.0, 1000.0 / 30.0};
const HudFrameGraph kNoFrames{{}, 3.0, 1000.0 / 30.0};

struct GraphShownCase {
    const char* name;
    const std::vector<TimingRow>* rows;
    const HudFrameGraph* graph;
    bool shown;
};

class FrameGraphShown : public FrameGraphTest, public testing::WithParamInterface<GraphShownCase> {};

TEST_P(FrameGraphShown, OnlyUnderTheOverlaysRows) {
    const GraphShownCase& c = GetParam();
    HudState state;
    state.timings = c.rows;
    state.frameGraph = c.graph;
    const Picture picture = settledFrame(state);
    // The background and both lines have to appear or vanish together. On failure the colour is
    // printed in hexadecimal, which keeps its bytes readable.
    for (const ImU32 color : {kGraphBackground, kFrameLine, kTargetLine}) {
        EXPECT_EQ(picture.findShape(color) != nullptr, c.shown) << std::hex << color;
    }
    if (c.shown) {
        // Under the last row, in the top-left corner.
        const TextRun* lastRow = picture.findText("18.2");
        ASSERT_NE(lastRow, nullptr);
        const hud_test::Box& graph = picture.findShape(kGraphBackground)->box;
        EXPECT_GE(graph.min.y, lastRow->box.max.y);
        EXPECT_LT(graph.max.y, 200.0f);
        EXPECT_LT(graph.min.x, 40.0f);
        EXPECT_FLOAT_EQ(graph.width(), kGraphWidth);
        EXPECT_FLOAT_EQ(graph.height(), kGraphHeight);
    }
}

// An overlay that is on but has nothing to list, as opposed to the null pointer that means it is
// off. Neither may show the graph.
const std::vector<TimingRow> kNoRows;

INSTANTIATE_TEST_SUITE_P(Hud, FrameGraphShown,
                         testing::Values(GraphShownCase{"WithTheOverlay", &kTimingRows, &kSteadyGraph, true},
                                         GraphShownCase{"OverlayOff", nullptr, &kSteadyGraph, false},
                                         GraphShownCase{"OverlayWithoutRows", &kNoRows, &kSteadyGraph, false},
                                         GraphShownCase{"OverlayWithoutGraph", &kTimingRows, nullptr, false},
                                         GraphShownCase{"NoFramesYet", &kTimingRows, &kNoFrames, false}),
                         [](const testing::TestParamInfo<GraphShownCase>& info) { return info.param.name; });

struct GraphScaleCase {
    const char* name;
    HudFrameGraph graph;
    double top;  ///< milliseconds at the graph's top: twice the target, or the slowest frame above that
};

class FrameGraphScale : public FrameGraphTest, public testing::WithParamInterface<GraphScaleCase> {};

// The target line stands at target ÷ top of the height from the bottom; the frame line runs from
// the oldest frame's age (of the window's width, from the right edge) to the right edge, between
// the heights of the fastest and the slowest frame.
TEST_P(FrameGraphScale, TargetLineAndFramesStandAtTheirHeights) {
    const GraphScaleCase& c = GetParam();
    HudState state;
    state.timings = &kTimingRows;
    state.frameGraph = &c.graph;
    const Picture picture = settledFrame(state);
    const Shape* background = picture.findShape(kGraphBackground);
    const Shape* target = picture.findShape(kTargetLine);
    const Shape* frames = picture.findShape(kFrameLine);
    ASSERT_NE(background, nullptr);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(frames, nullptr);
    const hud_test::Box& graph = background->box;
    // Screen y grows downwards, so a height is subtracted from the bottom edge. With a top of 120
    // ms, a target of 16.7 ms lies 60 * 16.7 / 120, about 8.3 pixels, above the bottom, and the
    // 120 ms frame touches the upper edge.
    const auto heightOf = [&](double milliseconds) {
        return graph.max.y - kGraphHeight * static_cast<float>(milliseconds / c.top);
    };

    EXPECT_NEAR(target->box.centre().y, heightOf(c.graph.targetMilliseconds), 0.5f);
    EXPECT_LE(target->box.height(), 3.5f) << "one pixel and its anti-aliased fringe";
    EXPECT_NEAR(target->box.min.x, graph.min.x, 2.0f);
    EXPECT_NEAR(target->box.max.x, graph.max.x, 2.0f);

    double slowest = 0.0;
    double fastest = 1e9;
    for (const FrameSample& frame : c.graph.frames) {
        slowest = std::max(slowest, frame.milliseconds);
        fastest = std::min(fastest, frame.milliseconds);
    }
    // The right edge is now and the left edge is one window ago. A frame 2.9 s old in a window of
    // 3 s lies 200 * 2.9 / 3, about 193.3 pixels, left of the right edge. The newest frame in each
    // case has age 0, so the line ends at that edge.
    const float oldestX =
        graph.max.x - kGraphWidth * static_cast<float>(c.graph.frames.front().secondsAgo / c.graph.windowSeconds);
    EXPECT_NEAR(frames->box.min.x, oldestX, 1.0f);
    EXPECT_NEAR(frames->box.max.x, graph.max.x, 1.0f);
    // The slowest frame is the highest point of the line and so gives the smallest y; the fastest
    // gives the largest.
    EXPECT_NEAR(frames->box.min.y, heightOf(slowest), 1.0f);
    EXPECT_NEAR(frames->box.max.y, heightOf(fastest), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Hud, FrameGraphScale,
    testing::Values(
        // Frames near the target: the top is twice the target, the line at half the height.
        GraphScaleCase{"SteadyAtTheTarget", kSteadyGraph, 2000.0 / 30.0},
        // A stutter of 120 ms raises the top to it; the 60-per-second target sinks.
        GraphScaleCase{"AStutterSetsTheTop",
                       {{{2.9, 16.7}, {2.0, 16.6}, {1.5, 120.0}, {1.45, 16.7}, {0.0, 16.8}}, 3.0, 1000.0 / 60.0},
                       120.0},
        // Every frame well under a target of 20 per second.
        GraphScaleCase{"FramesUnderATargetOfTwenty", {{{1.0, 10.0}, {0.5, 12.0}, {0.0, 11.0}}, 3.0, 50.0}, 100.0}),
    [](const testing::TestParamInfo<GraphScaleCase>& info) { return info.param.name; });

// ---- Input -----------------------------------------------------------------------------------

TEST_F(HudFrameTest, WheelAndClicksOverTheGaugeChangeNothing) {
    const Picture before = frame(HudState{});
    ImGuiIO& io = ImGui::GetIO();
    for (int step = 0; step < 10; ++step) {
        io.MousePos = ImVec2(730.0f + static_cast<float>(step), 730.0f);
        // Set anew in each round because ImGui clears the wheel values at the end of a frame.
        io.MouseWheel = -3.0f;
        io.MouseWheelH = -3.0f;
        // Held for two frames, then released for two. As the pointer moves a pixel per frame, this
        // covers clicks as well as short drags.
        io.MouseDown[0] = step % 4 < 2;
        frame(HudState{});
        // ImGui sets this flag when it wants the mouse for itself; the HUD must leave the mouse to
        // the game.
        EXPECT_FALSE(io.WantCaptureMouse) << "frame " << step;
    }
    // The last round, step 9, leaves the button down, so it is released before the final picture.
    io.MouseDown[0] = false;
    const Picture after = frame(HudState{});

    ASSERT_EQ(after.texts.size(), before.texts.size());
    for (size_t index = 0; index < before.texts.size(); ++index) {
        // Compared without a tolerance: the same state must be laid out at the same place, and
        // even a small scroll or drag would show as a difference.
        EXPECT_EQ(after.texts[index].origin.x, before.texts[index].origin.x) << before.texts[index].text;
        EXPECT_EQ(after.texts[index].origin.y, before.texts[index].origin.y) << before.texts[index].text;
    }
    for (const ImU32 color : {kHealthArcColor, kTrackColor}) {
        EXPECT_EQ(after.findShape(color)->box.min.x, before.findShape(color)->box.min.x);
        EXPECT_EQ(after.findShape(color)->box.min.y, before.findShape(color)->box.min.y);
    }
}

}  // namespace
