#pragma once
// Connects the sound layer to the application's sound hooks; the game calls it at start-up.
namespace Ko {
void SoundInstall();
}
