// The new-day report's resource and category pages and the sales table over the known recipes.
#include <cmath>
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/tavern/tavern_state.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }
String Lang(const String &key) { return langTexts.get(key, false); }

String Number(Int n) { return String() + n; }

// Sums added as floats, truncated at the end; a negative n counts all days.
Flt SumOfLast(const Statistic &s, Int n) {
  Flt sum = 0;
  // With 10 values and n = 7 the sum runs over indexes 3 to 9; with fewer than n values it starts
  // at 0 and takes them all.
  const Int from = n < 0 ? 0 : Max(0, s.values.count() - n);
  for (Int i = from; i < s.values.count(); ++i) sum += s.values[i];
  return sum;
}

// At most one decimal, trailing zero and point dropped.
String OneDecimal(Flt value) {
  // Rounding works on the magnitude, so halves go away from zero: -2.46 becomes 25 tenths and
  // prints "-2.5", and 3 becomes 30 tenths and prints "3".
  const Long tenths = Long(std::floor(std::fabs(Dbl(value)) * 10 + 0.5));
  // The sign depends on the rounded value, so -0.04 prints "0" and not "-0".
  String text = value < 0 && tenths ? String(u"-") : String();
  text += String() + Long(tenths / 10);
  if (tenths % 10) text += String(u".") + Long(tenths % 10);
  return text;
}

void DayCaption(GuiObjs &page) { page.get<Text>(u"day", GO_TEXT).set(Lang(u"gui.NDP1day"_tk) + u" " + gameClock.day); }

Int DayTotal(const Map<Int, Statistic> &categories) {
  Int total = 0;
  for (Int i = categories.count() - 1; i >= 0; --i) total = Int(Flt(total) + categories[i].today());
  return total;
}

// Places the close button's window and the four tabs by the top left corner of the page's root
// window. The pages call it from update(), so these parts follow when the root moves.
void PlaceFrame(GuiObjs &page, const Char *root) {
  GuiObj &w = page.get(root, GO_WINDOW);
  const Flt l = w.rect_.min.x, t = w.rect_.max.y;
  page.get(u"CloseWindow", GO_WINDOW).moveLeftTopTo(Vec2(l + 0.77f, t));
  // The tabs hang to the left of the root, 0.14 apart: "b1" starts 0.24 below its top and "b4"
  // 0.66 below.
  for (Int k = 1; k <= 4; ++k)
    page.get((String(u"b") + k)(), GO_BUTTON).moveLeftTopTo(Vec2(l - 0.19f, t - 0.24f - 0.14f * Flt(k - 1)));
}

// Page and tab travel together in the callback's one pointer argument: page 3 and tab 2 become 32,
// which the callback splits into reportTab(3, 2). This holds as long as the tab number stays below
// 10.
void BindTabs(GuiObjs &page, Int number) {
  for (Int k = 1; k <= 4; ++k)
    page.get<Button>((String(u"b") + k)(), GO_BUTTON)
        .func([](void *code) {
          const Int c = Int(reinterpret_cast<intptr_t>(code));
          reportTab(c / 10, c % 10);
        }, reinterpret_cast<void *>(intptr_t(number * 10 + k)));
}

// The steps the report pages share: load the layout, attach it to the desktop if there is one, and
// wire the close button to this page. The callback keeps the page's address, so the page has to
// outlive its button.
void LoadPage(GuiObjs &page, const UID &file) {
  {
    GameControlClasses classes;
    page.loadFile(file);
  }
  if (GUI.desktop) GUI.desktop->addObjs(page);
  page.get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, &page);
}

// The offset must belong to a CacheRef<Image> field of the row type given to the list; the
// compiler can't check this. The same goes for Texts() and String fields.
ListColumn Picture(UInt offset, Flt width, const String &header) {
  return ListColumn(MEMBER_IMAGE_REF, offset, sizeof(CacheRef<Ko::Image>), width, header);
}
ListColumn Texts(UInt offset, Flt width, const String &header) {
  return ListColumn(MEMBER_STRING, offset, sizeof(String), width, header);
}

// The categories of the fourth page in row order: key, income (or else costs) and number.
struct Category {
  const Char *key;
  Bool income;
  Int number;
};
const Category Categories[] = {
    {u"foodSales", true, 1},      {u"drinkSales", true, 2},  {u"tipsEarned", true, 6},
    {u"rentIncome", true, 3},     {u"gamblingIncome", true, 5}, {u"resourcesCost", false, 1},
    {u"staffPayment", false, 2},  {u"buildCost", false, 4},  {u"furnitureCost", false, 3},
    {u"gamblingCost", false, 5},
};
// Gives the address of the whole map; the caller picks the series by the category's number, with
// getOrCreate() or find().
Map<Int, Statistic> &SeriesMap(const Category &c) { return c.income ? statistics.income : statistics.costs; }
}  // namespace

// Serves both page 3 and the sales table. Rows follow the order of the known recipes. A key the
// scenario doesn't have gives no row, while a recipe without a sales record gets a row whose
// figures stay empty.
void fillRecipeSums(Memc<StatsSumUp> &rows) {
  rows.clear();
  const Memx<String> &known = tavernState.knownRecipes.known;
  for (Int i = 0; i < known.count(); ++i) {
    const Recipe *recipe = scenario.recipes.find(known[i]);
    if (!recipe) continue;
    StatsSumUp &row = rows.New();
    row.icon = recipe->icon;
    row.key = known[i];
    row.name = recipe->displayName();
    const Statistic *sold = statistics.recipeSales.find(known[i]);
    if (!sold) continue;
    const Int n = sold->values.count();
    row.today = Number(Int(sold->today()));
    // The last value is today's, so yesterday is the one before it: index 3 of 5. With a single
    // day the cell stays empty.
    if (n >= 2) row.yesterday = Number(Int(sold->values[n - 2]));
    // The week takes in today, so it covers today and up to six days before.
    row.week = Number(Int(SumOfLast(*sold, 7)));
    row.total = Number(Int(SumOfLast(*sold, -1)));
  }
}

// Page 3 ---------------------------------------------------------------------------------------

void GUI_NewDayPage3::create() {
  release();
  LoadPage(*this, AssetIds::Gui::NewDayPage3);
  BindTabs(*this, 3);
  const String icon = Lang(u"listbasic.icon"_tk);
  const ListColumn resources[] = {
      Picture(offsetof(ListElm, image), 0.12f, icon),
      Texts(offsetof(ListElm, text), 0.45f, Lang(u"listbasic.altname"_tk)),
      Texts(offsetof(ListElm, text2), 0.15f, Lang(u"listbasic.cost"_tk)),
  };
  // The 3 is the length of the array above and has to change with it.
  resourceList.create().setColumns(resources, 3, true);
  get(u"res", GO_REGION).add(resourceList);
  const ListColumn recipes[] = {
      Picture(offsetof(StatsSumUp, icon), 0.07f, icon),
      Texts(offsetof(StatsSumUp, name), 0.45f, Lang(u"listbasic.altname"_tk)),
      Texts(offsetof(StatsSumUp, total), 0.14f, Lang(u"listbasic.total"_tk)),
      Texts(offsetof(StatsSumUp, today), 0.12f, Lang(u"listbasic.today"_tk)),
  };
  recipeList.create().setColumns(recipes, 4, true);
  get(u"rec", GO_REGION).add(recipeList);
  // The two lists hold different row types, so the loop reaches them through their common base.
  for (_List *l : {static_cast<_List *>(&resourceList), static_cast<_List *>(&recipeList)}) {
    l->elmHeight(0.075f);
    l->textSize(0.035f);
  }
  get(u"w3", GO_WINDOW);
  get(u"CloseWindow", GO_WINDOW);
  for (const Char *name : {u"titleT", u"resourT", u"recipeT", u"day"}) get(name, GO_TEXT);
  layout();
  hide();
}

void GUI_NewDayPage3::setTexts() {
  get<Text>(u"titleT", GO_TEXT).code(Lang(u"gui.NDP3titleT"_tk));
  get<Text>(u"resourT", GO_TEXT).code(Lang(u"gui.NDP3resourT"_tk));
  get<Text>(u"recipeT", GO_TEXT).code(Lang(u"gui.NDP3recipeT"_tk));
  // The icon columns go without a header.
  resourceList.column(0).setText(String());
  recipeList.column(0).setText(String());
}

// Moves the root window alone; update() brings the close button and tabs after it. With D.half at
// (1.6, 1) its top left corner lands at (0.5, 0.6).
void GUI_NewDayPage3::layout() { get(u"w3", GO_WINDOW).moveLeftTopTo(Vec2(D.half.x - 1.1f, D.half.y - 0.4f)); }

void GUI_NewDayPage3::update() { PlaceFrame(*this, u"w3"); }

void GUI_NewDayPage3::refresh() {
  DayCaption(*this);
  resourceRows.clear();
  const Map<String, Statistic> &used = statistics.resourceUse;
  for (Int i = 0; i < used.count(); ++i) {
    const Flt today = used[i].today();
    // Just resources used today are listed. The test comes before the cut to a whole number, so a
    // use of 0.6 still gets a row, and that row shows 0.
    if (today <= 0) continue;
    const BaseResources *resource = scenario.resources.find(used.key(i));
    // A use recorded under a key the scenario doesn't know is left out, since there would be no
    // icon to show.
    if (!resource) continue;
    ListElm &row = resourceRows.New();
    row.set(Lang(String(u"resources.") + used.key(i)), resource->icon, used.key(i));
    row.text2 = Number(Int(today));
  }
  resourceList.setData(resourceRows);
  fillRecipeSums(recipeRows);
  recipeList.setData(recipeRows);
}

// The rows are rebuilt at each showing, so the figures are those of the moment the page opens.
void GUI_NewDayPage3::show() {
  GuiObjs::show();
  refresh();
}

void GUI_NewDayPage3::release() {
  // The lists go first, because their columns read the rows that are freed below.
  resourceList.clear();
  recipeList.clear();
  // Their memory goes too: the shut-down counts every block still held.
  resourceRows.freeAll();
  recipeRows.freeAll();
}

// Page 4 ---------------------------------------------------------------------------------------

void GUI_NewDayPage4::create() {
  release();
  LoadPage(*this, AssetIds::Gui::NewDayPage4);
  BindTabs(*this, 4);
  const ListColumn columns[] = {
      Picture(offsetof(StatsSumUp, icon), 0.05f, String()),
      Texts(offsetof(StatsSumUp, name), 0.45f, String()),
      Texts(offsetof(StatsSumUp, week), 0.14f, Lang(u"listbasic.week"_tk)),
      Texts(offsetof(StatsSumUp, today), 0.14f, Lang(u"listbasic.today"_tk)),
  };
  list.create().setColumns(columns, 4, true);
  get(u"io", GO_REGION).add(list);
  // Choosing a category picks the series for the chart; until then the page shows figures without
  // a chart.
  list.func([](void *) { guiNewDayPage4.onSelect(); });
  // The chart's texture needs the display; without one the columns are still counted.
  if (D.created()) chart.create();
  get(u"w4", GO_WINDOW);
  get(u"CloseWindow", GO_WINDOW);
  get(u"chart", GO_IMAGE);
  for (const Char *name : {u"titleT", u"profitT", u"incomeT", u"outcomeT", u"statsT", u"valueT", u"dayT", u"day",
                           u"dayTitle", u"income", u"outcome", u"profit", u"text", u"v"})
    get(name, GO_TEXT);
  layout();
  hide();
}

void GUI_NewDayPage4::setTexts() {
  static const struct {
    const Char *element, *key;
  } texts[] = {
      {u"titleT", u"gui.NDP4titleT"_tk},   {u"profitT", u"gui.NDP4profitT"_tk}, {u"incomeT", u"gui.NDP4incomeT"_tk},
      {u"outcomeT", u"gui.NDP4outcomeT"_tk}, {u"statsT", u"gui.NDP4statsT"_tk}, {u"valueT", u"listbasic.value"_tk},
      {u"dayT", u"basic.timeday"_tk},
  };
  for (const auto &t : texts) get<Text>(t.element, GO_TEXT).code(Lang(t.key));
}

void GUI_NewDayPage4::layout() { get(u"w4", GO_WINDOW).moveLeftTopTo(Vec2(D.half.x - 1.1f, D.half.y - 0.4f)); }

void GUI_NewDayPage4::update() {
  PlaceFrame(*this, u"w4");
  if (series) hover(Mouse.position);
}

// Turns the pointer's place over the chart into the value of the day drawn there. Outside the
// chart it returns early and leaves the last value standing.
void GUI_NewDayPage4::hover(const Vec2 &pointer) {
  const Rect r = get(u"chart", GO_IMAGE).screenRect();
  // The width divides further down, so a chart with no width has to stop here.
  if (!series || r.w() <= 0) return;
  if (pointer.x < r.min.x || pointer.x > r.max.x || pointer.y < r.min.y || pointer.y > r.max.y) return;
  // The chart shows the latest days, so its first bar is that many days before today.
  const Int first = Max(0, series->values.count() - ChartDays);
  // A pointer a quarter of the way across falls on column ChartDays / 4. On the very right edge
  // the index is one past the last column.
  const Int i = first + Int((pointer.x - r.min.x) * ChartDays / r.w());
  // An index without a value gives an empty text. That covers the right edge as well as the empty
  // columns of a game shorter than the chart.
  get<Text>(u"v", GO_TEXT).set(i < series->values.count() ? OneDecimal(series->values[i]) : String());
}

void GUI_NewDayPage4::refresh() {
  get<Text>(u"day", GO_TEXT).set(String() + gameClock.day);
  get<Text>(u"dayTitle", GO_TEXT).set(Lang(u"gui.NDP1day"_tk) + u" " + gameClock.day);
  // Both totals are whole numbers already, so the profit below equals the difference of the two
  // figures on the page.
  const Int income = DayTotal(statistics.income), outcome = DayTotal(statistics.costs);
  get<Text>(u"income", GO_TEXT).set(Number(income));
  get<Text>(u"outcome", GO_TEXT).set(Number(outcome));
  get<Text>(u"profit", GO_TEXT).set(Number(income - outcome));

  rows.clear();
  for (const Category &c : Categories) {
    // A category with nothing recorded yet gets an empty series here, so it still has a row, and
    // onSelect() can later find its series by the same number.
    Statistic &s = *SeriesMap(c).getOrCreate(c.number);
    // Costs are stored as positive amounts and shown negative: a cost of 40 appears as -40.
    const Flt sign = c.income ? 1.0f : -1.0f;
    const Int n = s.values.count();
    const Flt today = s.current();
    StatsSumUp &row = rows.New();
    row.key = c.key;
    row.name = Lang(String(u"gui.") + c.key);
    row.today = Number(Int(today * sign));
    if (n >= 2) {
      const Flt yesterday = s.values[n - 2];
      row.yesterday = Number(Int(yesterday * sign));
      // The amounts are compared before the sign is applied, so a cost going from 30 to 40 gets
      // the rise mark although its text goes from -30 to -40. Equal days get no mark.
      if (today > yesterday) row.icon = AssetIds::Image::mark_rise;
      else if (today < yesterday) row.icon = AssetIds::Image::mark_fall;
    }
    // On the first day foodSales leaves its week empty, while the other categories already show
    // theirs.
    if (n >= 2 || String(c.key) != u"foodSales") row.week = Number(Int(SumOfLast(s, 7) * sign));
  }
  list.setData(rows);

  GuiImage &shown = get<GuiImage>(u"chart", GO_IMAGE);
  // The figures above don't need a series; the chart does, so without one its image is emptied.
  if (!series) {
    shown.image.clear();
    return;
  }
  // The latest days: the newest value in the last column once the game is longer than the chart.
  const Int n = series->values.count(), first = Max(0, n - ChartDays);
  chart.columns.clear();
  // The chart has ChartDays columns at any age of the game; days that don't exist yet are filled
  // with 0 on the right.
  for (Int i = 0; i < ChartDays; ++i) {
    ChartValue &c = chart.columns.New();
    c.value = first + i < n ? series->values[first + i] : 0;
    // Two shades take turns so that neighbouring days can be told apart.
    c.colour = i % 2 ? Color(0x5f, 0xcb, 0xfb, 0xff) : Color(0x4e, 0x8c, 0xc6, 0xff);
  }
  // Has to follow the filling of the columns, as the maximum decides below whether the chart is
  // shown.
  chart.updateMax();
  // A width of 0 means there is no texture: create() may have run without a display, or release()
  // has dropped it. This is the second chance to make one.
  if (!chart.width && D.created()) chart.create();
  if (chart.width) chart.render();
  // With nothing above 0 there are no bars to show, so the image is emptied.
  if (chart.maximum <= 0) shown.image.clear();
  else shown.image.set(&chart);
}

void GUI_NewDayPage4::onSelect() {
  const StatsSumUp *row = list.visToData(list.cursor);
  if (!row) return;
  // The row lives in rows, which refresh() clears and refills, so its name and key are taken
  // before that call and the row isn't touched afterwards.
  get<Text>(u"text", GO_TEXT).set(row->name);
  text = row->key;
  // The row carries just the category's key; this search leads back to the map and number, and so
  // to the series that refresh() draws and hover() reads.
  for (const Category &c : Categories)
    if (row->key == c.key) series = SeriesMap(c).find(c.number);
  refresh();
}

void GUI_NewDayPage4::show() {
  GuiObjs::show();
  refresh();
}

void GUI_NewDayPage4::release() {
  list.clear();
  rows.freeAll();
  // The image may still point at the chart, so it is emptied before the chart is deleted. The
  // lookup may give null, as create() calls release() before its layout is loaded.
  if (GuiImage *shown = find<GuiImage>(u"chart", GO_IMAGE)) shown->image.clear();
  series = nullptr;
  text.clear();
  chart.columns.freeAll();
  chart.del();
  // refresh() reads a width of 0 as "no texture" and will then make a new one.
  chart.width = chart.height = 0;
}

// The sales table --------------------------------------------------------------------------------

void GUI_NewDaySales::create() {
  release();
  LoadPage(*this, AssetIds::Gui::NewDaySales);
  for (Int k = 1; k <= 4; ++k)
    get<Button>((String(u"b") + k)(), GO_BUTTON)
        .func([](void *page) {
          // This window closes itself before the chosen page opens, so the two don't stand on the
          // desktop together. The default case serves tab 4.
          guiNewDaySales.hide();
          switch (Int(reinterpret_cast<intptr_t>(page))) {
            case 1: guiNewDayPage1.show(); break;
            case 2: guiNewDayPage2.show(); break;
            case 3: if (gameWindow(GameWindowId::GUI_NewDayPage3).created) guiNewDayPage3.show(); break;
            default: if (gameWindow(GameWindowId::GUI_NewDayPage4).created) guiNewDayPage4.show(); break;
          }
        }, reinterpret_cast<void *>(intptr_t(k)));
  get<Button>(u"sells", GO_BUTTON).func([](void *) { guiNewDaySales.onSells(); });
  const ListColumn columns[] = {
      Picture(offsetof(StatsSumUp, icon), 0.07f, String(u"Icon")),
      Texts(offsetof(StatsSumUp, name), 0.45f, String(u"Name")),
      Texts(offsetof(StatsSumUp, total), 0.14f, String(u"Total")),
      Texts(offsetof(StatsSumUp, week), 0.12f, String(u"Week")),
      Texts(offsetof(StatsSumUp, yesterday), 0.12f, String(u"Ystday")),
      Texts(offsetof(StatsSumUp, today), 0.12f, String(u"Today")),
  };
  list.create().setColumns(columns, 6, false);
  get(u"r", GO_REGION).add(list);
  list.elmHeight(0.075f);
  list.textSize(0.035f);
  list.func([](void *) { guiNewDaySales.onSelect(); });
  get(u"icon", GO_IMAGE);
  for (const Char *name : {u"day", u"date", u"name", u"s1", u"s2"}) get(name, GO_TEXT);
  hide();
}

void GUI_NewDaySales::refresh() {
  DayCaption(*this);
  get<Text>(u"date", GO_TEXT).set(tavernState.calendarDate.text(scenario.calendar));
  // With no recipe chosen yet, the name and icon are left as they are.
  if (selected) {
    get<Text>(u"name", GO_TEXT).set(selected->displayName());
    get<GuiImage>(u"icon", GO_IMAGE).image = selected->icon;
  }
  fillRecipeSums(rows);
  list.setData(rows);
}

void GUI_NewDaySales::onSelect() {
  const StatsSumUp *row = list.visToData(list.cursor);
  if (!row) return;
  // The rows come from scenario recipes under the same keys, so the key leads back to the recipe.
  // The figures are copied from the row before refresh() rebuilds it.
  selected = scenario.recipes.find(row->key);
  get<Text>(u"s1", GO_TEXT).set(row->today);
  get<Text>(u"s2", GO_TEXT).set(row->total);
  refresh();
}

void GUI_NewDaySales::onSells() {
  if (!selected) return;
  // The chosen recipe is kept as a pointer, so its key has to be looked up again to reach the
  // sales. A recipe that has no sales record gives null, and that is passed on.
  const Statistic *sold = statistics.recipeSales.find(scenario.recipes.dataKey(selected));
  hide();
  guiStats.openFor(sold);
}

void GUI_NewDaySales::release() {
  list.clear();
  rows.clear();
  // The pointer leads into the scenario's recipes and must not be kept past the window's own data.
  selected = nullptr;
}
