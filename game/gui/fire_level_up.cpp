// The two confirmations the worker card leads to: firing its worker and promoting it. Each holds
// its worker by reference and closes instead of acting once the worker has gone.
#include "content/asset_ids.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/characters/character.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/gui/window_shape.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }

// Who the worker is: name, portrait and traits.
void ShowWorker(GuiObjs &window, Worker &worker) {
  window.get<Text>(u"name", GO_TEXT).set(worker.name());
  window.get<GuiImage>(u"icon", GO_IMAGE).image = worker.portrait;
  showTraitPictures(window, u"t", 6, worker.traits);
}
}  // namespace

void GUI_FireWorker::create() {
  {
    // GameControlClasses lives just for the inner block, so the buttons of this file become
    // TulButtons and the classes registered before are back when it ends.
    GameControlClasses classes;
    loadFile(AssetIds::Gui::FireWorker);
  }
  Window &bg = get<Window>(u"bg", GO_WINDOW);
  bg.buttons[2].func(closeWindowCallback, this);
  bg.buttons[2].show();
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  // The callback captures nothing, so it goes through the global guiFireWorker and not through
  // this.
  get<Button>(u"fire", GO_BUTTON).func([](void *) { guiFireWorker.confirm(); });
  get(u"close", GO_WINDOW);
  for (const Char *name : {u"name", u"level", u"loyalT", u"salaryT", u"desc"}) get(name, GO_TEXT);
  get(u"icon", GO_IMAGE);
  for (Int k = 1; k <= 6; ++k) get((String(u"t") + k)(), GO_IMAGE);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_FireWorker::setTexts() {
  get<Text>(u"loyalT", GO_TEXT).code(Lang(u"gui.FWloyalT"_tk));
  get<Text>(u"salaryT", GO_TEXT).code(Lang(u"gui.FWsalaryT"_tk));
  get<Text>(u"desc", GO_TEXT).code(Lang(u"gui.FWdesc"_tk));
  get(u"fire", GO_BUTTON).setTooltip(Lang(u"gui.FWconfirm"_tk));
}

// A null worker is stored too, so the next update finds none and hides the window;
// GUI_LevelUp::open instead keeps the worker it had. Neither of them shows the window itself.
void GUI_FireWorker::open(Worker *w) {
  worker.set(w);
  if (!w) return;
  ShowWorker(*this, *w);
  get<Text>(u"level", GO_TEXT).set(String() + w->level);
}

void GUI_FireWorker::update() {
  if (!worker.get()) {
    hide();
    return;
  }
  // The close piece is a window of its own, so it is put back against bg on each update and
  // follows it when bg moves.
  followCloseWindow(*this, u"close", 0.62f);
}

void GUI_FireWorker::confirm() {
  // An eternal worker is not fired, yet the window closes all the same. The card is refreshed only
  // when it shows this same worker.
  if (Worker *w = worker.get())
    if (!w->eternal) {
      w->fire();
      if (guiWorker.worker == w) guiWorker.refresh();
    }
  hide();
}

void GUI_LevelUp::create() {
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::LevelUp);
  }
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  get<Button>(u"levelUp", GO_BUTTON).func([](void *) { guiLevelUp.confirm(); });
  for (const Char *name : {u"name", u"text"}) get(name, GO_TEXT);
  get(u"icon", GO_IMAGE);
  for (const Char *prefix : {u"t", u"l"})
    for (Int k = 1; k <= 6; ++k) get((String(prefix) + k)(), GO_IMAGE);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_LevelUp::open(Worker *w) {
  if (!w) return;
  worker.set(w);
  ShowWorker(*this, *w);
  // The six l pictures are emptied, so those of an earlier worker do not stay on screen.
  for (Int k = 1; k <= 6; ++k) get<GuiImage>((String(u"l") + k)(), GO_IMAGE).image.clear();
  get<Text>(u"text", GO_TEXT).set(String());
}

void GUI_LevelUp::update() {
  if (!worker.get()) hide();
}

void GUI_LevelUp::confirm() {
  // The gold goes only for a promotion that happens; the card then shows the new profession and
  // no longer offers the one just bought.
  Worker *w = worker.get();
  // The tests run left to right and stop at the first that fails: spendGold comes last, so a
  // worker who cannot be promoted costs nothing, and a refused payment leaves the profession as it
  // was.
  if (w && w->canPromote() && tavernState.spendGold(Price, CostKind::Workers)) {
    w->promote();
    if (guiWorker.worker == w) guiWorker.refresh();
  }
  hide();
}
