#pragma once
// The content editor's entry from the main menu: the game's music, no game window, the editor
// flag, the editor starter and the six file dialogs, then the game state. Its shut keeps the
// open scenario's autosave.
#include "engine/app/state.h"

extern Ko::State EditorStartState;
