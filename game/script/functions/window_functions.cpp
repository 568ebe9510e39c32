// Script functions that talk to the player: windows, the answer tip, notifications, letters,
// titles and floating texts, language texts, conversation replacements and sounds.
#include <lua.hpp>

#include "content/asset_ids.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/text.h"
#include "game/content/scenario.h"
#include "game/base/image_get.h"
#include "game/base/game_state.h"
#include "game/base/lang_texts.h"
#include "game/base/letter.h"
#include "game/base/modes.h"
#include "game/base/notifications.h"
#include "game/base/text_keys.h"
#include "game/base/world_overlays.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/base/tutorial_pointer.h"
#include "game/objects/display_lookups.h"
#include "game/base/sound_bank.h"
#include "game/script/script_functions.h"
#include "game/script/script_limits.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// The picture of an icon key: the scenario's icon of that key, else the key read as a path
// inside the game's data.
CacheRef<Image> TipPicture(const String &key) {
  if (const ImageGet *icon = scenario.icons.find(key)) return icon->image();
  ImageGet byPath;
  byPath.name = key;
  byPath.imagePath = key;
  return byPath.image();
}

void TipImage(const Char *name, const CacheRef<Image> &image) {
  if (GuiImage *i = guiTip.find<GuiImage>(name, GO_IMAGE)) i->image = image;
}

void TipText(const Char *name, const String &text) {
  if (Text *t = guiTip.find<Text>(name, GO_TEXT)) t->set(text);
}

void TipFade(const Char *name) {
  if (GuiObj *w = guiTip.find(name, GO_WINDOW)) w->fadeIn();
}

// One outcome of the tip: the picture, the chance in percent, the text and, with four
// arguments, the icon.
void TipOutcome(lua_State *L, const Char *picture, const Char *chance, const Char *text, const Char *icon) {
  TipImage(picture, TipPicture(ScriptArgText(L, 1)));
  TipText(chance, String(ScriptArgInt(L, 2)) + u"%");
  TipText(text, ScriptArgText(L, 3));
  TipImage(icon, ScriptArgCount(L) >= 4 ? TipPicture(ScriptArgText(L, 4)) : CacheRef<Image>());
}

// Both lists take (key, text) pairs.
int AddReplacement(lua_State *L, Memc<TextReplacement> &list) {
  if (ScriptArgCount(L) < 2 || !ScriptAddsEntry()) return 0;
  TextReplacement &r = list.New();
  r.pattern = ScriptArgText(L, 1);
  r.replacement = ScriptArgText(L, 2);
  return 0;
}
}  // namespace

// Windows and GUI

int Lua_HideAllWindows(lua_State *) {
  gameGui.hideAll();
  guiSideMenu.show();
  guiHud.show();
  guiNotifications.show();
  return 0;
}

int Lua_OpenWindow(lua_State *L) {
  if (ScriptArgCount(L) >= 1) gameGui.openWindow(ScriptArgText(L, 1));
  return 0;
}

int Lua_isWindowOpen(lua_State *L) {
  return ScriptReturnFlag(L, ScriptArgCount(L) >= 1 && gameGui.isWindowOpen(ScriptArgText(L, 1)));
}

// The answer tip

int Lua_TipTitle(lua_State *L) {
  String title = ScriptArgText(L, 1);
  TipText(u"title", title);
  TipText(u"title2", title);
  return 0;
}

int Lua_TipSucces(lua_State *L) {
  if (ScriptArgCount(L) < 3) return 0;
  TipFade(u"w1");
  TipOutcome(L, u"s", u"sc", u"st", u"si");
  return 0;
}

int Lua_TipFailure(lua_State *L) {
  if (ScriptArgCount(L) < 3) return 0;
  TipOutcome(L, u"f", u"fc", u"ft", u"fi");
  return 0;
}

int Lua_TipNeutral(lua_State *L) {
  if (ScriptArgCount(L) < 2) return 0;
  TipFade(u"w2");
  TipImage(u"ss", TipPicture(ScriptArgText(L, 1)));
  TipText(u"sst", ScriptArgText(L, 2));
  TipImage(u"ssi", ScriptArgCount(L) >= 3 ? TipPicture(ScriptArgText(L, 3)) : CacheRef<Image>());
  return 0;
}

// A level of up to ten as two pictures: up to five in "s1", the rest in "s2" (nothing there for
// a level of five or less; a level of zero or less leaves "s2" as it was).
int Lua_TipSkillV(lua_State *L) {
  if (ScriptArgCount(L) < 1) return 0;
  const Int level = ScriptArgInt(L, 1);
  TipImage(u"s1", levelIcon(level < 5 ? level : 5));
  if (level > 0) TipImage(u"s2", levelIcon(level - 5));
  return 0;
}

int Lua_HideTip(lua_State *) {
  guiTip.hide();
  return 0;
}

int Lua_ShowTip(lua_State *L) {
  GUI_TipPages::showTip(ScriptArgText(L, 1));
  return 0;
}

// The window key goes to the pointer first; a numbered arrow then points at its control.
int Lua_SetGuiArrow(lua_State *L) {
  const Int n = ScriptArgCount(L);
  if (n >= 3) Tutorial.setScript(ScriptArgText(L, 3));
  if (n < 1 || !lua_isnumber(L, 1)) return 0;
  Tutorial.pointAt(ScriptArgInt(L, 1), ScriptArgInt(L, 2), Tutorial.scriptKey, n >= 4 ? ScriptArgFlag(L, 4) : true);
  return 0;
}

// Notifications, letters and screen texts

int Lua_Notification(lua_State *L) {
  if (ScriptArgCount(L) < 1 || !ScriptAddsEntry()) return 0;
  CacheRef<Image> icon;
  if (ScriptArgCount(L) >= 2)
    if (const ImageGet *entry = scenario.icons.find(ScriptArgText(L, 2))) icon = entry->image();
  addNotification(ScriptArgText(L, 1), NotificationKind::Plain, icon);
  return 0;
}

int Lua_LetterNew(lua_State *L) {
  if (!ScriptAddsEntry()) return 0;
  tavernState.letters.New() = ScriptArgText(L, 1);
  const String note(u"basic.letter"_tk);
  const String text = langTexts.get(note, false);
  addNotification(text.is() ? text : note, NotificationKind::Letter,
                  CacheRef<Image>(AssetIds::Image::letter_notification));
  return 0;
}

// The first letter goes; the last one takes its place.
int Lua_LetterRemove(lua_State *) {
  if (tavernState.letters.count()) tavernState.letters.remove(0, false);
  return 0;
}

int Lua_Title(lua_State *L) {
  if (ScriptArgCount(L) < 1 || !ScriptAddsEntry()) return 0;
  floatingTexts.New().startTitle(ScriptArgText(L, 1), Vec2(0, D.half.y), 2);
  return 0;
}

int Lua_FlyText(lua_State *L) {
  if (ScriptArgCount(L) < 1 || !ScriptAddsEntry()) return 0;
  Vec2 at = ScriptArgCount(L) >= 3 ? Vec2(ScriptArgFloat(L, 2), ScriptArgFloat(L, 3)) : Vec2(0, 0);
  floatingTexts.New().startOnScreen(ScriptArgText(L, 1), at, true);
  return 0;
}

int Lua_DrawText(lua_State *L) {
  if (ScriptArgCount(L) < 1 || !ScriptAddsEntry()) return 0;
  Vec2 at = ScriptArgCount(L) >= 3 ? Vec2(ScriptArgFloat(L, 2), ScriptArgFloat(L, 3)) : Vec2(0, 0);
  screenTexts.New().set(ScriptArgText(L, 1), at, ScriptArgFloat(L, 4));
  return 0;
}

int Lua_getText(lua_State *L) {
  Int n = ScriptArgCount(L);
  if (n < 1) return 0;
  String text;
  if (n == 1) {
    text = langTexts.get(ScriptArgText(L, 1), false);
  } else {
    if (lua_type(L, 1) != LUA_TSTRING) return ScriptReturnLast(L);
    Memc<String> names;
    for (Int i = 2; i <= n; ++i) names.add(ScriptArgText(L, i));
    text = langTexts.getWithNames(names, ScriptArgText(L, 1));
  }
  return ScriptReturnText(L, text.is() ? text : String(u" "));
}

int Lua_replaceText(lua_State *L) { return AddReplacement(L, modeConversation.lineReplacements); }

int Lua_StartReplacingText(lua_State *L) { return AddReplacement(L, modeConversation.replacements); }

int Lua_StopReplacingText(lua_State *) {
  modeConversation.replacements.clear();
  return 0;
}

// Sound

int Lua_PlaySound(lua_State *L) {
  if (ScriptArgCount(L) >= 1) soundBank.play(ScriptArgText(L, 1), -1);
  return 0;
}
