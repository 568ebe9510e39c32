#include "game/frame/states.h"

#include "game/frame/game_hooks.h"

// The menu's screens come with its windows; until then it keeps the frame running on the
// start state's draw.
Ko::State MenuState([] { return Ko::Bool(true); }, startStateDraw);
Ko::State ExitState(nullptr, nullptr);
