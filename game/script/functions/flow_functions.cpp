// Script functions that switch game modes, start cutscenes, move the game on to the next act or
// scenario and merge other scenario files into the running one.
#include <lua.hpp>

#include <memory>

#include "content/asset_ids.h"
#include "engine/app/state.h"
#include "engine/core/log.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "game/content/scenario.h"
#include "game/base/data_path.h"

#include "engine/graphics/renderer/camera.h"
#include "game/base/end_states.h"
#include "game/base/game_camera.h"
#include "game/base/game_hooks.h"
#include "game/base/intro_states.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/frame/starters.h"
#include "game/base/path_manager.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/presentation/cutscenes.h"
#include "game/base/game_log.h"
#include "game/script/script_functions.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// Without the side menu the modes are entered as its buttons would enter them, minus the
// buttons' light.
void EnterPlay() {
  if (gameWindow(GameWindowId::GUI_SideMenu).created) return guiSideMenu.backToPlay();
  setMode(ModeId::Play);
  const Vec at(Flt(Cam.at.x), Flt(Cam.at.y), Flt(Cam.at.z));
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
  if (ScriptArgCount(L) < 1 || lua_type(L, 1) != LUA_TNUMBER) return 0;
  Int target = ScriptArgInt(L, 1);
  Int id = target == 8 ? 12 : target;
  if (id != 1 && id != 2 && id != 3 && id != 4 && id != 12) return 0;
  if (currentModeId() == id) EnterPlay();
  switch (id) {
    case 1: EnterPlay(); break;
    case 2:
      if (gameWindow(GameWindowId::GUI_SideMenu).created) {
        guiSideMenu.onMap();
      } else {
        pathManager.rebuildInBackground();
        setMode(ModeId::Map);
      }
      break;
    case 3: EnterMode(3, u"decorate"); break;
    case 4: EnterMode(4, u"build"); break;
    default: EnterMode(12, u"office"); break;
  }
  return 0;
}

int Lua_StartCutscene(lua_State *L) {
  modeCutscene.queue.clear();
  Int n = ScriptArgCount(L);
  if (n < 1) return 0;
  for (Int i = 2; i <= n && i <= 5; ++i) modeCutscene.queue.add(ScriptArgText(L, i));
  currentCutscene = cutscenes.find(ScriptArgText(L, 1));
  if (currentCutscene) setMode(ModeId::Cutscene);
  return 0;
}

int Lua_EndSandbox(lua_State *) { return 0; }

int Lua_EndGame(lua_State *L) {
  creditsTitle = ScriptArgCount(L) >= 1 ? ScriptArgText(L, 1) : String(u"Game Over");
  creditsSubtitle = ScriptArgText(L, 2);
  CreditsState.set(0.5f);
  return 0;
}

// Scenario merge

namespace {
// Entries whose key the running table lacks, from the last to the first; the others stay.
template <typename T> void MergeNew(ContentMap<T> &into, const ContentMap<T> &from) {
  for (Int i = from.count() - 1; i >= 0; --i) {
    const String &key = from.key(i);
    if (into.find(key)) continue;
    if (T *entry = into.getOrCreate(key)) *entry = from[i];
  }
}

void MergeScenario(const Scenario &from) {
  MergeNew(scenario.events, from.events);
  MergeNew(scenario.scripts, from.scripts);
  MergeNew(scenario.conversations, from.conversations);
  MergeNew(scenario.residents, from.residents);
  MergeNew(scenario.whims, from.whims);
}

// The file's new events, scripts, conversations, residents and whims; a file that does not read
// whole merges nothing. Its world objects stay unread: they would replace the running tavern's.
void MergeScenarioFile(File &f, const Char *function, const String &what) {
  auto loaded = std::make_unique<Scenario>();
  if (!loaded->load(f, false)) {
    WriteLogLine(String(function) + u": could not read " + what);
    return;
  }
  MergeScenario(*loaded);
}
}  // namespace

// The named scenario file's new entries. A name that would leave the game's data merges nothing.
int Lua_IncludeScenarioData(lua_State *L) {
  if (ScriptArgCount(L) < 1) return 0;
  String name = ScriptArgText(L, 1);
  if (!name.is()) return 0;
  if (!InsideDataFolder(name)) {
    WriteLogLine(String(u"IncludeScenarioData: refused the file name ") + name);
    return 0;
  }
  File f;
  if (f.read(name)) MergeScenarioFile(f, u"IncludeScenarioData", name);
  return 0;
}

// The base scenario's entries that the running scenario lacks, from the archives or the disk.
int Lua_LoadBasicEvents(lua_State *) {
  const UID &id = AssetIds::Scenario::Base;
  File f;
  if (f.read(id)) MergeScenarioFile(f, u"LoadBasicEvents", id.toText());
  return 0;
}

// Game flow

namespace {
// The loading state starts the chosen starter; a false flag keeps the tavern through the shut.
void HandOver(Initializer &starter, Bool flag) {
  baseContentMerged = flag;
  chosenStarter = &starter;
  RestartState.set(0.3f);
}
}  // namespace

// The next act: acts 0 to 3 choose its scenario, any other keeps the one chosen before. Without
// the flag the act goes on in this world map, which the next-act starter reads back.
int Lua_NextAct(lua_State *L) {
  static const UID acts[] = {AssetIds::Scenario::Act0, AssetIds::Scenario::Act1, AssetIds::Scenario::Act2,
                             AssetIds::Scenario::Act3};
  Int act = ScriptArgInt(L, 1);
  Bool flag = ScriptArgFlag(L, 2, true);
  if (act >= 0 && act < 4) nextActScenarioId = acts[act];
  if (!flag) {
    File f;
    f.writeMem(65536);
    Bool ok = scenario.localMap.save(f) && f.ok;
    f.pos(0);
    if (!ok || !CopyToSafe(f, String(u"TempMap.map"))) LogWarning(u"NextAct: the world map could not be written to TempMap.map");
  }
  HandOver(initializerScenarioNext, flag);
  return 0;
}

// The scenario starter again, which takes the chooser's file: the name given is not used.
int Lua_NextScenario(lua_State *L) {
  HandOver(initializerScenario, ScriptArgFlag(L, 2, true));
  return 0;
}
