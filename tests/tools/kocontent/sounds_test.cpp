// The game's music and clips as the content tool makes them: tunes in their key that come out the
// same whatever was played before, clips whose samples sound like what their names say, and the
// check that finds a song too short or two names sharing a clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content_fixtures.h"
#include "support/fft.h"
#include "engine/io/file.h"
#include "engine/sound/sound_stream.h"
#include "tools/kocontent/clips.h"
#include "tools/kocontent/content_build.h"
#include "tools/kocontent/sound_kinds.h"
#include "tools/kocontent/tunes.h"
#include "tools/kocontent/verify.h"
#include "tools/lib/pak_writer.h"
#include "tools/lib/snd_writer.h"
#include "tools/lib/utf8_text.h"

namespace Ko::ContentTest {
namespace {
// The share of the clip's energy above a frequency, from its spectrum.
double EnergyAbove(const std::vector<float> &s, double hz) {
  const size_t n = 1u << 14;
  double above = 0, all = 0;
  for (size_t start = 0; start < s.size(); start += n) {
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i) a[i] = start + i < s.size() ? s[start + i] : 0.0f;
    Test::Fft(a);
    for (size_t k = 1; k < n / 2; ++k) {
      const double e = std::norm(a[k]);
      all += e;
      if (double(k) * Tool::SndRate / double(n) > hz) above += e;
    }
  }
  return all > 0 ? above / all : 0;
}

// The pitch of the loudest 100 ms of a voice: below 500 Hz only (the formants above would
// answer too), the shortest period between 70 and 400 Hz whose autocorrelation comes near the
// best.
double Pitch(const std::vector<float> &s) {
  std::vector<double> low(s.size());
  double a = 0, b = 0;
  const double k = 1 - std::exp(-2 * 3.14159265358979 * 500 / Tool::SndRate);
  for (size_t i = 0; i < s.size(); ++i) a += k * (s[i] - a), b += k * (a - b), low[i] = b;
  const size_t w = 4800;
  size_t best = 0;
  double loudest = 0;
  for (size_t at = 0; at + 2 * w < low.size(); at += w / 2) {
    double e = 0;
    for (size_t i = 0; i < w; ++i) e += low[at + i] * low[at + i];
    if (e > loudest) loudest = e, best = at;
  }
  std::vector<double> score;
  const int shortest = Tool::SndRate / 400, longest = Tool::SndRate / 70;
  double top = 0;
  for (int lag = shortest; lag <= longest; ++lag) {
    double c = 0, e0 = 0, e1 = 0;
    for (size_t i = 0; i < w; ++i) {
      c += low[best + i] * low[best + i + size_t(lag)];
      e0 += low[best + i] * low[best + i], e1 += low[best + i + size_t(lag)] * low[best + i + size_t(lag)];
    }
    score.push_back(e0 > 0 && e1 > 0 ? c / std::sqrt(e0 * e1) : 0);
    top = std::max(top, score.back());
  }
  for (size_t i = 1; i + 1 < score.size(); ++i)
    if (score[i] >= 0.9 * top && score[i] >= score[i - 1] && score[i] >= score[i + 1])
      return double(Tool::SndRate) / double(shortest + int(i));
  return 0;
}

Tool::Clip Made(const std::string &key) {
  Tool::Clip c;
  std::string error;
  EXPECT_TRUE(Tool::SynthesizeClip(key, 0, c, error)) << key << ": " << error;
  return c;
}

double Seconds(const Tool::Clip &c) { return double(c.samples.size()) / c.channels / Tool::SndRate; }

TEST(Clips, EachSoundsLikeWhatItsNameSays) {
  struct Row {
    const char *key;
    double minSeconds, maxSeconds;
    double highAbove, highShareMin, highShareMax;  // share of energy above highAbove Hz
  };
  // Steps and thumps are low and short, coins and squeaks high, fire and brooms noisy and long.
  const Row rows[] = {
      {"character.step1", 0.1, 0.4, 1500, 0.0, 0.2},
      {"door.open3", 0.4, 1.3, 400, 0.3, 1.0},
      {"guest.coin", 0.2, 1.0, 2000, 0.8, 1.0},
      {"guest.drink2", 0.5, 2.0, 3000, 0.0, 0.3},
      {"building.place", 0.1, 0.6, 3000, 0.0, 0.3},
      {"object.fire", 3.0, 8.0, 1000, 0.1, 0.9},
      {"work.sweepLoop", 1.5, 4.0, 1500, 0.8, 1.0},
      {"animal.ratSqueak1", 0.1, 0.8, 2500, 0.9, 1.0},
      {"gui.click", 0.02, 0.2, 1000, 0.5, 1.0},
      {"fightMiss.0", 0.2, 0.6, 300, 0.6, 1.0},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.key);
    const Tool::Clip c = Made(r.key);
    EXPECT_GE(Seconds(c), r.minSeconds);
    EXPECT_LE(Seconds(c), r.maxSeconds);
    const double high = EnergyAbove(c.samples, r.highAbove);
    EXPECT_GE(high, r.highShareMin);
    EXPECT_LE(high, r.highShareMax);
    float peak = 0;
    for (float v : c.samples) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.5f);
    EXPECT_LT(peak, 0.95f);
  }
}

TEST(Clips, ALoopRunsOnFromItsEndIntoItsStartWithoutADip) {
  auto rms = [](const std::vector<float> &s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
  };
  // The broom's strokes have their pauses; the fire, the cooking and the bees never rest.
  const std::pair<const char *, bool> loops[] = {
      {"object.fire", true}, {"object.workstation", true}, {"object.beehive", true}, {"work.sweepLoop", false}};
  for (const auto &[key, steady] : loops) {
    SCOPED_TRACE(key);
    const std::vector<float> s = Made(key).samples;
    ASSERT_GT(s.size(), size_t(Tool::SndRate));
    const size_t edge = Tool::SndRate / 50;
    // Played round, the samples about the turn are as loud as the clip's.
    std::vector<float> turn(s.end() - long(edge), s.end());
    turn.insert(turn.end(), s.begin(), s.begin() + long(edge));
    const double whole = rms(s, 0, s.size());
    if (steady) {
      EXPECT_GT(rms(turn, 0, edge), 0.25 * whole);
      EXPECT_GT(rms(turn, edge, 2 * edge), 0.25 * whole);
    }
    // And the turn is no step bigger than the clip takes anywhere else.
    float step = 0;
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), step);
  }
}

TEST(Clips, VoicesSpeakInTheirSpeakersPitchAndLanguage) {
  // Women above men, each speaker in a pitch of its own; the Polish line another recording.
  const double woman = Pitch(Made("Calisterre1").samples), man = Pitch(Made("Baron2").samples);
  EXPECT_GT(woman, 160);
  EXPECT_LT(man, 160);
  EXPECT_GT(man, 75);
  const Tool::Clip english = Made("VedadeL5"), polish = Made("VedadeL5.polish");
  EXPECT_TRUE(english.voice);
  EXPECT_NE(english.samples, polish.samples);
  // The same speaker in both.
  EXPECT_NEAR(Pitch(english.samples), Pitch(polish.samples), 40);
}

TEST(Clips, ANameNoSoundIsMadeForIsRefused) {
  Tool::Clip c;
  std::string error;
  EXPECT_FALSE(Tool::SynthesizeClip("something.unheard", 0, c, error));
  EXPECT_NE(error.find("something.unheard"), std::string::npos);
}

TEST(Tunes, AreInTheirKeyAndDifferBetweenSongs) {
  const std::map<int, std::set<int>> scales = {
      {0, {0, 2, 4, 5, 7, 9, 11}}, {1, {0, 2, 3, 5, 7, 9, 10}}, {2, {0, 2, 3, 5, 7, 8, 10}}, {3, {0, 2, 4, 5, 7, 9, 10}}};
  std::vector<std::vector<int>> melodies;
  for (const char *key : {"Game1", "Game2", "Game3", "Game4", "Menu", "bard.Bongo.music", "Cutscenes_Music_3"}) {
    SCOPED_TRACE(key);
    const Tool::TunePlan plan = Tool::PlanFor(key);
    const Tool::Tune tune = Tool::Compose(plan, Tool::SeedOf(std::string("tune/") + key));
    EXPECT_GE(tune.seconds, Tool::MinSongSeconds);
    std::vector<int> melody;
    for (const Tool::TuneNote &n : tune.notes) {
      if (n.channel == 9) continue;  // the drums have no key
      EXPECT_EQ(scales.at(plan.mode).count(((n.key - plan.tonic) % 12 + 12) % 12), 1u) << "key " << n.key;
      if (n.channel == 0) melody.push_back(n.key);
    }
    EXPECT_GT(melody.size(), 50u);
    for (const std::vector<int> &other : melodies) EXPECT_NE(melody, other);
    melodies.push_back(melody);
  }
}

TEST(Tunes, ASongSoundsTheSameWhateverWasPlayedBefore) {
  auto render = [](const char *key) {
    Tool::TunePlan plan = Tool::PlanFor(key);
    plan.minSeconds = 8;
    std::string error;
    std::vector<float> s = Tool::RenderTune(Tool::Compose(plan, Tool::SeedOf(key)), error);
    EXPECT_FALSE(s.empty()) << error;
    return s;
  };
  const std::vector<float> first = render("Game1");
  render("Cutscenes_Music_7");
  const std::vector<float> again = render("Game1");
  EXPECT_TRUE(first == again) << "the synthesizer kept something of the song before";
  // Mastered loud enough for the music volume of a first start, never at full scale.
  double sum = 0;
  float peak = 0;
  for (float v : first) sum += double(v) * v, peak = std::max(peak, std::fabs(v));
  EXPECT_GT(std::sqrt(sum / double(first.size())), 0.2);
  EXPECT_LT(peak, 0.95f);
}

// A sound file of the given seconds of a quiet tone.
std::string Snd(double seconds, double hz) {
  std::vector<float> s(size_t(seconds * Tool::SndRate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = float(0.3 * std::sin(2 * 3.14159265 * hz * double(i) / Tool::SndRate));
  return Tool::EncodeSnd(s, Tool::SndOptions{});
}

TEST(ContentArchive, TheCheckFindsAShortSongAndNamesSharingAClip) {
  ContentFolder c;
  c.write("manifest/a.txt", "Song={\n\tMenu=derive\n}\nSound={\n\tdoor.open1=derive\n\tdoor.open2=derive\n}\n");
  Tool::Build b;
  std::string error;
  ASSERT_TRUE(Tool::ReadContent(c.content().string(), b, error)) << error;
  // Every entry as the build would write it, but the song two seconds long and both doors one clip.
  std::vector<Tool::PakEntry> roots;
  const std::string door = Snd(0.5, 700);
  for (const Tool::ManifestEntry &e : b.manifest) {
    const std::string name = Tool::Utf8(e.id.toText());
    roots.push_back(Tool::PakEntry::File(std::u16string(name.begin(), name.end()), e.kind == "Song" ? Snd(2, 440) : door));
  }
  std::sort(roots.begin(), roots.end(), [](const Tool::PakEntry &x, const Tool::PakEntry &y) { return x.name < y.name; });
  ASSERT_TRUE(Tool::WriteFileReplacing(c.project().string(), Tool::WritePak(roots, Tool::ArchiveOptions()), error));
  Tool::Built built;
  ASSERT_TRUE(Tool::BuildContent(b, built, error)) << error;
  ASSERT_TRUE(Tool::WriteFileReplacing(c.engine().string(), built.enginePak, error));

  const std::vector<std::string> faults = Tool::VerifyArchives(b, c.project().string(), c.engine().string());
  auto found = [&](const std::string &part) {
    for (const std::string &f : faults)
      if (f.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(found("Song/Menu")) << "the two-second song passed";
  EXPECT_TRUE(found("Sound/door.open2 holds the same clip as Sound/door.open1")) << "the shared clip passed";
  // The build's own archive of the same content passes.
  ASSERT_TRUE(Tool::WriteFileReplacing(c.project().string(), built.projectPak, error));
  EXPECT_TRUE(Tool::VerifyArchives(b, c.project().string(), c.engine().string()).empty());
}
}  // namespace
}  // namespace Ko::ContentTest
