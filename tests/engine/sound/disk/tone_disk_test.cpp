// Runs under SDL's disk driver (SDL_AUDIODRIVER=disk), which writes the device's mix into the
// file SDL_DISKAUDIOFILE names: a handle plays a tone through the real device and the file is
// read back.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/sound/sound.h"
#include "engine/sound/sound_thread.h"
#include "support/sound_encode.h"
#include "support/temp_folder.h"

namespace Ko {
namespace {
TEST(SoundDisk, HandlePlaysAToneIntoTheDevice) {
  const char *mix = std::getenv("SDL_DISKAUDIOFILE");
  ASSERT_NE(mix, nullptr);
  Ko::Test::TempFolder folder("ko_sound_disk_");
  const int rate = 44100;
  Ko::Test::Bytes wav = Ko::Test::WavWriter()
                        .fmt(1, 2, rate, 16)
                        .data(Ko::Test::Pcm(Ko::Test::Tone(rate / 2, 2, rate, 1000, 0.5, 16), 16))
                        .bytes();
  std::ofstream(folder.path("tone.wav"), std::ios::binary)
      .write(reinterpret_cast<const char *>(wav.data()), std::streamsize(wav.size()));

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
  std::ifstream in(mix, std::ios::binary);
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> all(raw.size() / 4);
  std::memcpy(all.data(), raw.data(), all.size() * 4);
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
}  // namespace
}  // namespace Ko
