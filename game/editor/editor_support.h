#pragma once
// What several editor windows and modes share without being windows themselves: the right-click
// menu the conversation editor fills, the answer keys its copy and paste move, the two key-list
// operations, and the ground marker the data, world and scenario modes draw on the terrain.
#include "engine/core/memc.h"
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/graphics/renderer/decals.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/gui_objs.h"
#include "engine/math/vec.h"
#include "game/base/tul_object.h"

class EditorContextMenu {
 public:
  Ko::GuiObjs objs;
  Ko::Memx<CentextMenuElem> entries;
  Ko::List<CentextMenuElem> list;
  // Runs an entry's action code (1 to 12) on its target; empty, a click only closes the menu.
  void (*runAction)(Ko::Int action, void *target) = nullptr;

  // Loaded, its list in the unnamed region, bound, on the desktop and hidden.
  void create();
  // The entries copied in, then the menu opened at the mouse and sized to them; no entries
  // leave it as it was.
  void show(const Ko::Memc<CentextMenuElem> &from);
  void hide();
  Ko::Bool shown();
  // The list's callback: the entry under the cursor run, then the menu hidden.
  void dispatch();
  // A first or second mouse button down anywhere but over the list hides the menu.
  void clickAway();
  // The GUI object under the mouse is the list or lies in it.
  Ko::Bool overList();
  void release();
};
extern EditorContextMenu editorContextMenu;

// The answer keys the menu's copy action keeps for its paste.
extern Ko::Memc<Ko::String> answerClipboard;

// The index of the last text equal to the text (any case), or -1.
Ko::Int findText(const Ko::Memc<Ko::String> &texts, const Ko::String &text);
// The text appended when the list lacks it; whether it was.
Ko::Bool includeText(Ko::Memc<Ko::String> &texts, const Ko::String &text);

struct GroundMarker {
  Ko::Flt size = 3.0f;
  Ko::Decal decal;
};
extern GroundMarker groundMarker;
// The marker's colour bytes, handed to the decal as they are (not divided by 255).
inline constexpr Ko::Byte GroundMarkerColor[4] = {0, 128, 255, 255};
// The marker's decal at a terrain point: flagged, coloured, with its material, half
// transparent.
void drawGroundMarker(GroundMarker &marker, const Ko::Vec &at);
