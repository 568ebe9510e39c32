/*
 * Runs the loan window of one location, which offers a new loan or takes payments on the running
 * one. The window keeps the location's key, not the loan; loan() looks the debt up in the shared
 * bank each time, and its result decides which of two panels is shown and what refresh writes.
 * open sets the key and has to come before showPanel, which chooses the panel by it. open and
 * onClose have the bank drop repaid loans.
 */
#include "content/asset_ids.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/gui.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/tavern/bank.h"
#include "game/tavern/tavern_state.h"
#include "game/world/location.h"

using namespace Ko;

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }
GUI_Bank &Of(void *window) { return *static_cast<GUI_Bank *>(window); }
// The debt of an amount: 110 % in single precision, truncated.
Int DebtOf(Int amount) { return Int(Flt(amount) * 1.1f); }

// A negative most stands for the whole remaining debt, as payBackAll passes -1. Without a loan
// nothing is paid and the panel is just refreshed.
void Pay(void *window, Int most) {
  GUI_Bank &w = Of(window);
  if (Loan *loan = w.loan()) Bank::repay(*loan, most < 0 ? loan->left : most);
  w.refresh();
}
}  // namespace

void GUI_Bank::create() {
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::Bank);
  }
  for (const Char *name : {u"payBack", u"takeLoan", u"close"}) get(name, GO_WINDOW);
  for (const Char *name : {u"name", u"name2", u"loan", u"debt", u"desc2", u"left", u"pbaT", u"pb1T", u"pb5T",
                           u"ded", u"swaT", u"returnT"})
    get(name, GO_TEXT);
  for (const Char *name : {u"icon", u"icon2", u"close"}) get(name, GO_IMAGE);
  get<Button>(u"close", GO_BUTTON).func(onClose, this).show();
  get<Button>(u"close2", GO_BUTTON).func(onClose, this);
  get<Slider>(u"loan", GO_SLIDER).func(onLoanSlider, this, true);
  get<Button>(u"take", GO_BUTTON).func(takeLoan, this);
  get<Button>(u"pbA", GO_BUTTON).func(payBackAll, this);
  get<Button>(u"pb1", GO_BUTTON).func(payBack1000, this);
  get<Button>(u"pb5", GO_BUTTON).func(payBack5000, this);
  get<Button>(u"defer", GO_BUTTON).func(defer, this);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

Loan *GUI_Bank::loan() const { return locationKey.is() ? bank.find(locationKey) : nullptr; }

void GUI_Bank::open(Location *location) {
  // Done before the key is set and loan() is asked, so that a repaid loan does not count as a
  // debt.
  bank.removeRepaid();
  if (location) {
    locationKey = location->key;
    get<Text>(u"name", GO_TEXT).set(location->name());
    get<Text>(u"name2", GO_TEXT).set(location->name());
    get<GuiImage>(u"icon", GO_IMAGE).image = location->icon;
    get<GuiImage>(u"icon2", GO_IMAGE).image = location->icon;
  } else {
    // With no key loan() gives null, so the window offers a loan instead of showing the last
    // location's debt.
    locationKey.free();
  }
  refresh();
}

void GUI_Bank::showPanel() {
  const Bool owing = loan() != nullptr;
  get(owing ? u"payBack" : u"takeLoan", GO_WINDOW).show();
  get(owing ? u"takeLoan" : u"payBack", GO_WINDOW).hide();
  get(u"close", GO_IMAGE).show();
  get(u"close", GO_BUTTON).show();
  get(u"close", GO_WINDOW).show();
  refresh();
}

void GUI_Bank::setTexts() {
  static const struct {
    const Char *name, *key;
  } texts[] = {{u"pbaT", u"gui.LBpbaT"_tk}, {u"pb1T", u"gui.LBpb1T"_tk},   {u"pb5T", u"gui.LBpb5T"_tk},
               {u"left", u"gui.LBleft"_tk}, {u"ded", u"gui.LBded"_tk},     {u"swaT", u"gui.LBswaT"_tk},
               {u"loan", u"gui.LBloan"_tk}, {u"debt", u"gui.LBdebt"_tk},   {u"returnT", u"gui.LBreturnT"_tk}};
  for (const auto &t : texts) get<Text>(t.name, GO_TEXT).code(Lang(t.key));
}

void GUI_Bank::update() {
  GuiObj *panel = find(loan() ? u"payBack" : u"takeLoan", GO_WINDOW);
  GuiObj *close = find(u"close", GO_WINDOW);
  if (panel && close) close->moveLeftTopTo(Vec2(panel->rect_.min.x + 0.63f, panel->rect_.max.y));
}

void GUI_Bank::refresh() {
  Slider &slider = get<Slider>(u"loan", GO_SLIDER);
  if (Loan *l = loan()) {
    // The factor is 1/19000, so a debt of 1000 to 20000 spans 0 to 1: 10500 left gives 9500/19000
    // = 0.5.
    slider.set(Flt(l->left - 1000) * 5.2631578e-5f);
    get<Text>(u"desc2", GO_TEXT).set(String(u"Debt: ") + l->left);
    get<Text>(u"left", GO_TEXT).set(String(u"Days left: ") + l->daysLeft);
  } else {
    slider.set(0);
  }
}

void GUI_Bank::onLoanSlider(void *window) {
  GUI_Bank &w = Of(window);
  const Int amount = Bank::sumOf(w.get<Slider>(u"loan", GO_SLIDER).value);
  w.get<Text>(u"loan", GO_TEXT).set(Lang(u"basic.loan"_tk) + u" " + amount);
  // For 1005 the debt reads 1105, as 1105.5 loses its fraction. The figure is for display;
  // takeLoan hands the bank the slider position, not this sum.
  w.get<Text>(u"debt", GO_TEXT).set(Lang(u"basic.debt"_tk) + u" " + DebtOf(amount));
}

void GUI_Bank::takeLoan(void *window) {
  GUI_Bank &w = Of(window);
  bank.borrow(w.get<Slider>(u"loan", GO_SLIDER).value, w.locationKey);
  w.fadeOut();
}

void GUI_Bank::payBackAll(void *window) { Pay(window, -1); }
void GUI_Bank::payBack1000(void *window) { Pay(window, 1000); }
void GUI_Bank::payBack5000(void *window) { Pay(window, 5000); }

void GUI_Bank::defer(void *window) {
  GUI_Bank &w = Of(window);
  Loan *l = w.loan();
  // A day's delay costs 2 gossipEconomic: 5 becomes 3 and daysLeft goes up by one. With 1 or 0, or
  // without a loan, nothing is spent.
  if (l && tavernState.gossipEconomic >= 2) {
    tavernState.gossipEconomic -= 2;
    ++l->daysLeft;
  }
  w.refresh();
}

void GUI_Bank::onClose(void *window) {
  bank.removeRepaid();
  Of(window).hide();
}
