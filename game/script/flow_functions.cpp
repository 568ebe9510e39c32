// Script functions that switch game modes and start cutscenes.
#include <lua.hpp>

#include "engine/graphics/renderer/camera.h"
#include "game/frame/end_states.h"
#include "game/frame/game_camera.h"
#include "game/frame/game_hooks.h"
#include "game/frame/mode.h"
#include "game/frame/modes.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/presentation/cutscenes.h"
#include "game/script/script_functions.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// Without the side menu the modes are entered as its buttons would enter them, minus the
// buttons' light.
void EnterPlay() {
  // When the menu exists it does the whole switch and nothing below runs.
  if (gameWindow(GameWindowId::GUI_SideMenu).created) return guiSideMenu.backToPlay();
  setMode(1);
  const Vec at(Flt(Cam.at.x), Flt(Cam.at.y), Flt(Cam.at.z));
  // The camera is moved only when it is more than 75 from the tavern's origin: an offset of (60,
  // 0, 45) measures exactly 75 and stays.
  if ((at - tavernState.origin).length() > 75) gameCamera.jumpTo(tavernState.origin);
}

void EnterMode(Int id, const Char *button) {
  if (gameWindow(GameWindowId::GUI_SideMenu).created) return guiSideMenu.onMode(id, button);
  setMode(id);
}
}  // namespace

int Lua_getMode(lua_State *L) { return ScriptReturnInt(L, currentModeId()); }

// 1 play, 2 map, 3 decorate, 4 build, 8 office; the current mode is left through play first.
int Lua_SetMode(lua_State *L) {
  // The type test refuses numeric text too, so "2" changes nothing.
  if (ScriptArgCount(L) < 1 || lua_type(L, 1) != LUA_TNUMBER) return 0;
  Int target = ScriptArgInt(L, 1);
  // A script's 8 becomes mode 12; 12 itself also passes the check below.
  Int id = target == 8 ? 12 : target;
  if (id != 1 && id != 2 && id != 3 && id != 4 && id != 12) return 0;
  // Asking for the mode already shown goes to play first and then enters it afresh through the
  // switch.
  if (currentModeId() == id) EnterPlay();
  switch (id) {
    case 1: EnterPlay(); break;
    case 2:
      if (gameWindow(GameWindowId::GUI_SideMenu).created) {
        guiSideMenu.onMap();
      } else {
        if (gameStateHooks.rebuildPathsInBackground) gameStateHooks.rebuildPathsInBackground();
        setMode(2);
      }
      break;
    case 3: EnterMode(3, u"decorate"); break;
    case 4: EnterMode(4, u"build"); break;
    default: EnterMode(12, u"office"); break;
  }
  return 0;
}

int Lua_StartCutscene(lua_State *L) {
  // Emptied before the argument check, so a bare call still drops the queued texts.
  modeCutscene.queue.clear();
  Int n = ScriptArgCount(L);
  if (n < 1) return 0;
  // Arguments 2 to 5 are queued, at most four; a call with seven arguments loses the last two.
  for (Int i = 2; i <= n && i <= 5; ++i) modeCutscene.queue.add(ScriptArgText(L, i));
  currentCutscene = cutscenes.find(ScriptArgText(L, 1));
  // An unknown key leaves currentCutscene null and the mode as it was.
  if (currentCutscene) setMode(22);
  return 0;
}

int Lua_EndSandbox(lua_State *) { return 0; }

int Lua_EndGame(lua_State *L) {
  creditsTitle = ScriptArgCount(L) >= 1 ? ScriptArgText(L, 1) : String(u"Game Over");
  creditsSubtitle = ScriptArgText(L, 2);
  CreditsState.set(0.5f);
  return 0;
}
