// The warehouse window and the stock count the game reads: every catalogue resource with what
// the storage furniture holds of it, split by quality, filtered by category, with the chosen
// resource's details, its recipes and its daily use.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/core/text.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/menu.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "engine/gui/text_style.h"
#include "game/content/scenario.h"
#include "game/base/game_helpers.h"
#include "game/base/game_hooks.h"
#include "game/base/notifications.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"

// The list columns read fields of the rows in place.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }

// The position in this table is the row in the filter box: fillFilter pairs entry i with the text
// "resources.filter" + i, so entry 4, "food", is labelled by "resources.filter4". A key moved or
// inserted here shifts the labels behind it unless the texts move too.
const Char *const FilterKeys[] = {u"",           u"utilities", u"liquids",    u"alcohols", u"food",
                                  u"meat",       u"seafood",   u"vegetables", u"fruits",   u"artisan",
                                  u"animalProducts", u"spices", u"plantsProducts"};
constexpr Int FilterCount = Int(sizeof(FilterKeys) / sizeof(FilterKeys[0]));
constexpr Int ChartDays = 90;

// The entry of a catalogue resource as every recount starts it.
void FillEntry(ResourcesStats &e, const String &key, const BaseResources &r, Int quality, Int amount) {
  e.icon = r.icon;
  e.name = resourceDisplayName(key);
  e.amount = amount;
  e.key = key;
  e.quality = quality;
  e.tags = r.groups;
  if (r.watched) e.watchedIcon.set(AssetIds::Image::warehouse_watched);
  else e.watchedIcon.clear();
}

// Finds the row for one key in one quality, so the same key in quality 2 and in quality 3 makes
// two different rows. Null tells recount that there is no such row yet.
ResourcesStats *LastEntry(Memx<ResourcesStats> &entries, const String &key, Int quality) {
  for (Int i = entries.count() - 1; i >= 0; --i)
    if (entries[i].quality == quality && Equal(entries[i].key, key)) return &entries[i];
  return nullptr;
}

Bool HasTag(const Memc<String> &tags, const String &tag) {
  for (const String &t : tags)
    if (Equal(t, tag)) return true;
  return false;
}

// Walks the tree parent first and adds one flag for every entry, hidden ones and their children
// included, because the mask carries no keys and can be matched to the tree only by position. A
// child shows only when its parent shows and is expanded, and it must pass the tag and amount
// tests itself. The indent grows by 0.03 a level: 0, 0.03, 0.06.
void BuildVisibility(Memx<ResourcesStats> &entries, Bool incoming, Flt indent, const String &filter, Bool hideEmpty,
                     Memc<Bool> &mask) {
  for (Int i = 0; i < entries.count(); ++i) {
    ResourcesStats &e = entries[i];
    e.indent = indent;
    Bool visible = incoming;
    if (filter.is()) visible = visible && HasTag(e.tags, filter);
    if (hideEmpty) visible = visible && e.amount != 0;
    mask.add(visible);
    BuildVisibility(e.children, visible && e.expanded, indent + 0.03f, filter, hideEmpty, mask);
  }
}
}  // namespace

// Lets the base list paint the rows, then paints the quality marks and the amount over them; drawn
// the other way round, the rows would cover the marks. Quality 2 gets no mark.
void ListIcons::draw(const GuiContext &ctx) {
  List<ResourcesStats>::draw(ctx);
  if (!visible || !ctx.visible) return;
  Int first = 0, last = -1;
  if (!visibleRange(first, last, &ctx)) return;
  CacheRef<TextStyle> style;
  acquireOptional(style, AssetIds::TextStyle::warehouse_amount);
  const TextStyle drawn = style.is() ? *style : TextStyle();
  for (Int v = first; v <= last; ++v) {
    const ResourcesStats *e = visToData(v);
    if (!e) continue;
    const Rect r = elementScreenRect(v, &ctx);
    if (e->quality == 3 && quality3.is()) quality3->draw(r);
    if (e->quality == 1 && quality1.is()) quality1->draw(r);
    drawn.drawText(r.max.x, r.min.y, String(e->amount)());
  }
}

void GUI_Warehouse::create() {
  // Clearing first lets create run again on a window that is already built, without lists that
  // still point at old rows.
  release();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::Warehouse);
  }
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  entryList.quality3.set(AssetIds::Image::warehouse_quality3);
  entryList.quality1.set(AssetIds::Image::warehouse_quality1);

  Window &frame = get<Window>(u"res", GO_WINDOW);
  frame.buttons[2].func([](void *) { guiWarehouse.closeWithRecipes(); });
  frame.buttons[2].show();
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ResourcesStats, watchedIcon), sizeof(CacheRef<Image>), 0.1f,
                 String(u"Watched")),
      ListColumn(MEMBER_IMAGE_REF, offsetof(ResourcesStats, icon), sizeof(CacheRef<Image>), 0.1f, String(u"Icon")),
      ListColumn(MEMBER_STRING, offsetof(ResourcesStats, name), sizeof(String), 0.35f, String(u"Name")),
      ListColumn(MEMBER_INT, offsetof(ResourcesStats, amount), sizeof(Int), 0.15f, String(u"Amount")),
  };
  entryList.create().setColumns(columns, 4, true);
  entryList.column(3).precision = -1;
  get(u"res", GO_REGION).add(entryList);
  get<CheckBox>(u"sa", GO_CHECKBOX).func([](void *) { guiWarehouse.onShowAll(); });
  get<Button>(u"watch", GO_BUTTON).func([](void *) { guiWarehouse.onWatch(); });
  get<Button>(u"close", GO_BUTTON).func([](void *) { guiWarehouse.closeWithRecipes(); });
  get(u"WindowClose", GO_WINDOW);
  for (const Char *name : {u"name", u"desc", u"title", u"showAllT", u"typeT", u"usedT", u"statT", u"proT", u"mpT",
                           u"subT", u"mp2T"})
    get(name, GO_TEXT);
  for (const Char *name : {u"icon", u"chart", u"ics1", u"ics2", u"ics3"}) get(name, GO_IMAGE);
  for (const Char *name : {u"sb1", u"sb2", u"sb3"}) get(name, GO_BUTTON);
  for (const Char *name : {u"production", u"sub"}) get(name, GO_WINDOW);

  setTexts();
  ComboBox &filter = get<ComboBox>(u"filter", GO_COMBOBOX);
  const ListColumn drop(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), -1, String());
  filter.menu.setColumns(&drop, 1, true);
  fillFilter();
  filter.func([](void *) { guiWarehouse.onFilter(); });

  entryList.elmHeight(0.1f);
  entryList.setLayoutFlag(1);
  entryList.imageSize(Vec2(), 1.0f / 1920, Rect(0, 0, 0, 0));
  entryList.cursorMode = 2;
  entryList.flags |= 8;
  entryList.textSize(0.05f);
  entryList.setOffsetMember(Int(offsetof(ResourcesStats, indent)));
  entryList.func([](void *) { guiWarehouse.showDetails(); });

  const ListColumn recipeColumns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(Recipe, icon), sizeof(CacheRef<Image>), 0.2f, String(u"Icon")),
      ListColumn().create([](const void *r) { return static_cast<const Recipe *>(r)->displayName(); }, 0.45f,
                          String(u"Name")),
  };
  recipeList.create().setColumns(recipeColumns, 2, true);
  get(u"recipes", GO_REGION).add(recipeList);
  recipeList.setLayoutFlag(1);
  recipeList.imageSize(Vec2(), 1.0f / 1920, Rect(0, 0, 0, 0));
  recipeList.setImageColorMember(Int(offsetof(Recipe, colour)));

  refresh();
  hide();
}

void GUI_Warehouse::setTexts() {
  static const struct {
    const Char *name, *key;
  } texts[] = {{u"title", u"gui.WareTitle"_tk}, {u"showAllT", u"gui.WareShowAllT"_tk}, {u"typeT", u"gui.WareTypeT"_tk},
               {u"usedT", u"gui.WareUsedT"_tk}, {u"statT", u"gui.WareStatT"_tk},       {u"proT", u"gui.WareProT"_tk},
               {u"mpT", u"gui.WareMpT"_tk},     {u"subT", u"gui.WareSubT"_tk},         {u"mp2T", u"gui.WareMp2T"_tk}};
  for (const auto &t : texts) get<Text>(t.name, GO_TEXT).code(Lang(t.key));
}

void GUI_Warehouse::update() {
  GuiObj &frame = get(u"res", GO_WINDOW);
  get(u"WindowClose", GO_WINDOW).moveLeftTopTo(Vec2(frame.rect_.min.x + 0.77f, frame.rect_.max.y));
}

void GUI_Warehouse::layout() { get(u"res", GO_WINDOW).moveLeftTopTo(Vec2(D.half.x - 1.1f, D.half.y - 0.4f)); }

void GUI_Warehouse::open() {
  show();
  fillFilter();
  // The filter shown is the one in force.
  filterKey.clear();
  for (const Char *name : {u"ics1", u"ics2", u"ics3"}) get(name, GO_IMAGE).hide();
  for (const Char *name : {u"sb1", u"sb2", u"sb3"}) get(name, GO_BUTTON).hide();
  for (const Char *name : {u"production", u"sub"}) get(name, GO_WINDOW).hide();
}

// Rebuilds the count from nothing. Each catalogue resource first gets a quality 2 row with amount
// 0, so resources out of stock are listed too. Qualities 1 and 3 get a row only when a storage
// holds some. With 5 ale of quality 2 and 3 of quality 3 in store, ale has two rows, 5 and 3, and
// amount returns 8.
void GUI_Warehouse::recount() {
  entries.clear();
  const ContentMap<BaseResources> &catalogue = scenario.resources;
  for (Int i = 0; i < catalogue.count(); ++i) FillEntry(entries.New(), catalogue.key(i), catalogue[i], 2, 0);

  ObjectGroup &storages = ObjectGroups::group(String(u"storages"));
  for (Int o = storages.objects.count() - 1; o >= 0; --o) {
    GameObject *object = storages.objects[o].get();
    if (!object) continue;
    for (Int p = object->storages.count() - 1; p >= 0; --p) {
      Storage &part = object->storages[p];
      for (Int i = part.items.count() - 1; i >= 0; --i) {
        Item &item = part.items[i];
        if (item.kind != ITEM_RESOURCE || !item.contents.count()) continue;
        const ResourcesPack &pack = item.contents[0];
        const Int n = item.value;
        // The quality 2 row exists for every catalogue key, so a failed lookup means the catalogue
        // does not know the resource, and its stock goes uncounted. Qualities other than 1, 2 and
        // 3 are passed over as well.
        if (pack.quality == 2) {
          if (ResourcesStats *e = LastEntry(entries, pack.key, 2)) e->amount += n;
        } else if (pack.quality == 1 || pack.quality == 3) {
          // The first pack of this quality creates the row with n already in it, and later packs
          // add to it. Two packs of 4 and 6 thus give one row of 10.
          if (ResourcesStats *e = LastEntry(entries, pack.key, pack.quality)) e->amount += n;
          else if (const BaseResources *r = catalogue.find(pack.key))
            FillEntry(entries.New(), r->key.is() ? r->key : pack.key, *r, pack.quality, n);
        }
      }
    }
  }
}

// The mask is built from the same entries that are handed over right after it, so the two agree in
// length and order. A change to the filter or to hideEmpty has to be followed by this call to be
// seen.
void GUI_Warehouse::redraw() {
  shown.clear();
  BuildVisibility(entries, true, 0, filterKey, hideEmpty != 0, shown);
  entryList.setDataTree(entries, Int(offsetof(ResourcesStats, children)), shown, true);
}

Int GUI_Warehouse::amount(String key) const {
  // Every quality of the key: ordinary and top goods together make the stock.
  Int sum = 0;
  for (Int i = entries.count() - 1; i >= 0; --i)
    if (Equal(entries[i].key, key)) sum += entries[i].amount;
  return sum;
}

Bool GUI_Warehouse::inStock(String key) const { return amount(key) >= 1; }

// Walks the rows backwards, so the extra quality rows come before the ordinary ones. A key stocked
// in two qualities is returned twice. Without a tag every stocked row qualifies; with one, the
// catalogue's groups decide, and a key the catalogue lacks is left out.
Memc<String> GUI_Warehouse::keysInStock(const String &tag) const {
  Memc<String> keys;
  for (Int i = entries.count() - 1; i >= 0; --i) {
    const ResourcesStats &e = entries[i];
    if (e.amount < 1) continue;
    if (tag.is()) {
      const BaseResources *r = scenario.resources.find(e.key);
      if (!r || !HasTag(r->groups, tag)) continue;
    }
    keys.add(e.key);
  }
  return keys;
}

// In each row, text is what the box shows and text2 is the tag that onFilter copies into
// filterKey. The box and onFilter both use rows, so their indexes agree. The quiet set picks row 0
// without going through onFilter, so a caller must bring filterKey in line itself, as open does.
void GUI_Warehouse::fillFilter() {
  rows.clear();
  for (Int i = 0; i < FilterCount; ++i) {
    ListElm &row = rows.New();
    row.text = langTexts.get(String(u"resources.filter") + i, false);
    row.text2 = FilterKeys[i];
  }
  ComboBox &filter = get<ComboBox>(u"filter", GO_COMBOBOX);
  filter.menu.list.setData(rows);
  filter.set(0, QUIET);
}

void GUI_Warehouse::onFilter() {
  const ComboBox &filter = get<ComboBox>(u"filter", GO_COMBOBOX);
  // As unsigned, a selection of -1 turns into the largest value, so one comparison rejects both a
  // missing selection and an index past the end. The old filter then stays in force.
  if (UInt(filter.selected) < UInt(rows.count())) filterKey = rows[filter.selected].text2;
  redraw();
}

void GUI_Warehouse::onShowAll() {
  hideEmpty = get<CheckBox>(u"sa", GO_CHECKBOX).on ? 0 : 1;
  redraw();
}

const ResourcesStats *GUI_Warehouse::selected() const { return entryList.visToData(entryList.cursor); }

// Changes both the catalogue flag, which outlives the rows, and the icon of this row, which would
// otherwise follow the flag only at the next recount.
void GUI_Warehouse::onWatch() {
  ResourcesStats *row = const_cast<ResourcesStats *>(selected());
  if (!row) return;
  BaseResources *r = scenario.resources.find(row->key);
  if (!r) return;
  if (r->watched) {
    r->watched = 0;
    row->watchedIcon.clear();
  } else {
    r->watched = 1;
    row->watchedIcon.set(AssetIds::Image::warehouse_watched);
  }
}

// Also runs with no row selected: the recipe list is then emptied, while the name, icon,
// description and chart keep what they showed.
void GUI_Warehouse::showDetails() {
  const ResourcesStats *row = selected();
  if (row) {
    get<Text>(u"name", GO_TEXT).set(row->name);
    get<GuiImage>(u"icon", GO_IMAGE).image = row->icon;
    get<Text>(u"desc", GO_TEXT).set(langTexts.get(String(u"resources.") + row->key + u"Desc", false));
  }
  get<CheckBox>(u"sa", GO_CHECKBOX).set(!hideEmpty, QUIET);
  // The list lets go of its rows before recipes is emptied, since it reads them in place.
  recipeList.clearData();
  recipes.clear();
  if (row) {
    const ContentMap<Recipe> &catalogue = scenario.recipes;
    for (Int i = 0; i < catalogue.count(); ++i) {
      if (!catalogue[i].usesIngredient(row->key)) continue;
      // A copy, because the colour is set for this window alone and the scenario's recipe must
      // keep its own. Recipes the tavern knows get white, the others black.
      Recipe &copy = recipes.New();
      copy = catalogue[i];
      copy.colour = tavernState.knownRecipes.contains(catalogue.key(i)) ? Color(255, 255, 255, 255)
                                                                          : Color(0, 0, 0, 255);
    }
  }
  recipeList.setData(recipes);
  if (!row) return;

  GuiImage &chartImage = get<GuiImage>(u"chart", GO_IMAGE);
  chartSeries = statistics.resourceUse.find(row->key);
  if (!chartSeries) {
    chartImage.image.clear();
    return;
  }
  // The newest days of the series, oldest on the left: a long series keeps moving.
  const Memc<Flt> &values = chartSeries->values;
  // With 100 values start is 10 and the columns show values 10 to 99. With 30 values start is 0,
  // columns 0 to 29 show them and the other 60 are filled with 0.
  const Int start = values.count() > ChartDays ? values.count() - ChartDays : 0;
  chart.columns.clear();
  for (Int i = 0; i < ChartDays; ++i) {
    ChartValue &c = chart.columns.New();
    c.value = start + i < values.count() ? values[start + i] : 0;
    c.colour = i % 2 ? Color(0x5F, 0xCB, 0xFB, 0xFF) : Color(0x4E, 0x8C, 0xC6, 0xFF);
  }
  chart.updateMax();
  // release sets the width back to 0, so the chart is created once after each release and reused
  // for later selections.
  if (!chart.width) chart.create();
  chart.render();
  if (chart.maximum > 0) chartImage.image.set(&chart);
  else chartImage.image.clear();
}

void GUI_Warehouse::closeWithRecipes() {
  hide();
  gameGui.hide(GameWindowId::GUI_Recipes);
}

// The lists are cleared before the arrays they read are freed. The series belongs to statistics,
// so its pointer is only dropped.
void GUI_Warehouse::release() {
  entryList.clear();
  recipeList.clear();
  entries.freeAll();
  recipes.freeAll();
  rows.freeAll();
  shown.freeAll();
  chart.columns.freeAll();
  chart.del();
  chart.width = chart.height = 0;
  chartSeries = nullptr;
}

void GUI_Warehouse::openFresh() {
  if (!gameWindow(GameWindowId::GUI_Warehouse).created) return;
  guiWarehouse.open();
  guiWarehouse.refresh();
}

// The count runs even without a window, because amount, inStock and keysInStock read entries
// whether or not the window exists.
void GUI_Warehouse::recountAfterLoad() {
  guiWarehouse.recount();
  if (gameWindow(GameWindowId::GUI_Warehouse).created) guiWarehouse.redraw();
}

void installWarehouseHooks() {
  Fill(notificationHooks.warehouseAmount, [](const String &key) { return guiWarehouse.amount(key); });
  GameStateHooks &g = gameStateHooks;
  Fill(g.recountWarehouse, [] { guiWarehouse.recount(); });
}
