#pragma once
// What the engine's lower layers need of the sound layer. The sound layer fills these once it
// exists; until then they are null and the callers skip them.

namespace Ko {
// Marks every playing sound so the sound thread recomputes its speed from the game speed.
inline void (*SoundSpeedChanged)() = nullptr;
}  // namespace Ko
