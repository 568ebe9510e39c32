// The kitchen's recipe book.
#include <cstddef>
#include <utility>

#include "content/asset_ids.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_skin.h"
#include "game/content/scenario.h"
#include "game/gui/game_gui.h"
#include "game/objects/display_lookups.h"
#include "game/tavern/tavern_state.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;

namespace {
// An empty key gives null without a lookup, the same answer as for a recipe the scenario lacks, so
// callers need one check.
Recipe *FindRecipe(const String &key) { return key.is() ? scenario.recipes.find(key) : nullptr; }

// Icon, name and the row's mark, header hidden; both lists share them.
void KitchenColumns(List<ListElm> &list) {
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.2f, String(u"Icon")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.45f, String(u"Name")),
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image2), sizeof(CacheRef<Image>), 0.075f, String(u"Menu")),
  };
  list.create().setColumns(columns, 3, true);
  list.textSize(0.05f);
  list.setSkin(CacheRef<GuiSkin>(AssetIds::GuiSkin::kitchen_list));
}

// Valid only for callbacks registered with the kitchen window itself as their argument, as
// create() does with this.
GUI_Kitchen &Self(void *window) { return *static_cast<GUI_Kitchen *>(window); }
}  // namespace

// Fills both outputs in either case. An unknown group clears them and returns false, so the
// picture and caption of the recipe shown before do not linger.
Bool GUI_Kitchen::equipment(const String &group, CacheRef<Image> &icon, String &caption) {
  static const struct {
    const Char *group, *caption;
  } groups[] = {{u"ovens", u"Ovens"},
                {u"kitchenTables", u"Kitchen Tables"},
                {u"stoves", u"Stoves"},
                {u"cauldrons", u"Cauldrons"},
                {u"Grill", u"Grill"}};
  for (const auto &g : groups)
    if (Equal(group, g.group)) {
      icon = cookingStationIcon(String(g.group));
      caption = g.caption;
      return true;
    }
  icon.clear();
  caption.clear();
  return false;
}

void GUI_Kitchen::create() {
  release();
  loadFile(AssetIds::Gui::Kitchen);
  Window &root = get<Window>(u"", GO_WINDOW);
  root.buttons[2].func(closeWindowCallback, this);
  root.buttons[2].show();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  // The columns are set up before the lists join their regions and before refresh() hands over the
  // first rows.
  KitchenColumns(recipeList);
  KitchenColumns(ingredientList);
  get<Button>(u"prepare", GO_BUTTON).func(onPrepare, this);
  get<Button>(u"add", GO_BUTTON).func(onAdd, this);
  get<Button>(u"list2", GO_BUTTON).func(onRows, this);
  get<Button>(u"list3", GO_BUTTON).func(onTiles, this);
  get(u"rec", GO_REGION).add(recipeList);
  get(u"ing", GO_REGION).add(ingredientList);
  for (const Char *name : {u"name", u"key"}) get(name, GO_TEXT);
  for (const Char *name : {u"icon", u"sg", u"equip"}) get(name, GO_IMAGE);
  recipeList.cursorMode = 2;
  recipeList.elmHeight(0.16f);
  recipeList.imageSize(Vec2(), 1.0f / 1280, Rect(0, 0, 0, 0));
  ingredientList.elmHeight(0.12f);
  refresh();
  hide();
}

void GUI_Kitchen::refresh() {
  // The list drops its data before the rows are cleared, so it does not hold on to rows that are
  // gone.
  recipeList.clearData(1);
  recipeRows.clear();
  // A reference, so the sort below reorders the tavern's own list of known recipes and not a copy.
  Memx<String> &known = tavernState.knownRecipes.known;
  // Insertion sort by recipe key, not by displayed name. From c, a, b the first round gives a, c,
  // b and the second a, b, c. Only a strictly smaller key moves, so equal ones keep their order.
  for (Int i = 1; i < known.count(); ++i)
    for (Int k = i; k > 0 && Compare(known[k](), known[k - 1](), false) < 0; --k) std::swap(known[k], known[k - 1]);
  // A known key without a recipe gets no row but stays in the tavern's list.
  for (Int i = 0; i < known.count(); ++i)
    if (const Recipe *recipe = FindRecipe(known[i])) RecipeListRow::set(recipeRows.New(), recipe);
  recipeList.setData(recipeRows);
  // Left empty here; update() fills it again once the cursor is on a recipe.
  ingredientList.clearData(1);
  ingredientRows.clear();
}

void GUI_Kitchen::update() {
  const ListElm *row = recipeList.visToData(recipeList.cursor);
  const Recipe *recipe = row ? FindRecipe(row->key) : nullptr;
  // With no recipe under the cursor the details shown last stay as they are.
  if (!recipe) return;
  ingredientList.clearData(1);
  ingredientRows.clear();
  for (const String &key : recipe->ingredients) {
    const BaseResources *resource = findResource(key);
    // An ingredient with no resource behind it is left out of the list.
    if (!resource) continue;
    ListElm &ingredient = ingredientRows.New();
    BaseResources::toListElm(ingredient, resource);
    ingredient.image2 = guiWarehouse.inStock(key) ? AssetIds::Image::mark_inStock : AssetIds::Image::ingredient_outOfStock;
  }
  ingredientList.setData(ingredientRows);
  get<Text>(u"name", GO_TEXT).set(recipe->displayName());
  get<Text>(u"key", GO_TEXT).set(recipe->key);
  get<GuiImage>(u"icon", GO_IMAGE).image = recipe->icon;
  const SocialGroup *group = recipe->likedBy.is() ? scenario.socialGroups.find(recipe->likedBy) : nullptr;
  GuiImage &liked = get<GuiImage>(u"sg", GO_IMAGE);
  if (group) liked.image = group->icon;
  else liked.image.clear();
  GuiImage &equip = get<GuiImage>(u"equip", GO_IMAGE);
  String caption;
  // Writes straight into the picture; for unknown equipment both the picture and the tooltip
  // become empty.
  equipment(recipe->equipment, equip.image, caption);
  equip.setTooltip(caption);
}

void GUI_Kitchen::onAdd(void *window) {
  GUI_Kitchen &w = Self(window);
  const ListElm *row = w.recipeList.visToData(w.recipeList.cursor);
  Recipe *recipe = row ? FindRecipe(row->key) : nullptr;
  if (!recipe) return;
  // A recipe on the menu already gets another position: the player may sell it at two prices.
  switch (recipe->kind) {
    case 1: tavernState.menuPositions.New().makeFood(*recipe); break;
    case 2: tavernState.menuPositions.New().makeDrink(*recipe); break;
    case 4: tavernState.menuPositions.New().makeOther(*recipe); break;
    default: break;
  }
  // The service menu lists the positions, so it is rebuilt after one is added, but only if that
  // window exists.
  if (gameWindow(GameWindowId::GUI_ServiceMenu).created) guiServiceMenu.rebuild();
  // Comes last because it clears the rows, and row points into them.
  w.refresh();
}

// The dish-preparing window it would bring forward has no file yet, so the button shows nothing.
void GUI_Kitchen::onPrepare(void *) {}

void GUI_Kitchen::onRows(void *window) { Self(window).recipeList.setLayoutFlag(LIST_ROWS); }

void GUI_Kitchen::onTiles(void *window) {
  List<ListElm> &list = Self(window).recipeList;
  // Column 0 is the icon column of KitchenColumns(), so the tiles take their picture from there;
  // reordering those columns means changing this index.
  list.imageColumn = 0;
  list.setLayoutFlag(LIST_FLOW);
}

void GUI_Kitchen::release() {
  // Both lists are emptied before the rows they show are freed.
  recipeList.clear();
  ingredientList.clear();
  recipeRows.freeAll();
  ingredientRows.freeAll();
}
