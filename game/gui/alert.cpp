#include "content/asset_ids.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/gui.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/base/states.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"

using namespace Ko;

void GUI_Alert::create() {
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::Alert);
  }
  // Every element the box uses, so that a file without one ends the program here.
  get(u"bg", GO_WINDOW);
  get(u"close", GO_WINDOW);
  get(u"alert", GO_TEXT);
  get(u"cancel", GO_BUTTON);
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  get<Button>(u"yes", GO_BUTTON).func(onYes, this).show();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_Alert::show(String message, Int newAction, Bool showYes) {
  GuiObjs::show();
  get<Text>(u"alert", GO_TEXT).code(message);
  get(u"cancel", GO_BUTTON).hide();
  GuiObj &yes = get(u"yes", GO_BUTTON);
  if (showYes) yes.show();
  else yes.hide();
  action = newAction;
}

void GUI_Alert::setTexts() {
  // A message on show is the box's until it closes: a language refresh (the menu's, after a
  // failed load) sets only the default of a hidden box.
  if (!get(u"bg", GO_WINDOW).visible)
    get<Text>(u"alert", GO_TEXT).code(langTexts.get(String(u"gui.AIGalert"_tk), false));
  get(u"yes", GO_BUTTON).setTooltip(langTexts.get(String(u"gui.AIGConfirm"_tk), false));
  get(u"cancel", GO_BUTTON).setTooltip(langTexts.get(String(u"gui.AIGCancel"_tk), false));
}

void GUI_Alert::update() { followCloseWindow(*this, u"close", 0.73f); }

void GUI_Alert::onYes(void *window) {
  auto &alert = *static_cast<GUI_Alert *>(window);
  switch (alert.action) {
    case TO_MAIN_MENU:
      gameGui.hideAll();
      MenuState.set(1.0f);
      gameClock.speed = 1;
      break;
    case QUIT: ExitState.set(); break;
    default: break;
  }
  alert.hide();
}
