/*
 * Points the application's hook variables at the sound layer's functions; the lambdas pick one
 * overload each: the volume getter, its setter, and the UID form of SoundPlay without a position.
 */
#include "engine/sound/sound_install.h"

#include "engine/app/sound_link.h"
#include "engine/core/timer.h"
#include "engine/sound/sound_record.h"
#include "engine/sound/sound_thread.h"

namespace Ko {
void SoundInstall() {
  SoundCreate = InitSound;
  SoundDelete = ShutSound;
  SoundPlaying = SoundVoicesActive;
  SoundWake = SoundThreadWake;
  SoundSpeedChanged = SoundGameSpeedChanged;
  SoundVolumeGlobal = [] { return SoundVolume.global(); };
  SoundVolumeSetGlobal = [](Flt v) { SoundVolume.global(v); };
  SoundPlayHook = [](const UID &id, Flt volume, Byte group, Flt speed) { SoundPlay(id, volume, group, speed); };
}
}  // namespace Ko
