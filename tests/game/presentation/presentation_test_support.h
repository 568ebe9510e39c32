#pragma once
// The sound bank and the random sounds on the sound layer's test device: the test clock, the
// sound passes run by the test, and an archive of short clips under the ids a test plays.
#include <set>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/io/pak_set.h"
#include "engine/sound/sound_record.h"
#include "engine/sound/sound_test_util.h"
#include "game/base/settings.h"
#include "game/base/sound_bank.h"
#include "tools/lib/pak_writer.h"

namespace PresentationTest {
using namespace Ko;

// Every record of the sound list.
inline std::set<SoundRecord *> Records() {
  std::set<SoundRecord *> all;
  for (Int i = 0; i < SoundList.count(); ++i) all.insert(&SoundList[i]);
  return all;
}
// The manifest's sound of that key.
inline UID SoundId(const std::string &key) {
  for (const AssetIds::Entry &e : AssetIds::Table)
    if (std::string(e.kind) == "Sound" && e.key == key) return e.id;
  ADD_FAILURE() << "no Sound " << key;
  return UID();
}

class SoundFixture : public Ko::Test::SoundTest {
 protected:
  void SetUp() override { language_ = userSettings.languageName; }
  void TearDown() override {
    // The entries let their records go while the sound layer still runs.
    soundBank.freeAll();
    Time.setSpeed(1);
    userSettings.languageName = language_;
    SoundTest::TearDown();
    Paks.del();
  }

  // An archive of WAV clips `seconds` long (8 kHz, mono) under the ids, mounted.
  void mount(const std::vector<UID> &ids, Dbl seconds = 0.25) {
    const Int rate = 8000, n = Int(seconds * rate);
    Ko::Test::Bytes clip =
        Ko::Test::WavWriter().fmt(1, 1, rate, 16).data(Ko::Test::Pcm(Ko::Test::Tone(n, 1, rate, 440, 0.5, 16), 16)).bytes();
    std::vector<Tool::PakEntry> roots;
    for (const UID &id : ids) {
      Char text[UIDTextLength + 1];
      roots.push_back(Tool::PakEntry::File(id.toText(text), std::string(clip.begin(), clip.end())));
    }
    pak_ = Tool::WritePak(roots);
    ASSERT_TRUE(Paks.addMem(pak_.data(), Int(pak_.size())));
  }

  // n frames of `step` seconds on the test clock: Time moves on and the bank ticks.
  void frames(Int n, Dbl step = 0.5) {
    for (Int i = 0; i < n; ++i) {
      Ko::Test::fake_ticks += ULong(step * 1e6 + 0.5);
      Time.update();
      soundBank.tick();
    }
  }
  // Frames until the smoothed step is the clock's step.
  void steadyFrames(Dbl step = 0.5) {
    frames(8, step);
    ASSERT_EQ(Time.step(), step);
  }

  // The device plays every voice on, a second at a time, until the sound has ended; the clock
  // stands still.
  void playOut(const Sound &sound) {
    for (Int i = 0; i < 20 && sound.playing(); ++i) {
      audio.advance(ULong(audio.frequency));
      SoundPass();
    }
    ASSERT_FALSE(sound.playing());
  }

  std::string pak_;
  String language_;
};
}  // namespace PresentationTest
