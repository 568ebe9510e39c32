// The service menu over the tavern's menu positions and the recipe chooser that adds to it.
#include <cstddef>
#include <utility>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/core/text.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_line.h"
#include "game/base/text_keys.h"
#include "game/world/map/market_research.h"
#include "engine/gui/gui.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/gui/object_group_tip.h"
#include "game/gui/window_shape.h"
#include "game/objects/display_lookups.h"
#include "game/tavern/tavern_state.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;

namespace {
// Two forms: this one for keys written as literals, the next for keys joined at run time, such as
// "recipe." with a recipe's key and "Desc".
String Lang(const Char *key) { return langTexts.get(String(key), false); }
String Lang(const String &key) { return langTexts.get(key, false); }
String Numbered(const Char *prefix, Int n) { return String(prefix) + n; }

// Gives null for an empty or unknown key, so callers check the result before use. The recipe stays
// in the scenario's collection; nothing here owns it.
Recipe *FindRecipe(const String &key) { return key.is() ? scenario.recipes.find(key) : nullptr; }

// The reference price of a recipe: its base price with the tavern's bonus margin.
Flt Reference(const Recipe &recipe) { return tavernState.bonusFoodMargin + recipe.price; }

void ClearImage(GuiObjs &w, const String &name) { w.get<GuiImage>(name(), GO_IMAGE).image.clear(); }

// The ingredient icons "i1".."i4" with their stock tooltips, and the out-of-stock marks
// "ic1".."ic4"; `separator` goes between the stock label and the amount.
void ShowIngredients(GuiObjs &w, const Recipe &recipe, const Char *separator) {
  // All four slots are emptied first, tooltips included, so a recipe with two ingredients shows
  // nothing of the last one in slots 3 and 4.
  for (Int k = 1; k <= 4; ++k) {
    GuiImage &icon = w.get<GuiImage>(Numbered(u"i", k)(), GO_IMAGE);
    icon.image.clear();
    icon.setTooltip(String());
    ClearImage(w, Numbered(u"ic", k));
  }
  // The slot follows the ingredient's place in the recipe, so an unknown resource leaves a gap: if
  // the second of three is missing, "i1" and "i3" are filled. Ingredients after the fourth are not
  // shown.
  for (Int i = 0; i < recipe.ingredients.count() && i < 4; ++i) {
    const String &key = recipe.ingredients[i];
    const BaseResources *resource = findResource(key);
    if (!resource) continue;
    const Int amount = warehouseAmount(key);
    GuiImage &icon = w.get<GuiImage>(Numbered(u"i", i + 1)(), GO_IMAGE);
    icon.image = resource->icon;
    // With the separator ": " and 5 in stock, the tooltip reads as the resource's name, " | ", the
    // stock label and then ": 5".
    String tip = resourceDisplayName(key) + u" | " + Lang(u"gui.LTstock"_tk);
    tip += separator;
    tip += amount;
    icon.setTooltip(tip);
    // The mark lies on its own image beside the icon and appears when less than one is left: 0
    // marks it, 1 does not.
    if (amount < 1) w.get<GuiImage>(Numbered(u"ic", i + 1)(), GO_IMAGE).image = AssetIds::Image::ingredient_outOfStock;
  }
}

// An empty or unknown group gives an empty reference, so assigning the result also clears an
// earlier picture.
CacheRef<Image> GroupPicture(const String &key) {
  const SocialGroup *group = key.is() ? scenario.socialGroups.find(key) : nullptr;
  return group ? group->icon : CacheRef<Image>();
}

// Draws the equipment tip at the mouse while it is over the "equip" image. A null recipe draws
// nothing, which lets callers pass a failed lookup straight on.
void DrawEquipmentHint(GuiObjs &w, const Recipe *recipe) {
  if (!recipe) return;
  if (!w.get(u"equip", GO_IMAGE).screenRect().includes(Mouse.position)) return;
  drawObjectGroupTip(Mouse.position, recipe->equipment, true);
}
}  // namespace

// The service menu -------------------------------------------------------------------------------

void GUI_ServiceMenu::create() {
  // Takes out a list left from an earlier load before the controls are loaded again.
  release();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::ServiceMenu);
  }
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  // The columns read the fields of the MenuPosition entries by their offsets, so the list shows
  // icons, names and prices without copies.
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(MenuPosition, icon), sizeof(CacheRef<Image>), 0.14f,
                 Lang(u"listbasic.icon"_tk)),
      ListColumn(MEMBER_STRING, offsetof(MenuPosition, name), sizeof(String), 0.44f, Lang(u"listbasic.altname"_tk)),
      ListColumn(MEMBER_INT, offsetof(MenuPosition, price), sizeof(Int), 0.1f, Lang(u"listbasic.price"_tk)),
      ListColumn(MEMBER_IMAGE_REF, offsetof(MenuPosition, warningIcon), sizeof(CacheRef<Image>), 0.12f,
                 Lang(u"listbasic.status"_tk)),
  };
  list.create().setColumns(columns, 4, false);
  list.elmHeight(0.075f);
  list.textSize(0.035f);
  list.imageSize(Vec2(), 1.0f / 1280, Rect(0, 0, 0, 0));
  list.cursorMode = 2;
  // Picking a row fills in the details beside the list.
  list.func([](void *w) { static_cast<GUI_ServiceMenu *>(w)->refreshDetails(); }, this);
  get(u"l", GO_REGION).add(list);
  get<Button>(u"add", GO_BUTTON).func([](void *w) { static_cast<GUI_ServiceMenu *>(w)->openChooser(); }, this);
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  get<Button>(u"remove", GO_BUTTON).func([](void *w) { static_cast<GUI_ServiceMenu *>(w)->remove(); }, this);
  get<Slider>(u"chngPrice", GO_SLIDER).func([](void *w) { static_cast<GUI_ServiceMenu *>(w)->onPrice(); }, this, true);
  get(u"CloseWindow", GO_WINDOW);
  for (const Char *name : {u"price", u"name", u"desc", u"titleT", u"priceT", u"reqT", u"ingreT", u"likeT"})
    get(name, GO_TEXT);
  for (const Char *name : {u"priceMood", u"icon", u"sg", u"equip", u"cousine"}) get(name, GO_IMAGE);
  for (Int k = 1; k <= 4; ++k) {
    get(Numbered(u"i", k)(), GO_IMAGE);
    get(Numbered(u"ic", k)(), GO_IMAGE);
  }
  // The list works directly on the tavern's menu positions. Code that adds or removes entries must
  // call setData again, as rebuild and remove do.
  list.setData(tavernState.menuPositions);
  refreshDetails();
  hide();
}

void GUI_ServiceMenu::setTexts() {
  static const Char *const captions[][2] = {{u"titleT", u"gui.SMtitleT"_tk}, {u"priceT", u"gui.SMpriceT"_tk},
                                            {u"reqT", u"gui.SMreqT"_tk},     {u"ingreT", u"gui.SMingreT"_tk},
                                            {u"likeT", u"gui.SMlikeT"_tk}};
  for (const auto &c : captions) get<Text>(c[0], GO_TEXT).code(Lang(c[1]));
  get(u"add", GO_BUTTON).setTooltip(Lang(u"gui.SMadd"_tk));
  get(u"remove", GO_BUTTON).setTooltip(Lang(u"gui.SMremove"_tk));
  // The icon column gets an empty heading here in place of the one from create.
  list.column(0).setText(String());
  list.column(1).setText(Lang(u"listbasic.altname"_tk));
  list.column(2).setText(Lang(u"listbasic.price"_tk));
  list.column(3).setText(Lang(u"listbasic.status"_tk));
}

// Turns the cursor, which counts visible rows, into the entry itself. The pointer leads into
// tavernState.menuPositions and must not be used after that array changes.
MenuPosition *GUI_ServiceMenu::selected() {
  return const_cast<MenuPosition *>(static_cast<const MenuPosition *>(list.visToData(list.cursor)));
}

// Brings the window up to date after the menu or the stock has changed; the chooser calls it after
// adding a recipe.
void GUI_ServiceMenu::rebuild() {
  for (Int i = 0; i < tavernState.menuPositions.count(); ++i) {
    MenuPosition &p = tavernState.menuPositions[i];
    if (const Recipe *recipe = FindRecipe(p.key)) p.help = recipe->missingText();
  }
  // The cursor is noted before the new data goes in and kept by its row number. Row 3 stays picked
  // while at least four rows are visible; with only three the selection is dropped.
  const Int keep = list.cursor;
  list.setData(tavernState.menuPositions);
  list.cursor = keep < list.visCount ? keep : -1;
  refreshDetails();
}

void GUI_ServiceMenu::refreshDetails() {
  // Runs before the selected entry is read, so the details show its state after the refresh.
  tavernState.refreshMenu();
  ClearImage(*this, String(u"sg"));
  ClearImage(*this, String(u"equip"));
  GuiObj &price = get(u"price", GO_TEXT), &slider = get(u"chngPrice", GO_SLIDER), &mood = get(u"priceMood", GO_IMAGE);
  MenuPosition *p = selected();
  // With nothing picked there is no price to change, so the price, slider and mood are hidden
  // rather than left on an old value.
  if (!p) {
    for (const Char *name : {u"icon", u"cousine", u"equip", u"sg"}) ClearImage(*this, String(name));
    get<Text>(u"name", GO_TEXT).set(String());
    price.hide();
    slider.hide();
    mood.hide();
    return;
  }
  get<GuiImage>(u"icon", GO_IMAGE).image = p->icon;
  get<Text>(u"name", GO_TEXT).set(recipeDisplayName(*p));
  const Recipe *recipe = FindRecipe(p->key);
  if (!recipe) return;
  get<Text>(u"desc", GO_TEXT).set(Lang(String(u"recipe.") + recipe->key + u"Desc"));
  get<GuiImage>(u"sg", GO_IMAGE).image = GroupPicture(recipe->likedBy);
  ShowIngredients(*this, *recipe, u": ");
  get<GuiImage>(u"equip", GO_IMAGE).image = cookingStationIcon(recipe->equipment);
  // An empty selection may have hidden these, so they are shown again each time.
  price.show();
  slider.show();
  mood.show();
  // The slider is a position relative to the reference price. Here sliderFor turns the price into
  // that position; onPrice goes the other way with priceAt.
  const Flt reference = Reference(*recipe);
  // Without a reference price the slider rests in the middle rather than at a division by 0.
  const Flt w = reference > 0 ? sliderFor(reference, p->price) : 0.5f;
  // QUIET keeps this from counting as a move by the player. Running onPrice from here would
  // overwrite the entry's price, factor and price state just because a row was looked at.
  static_cast<Slider &>(slider).set(w, QUIET);
  // The mood falls as the slider rises: 0 gives 30, the middle 0.5 gives 5 and 1 gives -20. The
  // formula in onPrice must stay the same, or the icon would jump when the row is picked again.
  get<GuiImage>(u"priceMood", GO_IMAGE).image = moodIcon(30 - 50 * w);
  static_cast<Text &>(price).set(String() + p->price);
  get<GuiImage>(u"cousine", GO_IMAGE).image = regionIcon(recipe->region);
}

// Stores the new price in the entry itself and renews only the mood and the price text, so the
// rest of the details need not be rebuilt during a drag. Without a picked row or a known recipe
// nothing changes.
void GUI_ServiceMenu::onPrice() {
  MenuPosition *p = selected();
  const Recipe *recipe = p ? FindRecipe(p->key) : nullptr;
  if (!recipe) return;
  const Flt s = get<Slider>(u"chngPrice", GO_SLIDER).value;
  p->price = priceAt(Reference(*recipe), s);
  // The slider position is stored next to the price that was worked out from it.
  p->priceFactor = s;
  get<GuiImage>(u"priceMood", GO_IMAGE).image = moodIcon(30 - 50 * s);
  get<Text>(u"price", GO_TEXT).set(String() + p->price);
  p->priceState = 3;
}

void GUI_ServiceMenu::remove() {
  MenuPosition *p = selected();
  if (!p) return;
  // The recipe's flag and the market research are dealt with while p still points at the entry;
  // after the removal below it no longer does.
  if (Recipe *recipe = FindRecipe(p->key)) recipe->onMenu = 0;
  marketResearch.forget(*p);
  // The cursor counts visible rows, while the removal needs the index in the array itself. Both
  // numbers are taken before anything is removed.
  const Int at = list.visToAbs(list.cursor);
  // The selection moves to the row above: removing row 3 picks row 2, and removing row 0 gives -1,
  // which means nothing is picked.
  const Int next = list.cursor - 1;
  tavernState.menuPositions.remove(at, true);
  // Renews the help text of the entries that remain; an entry whose recipe is not found keeps its
  // old one.
  for (Int i = 0; i < tavernState.menuPositions.count(); ++i) {
    MenuPosition &other = tavernState.menuPositions[i];
    if (const Recipe *recipe = FindRecipe(other.key)) other.help = recipe->missingText();
  }
  list.setData(tavernState.menuPositions);
  // Set after setData so that the new rows are in place, and before refreshDetails, which reads
  // it.
  list.cursor = next;
  refreshDetails();
}

void GUI_ServiceMenu::openChooser() {
  guiSelectRecipe.target = -1;
  guiSelectRecipe.show();
  guiSelectRecipe.refreshDetails();
  // The rows are built anew at each opening, because the menu marks and warnings may have changed
  // since the last time.
  guiSelectRecipe.rebuild();
}

void GUI_ServiceMenu::update() {
  followCloseWindow(*this, u"CloseWindow", 0.77f);
  // The text shown here was stored in the entries by rebuild or remove; hovering does not work it
  // out again.
  listHoverHelp(list, [](const void *row) { return static_cast<const MenuPosition *>(row)->help; });
}

void GUI_ServiceMenu::drawHint() {
  const MenuPosition *p = selected();
  DrawEquipmentHint(*this, p ? FindRecipe(p->key) : nullptr);
}

// Only the list goes: its rows belong to the tavern state, not to this window.
void GUI_ServiceMenu::release() { list.clear(); }

// The recipe chooser ----------------------------------------------------------------------------

void GUI_SelectRecipe::create() {
  release();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::SelectRecipe);
  }
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  // The rows are ListElm records filled in rebuild: image is the recipe's icon, image2 the mark
  // for being on the menu and image3 the warning.
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.1f, Lang(u"listbasic.icon"_tk)),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.5f, Lang(u"listbasic.altname"_tk)),
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image2), sizeof(CacheRef<Image>), 0.1f, Lang(u"listbasic.menu"_tk)),
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image3), sizeof(CacheRef<Image>), 0.1f, String()),
  };
  list.create().setColumns(columns, 4, false);
  list.elmHeight(0.075f);
  list.textSize(0.035f);
  list.imageSize(Vec2(), 1.0f / 1280, Rect(0, 0, 0, 0));
  list.cursorMode = 2;
  list.func([](void *w) { static_cast<GUI_SelectRecipe *>(w)->refreshDetails(); }, this);
  get(u"l", GO_REGION).add(list);
  get<TextLine>(u"search", GO_TEXTLINE).func([](void *w) { static_cast<GUI_SelectRecipe *>(w)->onSearch(); }, this);
  get<Button>(u"add", GO_BUTTON).func([](void *w) { static_cast<GUI_SelectRecipe *>(w)->add(); }, this);
  get<Button>(u"return", GO_BUTTON).func([](void *w) { static_cast<GUI_SelectRecipe *>(w)->back(); }, this);
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  get(u"close", GO_WINDOW);
  for (const Char *name : {u"name", u"desc", u"priceT", u"innmenu", u"reqT", u"ingredientT", u"likeT"})
    get(name, GO_TEXT);
  for (const Char *name : {u"icon", u"sg", u"equip", u"cousine"}) get(name, GO_IMAGE);
  for (Int k = 1; k <= 4; ++k) {
    get(Numbered(u"i", k)(), GO_IMAGE);
    get(Numbered(u"ic", k)(), GO_IMAGE);
  }
  // The rows must exist before the details are read from them.
  rebuild();
  refreshDetails();
  hide();
}

void GUI_SelectRecipe::setTexts() {
  static const Char *const captions[][2] = {{u"innmenu", u"gui.SelRinnmenu"_tk}, {u"priceT", u"gui.SMpriceT"_tk},
                                            {u"reqT", u"gui.SMreqT"_tk},         {u"ingredientT", u"gui.SMingreT"_tk},
                                            {u"likeT", u"gui.SMlikeT"_tk}};
  for (const auto &c : captions) get<Text>(c[0], GO_TEXT).code(Lang(c[1]));
  list.column(0).setText(String());
  list.column(1).setText(Lang(u"listbasic.altname"_tk));
  list.column(2).setText(Lang(u"listbasic.menu"_tk));
  list.column(3).setText(String());
}

ListElm *GUI_SelectRecipe::selected() {
  return const_cast<ListElm *>(static_cast<const ListElm *>(list.visToData(list.cursor)));
}

// Rebuilds one row for each known recipe, with a flag that tells whether it matches the search.
void GUI_SelectRecipe::rebuild() {
  // The list lets go of the rows before they are cleared.
  list.clearData(1);
  rows.clear();
  shown.clear();
  // The known keys stay sorted in the tavern state, letter case ignored.
  Memx<String> &known = tavernState.knownRecipes.known;
  // An insertion sort in place: each key moves down until the one before it is not greater. From
  // "b", "C", "a" the last key passes both others and gives "a", "b", "C". When the keys are
  // already sorted, each costs a single comparison.
  for (Int i = 1; i < known.count(); ++i)
    for (Int k = i; k > 0 && Compare(known[k](), known[k - 1](), false) < 0; --k) std::swap(known[k], known[k - 1]);
  for (Int i = 0; i < known.count(); ++i) {
    const Recipe *recipe = FindRecipe(known[i]);
    // A key without a recipe gets neither a row nor a flag, so rows and shown stay in step with
    // each other, though not with known.
    if (!recipe) continue;
    ListElm &row = rows.New();
    row.text = recipe->displayName();
    row.image = recipe->icon;
    row.key = recipe->key;
    if (recipe->onMenu) row.image2 = AssetIds::Image::world_neededIcon;
    // Warns that the recipe cannot be cooked at present; it can still be picked.
    if (!recipe->cookableNow()) row.image3 = AssetIds::Image::menu_warning;
    // The search looks anywhere in the displayed name, not in the key. An empty search shows all
    // rows.
    const Bool visible = !search.is() || TextContains(row.text, search(), false);
    shown.add(visible);
    // The text of what is missing is asked for only where the row can be seen.
    if (visible) row.key2 = recipe->missingText();
  }
  list.setData(rows, shown);
}

void GUI_SelectRecipe::refreshDetails() {
  ClearImage(*this, String(u"sg"));
  ClearImage(*this, String(u"equip"));
  // ShowIngredients clears these slots too, but it is not reached when no row is picked or the
  // recipe is unknown.
  for (Int k = 1; k <= 4; ++k) {
    ClearImage(*this, Numbered(u"i", k));
    ClearImage(*this, Numbered(u"ic", k));
  }
  ListElm *row = selected();
  if (!row) {
    ClearImage(*this, String(u"icon"));
    get<Text>(u"name", GO_TEXT).set(String());
    shownRecipe = nullptr;
    return;
  }
  get<GuiImage>(u"icon", GO_IMAGE).image = row->image;
  get<Text>(u"name", GO_TEXT).set(row->text);
  // Kept for drawHint, so that drawing needs no lookup of its own.
  shownRecipe = FindRecipe(row->key);
  if (!shownRecipe) return;
  const Recipe &recipe = *shownRecipe;
  // Shows the recipe's own price cut to a whole number. The tavern's bonus margin is not in it, so
  // the reference price behind the service menu's slider can differ.
  get<Text>(u"priceT", GO_TEXT).set(Lang(u"gui.SelRprice"_tk) + u" " + Int(recipe.price));
  get<Text>(u"desc", GO_TEXT).set(Lang(String(u"recipe.") + recipe.key + u"Desc"));
  get<GuiImage>(u"sg", GO_IMAGE).image = GroupPicture(recipe.likedBy);
  ShowIngredients(*this, recipe, u" ");
  get<GuiImage>(u"equip", GO_IMAGE).image = cookingStationIcon(recipe.equipment);
  get<GuiImage>(u"cousine", GO_IMAGE).image = regionIcon(recipe.region);
}

// The text is kept in the window, so later rebuilds apply the same search.
void GUI_SelectRecipe::onSearch() {
  search = get<TextLine>(u"search", GO_TEXTLINE).text;
  rebuild();
}

// Adds the picked recipe to the menu, then closes the chooser and refreshes the service menu.
// Without a usable row it only closes.
void GUI_SelectRecipe::add() {
  ListElm *row = selected();
  if (Recipe *recipe = row ? FindRecipe(row->key) : nullptr) {
    // A recipe may stand on the menu once. If it is already there, the method ends at once and the
    // chooser stays open.
    for (Int i = 0; i < tavernState.menuPositions.count(); ++i)
      if (Equal(tavernState.menuPositions[i].key, recipe->key)) return;
    // The recipe's kind picks how the new entry is filled; any other kind adds nothing.
    switch (recipe->kind) {
      case 1: tavernState.menuPositions.New().makeFood(*recipe); break;
      case 2: tavernState.menuPositions.New().makeDrink(*recipe); break;
      case 4: tavernState.menuPositions.New().makeOther(*recipe); break;
      default: break;
    }
    // This empties rows, so the row pointer taken above must not be used from here on.
    rebuild();
  }
  hide();
  // The service menu's list has to be given the array again now that it may have grown.
  guiServiceMenu.rebuild();
}

// Leaves without adding anything and brings the service menu back up to date.
void GUI_SelectRecipe::back() {
  hide();
  guiServiceMenu.show();
  guiServiceMenu.rebuild();
}

// A notification can ask for the chooser before the window has been created; there are no controls
// to show then, so the request is dropped.
void GUI_SelectRecipe::showFromNotification() {
  if (!gameWindow(GameWindowId::GUI_SelectRecipe).created) return;
  guiSelectRecipe.show();
  guiSelectRecipe.rebuild();
}

void GUI_SelectRecipe::update() {
  followCloseWindow(*this, u"close", 0.75f);
  listHoverHelp(list);
}

void GUI_SelectRecipe::drawHint() {
  // Only refreshDetails renews shownRecipe, so it may outlast the selection after a rebuild. The
  // check keeps the tip from appearing with no row picked.
  if (selected()) DrawEquipmentHint(*this, shownRecipe);
}

// The list goes before the rows it shows. The recipe pointer is only dropped, as the scenario
// holds the recipe, and the search text is left as it is.
void GUI_SelectRecipe::release() {
  list.clear();
  rows.freeAll();
  shown.freeAll();
  shownRecipe = nullptr;
}
