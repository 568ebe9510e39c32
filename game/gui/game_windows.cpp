// Every window object, built in the list's order before the program starts and destroyed in the
// reverse order after it ends.
#include "game/gui/game_windows.h"

#include "game/characters/wannabe_worker.h"
#include "game/base/game_clock.h"

#define GAME_WINDOW_OBJECT(Class, object) Class object;
GAME_WINDOW_LIST(GAME_WINDOW_OBJECT)
#undef GAME_WINDOW_OBJECT
