#pragma once
// Engine states the game's windows switch to: the main menu's, and the one that ends the program
// (it has no callbacks, so the frame's state switch ends the main loop once it is next).
#include "engine/app/state.h"

extern Ko::State MenuState;
extern Ko::State ExitState;
