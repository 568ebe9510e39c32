#include "game/frame/start_up.h"

#include "game/frame/engine_parts.h"
#include "game/frame/game_hooks.h"

void InstallStartUp() {
  InstallGameHooks();
  InstallEngineParts();
}
