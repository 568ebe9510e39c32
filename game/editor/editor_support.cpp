/*
 * Runs a pop-up menu with entries supplied by its caller, and adds small helpers for key lists and
 * a terrain marker. show copies the entries and sizes the window to them; a click reaches dispatch
 * through the list's callback, and dispatch hands the entry's action and target to runAction.
 * create has to come before show, which takes the window and region as given.
 */
#include "game/editor/editor_support.h"

#include <cstddef>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/graphics/material.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "engine/math/matrix.h"

using namespace Ko;

EditorContextMenu editorContextMenu;
Memc<String> answerClipboard;
GroundMarker groundMarker;

namespace {
// Shared by the column, the region and the window, so that the three stay equally wide.
constexpr Flt MenuWidth = 0.45f;
constexpr Flt MenuZoom = 1.4f;
}  // namespace

void EditorContextMenu::create() {
  release();
  objs.loadFile(AssetIds::Gui::EditorContextMenu);
  const ListColumn columns[] = {
      ListColumn(MEMBER_STRING, offsetof(CentextMenuElem, label), sizeof(String), MenuWidth, String(u"Text")),
  };
  // No header: the rows fill the menu's height exactly.
  list.create().setColumns(columns, 1, true);
  objs.get(u"", GO_REGION).add(list);
  list.setZoom(MenuZoom);
  list.func([](void *menu) { static_cast<EditorContextMenu *>(menu)->dispatch(); }, this);
  objs.get(u"", GO_WINDOW);
  if (GUI.desktop) GUI.desktop->addObjs(objs);
  hide();
}

void EditorContextMenu::show(const Memc<CentextMenuElem> &from) {
  entries.setNum(from.count());
  for (Int i = 0; i < from.count(); ++i) {
    CentextMenuElem &e = entries[i];
    e.label = from[i].label;
    e.action = from[i].action;
    // Only the pointer is copied: the target has to stay alive for as long as its entry can be
    // clicked.
    e.target = from[i].target;
  }
  if (!entries.count()) return;
  GuiObj &window = objs.get(u"", GO_WINDOW);
  window.show();
  window.activate();
  window.moveLeftTopTo(Mouse.position);
  list.setData(entries);
  // With 5 entries and an element height of 0.05, a zoom of 1.4 gives a height of 0.35.
  const Flt h = entries.count() * list.elementHeight * list.zoom;
  objs.get(u"", GO_REGION).size(MenuWidth, h);
  window.size(MenuWidth, h);
}

// Before create there is no window: nothing to hide, nothing shown.
void EditorContextMenu::hide() {
  if (GuiObj *window = objs.find(u"", GO_WINDOW)) window->hide();
}

Bool EditorContextMenu::shown() {
  const GuiObj *window = objs.find(u"", GO_WINDOW);
  return window && !window->hidden();
}

void EditorContextMenu::dispatch() {
  if (const CentextMenuElem *e = list.visToData(list.cursor))
    if (e->action && runAction) runAction(e->action, e->target);
  // Hidden last, so a menu that runAction itself opens is closed as well.
  hide();
}

Bool EditorContextMenu::overList() {
  const GuiObj *lit = GUI.litObject;
  return lit && (lit == &list || list.isAncestorOf(lit));
}

void EditorContextMenu::clickAway() {
  // A press over the list is left alone, or the menu could be gone before dispatch runs the entry.
  if ((Mouse.b(MOUSE_LEFT) || Mouse.b(MOUSE_RIGHT)) && !overList()) hide();
}

void EditorContextMenu::release() {
  list.clear();
  entries.freeAll();
}

Int findText(const Memc<String> &texts, const String &text) {
  // Searched from the end: among duplicates the highest index is returned.
  for (Int i = texts.count() - 1; i >= 0; --i)
    if (Compare(texts[i], text, false) == 0) return i;
  return -1;
}

Bool includeText(Memc<String> &texts, const String &text) {
  if (findText(texts, text) >= 0) return false;
  texts.New() = text;
  return true;
}

void drawGroundMarker(GroundMarker &marker, const Vec &at) {
  Decal &d = marker.decal;
  d.flags = 1;
  d.color = Vec4(GroundMarkerColor[0], GroundMarkerColor[1], GroundMarkerColor[2], GroundMarkerColor[3]);
  {
    CacheRef<Material> material(AssetIds::Material::editor_groundMarker);
    d.material(material.get());
  }
  d.matrix.setPosDir(at, Vec(0, 1, 0));
  d.matrix.scaleL(Vec(marker.size, marker.size, marker.size));
  d.drawStatic(0.5f);
}
