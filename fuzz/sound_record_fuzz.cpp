// Stored sound handles from arbitrary bytes, with the sound system up on the test device and its
// passes run here: a record either loads or fails with the handle let go; one that loads saves to
// bytes that load and save the same way again. Names that leave the data folders are skipped.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/io/file.h"
#include "engine/platform/audio/audio_test.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_device.h"
#include "engine/sound/sound_thread.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "sound record", __LINE__)

using namespace Ko;

namespace {
Platform::AudioTestDevice *Audio = nullptr;

Fuzz::Seed Saved(const Sound &s) {
  return Fuzz::Record([&](File &f) { Check(s.save(f)); });
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Audio = new Platform::AudioTestDevice;
  Audio->install();
  Time.create();
  SoundPassesByCaller = true;
  Check(InitSound());
  // A 3D sound by id that loops and plays, a named one of the music group, and no sound.
  Fuzz::WriteSeedsWhenAsked([] {
    Sound placed, named, none;
    placed.create(UID(3, 7, 7, 7), Vec(1, 2, 3), 4, true, 0.25f, 2).play().time(0.5f);
    placed.vel(Vec(0, 0, 9)).speed(1.5f).fadeIn(2);
    named.create(String(u"Sound/door.wav"), false, 0.5f, SOUND_GROUP_MUSIC);
    return Fuzz::Seeds{Saved(placed), Saved(named), Saved(none)};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > 4096) return 0;
  {
    File f(data, Int(size));
    Sound s;
    if (s.load(f)) {
      const Fuzz::Seed once = Saved(s);
      File again(once.data(), Int(once.size()));
      Sound back;
      Check(back.load(again));
      Check(Saved(back) == once);
    } else {
      Check(s.record() == nullptr);
    }
  }
  SoundPass();
  return 0;
}
