// The panel around the notification list, and the script tips it shows.
#include "content/asset_ids.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/gui.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/base/notification_messages.h"

using namespace Ko;

namespace {
// The order matters: the button at index i switches bit i of the category mask.
const Char *const Filters[] = {u"f1", u"f2", u"f3", u"f4", u"f5"};

// The callback receives only the window, so the button's index is fixed at compile time, with one
// instance per button.
template <Int I> void OnFilter(void *w) {
  auto &panel = *static_cast<GUI_Notifications *>(w);
  panel.filters[I] = panel.get<Button>(Filters[I], GO_BUTTON).on;
  panel.applyFilter();
}
const GuiCallback FilterCallbacks[] = {OnFilter<0>, OnFilter<1>, OnFilter<2>, OnFilter<3>, OnFilter<4>};

TulButton *OpenClose(GuiObjs &w) { return w.find<TulButton>(u"OpenClose", GO_BUTTON); }
}  // namespace

void GUI_Notifications::create() {
  release();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::Notifications);
  }
  get(u"list", GO_REGION).add(notificationMessages.setup());
  get<Button>(u"OpenClose", GO_BUTTON).func([](void *w) { static_cast<GUI_Notifications *>(w)->toggleCollapsed(); },
                                           this);
  for (Int i = 0; i < 5; ++i) {
    Button &b = get<Button>(Filters[i], GO_BUTTON);
    b.func(FilterCallbacks[i], this);
    b.mode = BUTTON_TOGGLE;
    b.set(true, QUIET);
    filters[i] = 1;
  }
  get(u"bg", GO_WINDOW);
  get(u"info", GO_WINDOW);
  // 31 is 1 + 2 + 4 + 8 + 16, all five categories, matching the buttons just switched on.
  notificationMessages.categoryMask = 31;
  notificationMessages.refresh();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_Notifications::setTexts() {
  static const Char *const Tips[5] = {u"gui.NLf1"_tk, u"gui.NLf2"_tk, u"gui.NLf3"_tk, u"gui.NLf4"_tk, u"gui.NLf5"_tk};
  for (Int i = 0; i < 5; ++i) get(Filters[i], GO_BUTTON).desc = langTexts.get(String(Tips[i]), false);
}

void GUI_Notifications::show() {
  GuiObjs::show();
  notificationMessages.refresh();
}

void GUI_Notifications::add(const String &text, const CacheRef<Image> &icon, Int category, Int actionKind,
                            TulObject *target) {
  Region *list = find<Region>(u"list", GO_REGION);
  const SlideBar *bar = list ? &list->area.vertical : nullptr;
  // Must be measured before the add, which makes the total grow. With total 3.0, page 1.0 and
  // offset 1.99 the reader counts as at the end, since 3.0 <= 3.01; someone who has scrolled up is
  // left in place.
  const Bool atEnd = !bar || bar->total <= bar->offset + bar->page + 0.02f;
  notificationMessages.add(text, icon, category, actionKind, target);
  if (list && atEnd) list->area.vertical.scrollBy(9999, true);
  // A collapsed panel marks its open button instead; slide takes the mark away once the panel is
  // open.
  if (collapsed)
    if (TulButton *b = OpenClose(*this)) b->alert = 1;
}

void GUI_Notifications::applyFilter() {
  // Filters 1, 0, 1, 0, 0 give 1 + 4 = 5, which shows categories 0 and 2.
  notificationMessages.categoryMask =
      filters[0] | filters[1] << 1 | filters[2] << 2 | filters[3] << 3 | filters[4] << 4;
  notificationMessages.refresh();
}

void GUI_Notifications::slide(Flt dt) {
  if (collapsed) {
    slideOffset = slideOffset > -0.8f ? slideOffset - 2 * dt : -0.8f;
    if (slideOffset < -0.8f) slideOffset = -0.8f;
  } else {
    slideOffset = slideOffset < 0 ? slideOffset + 2 * dt : 0;
    if (slideOffset > 0) slideOffset = 0;
    if (TulButton *b = OpenClose(*this)) b->alert = 0;
  }
  if (GuiObj *bg = find(u"bg", GO_WINDOW)) bg->moveLeftTopTo(Vec2(slideOffset - 0.15f - D.half.x, D.half.y - 0.85f));
  if (GuiObj *info = find(u"info", GO_WINDOW))
    info->moveLeftTopTo(Vec2(slideOffset + 0.765f - D.half.x, D.half.y - 0.9f));
}

void GUI_Notifications::update() { slide(Flt(Time.step())); }

void GUI_Notifications::release() {
  // The list control outlives the window's controls: it lets go of its region and its style's
  // font first.
  notificationMessages.release();
}

// The tip pages.

void GUI_TipPages::create() {
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::TipPages);
  }
  Window &root = get<Window>(u"", GO_WINDOW);
  // This button and the close button both run continuePage, so closing moves on through unread
  // pages and fades the window only after the last.
  root.buttons[2].func([](void *w) { static_cast<GUI_TipPages *>(w)->continuePage(); }, this);
  root.buttons[2].show();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  get<Button>(u"close", GO_BUTTON).func([](void *w) { static_cast<GUI_TipPages *>(w)->continuePage(); }, this);
  get<Button>(u"next", GO_BUTTON).func([](void *w) { static_cast<GUI_TipPages *>(w)->nextPage(); }, this);
  get<Button>(u"prev", GO_BUTTON).func([](void *w) { static_cast<GUI_TipPages *>(w)->previousPage(); }, this);
  get(u"bg", GO_WINDOW);
  get(u"pages", GO_TEXT);
  get(u"text", GO_TEXT);
  hide();
}

// Goes to the furthest page reached, or one past it when the reader is already there. With three
// pages and furthest 2, a reader back on page 0 jumps to 2, and the next call makes furthest 3 and
// fades out.
void GUI_TipPages::continuePage() {
  ++currentPage;
  if (furthestPage < currentPage) furthestPage = currentPage;
  if (furthestPage >= pages.count()) {
    fadeOut();
    return;
  }
  currentPage = furthestPage;
  refresh();
}

void GUI_TipPages::nextPage() {
  // Without pages there is no page to go to.
  if (!pages.count()) return;
  // Stops at the last page, so unlike continuePage it cannot close the window.
  currentPage = Min(currentPage + 1, pages.count() - 1);
  if (furthestPage < currentPage) furthestPage = currentPage;
  refresh();
}

void GUI_TipPages::previousPage() {
  if (!pages.count()) return;
  currentPage = Max(currentPage - 1, 0);
  refresh();
}

void GUI_TipPages::refresh() {
  const Int n = pages.count();
  get<Text>(u"pages", GO_TEXT).set(String(n ? currentPage + 1 : 0) + u"/" + n);
  // continuePage can leave currentPage one past the end, so the index is checked before the page
  // is read.
  get<Text>(u"text", GO_TEXT).set(currentPage >= 0 && currentPage < n ? pages[currentPage] : String());
}

void GUI_TipPages::reset() {
  pages.clear();
  // Both counters go back with the pages; a furthest page left from an earlier set would make
  // continuePage skip ahead or close at once.
  currentPage = furthestPage = 0;
}

void GUI_TipPages::showTip(const String &text) {
  // The category 3 passed below puts tips under the fourth filter button.
  const CacheRef<Image> icon(AssetIds::Image::tip_notification);
  if (gameWindow(GameWindowId::GUI_Notifications).created)
    guiNotifications.add(text, icon, 3, NotificationKind::Tip, nullptr);
  else notificationMessages.add(text, icon, 3, NotificationKind::Tip, nullptr);
}
