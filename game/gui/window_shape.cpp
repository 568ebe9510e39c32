/*
 * Turns a trait, a list row or a worker into what a window shows of it. The list helpers combine
 * the list's own row lookup with the shared mouse state and the GUI's lit object, and keep nothing
 * between calls, so their answer holds only for the moment of the call.
 */
#include "game/gui/window_shape.h"

#include "engine/app/mouse.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/gui.h"
#include "game/characters/character.h"
#include "game/gui/game_windows.h"
#include "game/content/list_elm.h"

using namespace Ko;

void showTraitPicture(GuiObjs &window, const String &name, Trait *trait) {
  GuiImage &image = window.get<GuiImage>(name(), GO_IMAGE);
  if (!trait) {
    image.image.clear();
    image.setTooltip(String());
    return;
  }
  image.image = trait->iconImage();
  image.setTooltip(trait->displayName() + u" - " + trait->description());
}

void listHoverHelp(_List &list, String (*helpOf)(const void *row)) {
  const Int selected = list.cursor;
  // Testing for a selection first keeps a cursor of -1 from being compared with the lookup at all.
  const Bool under = selected >= 0 && GUI.litObject == &list && list.indexAtScreen(Mouse.position) == selected;
  const void *row = under ? list.visToData(selected) : nullptr;
  list.setTooltip(row ? helpOf(row) : String());
}

void listHoverHelp(List<ListElm> &list) {
  listHoverHelp(list, [](const void *row) { return static_cast<const ListElm *>(row)->key2; });
}

const void *rowUnderRightRelease(_List &list) {
  if (!Mouse.br(MOUSE_RIGHT) || GUI.litObject != &list) return nullptr;
  return list.visToData(list.indexAtScreen(Mouse.position));
}

Int shownSalary(const Worker &w) { return Int(Dbl(w.baseWage) * Dbl(w.payLevel) * 0.01); }

void openWorkerCard(Worker &worker) { guiWorker.showFor(worker); }
