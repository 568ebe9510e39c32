#pragma once
// The audio engine over FAudio, whose calls keep those of the XAudio2 2.7 engine; it mixes on
// its own thread and plays through SDL2 (SDL_AUDIODRIVER=dummy or disk runs without hardware).
// Deferred voice changes go into one operation set that `commit` applies.
#include "engine/platform/audio/audio.h"

namespace Ko::Platform {
// The FAudio engine, null when it cannot be created or initialised.
AudioEngine *AudioCreateFAudio();
}  // namespace Ko::Platform
