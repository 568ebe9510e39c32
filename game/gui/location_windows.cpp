// The world map's windows of one place: its description with the influence bought for gossip,
// its market with the shopping list beside it, and the list of the recipes that use a good.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/tavern/tavern_state.h"
#include "game/world/location.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;

namespace {
// The false passed here is the same for each text this window takes from langTexts.
String Lang(const Char *key) { return langTexts.get(String(key), false); }

constexpr Int InfluenceCost = 5;        // political gossip points
// The strict limits in starCount (19, 39, 59) put a single purchase from 0 at one star. If
// addInfluence adds the amount unchanged, a place at 0 goes to 20.01, 40.02 and 60.03; the last is
// past InfluenceBuyLimit, so the offer ends after three purchases.
constexpr Flt InfluenceBought = 20.01f;
constexpr Flt InfluenceBuyLimit = 50;   // buying is offered up to this influence

// The influence area: shown only where the tavern gains influence.
const Char *const InfluenceButtons[] = {u"inc", u"i"};
// create fetches these controls and fill shows or hides them by the same list, so a name added
// here is covered in both places.
const Char *const InfluenceTexts[] = {u"g", u"ii", u"infPer"};
const Char *const InfluenceImages[] = {u"star1", u"star2", u"star3", u"star4", u"star5", u"infPerBg",
                                       u"rew1",  u"rew2",  u"rew3",  u"rew4",  u"rew5",  u"infBg"};
// Entry i is the picture of star i + 1. The names stand in InfluenceImages as well, the list by
// which fill shows and hides them, so a renamed star has to change in both.
const Char *const Stars[] = {u"star1", u"star2", u"star3", u"star4", u"star5"};
const Char *const Rewards[] = {u"rew1", u"rew2", u"rew3", u"rew4", u"rew5"};

void SetShown(GuiObj &o, Bool shown) {
  if (shown) o.show();
  else o.hide();
}

// The nation's emblem; none for a nation without one.
const UID *Emblem(const String &nation) {
  // The pointer leads to a constant asset id, so the caller frees nothing and has only null to
  // handle, which fill turns into an empty picture.
  if (Equal(nation, u"yorevale")) return &AssetIds::Image::emblem_yorevale;
  if (Equal(nation, u"sambria")) return &AssetIds::Image::emblem_sambria;
  if (Equal(nation, u"untermarch")) return &AssetIds::Image::emblem_untermarch;
  return nullptr;
}

// The cart takes a copy while it holds fewer goods than the cargo limit.
void AddToCart(const Merchandise &good) {
  // The shopping list is touched only while its window is created; otherwise the good is dropped
  // silently and nothing is queued for later.
  if (gameWindow(GameWindowId::GUI_ShoppingList).created) guiShoppingList.add(good);
}
}  // namespace

// ------------------------------------------------------------------------------------------
// The description.

void GUI_LocationAbout::create() {
  {
    // The inner block ends the life of classes right after the load, so it covers loadFile and
    // none of the lookups below.
    GameControlClasses classes;
    loadFile(AssetIds::Gui::LocationAbout);
  }
  get(u"bg", GO_WINDOW);
  get(u"close", GO_WINDOW);
  for (const Char *name : {u"icon", u"nation"}) get(name, GO_IMAGE);
  for (const Char *name : {u"name", u"desc"}) get(name, GO_TEXT);
  for (const Char *name : InfluenceTexts) get(name, GO_TEXT);
  for (const Char *name : InfluenceImages) get(name, GO_IMAGE);
  get(u"influance", GO_PROGRESS);
  get(u"i", GO_BUTTON);
  // A lambda without captures serves as a plain function, so the window travels beside it as a
  // void pointer. The cast inside must name the very class whose this is passed here.
  get<Button>(u"inc", GO_BUTTON).func([](void *w) { static_cast<GUI_LocationAbout *>(w)->onInc(); }, this);
  get<Button>(u"close", GO_BUTTON).func([](void *w) { static_cast<GUI_LocationAbout *>(w)->close(); }, this);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_LocationAbout::setTexts() {
  get(u"nation", GO_IMAGE).setTooltip(Lang(u"gui.LAnation"_tk));
  get<Text>(u"ii", GO_TEXT).code(Lang(u"gui.LAii"_tk));
}

void GUI_LocationAbout::update() { followCloseWindow(*this, u"close", 0.92f); }

// With a null place the window still opens, showing what the last fill wrote, and location keeps
// its old value. For a real place fill runs after the base show, so its hiding of the influence
// controls has the last word.
void GUI_LocationAbout::show(Location *place) {
  GuiObjs::show();
  if (!place) return;
  location = place;
  fill();
}

// The limits are strict: 19 still gives no star and 19.5 gives one, while five stars need more
// than 99. The tests run from the top down, so the first that holds decides.
Int GUI_LocationAbout::starCount(Flt influence) {
  if (influence > 99) return 5;
  if (influence > 79) return 4;
  if (influence > 59) return 3;
  if (influence > 39) return 2;
  if (influence > 19) return 1;
  return 0;
}

// Rewrites the whole window from location. onInc calls it again after a purchase, so everything
// that depends on influence is set here and nowhere else.
void GUI_LocationAbout::fill() {
  if (!location) return;
  Location &place = *location;
  get<GuiImage>(u"icon", GO_IMAGE).image = place.icon;
  get<Text>(u"name", GO_TEXT).set(place.name());
  get<Text>(u"desc", GO_TEXT).set(langTexts.get(String(u"location.") + place.key + u"Desc", false));
  GuiImage &nation = get<GuiImage>(u"nation", GO_IMAGE);
  if (const UID *emblem = Emblem(place.nation)) nation.image.set(*emblem);
  else nation.image.clear();

  // A place with town at 0 has no influence area; its progress, percentage and stars are still
  // written below, but into hidden controls.
  const Bool influenced = place.town != 0;
  for (const Char *name : InfluenceButtons) SetShown(get(name, GO_BUTTON), influenced);
  for (const Char *name : InfluenceTexts) SetShown(get(name, GO_TEXT), influenced);
  for (const Char *name : InfluenceImages) SetShown(get(name, GO_IMAGE), influenced);
  SetShown(get(u"influance", GO_PROGRESS), influenced);
  // A place shown before must not leave its reward icons behind.
  for (const Char *name : Rewards) get<GuiImage>(name, GO_IMAGE).image.clear();
  if (influenced) {
    // Levels count from 1 and the array from 0, so level 3 goes to Rewards[2], the picture rew3.
    // Levels outside 1 to 5 are passed over, and of two rewards with one level the later in the
    // list stays visible.
    for (const InfluenceReward &r : place.influenceRewards)
      if (r.level >= 1 && r.level <= 5) get<GuiImage>(Rewards[r.level - 1], GO_IMAGE).image = r.icon;
    get(u"inc", GO_BUTTON).enabled(place.influence <= InfluenceBuyLimit);
  }

  // Influence is kept in percent while the bar takes a fraction: 40.02 becomes 0.4002.
  get<Progress>(u"influance", GO_PROGRESS).set(place.influence * 0.01f);
  // The conversion to Int cuts the fraction off, so 59.9 is shown as 59%.
  get<Text>(u"infPer", GO_TEXT).set(String(Int(place.influence)) + u"%");
  // An influence of 60.03 gives 3, so pictures 0 to 2 become full stars and 3 and 4 empty ones.
  const Int full = starCount(place.influence);
  for (Int i = 0; i < 5; ++i)
    get<GuiImage>(Stars[i], GO_IMAGE).image.set(i < full ? AssetIds::Image::mark_starFull : AssetIds::Image::mark_starEmpty);
}

void GUI_LocationAbout::onInc() {
  // The button is disabled by influence alone, so the points have to be checked here. With 7
  // points the first press leaves 2 and the next changes nothing. An influence of exactly 50 may
  // still be raised.
  if (!location || location->influence > InfluenceBuyLimit || tavernState.gossipPolitical < InfluenceCost) return;
  tavernState.gossipPolitical -= InfluenceCost;
  location->addInfluence(InfluenceBought);
  // Redraws bar, stars and percentage, and disables the button once the limit is passed.
  fill();
}

void GUI_LocationAbout::close() {
  hide();
  gameGui.hide(GameWindowId::GUI_Recipes);
}

// ------------------------------------------------------------------------------------------
// The market.

void GUI_LocationTrade::create() {
  list.clear();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::LocationTrade);
  }
  // Each column reads its cell at a byte offset inside a Merchandise row, so the type tag, the
  // offset and the size must all describe the same field; the compiler does not check that they
  // agree. The order also fixes the indices 0 to 3 used in setTexts, and the count given to
  // setColumns must follow the array.
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(Merchandise, image), sizeof(CacheRef<Image>), 0.1f, String()),
      ListColumn(MEMBER_STRING, offsetof(Merchandise, name), sizeof(String), 0.35f, String()),
      ListColumn(MEMBER_INT, offsetof(Merchandise, price), sizeof(Int), 0.12f, String()),
      ListColumn(MEMBER_IMAGE_REF, offsetof(Merchandise, neededIcon), sizeof(CacheRef<Image>), 0.14f, String()),
  };
  list.create().setColumns(columns, 4, false);
  list.elmHeight(0.1f);
  list.textSize(0.045f);
  list.func([](void *w) { static_cast<GUI_LocationTrade *>(w)->onSelect(); }, this);
  get(u"m", GO_REGION).add(list);
  for (const Char *name : {u"bg", u"close"}) get(name, GO_WINDOW);
  for (const Char *name : {u"stock", u"ap", u"name"}) get(name, GO_TEXT);
  get(u"icon", GO_IMAGE);
  get(u"history", GO_BUTTON);
  get<Button>(u"close", GO_BUTTON).func([](void *w) { static_cast<GUI_LocationTrade *>(w)->close(); }, this);
  get<Button>(u"buy", GO_BUTTON).func([](void *w) { static_cast<GUI_LocationTrade *>(w)->onBuy(); }, this);
  Button &filter = get<Button>(u"menu", GO_BUTTON);
  filter.mode = BUTTON_TOGGLE;
  filter.func([](void *w) { static_cast<GUI_LocationTrade *>(w)->onMenuFilter(); }, this);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_LocationTrade::setTexts() {
  get(u"menu", GO_BUTTON).setTooltip(Lang(u"gui.LTmenu"_tk));
  get(u"history", GO_BUTTON).setTooltip(Lang(u"gui.LThistory"_tk));
  // The bare labels stand until refreshDetails writes them again with a figure behind them.
  get<Text>(u"stock", GO_TEXT).set(Lang(u"gui.LTstock"_tk));
  get<Text>(u"ap", GO_TEXT).set(Lang(u"gui.LTap"_tk));
  list.column(0).setText(String());
  list.column(1).setText(Lang(u"listbasic.altname"_tk));
  list.column(2).setText(Lang(u"listbasic.price"_tk));
  list.column(3).setText(Lang(u"listbasic.inmenu"_tk));
}

void GUI_LocationTrade::layout() { get(u"bg", GO_WINDOW).moveLeftTopTo(Vec2(-1.01f, 0.62f)); }

// Loads no rows: the list shows what the last fill put there, so a new location needs a fill of
// its own.
void GUI_LocationTrade::open() {
  GuiObjs::show();
  get(u"history", GO_BUTTON).hide();
  if (gameWindow(GameWindowId::GUI_ShoppingList).created) {
    guiShoppingList.show();
    guiShoppingList.updateBuy();
  }
  // menuFilter is the value that counts; the toggle button is only brought into line with it.
  get<Button>(u"menu", GO_BUTTON).set(menuFilter != 0, QUIET);
}

void GUI_LocationTrade::fill() {
  if (!location) return;
  Location &place = *location;
  // The texts are renewed before the name is read and before the list gets the goods.
  place.refreshTexts();
  get<GuiImage>(u"icon", GO_IMAGE).image = place.icon;
  get<Text>(u"name", GO_TEXT).set(place.name());
  // The list lets go of its rows before shownRows is emptied, and gets both back together at the
  // end, so it never works with a half-built filter.
  list.clearData(1);
  shownRows.clear();
  // shownRows holds one flag per good, in the order of merchandise, so index i means the same good
  // in both. With the filter on and only the second of three goods needed it becomes false, true,
  // false; with it off, all are true. markNeeded has to come before needed is read.
  for (Merchandise &good : place.merchandise) {
    good.markNeeded();
    shownRows.add(!menuFilter || good.needed);
  }
  list.setData(place.merchandise, shownRows);
}

// The selection is remembered as a key and looked up afresh on each call, so it outlasts a refill
// of the list. A key that the present location does not sell gives null.
Merchandise *GUI_LocationTrade::selected() {
  if (!location || !selectedKey.is()) return nullptr;
  for (Merchandise &good : location->merchandise)
    if (Equal(good.key, selectedKey)) return &good;
  return nullptr;
}

void GUI_LocationTrade::refreshDetails() {
  // Without a selected good both texts stay as they are; only the filter picture below is renewed.
  if (const Merchandise *row = selected()) {
    get<Text>(u"stock", GO_TEXT).set(Lang(u"gui.LTstock"_tk) + u" " + String(guiWarehouse.amount(row->key)));
    // A good without an entry among the resources leaves the previous text. A resource price of 4
    // is written as 50.
    if (const BaseResources *resource = scenario.resources.find(row->key))
      get<Text>(u"ap", GO_TEXT).set(Lang(u"gui.LTap"_tk) + u" " + FormatReal(Dbl(resource->price) * 12.5, -1));
  }
  get<Button>(u"menu", GO_BUTTON)
      .image.set(menuFilter ? AssetIds::Image::mark_filterOn : AssetIds::Image::mark_filterOff);
}

void GUI_LocationTrade::onSelect() {
  // The cursor counts rows as displayed, which differ from positions in merchandise while the
  // filter hides some. No row under it leaves the old selection in force.
  const Merchandise *row = list.visToData(list.cursor);
  if (!row) return;
  selectedKey = row->key;
  refreshDetails();
}

void GUI_LocationTrade::onMenuFilter() {
  // The flag changes first because fill and refreshDetails both read it. A selected good that the
  // filter now hides stays selected, since selected() searches the merchandise and not the
  // displayed rows.
  menuFilter = !menuFilter;
  fill();
  refreshDetails();
  get<Button>(u"menu", GO_BUTTON).set(menuFilter != 0, QUIET);
}

void GUI_LocationTrade::onBuy() {
  if (const Merchandise *row = selected()) AddToCart(*row);
}

void GUI_LocationTrade::update() {
  GuiObj &bg = get(u"bg", GO_WINDOW);
  // While the pointer rests on a row, each update rebuilds the recipe list for that good. The
  // right button puts the good under the pointer in the cart, without changing the selection that
  // onBuy uses.
  if (GUI.litObject == &list) {
    if (const Merchandise *row = list.visToData(list.indexAtScreen(Mouse.position))) {
      if (gameWindow(GameWindowId::GUI_Recipes).created) guiRecipes.fillForResource(row->key);
      if (Mouse.br(MOUSE_RIGHT)) AddToCart(*row);
    }
  }
  // The neighbours are placed from the main window's rectangle on each update, so they follow when
  // it moves. With its corner at (-1.01, 0.62), as layout sets it, the shopping list starts at
  // (-0.16, 0.60) and the close button at (0.57, 0.62).
  if (gameWindow(GameWindowId::GUI_ShoppingList).created)
    guiShoppingList.get(u"bg", GO_WINDOW).moveLeftTopTo(Vec2(bg.rect_.min.x + 0.85f, bg.rect_.max.y - 0.02f));
  get(u"close", GO_WINDOW).moveLeftTopTo(Vec2(bg.rect_.min.x + 1.58f, bg.rect_.max.y));
}

void GUI_LocationTrade::close() {
  hide();
  gameGui.hide(GameWindowId::GUI_Recipes);
  if (gameWindow(GameWindowId::GUI_ShoppingList).created) guiShoppingList.get(u"bg", GO_WINDOW).hide();
}

// The list is emptied before the flags it was given are freed. The location belongs to someone
// else and is only forgotten; with it null, fill and selected return at once.
void GUI_LocationTrade::release() {
  list.clear();
  shownRows.freeAll();
  selectedKey.free();
  location = nullptr;
}

// ------------------------------------------------------------------------------------------
// The recipes that use a good.

void GUI_Recipes::create() {
  list.clear();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::Recipes);
  }
  // The icon is read from the row by offset, while the name is computed by a function for each
  // row, because displayName is a call and not a stored field.
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(Recipe, icon), sizeof(CacheRef<Image>), 0.2f, Lang(u"listbasic.icon"_tk)),
      ListColumn().create([](const void *r) { return static_cast<const Recipe *>(r)->displayName(); }, 0.45f,
                          Lang(u"listbasic.altname"_tk)),
  };
  list.create().setColumns(columns, 2, false);
  list.elmHeight(0.12f);
  list.textSize(0.05f);
  list.imageSize(Vec2(), 1.0f / 1280, Rect(0, 0, 0, 0));
  get(u"recipes", GO_REGION).add(list);
  Window &frame = get<Window>(u"recipes", GO_WINDOW);
  frame.buttons[2].func(closeWindowCallback, this);
  frame.buttons[2].show();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

// Collects copies of the matching recipes in the window's own array, in catalogue order, and hands
// that array to the list. The list drops its data first, since the array is rebuilt under it. A
// good that no recipe uses leaves an empty list.
void GUI_Recipes::fillForResource(const String &key) {
  list.clearData(1);
  recipes.clear();
  const ContentMap<Recipe> &catalogue = scenario.recipes;
  for (Int i = 0; i < catalogue.count(); ++i)
    if (catalogue[i].usesIngredient(key)) recipes.New() = catalogue[i];
  list.setData(recipes);
}

void GUI_Recipes::release() {
  // As in the market, the list goes first because its rows lie in the array freed next.
  list.clear();
  recipes.freeAll();
}
