// Runs under SDL's disk driver (SDL_AUDIODRIVER=disk), which writes the device's mix into the
// file SDL_DISKAUDIOFILE names (anew each time the device opens): a handle plays a tone through
// the real device and the file is read back; positioned sounds come from their side and fade
// with their distance.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/sound/sound.h"
#include "engine/sound/sound_device.h"
#include "engine/sound/sound_record.h"
#include "engine/sound/sound_thread.h"
#include "support/sound_encode.h"
#include "support/temp_folder.h"

namespace Ko {
namespace {
// A 16-bit sine as "tone.wav" in the folder.
void WriteTone(const Ko::Test::TempFolder &folder, int rate, int channels, double seconds, double hz) {
  Ko::Test::Bytes wav = Ko::Test::WavWriter()
                            .fmt(1, channels, rate, 16)
                            .data(Ko::Test::Pcm(Ko::Test::Tone(int(rate * seconds), channels, rate, hz, 0.5, 16), 16))
                            .bytes();
  std::ofstream(folder.path("tone.wav"), std::ios::binary)
      .write(reinterpret_cast<const char *>(wav.data()), std::streamsize(wav.size()));
}

// The device's mix as it reached the file: interleaved floats.
std::vector<float> Recorded(const char *mix) {
  std::ifstream in(mix, std::ios::binary);
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> all(raw.size() / 4);
  std::memcpy(all.data(), raw.data(), all.size() * 4);
  return all;
}

TEST(SoundDisk, HandlePlaysAToneIntoTheDevice) {
  const char *mix = std::getenv("SDL_DISKAUDIOFILE");
  ASSERT_NE(mix, nullptr);
  Ko::Test::TempFolder folder("ko_sound_disk_");
  WriteTone(folder, 44100, 2, 0.5, 1000);

  ASSERT_TRUE(InitSound());
  const Int out_rate = SoundOutputFrequency;
  const Int out_channels = Int(SoundOutputChannels);
  ASSERT_GT(out_rate, 0);
  ASSERT_GT(out_channels, 0);
  {
    Sound tone;
    tone.create(folder.name("tone.wav")).play();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (tone.playing() && std::chrono::steady_clock::now() < until) {
      SoundThreadWake();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(tone.playing()) << "the sound never ended";
    // Some silence after it reaches the file too.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  ShutSound();

  // The device mixes in 32-bit floats.
  const std::vector<float> all = Recorded(mix);
  std::vector<float> left;
  for (size_t i = 0; i < all.size(); i += size_t(out_channels)) left.push_back(all[i]);
  ASSERT_GT(left.size(), size_t(out_rate) / 2) << "the file holds less than the tone";

  size_t first = left.size(), last = 0;
  for (size_t i = 0; i < left.size(); ++i)
    if (std::fabs(left[i]) > 0.05f) {
      if (first == left.size()) first = i;
      last = i;
    }
  ASSERT_LT(first, last) << "no tone in the file";
  double seconds = double(last - first) / out_rate;
  EXPECT_NEAR(seconds, 0.5, 0.05);

  Int crossings = 0;
  double sum2 = 0;
  float peak = 0;
  for (size_t i = first + 1; i <= last; ++i) {
    if (left[i - 1] < 0 && left[i] >= 0) ++crossings;
    sum2 += double(left[i]) * left[i];
    peak = std::fmax(peak, std::fabs(left[i]));
  }
  EXPECT_NEAR(crossings / seconds, 1000, 20);
  EXPECT_NEAR(peak, 0.5, 0.05);
  EXPECT_NEAR(std::sqrt(sum2 / double(last - first)), 0.5 / std::sqrt(2.0), 0.04);
}

TEST(SoundDisk, APositionedSoundComesFromItsSideAndFadesWithDistance) {
  const char *mix = std::getenv("SDL_DISKAUDIOFILE");
  ASSERT_NE(mix, nullptr);
  Ko::Test::TempFolder folder("ko_sound_disk_");
  WriteTone(folder, 48000, 1, 0.3, 500);

  ASSERT_TRUE(InitSound());
  const Int out_channels = Int(SoundOutputChannels), out_rate = SoundOutputFrequency;
  ASSERT_EQ(out_channels, 2);
  // The listener faces +z with +y up, as the game's camera places it; +x is its right.
  Listener.pos(Vec(0, 0, 0));
  Listener.orient(Vec(0, 0, 1), Vec(0, 1, 0));
  // Each tone alone, with silence between: to the right at 4, to the left at 4, to the right at 8.
  const Vec places[] = {Vec(4, 0, 0), Vec(-4, 0, 0), Vec(8, 0, 0)};
  for (const Vec &at : places) {
    SoundPlay(folder.name("tone.wav"), at, 1.0f);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    while (std::chrono::steady_clock::now() < until) {
      SoundThreadWake();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ShutSound();

  const std::vector<float> all = Recorded(mix);
  // The bursts, found by where the sound is: the louder side's level over each.
  struct Burst {
    double left = 0, right = 0;
    size_t frames = 0;
  };
  std::vector<Burst> bursts;
  bool in = false;
  size_t quiet = 0;
  for (size_t i = 0; i + 1 < all.size(); i += 2) {
    const bool loud = std::fabs(all[i]) > 0.002f || std::fabs(all[i + 1]) > 0.002f;
    if (loud && !in) bursts.emplace_back(), in = true;
    if (in) {
      bursts.back().left += double(all[i]) * all[i], bursts.back().right += double(all[i + 1]) * all[i + 1];
      ++bursts.back().frames;
      quiet = loud ? 0 : quiet + 1;
      if (quiet > size_t(out_rate) / 10) in = false;
    }
  }
  ASSERT_EQ(bursts.size(), 3u);
  auto level = [](const Burst &b, bool right) { return std::sqrt((right ? b.right : b.left) / double(b.frames)); };
  EXPECT_GT(level(bursts[0], true), 2 * level(bursts[0], false)) << "a sound at the right is not heard at the right";
  EXPECT_GT(level(bursts[1], false), 2 * level(bursts[1], true)) << "a sound at the left is not heard at the left";
  EXPECT_NEAR(level(bursts[0], true), level(bursts[1], false), 0.1 * level(bursts[0], true));
  // Twice as far, about half as loud.
  const double near = level(bursts[0], true), far = level(bursts[2], true);
  EXPECT_GT(near / far, 1.6);
  EXPECT_LT(near / far, 2.5);
  std::printf("right at 4: %.4f / %.4f, left at 4: %.4f / %.4f, right at 8: %.4f / %.4f (left / right)\n",
              level(bursts[0], false), level(bursts[0], true), level(bursts[1], false), level(bursts[1], true),
              level(bursts[2], false), level(bursts[2], true));
}
}  // namespace
}  // namespace Ko
