#pragma once
// The sound system on the test device, with passes run by the test on a clock it sets.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/timer.h"
#include "engine/io/filesystem.h"
#include "engine/platform/audio/audio_test.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_thread.h"
#include "support/sound_encode.h"
#include "support/temp_folder.h"

namespace Ko::Test {
inline ULong fake_ticks = 0;  // microseconds

class SoundTest : public ::testing::Test {
 protected:
  // Without a device when asked; a device whose details fail has no 3D handle. Threaded, the
  // sound thread runs the passes itself.
  void start(Bool device = true, Bool details = true, Bool threaded = false) {
    audio.voices.clear();
    audio.refuse_create = !device;
    audio.refuse_details = !details;
    audio.install();
    fake_ticks = 0;
    Time.setClock(TimeClock{[] { return fake_ticks; }, 1000000});
    Time.create();
    Time.setSpeed(1);
    SoundPassesByCaller = !threaded;
    // The listener where a fresh program has it: a game's camera may have moved it.
    Listener.pos(Vec());
    Listener.vel(Vec());
    Listener.orient(Vec(0, 0, 1), Vec(0, 1, 0));
    InitSound();
  }
  void TearDown() override {
    ShutSound();
    SoundPassesByCaller = false;
    audio.uninstall();
    Time.setClock(SystemClock());
    Time.create();
    DataPath.clear();
  }

  // The clock moves on by `seconds`, the device plays that long, then one pass runs.
  void pass(Dbl seconds = 0.026, Bool play = true) {
    fake_ticks += ULong(seconds * 1e6 + 0.5);
    if (play) audio.advance(ULong(seconds * audio.frequency));
    SoundPass();
  }
  // Plays `frames` on every voice, then one pass runs, the clock moved by as much.
  void passFrames(ULong frames, Int rate) {
    fake_ticks += frames * 1000000 / ULong(rate);
    audio.advance(frames);
    SoundPass();
  }

  // A file in the test's folder; returns its name.
  String file(const std::string &name, const Bytes &bytes) {
    std::ofstream(folder.path(name), std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
                                                             std::streamsize(bytes.size()));
    return folder.name(name);
  }
  // A WAV of silence-free PCM (a quiet square wave) of that length.
  String wav(const std::string &name, Dbl seconds, Int rate = 8000, Int channels = 1, Int bits = 16) {
    Int frames = Int(seconds * rate);
    Bytes pcm = Pcm(Tone(frames, channels, rate, 440, 0.5, bits == 32 ? 16 : bits), bits == 32 ? 16 : bits);
    if (bits == 32) {
      Bytes wide;
      for (size_t i = 0; i < pcm.size(); i += 2) wide.insert(wide.end(), {0, 0, pcm[i], pcm[i + 1]});
      pcm = wide;
    }
    return file(name, WavWriter().fmt(1, channels, rate, bits).data(pcm).bytes());
  }

  // A WAV named by an asset id, found through the data path.
  UID idWav(UInt n, Dbl seconds, Int rate = 8000) {
    UID id(n, 7, 7, 7);
    DataPath = String(folder.str().c_str());
    wav(std::string(String8(id.toText())()), seconds, rate);
    return id;
  }

  Platform::AudioTestDevice audio;
  TempFolder folder{"ko_sound_"};
};
}  // namespace Ko::Test
