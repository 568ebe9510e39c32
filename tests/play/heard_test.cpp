// What a player hears, recorded from the real executable through SDL's disk driver, which writes
// the device's mix into a file: the main menu's first 20 seconds and an hour of an open tavern at
// twice the game's speed (an hour in some 12 seconds), both at the volumes of a first start, loud
// enough to be heard and never at full scale. The menu's song itself is found in the menu's
// recording, and the quest's fanfare, played by a script line at the hour's start and end, marks
// the hour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/io/pak_set.h"
#include "engine/sound/sound_stream.h"
#include "support/driven_game.h"
#include "support/sandbox_steps.h"
#include "support/fft.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;

// The device mixes 32-bit floats, two channels at 48000 Hz.
constexpr int Rate = 48000, Channels = 2;
// Correlated at a sixth of the rate, enough for a song's melody and bass.
constexpr int Step = 6, LowRate = Rate / Step;

using Play::ReadFile;

struct Level {
  double rms = 0, peak = 0;
};
Level LevelOf(const std::vector<float> &mix, size_t from, size_t to) {
  Level l;
  double sum = 0;
  to = std::min(to, mix.size() / Channels);
  for (size_t i = from * Channels; i < to * Channels; ++i) {
    sum += double(mix[i]) * mix[i];
    l.peak = std::max(l.peak, double(std::fabs(mix[i])));
  }
  if (to > from) l.rms = std::sqrt(sum / double((to - from) * Channels));
  return l;
}

// Mono at the low rate, each low sample the mean of a step of frames.
std::vector<double> Low(const std::vector<float> &stereo, size_t frames) {
  std::vector<double> out(frames / Step);
  for (size_t i = 0; i < out.size(); ++i) {
    double s = 0;
    for (int k = 0; k < Step; ++k)
      for (int c = 0; c < Channels; ++c) s += stereo[(i * Step + size_t(k)) * Channels + size_t(c)];
    out[i] = s / (Step * Channels);
  }
  return out;
}

// The best normalised cross-correlation of the piece at any place of the signal from `first` on,
// and the place.
std::pair<double, size_t> BestMatch(const std::vector<double> &piece, const std::vector<double> &signal,
                                    size_t first = 0) {
  size_t n = 1;
  while (n < signal.size() + piece.size()) n <<= 1;
  std::vector<std::complex<double>> a(n), b(n);
  for (size_t i = 0; i < signal.size(); ++i) a[i] = signal[i];
  for (size_t i = 0; i < piece.size(); ++i) b[i] = piece[i];
  Ko::Test::Fft(a);
  Ko::Test::Fft(b);
  for (size_t i = 0; i < n; ++i) a[i] *= std::conj(b[i]);
  Ko::Test::Fft(a, true);
  double piece2 = 0;
  for (double v : piece) piece2 += v * v;
  std::vector<double> prefix(signal.size() + 1, 0);
  for (size_t i = 0; i < signal.size(); ++i) prefix[i + 1] = prefix[i] + signal[i] * signal[i];
  std::pair<double, size_t> best{-1, 0};
  for (size_t lag = first; lag + piece.size() <= signal.size(); ++lag) {
    const double e = prefix[lag + piece.size()] - prefix[lag];
    if (e <= 1e-12 || piece2 <= 0) continue;
    const double ncc = a[lag].real() / double(n) / std::sqrt(e * piece2);
    if (ncc > best.first) best = {ncc, lag};
  }
  return best;
}

// A song or sound as the game reads it from the archive: 48000 Hz stereo.
std::vector<float> Decoded(const Ko::UID &id) {
  using namespace Ko;
  Paks.addFile(String(KO_PROJECT_PAK));
  SoundStream s;
  std::vector<float> out;
  if (!s.open(id.toText())) return out;
  EXPECT_EQ(s.info().channels, Channels);
  EXPECT_EQ(s.info().frequency, Rate);
  std::vector<short> pcm(size_t(s.info().size / 2));
  Long at = 0;
  while (at < s.info().size) {
    const Int got = s.read(reinterpret_cast<char *>(pcm.data()) + at, Int(std::min<Long>(s.info().size - at, 1 << 16)));
    if (got <= 0) break;
    at += got;
  }
  for (Long i = 0; i < at / 2; ++i) out.push_back(float(pcm[size_t(i)]) / 32768.0f);
  Paks.del();
  return out;
}

TEST(Heard, TheMenuAndAnHourOfAnOpenTavernAtTheFirstStartsVolumes) {
  Ko::Test::TempFolder folder("ko_heard_");
  // To the menu, 20 seconds of it, then a new sandbox opened at twice the speed for an hour,
  // which the quest's fanfare marks at its start and its end.
  // On the system's clock: the device mixes in real time, and the seconds heard are the game's.
  const std::string steps = std::string(
      "clock real\n"
      "press Space until MenuState 120\n"
      "wait shown GUI_MainMenu Sandbox 1 60\n"
      "pause 21\n") +
      Play::kMenuToSandbox +
      "click GUI_Hud openClose 1 30\n"
      "click GUI_Hud speedUp 1 30\n"
      "wait hour 1 9 300\n"
      "script PlaySound(\"sfxQuest\")\n"
      "wait hour 1 10 300\n"
      "script PlaySound(\"sfxQuest\")\n"
      "pause 4\n"
      "key Escape\n"
      "click GUI_GameMenu exit 1 30\n"
      "wait shown GUI_Alert yes 1 30\n"
      "click GUI_Alert yes 1 30\n"
      "wait state ExitState 60\n";
  std::ofstream(folder.path("steps.txt")) << steps;
  const std::string mixPath = folder.path("mix.raw").string();
  const int status = Play::RunDriven(folder, KO_GAME_PROGRAM, KO_PROJECT_PAK,
                                     "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + mixPath + "'");
  ASSERT_EQ(status, 0) << ReadFile(folder.path("err.txt"));

  const std::string raw = ReadFile(mixPath);
  std::vector<float> mix(raw.size() / sizeof(float));
  std::memcpy(mix.data(), raw.data(), mix.size() * sizeof(float));
  const size_t frames = mix.size() / Channels;
  ASSERT_GT(frames, size_t(40 * Rate)) << "the recording is shorter than the run";
  const std::vector<double> heard = Low(mix, frames);

  // The menu's song starts with the menu: its own samples, from its fifth second on, are found
  // in the recording, which tells where the menu began.
  const std::vector<float> song = Decoded(AssetIds::Song::Menu);
  ASSERT_GT(song.size(), size_t(20 * Rate * Channels));
  const std::vector<double> piece = Low(std::vector<float>(song.begin() + 5 * Rate * Channels, song.begin() + 9 * Rate * Channels), 4 * Rate);
  const auto [ncc, at] = BestMatch(piece, std::vector<double>(heard.begin(), heard.begin() + std::min(heard.size(), size_t(60 * LowRate))));
  EXPECT_GE(ncc, 0.5) << "the menu's song is not in the menu's recording";
  const double menuStart = double(at) / LowRate - 5;
  ASSERT_GE(menuStart, 0);
  const size_t menuFrom = size_t(menuStart * Rate);
  const Level menu = LevelOf(mix, menuFrom, menuFrom + 20 * Rate);
  EXPECT_GE(menu.rms, 0.02);
  EXPECT_LE(menu.rms, 0.5);
  EXPECT_LT(menu.peak, 0.999) << "a sample of the menu at full scale";

  // The tavern's hour lies between the two fanfares, found by their own samples after the menu.
  const std::vector<float> fanfare = Decoded(AssetIds::Sound::sfxQuest);
  ASSERT_GT(fanfare.size(), size_t(Rate * Channels));
  const std::vector<double> call = Low(fanfare, fanfare.size() / Channels);
  const size_t after = size_t((menuStart + 20) * LowRate);
  const auto one = BestMatch(call, heard, after);
  // The other one before or after it.
  const auto later = BestMatch(call, heard, one.second + call.size());
  const auto earlier = BestMatch(call, std::vector<double>(heard.begin(), heard.begin() + long(one.second)), after);
  const auto other = later.first > earlier.first ? later : earlier;
  const auto [firstNcc, first] = std::min(one, other, [](auto &x, auto &y) { return x.second < y.second; });
  const auto [secondNcc, second] = std::max(one, other, [](auto &x, auto &y) { return x.second < y.second; });
  EXPECT_GE(firstNcc, 0.5);
  EXPECT_GE(secondNcc, 0.5);
  const size_t hourFrom = (first + call.size()) * Step, hourTo = second * Step;
  ASSERT_GT(hourTo, hourFrom + 3 * Rate) << "the hour is shorter than three seconds";
  const Level hour = LevelOf(mix, hourFrom, hourTo);
  EXPECT_GE(hour.rms, 0.02);
  EXPECT_LE(hour.rms, 0.5);
  EXPECT_LT(hour.peak, 0.999) << "a sample of the tavern's hour at full scale";
  std::printf("menu: rms %.4f peak %.4f, its song found at %.2f s (%.3f); tavern hour: rms %.4f peak %.4f over %.1f s"
              " between fanfares found with %.3f and %.3f\n",
              menu.rms, menu.peak, menuStart, ncc, hour.rms, hour.peak, double(hourTo - hourFrom) / Rate, firstNcc,
              secondNcc);
}
}  // namespace
