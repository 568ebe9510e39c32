// The small tavern windows: social groups, the stain card, the starting supplies, the statistics
// chart and the panel beside the upgrade tree.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/graphics/display.h"
#include "engine/app/state.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/content/scenario.h"
#include "game/base/intro_states.h"
#include "game/base/game_session.h"
#include "game/gui/game_gui.h"
#include "game/objects/display_lookups.h"
#include "game/objects/stain.h"
#include "game/tavern/tavern_state.h"
#include "game/tavern/upgrade.h"
#include "game/tavern/upgrade_manager.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;

namespace {
// Glues the number to the prefix, so Numbered(u"fav", 2) gives "fav2"; the windows use this to
// reach numbered elements in a loop.
String Numbered(const Char *prefix, Int n) { return String(prefix) + n; }

// The third title button of the frame closes it with `close`, and shows.
void BindFrameClose(GuiObjs &window, const Char *frame, GuiCallback close) {
  // The window goes to the callback as a GuiObjs pointer turned into void*. A callback that casts
  // it to a derived window type relies on GuiObjs lying at the start of that type.
  Window &w = window.get<Window>(frame, GO_WINDOW);
  w.buttons[2].func(close, &window);
  w.buttons[2].show();
}

// Takes alpha from the top byte, then red, green and blue. 0xFF4E8CC6 becomes red 0x4E, green
// 0x8C, blue 0xC6 and alpha 0xFF.
Color Argb(UInt argb) { return Color(Byte(argb >> 16), Byte(argb >> 8), Byte(argb), Byte(argb >> 24)); }
}  // namespace

// Social groups ----------------------------------------------------------------------------------

void GUI_SocialGroups::create() {
  // Drops the rows of an earlier create first; otherwise the loop below would add the groups a
  // second time.
  release();
  loadFile(AssetIds::Gui::SocialGroups);
  BindFrameClose(*this, u"", closeWindowCallback);
  // The columns find their fields by byte offset, so the rows given to the list must be
  // SocialGroup objects, and a change of a field's type needs the matching member kind and size
  // here.
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(SocialGroup, icon), sizeof(CacheRef<Image>), 0.2f, String(u"Icon")),
      ListColumn(MEMBER_STRING, offsetof(SocialGroup, title), sizeof(String), 0.35f, String(u"Name")),
      ListColumn(MEMBER_IMAGE_REF, offsetof(SocialGroup, favorIcon), sizeof(CacheRef<Image>), 0.2f, String(u"Favor")),
  };
  list.create().setColumns(columns, 3, false);
  get(u"groups", GO_REGION).add(list);
  list.func([](void *w) { static_cast<GUI_SocialGroups *>(w)->onSelect(); }, this);
  list.elmHeight(0.16f);
  list.textSize(0.06f);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  // Walks the scenario's groups backwards, so the last one becomes the first row. The rows are
  // copies: favorIcon is filled in on the copy, and a later change of favor in the scenario shows
  // only after another create.
  for (Int i = scenario.socialGroups.count() - 1; i >= 0; --i) {
    SocialGroup &copy = groups.New();
    copy = scenario.socialGroups[i];
    copy.favorIcon = levelIconOfValue(copy.favor);
  }
  list.setData(groups);
  for (Int k = 0; k < 4; ++k) get<GuiImage>(Numbered(u"fav", k)(), GO_IMAGE).image.clear();
  for (Int k = 0; k < 2; ++k) get<GuiImage>(Numbered(u"dis", k)(), GO_IMAGE).image.clear();
  for (const Char *name : {u"name", u"vis"}) get(name, GO_TEXT);
  hide();
}

// Runs as the list's callback. With the cursor on no row visToData gives null, and the texts keep
// what they showed.
void GUI_SocialGroups::onSelect() {
  const SocialGroup *g = static_cast<const SocialGroup *>(list.visToData(list.cursor));
  if (!g) return;
  get<Text>(u"name", GO_TEXT).set(g->title);
  get<Text>(u"vis", GO_TEXT).set(String() + g->visits);
}

// The list lets go of its rows before the groups that hold them are freed.
void GUI_SocialGroups::release() {
  list.clear();
  groups.freeAll();
}

// The stain card ---------------------------------------------------------------------------------

const Char *GUI_Stains::kindName(Int kind) {
  // Kinds count from 1 while the array counts from 0: kind 1 gives "Blood stain" and kind 5 "Wine
  // stain". Kinds such as 0 or 6 give null, which fill checks for.
  static const Char *const names[] = {u"Blood stain", u"Puke stain", u"Beer stain", u"Water stain", u"Wine stain"};
  return kind >= 1 && kind <= 5 ? names[kind - 1] : nullptr;
}

void GUI_Stains::create() {
  stain = nullptr;
  loadFile(AssetIds::Gui::Stains);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  get(u"icon", GO_IMAGE);
  get(u"name", GO_TEXT);
  hide();
}

// Keeps the stain's address and no copy, so the stain must stay alive for as long as fill may read
// it.
void GUI_Stains::open(Stain &s) {
  stain = &s;
  show();
  fill();
}

void GUI_Stains::fill() {
  if (!stain) return;
  get<GuiImage>(u"icon", GO_IMAGE).image = stain->icon;
  if (const Char *name = kindName(stain->kind)) get<Text>(u"name", GO_TEXT).set(String(name));
}

// The starting supplies --------------------------------------------------------------------------

void GUI_StartingItems::create() {
  // Frees the lists and rows of an earlier create before the window is loaded again.
  release();
  loadFile(AssetIds::Gui::StartingItems);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.15f, String(u"Icon")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.35f, String(u"Name")),
  };
  const Char *const regions[] = {u"sup1", u"rec1"};
  // Both lists share one column layout, and lists[i] shows rows[i] in the region of the same
  // index. A change to the order of the region names therefore changes which rows appear where.
  for (Int i = 0; i < 2; ++i) {
    lists[i].create().setColumns(columns, 2, true);
    get(regions[i], GO_REGION).add(lists[i]);
    lists[i].imageSize(Vec2(), 1.0f / 1720, Rect(0, 0, 0, 0));
    lists[i].setData(rows[i]);
  }
  lists[0].elmHeight(0.12f);
  lists[0].textSize(0.05f);
  get<Button>(u"create", GO_BUTTON).func(onCreate, this);
  hide();
}

// Records the chosen starter before asking for the state change. The window may be null; the
// restart is still requested and only the hiding is skipped.
void GUI_StartingItems::onCreate(void *window) {
  chosenStarter = &initializerSandbox;
  RestartState.set(0.3f);
  if (window) static_cast<GUI_StartingItems *>(window)->hide();
}

// Lists first, rows second, because the lists show data that the rows own.
void GUI_StartingItems::release() {
  for (_List &l : lists) l.clear();
  for (Memc<ListElm> &r : rows) r.freeAll();
}

// The statistics chart ---------------------------------------------------------------------------

Int GUI_Stats::firstDay() const { return series && series->values.count() > Days ? series->values.count() - Days : 0; }

void GUI_Stats::create() {
  loadFile(AssetIds::Gui::Stats);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  for (const Char *name : {u"day", u"v"}) get(name, GO_TEXT);
  get(u"chart", GO_IMAGE);
  // A series chosen before the window was loaded is drawn now; release resets it to null, so after
  // a release there is nothing to draw until openFor.
  if (series) showSeries();
  hide();
}

// Rebuilds the chart from the last Days values of the series and hands the result to the window's
// image. It can be called again at will, since the old columns are cleared first.
void GUI_Stats::showSeries() {
  if (!series) return;
  // The chart's texture needs the display; without one the columns are still counted.
  if (!chart.is() && D.created()) chart.create();
  chart.width = 600;
  chart.height = 200;
  chart.columns.clear();
  const Int first = firstDay(), count = series->values.count();
  // Makes exactly Days columns. With Days + 3 values firstDay is 3 and the columns cover days 3 to
  // Days + 2; with only 4 values the first is day 0 and the columns after day 3 are padded with
  // zero.
  for (Int i = 0; i < Days; ++i) {
    ChartValue &c = chart.columns.New();
    c.value = first + i < count ? series->values[first + i] : 0;
    c.colour = Argb(i % 2 ? 0xFF5FCBFBu : 0xFF4E8CC6u);
  }
  // The maximum depends on the columns just added, so it is worked out before rendering.
  chart.updateMax();
  if (chart.is()) chart.render();
  // The chart is the window's own image, not the cache's: the reference does not count it.
  get<GuiImage>(u"chart", GO_IMAGE).image.set(&chart);
}

// Keeps the pointer, which update reads again later, so the statistic must outlive its display.
// Given null, the chart is not redrawn and update does nothing.
void GUI_Stats::openFor(const Statistic *shown) {
  show();
  series = shown;
  showSeries();
}

void GUI_Stats::update() {
  if (!series) return;
  const Rect r = get(u"chart", GO_IMAGE).screenRect();
  // The width test also protects the division in the next step from a zero width.
  if (!r.includes(Mouse.position) || r.w() <= 0) return;
  // Turns the cursor's distance from the left edge into a column index: halfway across gives Days
  // / 2, rounded down. Adding firstDay makes it an index into the series.
  const Int e = Int((Mouse.position.x - r.min.x) * Days / r.w());
  const Int day = firstDay() + e;
  get<Text>(u"day", GO_TEXT).set(String(u"Day: ") + day);
  String value(u"Value: ");
  // Over a padded column the day lies past the end of the series. With 4 values, day 6 shows
  // "Value: " with no number instead of reading outside the array.
  if (day < series->values.count()) value += FormatReal(series->values[day], 3);
  get<Text>(u"v", GO_TEXT).set(value);
}

void GUI_Stats::release() {
  // Uses find, whose result is tested for null, so a window without the image can be released too.
  // The image's reference to the chart must go before the chart itself is deleted.
  if (GuiImage *image = static_cast<GuiImage *>(find(u"chart", GO_IMAGE))) image->image.clear();
  // The picture goes with the window, before the display does.
  chart.del();
  chart.columns.freeAll();
  series = nullptr;
}

// The upgrades panel -----------------------------------------------------------------------------

void GUI_Upgrades::create() {
  loadFile(AssetIds::Gui::Upgrades);
  BindFrameClose(*this, u"", [](void *w) { static_cast<GUI_Upgrades *>(w)->close(); });
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  get<Button>(u"yes", GO_BUTTON).func(
      [](void *w) {
        // Refills after buying, because a purchase can change the points left and whether the
        // button may still be pressed.
        GUI_Upgrades &window = *static_cast<GUI_Upgrades *>(w);
        if (window.selected) window.selected->buy();
        window.fill();
      },
      this);
  get<CheckBox>(u"showAll", GO_CHECKBOX).func([](void *w) { static_cast<GUI_Upgrades *>(w)->onShowAll(); }, this);
  get(u"points", GO_TEXT);
  get(u"icon", GO_IMAGE);
  for (const Char *name : {u"name", u"text"}) get(name, GO_TEXT);
  hide();
}

void GUI_Upgrades::open() {
  show();
  fill();
}

// Brings the panel in line with the selection and the points left, for example 5 earned less 3
// spent gives 2. With nothing selected the icon, name and description stay as they were, but the
// yes button is disabled.
void GUI_Upgrades::fill() {
  const Int points = tavernState.upgradePointsEarned - tavernState.upgradePointsSpent;
  get<Text>(u"points", GO_TEXT).set(String() + points);
  const Upgrade *u = selected;
  if (u) {
    get<GuiImage>(u"icon", GO_IMAGE).image = u->bought ? u->icon : u->icon2;
    get<Text>(u"name", GO_TEXT).set(u->name);
    get<Text>(u"text", GO_TEXT).set(u->desc);
  }
  get(u"yes", GO_BUTTON).disabled(!u || u->bought || u->locked || u->hidden || points <= 0);
  get<CheckBox>(u"showAll", GO_CHECKBOX).set(upgradeManager.showAll != 0, QUIET);
}

// Stores the upgrade's address, so the upgrade must outlive the selection; close drops it.
void GUI_Upgrades::select(Upgrade &upgrade) {
  selected = &upgrade;
  fill();
}

void GUI_Upgrades::close() {
  hide();
  selected = nullptr;
}

void GUI_Upgrades::onShowAll() { upgradeManager.showAll = get<CheckBox>(u"showAll", GO_CHECKBOX).on ? 1 : 0; }
