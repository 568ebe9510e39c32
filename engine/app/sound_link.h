#pragma once
// What the engine's lower layers need of the sound layer. The sound layer fills these once it
// exists; until then they are null and the callers skip them.
#include "engine/core/types.h"
#include "engine/core/uid.h"

namespace Ko {

// Start-up: the stream callbacks of the sound and video decoders, then (after the window) the
// sound device, whose failure the start-up ignores.
inline void (*SoundStreamCallbacks)() = nullptr;
inline Bool (*SoundCreate)() = nullptr;
inline void (*SoundDelete)() = nullptr;
// Wakes the sound thread; once per frame and during the exit fade.
inline void (*SoundWake)() = nullptr;
// Some sound is playing.
inline Bool (*SoundPlaying)() = nullptr;
// The global volume, 0..1.
inline Flt (*SoundVolumeGlobal)() = nullptr;
inline void (*SoundVolumeSetGlobal)(Flt volume) = nullptr;
// Plays a 2D sound by id once (the GUI's clicks); the zero id plays nothing.
inline void (*SoundPlayHook)(const UID &id, Flt volume, Byte group, Flt speed) = nullptr;
}  // namespace Ko
