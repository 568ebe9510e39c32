#pragma once
// The sound thread "Ko.Sound": once a frame, or at the latest every 26 ms, one pass over the
// sound list ranks the playing records, gives the device's voices to the loudest, plays the
// others on without sound and keeps every voice's buffer filled.
#include <atomic>

#include "engine/core/memc.h"
#include "engine/core/sync.h"
#include "engine/core/thread.h"
#include "engine/core/types.h"

namespace Ko {
struct SoundRecord;

extern Thread SoundThread;
extern SyncEvent SoundEvent;
extern ThreadPool SoundWorkers;
extern Memc<SoundRecord *> SoundVoices;
extern Flt SoundGroupPriority[5];

// Settings.
extern Int SoundMaxVoices;       // negative: no limit
extern Int SoundUpdateThreads;   // the sound thread included
extern Flt SoundMinPriority;
extern Flt SoundVoiceBonus;
// Tests run the passes themselves (SoundPass) and the thread is not started.
extern Bool SoundPassesByCaller;

void SoundThreadStart();
void SoundThreadStop();
// Wakes the thread for a pass now.
void SoundThreadWake();
Bool SoundThreadFunc(Thread &thread);
// One pass, without the wait.
void SoundPass();
}  // namespace Ko
