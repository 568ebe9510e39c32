// The new-day report's first two pages and the tabs that move between the four pages at one spot.
#include <cmath>
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"
#include "game/base/mode.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/tavern/tavern_state.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;
using W = GameWindowId;

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }
// Joins a prefix and a number to a control's name: "b" and 3 give "b3".
String Named(const Char *prefix, Int n) { return String(prefix) + n; }

// The order must match GroupTips and GuestGroupKeys: one index picks the picture, its tooltip and
// the group's key, and index + 1 is the number in names such as v1.
const Char *const GroupImages[5] = {u"distress", u"townfolks", u"nobles", u"outlaws", u"travelers"};
const Char *const GroupTips[5] = {u"gui.distressed"_tk, u"gui.townfolks"_tk, u"gui.nobles"_tk, u"gui.outlaws"_tk, u"gui.travelers"_tk};

// The one lookup that checks its number; null means that there is no such page.
GuiObjs *Page(Int k) {
  static GuiObjs *const pages[4] = {&guiNewDayPage1, &guiNewDayPage2, &guiNewDayPage3, &guiNewDayPage4};
  return k >= 1 && k <= 4 ? pages[k - 1] : nullptr;
}
// Indexes without a check, as Built does, so k must already be known to lie within 1 to 4.
const Char *RootOf(Int k) {
  static const Char *const roots[4] = {u"w1", u"w2", u"w3", u"w4"};
  return roots[k - 1];
}
Bool Built(Int k) {
  static const W ids[4] = {W::GUI_NewDayPage1, W::GUI_NewDayPage2, W::GUI_NewDayPage3, W::GUI_NewDayPage4};
  return gameWindow(ids[k - 1]).created != 0;
}

// A page shown and refreshed; false for a page not there.
Bool ShowPage(Int k) {
  if (!Built(k)) return false;
  switch (k) {
    case 1: guiNewDayPage1.show(); return true;
    case 2: guiNewDayPage2.show(); return true;
    case 3: guiNewDayPage3.show(); return true;
    case 4: guiNewDayPage4.show(); return true;
    default: return false;
  }
}

// Heights grow upwards, so the top edge is max.y.
Vec2 LeftTop(GuiObj &o) { return Vec2(o.rect_.min.x, o.rect_.max.y); }

void BindFrame(GuiObjs &page, Int number) {
  page.get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, &page);
  for (Int k = 1; k <= 4; ++k) {
    Button &tab = page.get<Button>(Named(u"b", k)(), GO_BUTTON);
    // Origin and target are packed into the pointer itself, so nothing is allocated: on page 2 the
    // tab to page 3 carries 23, which splits into 2 and 3. This holds only while page numbers have
    // one digit.
    tab.func([](void *code) {
      const Int c = Int(reinterpret_cast<intptr_t>(code));
      reportTab(c / 10, c % 10);
    }, reinterpret_cast<void *>(intptr_t(number * 10 + k)));
  }
}

// Places the close button and the tabs from the root window's corner. The tabs lie 0.14 apart, the
// first 0.24 below the top and the fourth 0.66. The pages call it on each update, so the loose
// parts follow a window that is moved.
void PlaceFrame(GuiObjs &page, const Char *root, const Char *closeFrame) {
  GuiObj &w = page.get(root, GO_WINDOW);
  const Flt l = w.rect_.min.x, t = w.rect_.max.y;
  page.get(closeFrame, GO_WINDOW).moveLeftTopTo(Vec2(l + 0.77f, t));
  for (Int k = 1; k <= 4; ++k)
    page.get(Named(u"b", k)(), GO_BUTTON).moveLeftTopTo(Vec2(l - 0.19f, t - 0.24f - 0.14f * Flt(k - 1)));
}

void DayCaption(GuiObjs &page) {
  page.get<Text>(u"day", GO_TEXT).set(Lang(u"gui.NDP1day"_tk) + u" " + gameClock.day);
}

// Sums added as floats, truncated at the end.
Int SumOfLast(const Statistic &s, Int n) {
  Flt sum = 0;
  // A negative n takes the whole series. With 10 values and n of 7 the sum starts at index 3; with
  // only 5 values Max holds the start at 0.
  const Int from = n < 0 ? 0 : Max(0, s.values.count() - n);
  for (Int i = from; i < s.values.count(); ++i) sum += s.values[i];
  return Int(sum);
}
void ShowPeriods(GuiObjs &page, const Statistic &s, const Char *total, const Char *week, const Char *yesterday,
                 const Char *today) {
  // The last value is today and the one before it yesterday. A series too short for one of them
  // leaves that text as it stands, while total and week are written even for an empty series, as
  // 0.
  const Int n = s.values.count();
  page.get<Text>(total, GO_TEXT).set(String() + SumOfLast(s, -1));
  page.get<Text>(week, GO_TEXT).set(String() + SumOfLast(s, 7));
  if (n >= 2) page.get<Text>(yesterday, GO_TEXT).set(String() + Int(s.values[n - 2]));
  if (n >= 1) page.get<Text>(today, GO_TEXT).set(String() + Int(s.values[n - 1]));
}
}  // namespace

void reportTab(Int from, Int k) {
  GuiObjs *current = Page(from);
  // The order of the tests matters: Page(from) proves the number is in range before Built uses it
  // as an index, and Page(k) does the same for the tests below.
  if (!current || !Page(k) || !Built(from)) return;
  // The tab of the page already open hides and shows it again, which refreshes its figures in
  // place.
  if (k == from) {
    current->hide();
    ShowPage(k);
    return;
  }
  // The corner is read while the old page is still open, so the new one can take over its spot. If
  // the target page is not built, the function returns before hiding anything and the old page
  // stays.
  const Vec2 corner = LeftTop(current->get(RootOf(from), GO_WINDOW));
  if (!Built(k)) return;
  current->hide();
  if (!ShowPage(k)) return;
  // Moved only after the page was shown, so a position set while showing it cannot override the
  // corner taken over.
  Page(k)->get(RootOf(k), GO_WINDOW).moveLeftTopTo(corner);
}

// Page 1 ---------------------------------------------------------------------------------------

Int GUI_NewDayPage1::dayTotal(const Map<Int, Statistic> &categories) {
  Int total = 0;
  // The running total is cut to a whole number after each addition, from the last category to the
  // first. Amounts of 1.5 and then 2.7 give 1 and then 3, where cutting only the full sum of 4.2
  // would give 4. This differs from SumOfLast, which cuts once.
  for (Int i = categories.count() - 1; i >= 0; --i) total = Int(Flt(total) + categories[i].today());
  return total;
}

String GUI_NewDayPage1::favourText(Flt percent) {
  // Rounds the magnitude to tenths, halves upwards, and adds the sign afterwards. 12.34 gives 123
  // tenths and "12.3%", 2.96 gives 30 and "3%" without a decimal, and -0.04 gives 0 and so "0%"
  // with no minus.
  const Long tenths = Long(std::floor(std::fabs(Dbl(percent)) * 10 + 0.5));
  String text = percent < 0 && tenths ? String(u"-") : String();
  text += String() + Long(tenths / 10);
  if (tenths % 10) text += String(u".") + Long(tenths % 10);
  return text + u"%";
}

void GUI_NewDayPage1::create() {
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::NewDayPage1);
  }
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  BindFrame(*this, 1);
  get(u"CloseWindows", GO_WINDOW);
  for (const Char *name : {u"title", u"day", u"incomeT", u"outcomeT", u"totalT", u"guestT", u"fameT", u"income",
                           u"outcome", u"total", u"guests", u"favor", u"visitors", u"profit", u"satisfaction", u"popular"})
    get(name, GO_TEXT);
  // Each of the five groups has four texts, f, v, s and p with its number, which refresh fills
  // under the same names.
  for (Int n = 1; n <= 5; ++n) {
    get(GroupImages[n - 1], GO_IMAGE);
    for (const Char *prefix : {u"f", u"v", u"s", u"p"}) get(Named(prefix, n)(), GO_TEXT);
  }
  layout();
  hide();
}

void GUI_NewDayPage1::setTexts() {
  static const struct {
    const Char *element, *key;
  } texts[] = {
      {u"title", u"gui.NDP1title"_tk},     {u"incomeT", u"gui.NDP1income"_tk},     {u"outcomeT", u"gui.NDP1outcome"_tk},
      {u"totalT", u"gui.NDP1total"_tk},    {u"guestT", u"gui.NDP1guest"_tk},       {u"fameT", u"gui.NDP1fame"_tk},
      {u"favor", u"gui.NDP1favor"_tk},     {u"visitors", u"gui.NDP1visitors"_tk},  {u"profit", u"gui.NDP1profit"_tk},
      {u"satisfaction", u"gui.NDP1satisfaction"_tk}, {u"popular", u"gui.NDP1popular"_tk},
  };
  for (const auto &t : texts) get<Text>(t.element, GO_TEXT).set(Lang(t.key));
  for (Int n = 0; n < 5; ++n) get(GroupImages[n], GO_IMAGE).setTooltip(Lang(GroupTips[n]));
}

void GUI_NewDayPage1::layout() { get(u"w1", GO_WINDOW).moveLeftTopTo(Vec2(D.half.x - 1.1f, D.half.y - 0.4f)); }

void GUI_NewDayPage1::update() { PlaceFrame(*this, u"w1", u"CloseWindows"); }

void GUI_NewDayPage1::refresh() {
  DayCaption(*this);
  const Int income = dayTotal(statistics.income), outcome = dayTotal(statistics.costs);
  get<Text>(u"income", GO_TEXT).set(String() + income);
  get<Text>(u"outcome", GO_TEXT).set(String() + outcome);
  // The total is the difference of the two figures already cut to whole numbers, so the three
  // numbers on the page always add up.
  get<Text>(u"total", GO_TEXT).set(String() + (income - outcome));
  get<Text>(u"guests", GO_TEXT).set(String() + Int(statistics.guestVisits.today()));
  for (Int n = 1; n <= 5; ++n) {
    const String key(GuestGroupKeys[n - 1]);
    const SocialGroup *group = scenario.socialGroups.find(key);
    // A group missing from the scenario shows 0%. A group without a series in one of the
    // statistics below keeps the text it had there.
    get<Text>(Named(u"f", n)(), GO_TEXT).set(group ? favourText(group->favorShare) : String(u"0%"));
    const struct {
      const Char *prefix;
      const Map<String, Statistic> &series;
    } values[] = {{u"v", statistics.visitsByGroup}, {u"s", statistics.happyByGroup}, {u"p", statistics.incomeByGroup}};
    for (const auto &v : values)
      if (const Statistic *s = v.series.find(key)) get<Text>(Named(v.prefix, n)(), GO_TEXT).set(String() + Int(s->today()));
  }
}

// Refreshes on each showing, which is what lets reportTab renew a page by hiding and showing it.
void GUI_NewDayPage1::show() {
  GuiObjs::show();
  refresh();
}

void GUI_NewDayPage1::open() {
  setMode(ModeId::Play);
  // The other windows are hidden before this page fades in, so the call cannot hide the page it is
  // making room for.
  hideGameWindows();
  fadeIn();
  refresh();
}

// Page 2 ---------------------------------------------------------------------------------------

Int GUI_NewDayPage2::nextFame(Flt fame) {
  // frac is how far the fame has gone into its present tenth. Fame 2.25 gives g = 22.5, frac = 0.5
  // and 0.5 * 22.5 = 11.25, shown as 11; fame 2 gives frac 0 and 20. The result never falls below
  // 1, so fame 0 gives 1.
  const Flt g = 10 * fame, frac = g - std::floor(g);
  return Int(Max(1.0f, (1 - frac) * fame * 10));
}

void GUI_NewDayPage2::create() {
  // Starts from an empty state, so creating the page again leaves no rows or chart from before.
  release();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::NewDayPage2);
  }
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  BindFrame(*this, 2);
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(GuestSummary, groupIcon), sizeof(CacheRef<Image>), 0.1f, String(u"Grp")),
      ListColumn(MEMBER_IMAGE_REF, offsetof(GuestSummary, image), sizeof(CacheRef<Image>), 0.1f, String(u"Icon")),
      ListColumn(MEMBER_STRING, offsetof(GuestSummary, text), sizeof(String), 0.2f, String(u"Name")),
      ListColumn(MEMBER_IMAGE_REF, offsetof(GuestSummary, moodImage), sizeof(CacheRef<Image>), 0.1f, String()),
      // Why each went, beside what he thought of the tavern.
      ListColumn().create([](const void *row) {
        // The row holds only a key, which becomes a text under the prefix "leave."; the opinion
        // works the same way with "opinion.". An empty key gives an empty cell and no lookup of
        // the bare prefix.
        const String &key = static_cast<const GuestSummary *>(row)->reason;
        return key.is() ? langTexts.get(String(u"leave.") + key, false) : String();
      }, 0.25f, String(u"Left")),
      ListColumn().create([](const void *row) {
        const String &key = static_cast<const GuestSummary *>(row)->text2;
        return key.is() ? langTexts.get(String(u"opinion.") + key, false) : String();
      }, 0.3f, String(u"Opinion")),
  };
  list.create().setColumns(columns, 6, true);
  get(u"g", GO_REGION).add(list);
  list.elmHeight(0.075f);
  list.textSize(0.035f);
  // The chart's texture needs the display; without one the columns are still counted.
  if (D.created()) chart.create();
  get(u"CloseWindow", GO_WINDOW);
  get(u"chart", GO_IMAGE);
  for (const Char *name : {u"titleT", u"day", u"allT", u"satisfiedT", u"totalT", u"weekT", u"yesterdayT", u"todayT",
                           u"statsT", u"statsTitleT", u"st", u"sw", u"sy", u"s", u"at", u"aw", u"ay", u"a", u"nextFame"})
    get(name, GO_TEXT);
  layout();
  hide();
}

void GUI_NewDayPage2::setTexts() {
  static const struct {
    const Char *element, *key;
  } texts[] = {
      {u"titleT", u"gui.NDP2titleT"_tk},   {u"allT", u"gui.NDP2allT"_tk},     {u"satisfiedT", u"gui.NDP2satisfiedT"_tk},
      {u"totalT", u"gui.NDP2totalT"_tk},   {u"weekT", u"gui.NDP2weekT"_tk},   {u"yesterdayT", u"gui.NDP2yesterdayT"_tk},
      {u"todayT", u"gui.NDP2todayT"_tk},   {u"statsT", u"gui.NDP2statsT"_tk}, {u"statsTitleT", u"gui.NDP2statsT"_tk},
  };
  for (const auto &t : texts) get<Text>(t.element, GO_TEXT).code(Lang(t.key));
}

void GUI_NewDayPage2::layout() { get(u"w2", GO_WINDOW).moveLeftTopTo(Vec2(D.half.x - 1.1f, D.half.y - 0.4f)); }

void GUI_NewDayPage2::update() {
  PlaceFrame(*this, u"w2", u"CloseWindow");
  // The new day replaces the rows while the page may be open.
  list.setData(newDayReport.report, MemPtr<Bool>(), true);
}

void GUI_NewDayPage2::fillChart(const Statistic &visits) {
  // Keeps the address and not a copy, so the statistic has to outlive its use here; release sets
  // the pointer back to null.
  series = &visits;
  // The latest days: the newest value in the last column once the game is longer than the chart.
  const Int n = visits.values.count(), first = Max(0, n - ChartDays);
  chart.columns.clear();
  // There are ChartDays columns however short the game is. With 3 values, first is 0 and the
  // columns after the third hold 0; with ChartDays + 2 values, first is 2 and the last column gets
  // the newest value.
  for (Int i = 0; i < ChartDays; ++i) {
    ChartValue &c = chart.columns.New();
    c.value = first + i < n ? visits.values[first + i] : 0;
    c.colour = i % 2 ? Color(0x5f, 0xcb, 0xfb, 0xff) : Color(0x4e, 0x8c, 0xc6, 0xff);
  }
  // The maximum is worked out from the new columns before the drawing and before the test that
  // decides whether a chart is shown at all.
  chart.updateMax();
  // A width of 0 means that the texture has not been made, as when create ran without a display;
  // it is made up for here once there is one.
  if (!chart.width && D.created()) chart.create();
  if (chart.width) chart.render();
  GuiImage &shown = get<GuiImage>(u"chart", GO_IMAGE);
  // Without a value above 0 the picture is emptied, so a chart drawn earlier does not stay on the
  // page.
  if (chart.maximum <= 0) shown.image.clear();
  else shown.image.set(&chart);
}

void GUI_NewDayPage2::refresh() {
  DayCaption(*this);
  ShowPeriods(*this, statistics.guestsHappy, u"st", u"sw", u"sy", u"s");
  ShowPeriods(*this, statistics.guestVisits, u"at", u"aw", u"ay", u"a");
  // The fame still needed is worked out from the tavern's present fame at each refresh and not
  // stored.
  get<Text>(u"nextFame", GO_TEXT).set(Lang(u"gui.NDP2nextFame"_tk) + u" " + nextFame(tavernState.fame));
  list.setData(newDayReport.report);
  fillChart(statistics.guestVisits);
}

void GUI_NewDayPage2::show() {
  GuiObjs::show();
  refresh();
}

void GUI_NewDayPage2::release() {
  list.clear();
  // The picture lets go of the chart before the chart is deleted. find is used because create
  // calls release before the layout is loaded, when the control may not exist yet.
  if (GuiImage *shown = find<GuiImage>(u"chart", GO_IMAGE)) shown->image.clear();
  series = nullptr;
  chart.columns.freeAll();
  chart.del();
  // The zero width is what tells fillChart that the texture has to be made again.
  chart.width = chart.height = 0;
}
