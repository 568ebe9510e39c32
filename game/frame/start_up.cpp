/*
 * Runs the two installers, the game's hooks before the engine parts.
 */
#include "game/frame/start_up.h"

#include "game/frame/engine_parts.h"
#include "game/base/game_hooks.h"

void InstallStartUp() {
  InstallGameHooks();
  InstallEngineParts();
}
