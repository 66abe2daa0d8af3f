// The generated sounds as the game reads them, through libsndfile: mono 16-bit PCM WAV at
// 44100 Hz, each of the length it is made for, loud enough without clipping and centred on zero.
// The loops close without a click; the impact strikes at once and dies away; the brake's whoosh
// falls; the chime of a new best rings brighter than the finish's. A sound the generator cannot
// write stops it with a line that names the file.
#include <sndfile.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;

struct SoundCase {
  const char* name;
  double minSeconds, maxSeconds;
  bool loops;
};

// The lengths the game's sounds are made for, with a tenth either way for those given as "about".
const SoundCase kSounds[] = {
    {"engine_loop", 0.9, 1.1, true},      {"side_hiss_loop", 0.9, 1.1, true}, {"roll_burst", 0.2, 0.3, false},
    {"brake_whoosh", 0.63, 0.77, false},  {"impact", 0.54, 0.66, false},      {"crunch", 0.72, 0.88, false},
    {"explosion", 1.62, 1.98, false},     {"loss_sting", 1.8, 2.2, false},    {"chime", 1.62, 1.98, false},
    {"chime_best", 1.8, 2.2, false},      {"ghost_hum_loop", 1.8, 2.2, true}, {"music_loop", 16.0, 24.0, true},
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

struct Sound {
  bool opened = false;
  std::string error;
  SF_INFO info{};
  std::vector<short> samples; // the first channel's
};

Sound readSound(const std::string& name) {
  Sound sound;
  const std::string path = "assets/sounds/" + name + ".wav";
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &sound.info);
  if (!file) {
    sound.error = path + ": " + sf_strerror(nullptr);
    return sound;
  }
  sound.opened = true;
  const int channels = std::max(sound.info.channels, 1);
  std::vector<short> frames(size_t(sound.info.frames) * size_t(channels));
  const sf_count_t read = sf_readf_short(file, frames.data(), sound.info.frames);
  if (read != sound.info.frames) sound.error = path + ": read " + std::to_string(read) + " frames of " + std::to_string(sound.info.frames);
  sf_close(file);
  for (size_t f = 0; f < size_t(read); ++f) sound.samples.push_back(frames[f * size_t(channels)]);
  return sound;
}

double peakDbfs(const std::vector<short>& s) {
  int peak = 0;
  for (const short v : s) peak = std::max(peak, std::abs(int(v)));
  return 20.0 * std::log10(double(peak) / 32768.0);
}

double rms(const std::vector<short>& s, size_t begin, size_t end) {
  double sum = 0.0;
  for (size_t i = begin; i < end; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / double(end - begin));
}

// Sign changes per sample over [begin, end): twice the frequency of a pure tone over the rate.
double crossingRate(const std::vector<short>& s, size_t begin, size_t end) {
  size_t crossings = 0;
  for (size_t i = begin + 1; i < end; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  return double(crossings) / double(end - begin - 1);
}

// Mean square of the step between neighbours over the mean square of the samples: grows with the
// square of the frequency, so upper partials count for more than in the crossing rate.
double stepEnergyShare(const std::vector<short>& s, size_t begin, size_t end) {
  double steps = 0.0, level = 0.0;
  for (size_t i = begin + 1; i < end; ++i) {
    const double d = double(s[i]) - s[i - 1];
    steps += d * d;
    level += double(s[i]) * s[i];
  }
  return steps / level;
}

size_t ms(double milliseconds) { return size_t(std::lround(milliseconds * kRate / 1000.0)); }

class GeneratedSound : public testing::TestWithParam<SoundCase> {
protected:
  void SetUp() override {
    sound = readSound(GetParam().name);
    ASSERT_TRUE(sound.opened) << sound.error;
    ASSERT_TRUE(sound.error.empty()) << sound.error;
    ASSERT_GT(sound.samples.size(), 2u);
  }
  Sound sound;
};

TEST_P(GeneratedSound, IsMono16BitPcmWavAt44100Hz) {
  EXPECT_EQ(sound.info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
  EXPECT_EQ(sound.info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
  EXPECT_EQ(sound.info.channels, 1);
  EXPECT_EQ(sound.info.samplerate, kRate);
}

TEST_P(GeneratedSound, LastsItsLength) {
  const double seconds = double(sound.info.frames) / kRate;
  EXPECT_GE(seconds, GetParam().minSeconds);
  EXPECT_LE(seconds, GetParam().maxSeconds);
}

TEST_P(GeneratedSound, PeaksBetweenMinus12AndMinus1Dbfs) {
  const double peak = peakDbfs(sound.samples);
  EXPECT_GE(peak, -12.0);
  EXPECT_LE(peak, -1.0);
}

TEST_P(GeneratedSound, IsCentredOnZero) {
  double sum = 0.0;
  for (const short v : sound.samples) sum += v;
  // A thousandth of full scale (-60 dBFS): no offset to speak of.
  EXPECT_LT(std::fabs(sum / double(sound.samples.size())), 32768.0 / 1000.0);
}

INSTANTIATE_TEST_SUITE_P(Sounds, GeneratedSound, testing::ValuesIn(kSounds),
                         [](const testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

class GeneratedLoop : public GeneratedSound {};

// Played round, the last sample leads into the first as any sample into the next: the step across
// the seam, and the bend there (the change of step, which a tone ending on a half period shows),
// are no larger than the largest inside the file, with a margin of a twentieth and two steps of 16
// bits.
TEST_P(GeneratedLoop, ClosesWithoutAClick) {
  const std::vector<short>& s = sound.samples;
  const size_t n = s.size();
  auto at = [&](size_t i) { return int(s[i % n]); };
  int largestStep = 0, largestBend = 0;
  for (size_t i = 1; i < n; ++i) largestStep = std::max(largestStep, std::abs(at(i) - at(i - 1)));
  for (size_t i = 1; i + 1 < n; ++i) largestBend = std::max(largestBend, std::abs(at(i + 1) - 2 * at(i) + at(i - 1)));
  const int step = std::abs(at(0) - at(n - 1));
  const int bend = std::max(std::abs(at(0) - 2 * at(n - 1) + at(n - 2)), std::abs(at(1) - 2 * at(0) + at(n - 1)));
  EXPECT_LE(step, largestStep * 1.05 + 2.0) << "from " << at(n - 1) << " at the end to " << at(0) << " at the start";
  EXPECT_LE(bend, largestBend * 1.05 + 2.0) << "round the seam: " << at(n - 2) << ", " << at(n - 1) << " | " << at(0) << ", " << at(1);
}

std::vector<SoundCase> loops() {
  std::vector<SoundCase> cases;
  for (const SoundCase& c : kSounds)
    if (c.loops) cases.push_back(c);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Sounds, GeneratedLoop, testing::ValuesIn(loops()),
                         [](const testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

TEST(ImpactSound, PeaksWithinItsFirst10MsAndDiesAway) {
  const Sound impact = readSound("impact");
  ASSERT_TRUE(impact.opened) << impact.error;
  const std::vector<short>& s = impact.samples;
  ASSERT_GT(s.size(), ms(200));
  const auto peak = std::max_element(s.begin(), s.end(), [](short a, short b) { return std::abs(int(a)) < std::abs(int(b)); });
  EXPECT_LT(size_t(peak - s.begin()), ms(10)) << "peak at sample " << (peak - s.begin());
  // "Far below": at least 20 dB under the first 100 ms.
  const double first = rms(s, 0, ms(100)), last = rms(s, s.size() - ms(100), s.size());
  EXPECT_LT(last, 0.1 * first) << "RMS of the first 100 ms " << first << ", of the last " << last;
}

TEST(BrakeWhooshSound, FallsInPitch) {
  const Sound whoosh = readSound("brake_whoosh");
  ASSERT_TRUE(whoosh.opened) << whoosh.error;
  const std::vector<short>& s = whoosh.samples;
  const size_t third = s.size() / 3;
  ASSERT_GT(third, 2u);
  const double early = crossingRate(s, 0, third), late = crossingRate(s, s.size() - third, s.size());
  // A fall worth the name: the noise's centre at least an octave lower in the last third.
  EXPECT_GT(early, 2.0 * late) << "crossings per sample: " << early << " in the first third, " << late << " in the last";
}

TEST(ChimeSounds, TheNewBestsIsBrighter) {
  const Sound chime = readSound("chime"), best = readSound("chime_best");
  ASSERT_TRUE(chime.opened) << chime.error;
  ASSERT_TRUE(best.opened) << best.error;
  // Over the first second, while every strike still rings.
  const size_t second = size_t(kRate);
  ASSERT_GE(chime.samples.size(), second);
  ASSERT_GE(best.samples.size(), second);
  EXPECT_GT(crossingRate(best.samples, 0, second), crossingRate(chime.samples, 0, second)) << "higher";
  EXPECT_GT(stepEnergyShare(best.samples, 0, second), stepEnergyShare(chime.samples, 0, second)) << "more of its energy high up";
}

TEST(SoundWriting, AFileThatCannotBeWrittenStopsTheGeneratorAndIsNamed) {
  const fs::path dir = fs::current_path() / "assetgen_unwritable_sound";
  fs::remove_all(dir);
  // A folder where the impact's file goes: libsndfile cannot open it for writing.
  const fs::path blocked = dir / "sounds" / "impact.wav";
  fs::create_directories(blocked);
  const fs::path log = dir / "stderr.log";
  const std::string command = std::string("\"") + VORN_ASSETGEN_PATH + "\" \"" + dir.string() + "\" > /dev/null 2> \"" + log.string() + "\"";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << command << ": status " << status;
  std::ifstream in(log);
  const std::string errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(errors.find("vorn_assetgen: cannot write " + blocked.string() + ": "), std::string::npos) << errors;
  fs::remove_all(dir);
}

} // namespace
