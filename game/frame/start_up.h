#pragma once
// The game's start-up as the executable runs it, before the engine's entry: the game's hooks of
// the application frame, then the engine parts the game stands on. Init, which the first of them
// installs, fills the rest of the game's hooks once the window, input and display exist.
void InstallStartUp();
