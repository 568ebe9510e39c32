// What an object offers when the player selects it, by its groups and state, with its pages of
// crops, brews, access levels, storage kinds and stakes; and what each choice does, mostly by
// posting or hurrying the workers' tasks.
#include "content/asset_ids.h"
#include "game/base/notifications.h"
#include "game/base/lang_texts.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/base/settings.h"
#include "game/base/text_keys.h"
#include "game/content/scenario.h"
#include "game/objects/display_lookups.h"
#include "game/objects/game_object.h"
#include "game/objects/object_hooks.h"
#include "game/objects/object_work.h"
#include "game/tavern/tavern_state.h"
#include "game/base/sound_bank.h"

using namespace Ko;

namespace {
// Labels with a point are text keys; the others are shown as they stand.
String Label(const Char *text) {
  // "basic.about" is looked up in the language texts, while "Craft Flour" or "35" has no point and
  // comes back unchanged.
  const String s(text);
  for (Int i = 0; i < s.length(); ++i)
    if (s[i] == '.') return langTexts.get(s, false);
  return s;
}

CacheRef<Image> Icon(const UID &id) { return CacheRef<Image>(id); }

CacheRef<Image> PriorityIcon(Int priority) { return priorityIcon(priority); }

void Add(Memc<CentextMenuElem> &menu, const Char *label, Int action, const CacheRef<Image> &icon, const Varible &param) {
  menu.New().set(action, icon, Label(label), param);
}
void Add(Memc<CentextMenuElem> &menu, const Char *label, Int action, const UID &icon, Int param = 0) {
  Add(menu, label, action, Icon(icon), Varible(param));
}

// The comparison is by text, and an empty list unlocks nothing.
Bool Listed(const Memc<String> &keys, const Char *key) {
  for (Int i = 0; i < keys.count(); ++i)
    if (Equal(keys[i], key)) return true;
  return false;
}
Bool CropUnlocked(const Char *key) { return Listed(tavernState.unlockedCrops, key); }
Bool RecipeKnown(const Char *key) {
  const Memx<String> &known = tavernState.knownRecipes.known;
  for (Int i = 0; i < known.count(); ++i)
    if (Equal(known[i], key)) return true;
  return false;
}

// The storage kind of the index becomes the chosen one, and its resources the accepted ones.
void SelectCategory(Storage &storage, Int index) {
  // Without templates the storage keeps both its index and its accepted resources. Otherwise the
  // index is clamped to the list: with three templates, 7 selects the last one (2) and -1 selects
  // the first (0).
  if (!storage.templates.count()) return;
  storage.templateIndex = index < 0 ? 0 : index >= storage.templates.count() ? storage.templates.count() - 1 : index;
  // The accepted resources have to follow every change of templateIndex, or the storage would go
  // on taking the goods of its former kind.
  storage.accepted = storage.templates[storage.templateIndex].resources;
}

// One row of a page: the key tested against the unlocked crops or known recipes and later stored
// on the object, the label shown, and the number that travels through the menu as the choice's
// param. Numbers must be unique within a table but repeat between tables, so 3 means carrot in a
// garden and beans on a trellis.
struct Choice {
  const Char *key, *label;
  Int param;
};
const Choice GardenCrops[] = {{u"turnip", u"resources.turnip"_tk, 1},   {u"potato", u"resources.potato"_tk, 2},
                              {u"carrot", u"resources.carrot"_tk, 3},   {u"garlic", u"resources.garlic"_tk, 4},
                              {u"onion", u"resources.onion"_tk, 5},     {u"cabbage", u"resources.cabbage"_tk, 6},
                              {u"pumpkin", u"resources.pumpkin"_tk, 7}, {u"cereals", u"resources.cereals"_tk, 8}};
const Choice TrellisCrops[] = {{u"grapes", u"resources.grapes"_tk, 1},
                               {u"tomato", u"resources.tomato"_tk, 2},
                               {u"beans", u"resources.beans"_tk, 3},
                               {u"hop", u"resources.hop"_tk, 4}};
const Choice Brews[] = {{u"lager", u"resources.lager"_tk, 1},
                        {u"ale", u"resources.ale"_tk, 2},
                        {u"cider", u"resources.cider"_tk, 3},
                        {u"mead", u"resources.mead"_tk, 4}};

// Turns a param back into its key. Null means that no row has the number, and the callers then
// leave the object's variable as it was.
const Char *ChoiceKey(const Choice *choices, Int count, Int param) {
  for (Int i = 0; i < count; ++i)
    if (choices[i].param == param) return choices[i].key;
  return nullptr;
}

// Fills a sub-page in place of the main menu. Each entry carries the action that onMenuChoice will
// receive, and a page number without a case leaves the cancel entry alone.
void Page(GameObject &object, Int page, Memc<CentextMenuElem> &menu) {
  using namespace AssetIds::Image;
  // Cancel needs no work in onMenuChoice: menu() resets the page number once this page is built,
  // so the next opening shows the main menu again.
  Add(menu, u"basic.cancel"_tk, 62, menu_cancel, 1);
  switch (page) {
    case 1:
      for (Int i = 0; i < tavernState.menuPositions.count(); ++i) {
        const MenuPosition &p = tavernState.menuPositions[i];
        // The param is the position in the list at the moment the page is built, not a lasting
        // key.
        menu.New().set(78, p.icon, langTexts.get(String(u"recipe.") + p.key, false), Varible(i));
      }
      break;
    case 3: {
      static const Char *const levels[] = {u"basic.lock"_tk, u"basic.lowPriority"_tk, u"basic.mediumPriority"_tk,
                                           u"basic.highPriority"_tk, u"basic.veryHighPriority"_tk};
      // The loop number serves as label index, icon priority and param at once, so the order of
      // the labels must match the priority values: 0 is the lock, 4 the very high priority.
      for (Int i = 0; i < 5; ++i) Add(menu, levels[i], 69, PriorityIcon(i), Varible(i));
      break;
    }
    case 4:
      for (const Choice &c : GardenCrops)
        if (CropUnlocked(c.key)) Add(menu, c.label, 24, menu_plant, c.param);
      break;
    case 5:
      for (const Choice &c : Brews)
        if (c.param == 1 || RecipeKnown(c.key)) Add(menu, c.label, 29, menu_chooseBrewery, c.param);
      break;
    case 6: {
      static const Char *const kinds[] = {u"Storage Alcohol", u"Storage Water", u"Storage Dry", u"Storage Fish"};
      for (Int i = 0; i < 4; ++i) Add(menu, kinds[i], 13, menu_storage, i + 1);
      break;
    }
    case 7: {
      static const Char *const stakes[] = {u"35", u"50", u"65"};
      for (Int i = 0; i < 3; ++i) Add(menu, stakes[i], 55, menu_setPrice, i + 1);
      break;
    }
    case 9:
      for (const Choice &c : TrellisCrops)
        if (CropUnlocked(c.key)) Add(menu, c.label, 24, menu_plant, c.param);
      break;
    default: break;
  }
  (void)object;
}
}  // namespace

// Builds the entries afresh at each call from the object's present state. The tests are
// independent and run in display order, so an object in several groups collects the entries of
// each.
Memc<CentextMenuElem> GameObject::menu() {
  using namespace AssetIds::Image;
  Memc<CentextMenuElem> m;
  // The page number is good for one call. Choosing to plant in a garden sends action 23 with param
  // 4; onMenuChoice stores 4 and asks for the menu again, this branch lists the garden crops, and
  // the reset makes the following call return the main menu.
  if (menuPage != 0) {
    Page(*this, menuPage, m);
    menuPage = 0;
    return m;
  }
  // getOrCreate means that drawing the priority icon gives the object a stock storage if it had
  // none.
  auto storagePriority = [&] { return PriorityIcon(storages.getOrCreate(STORAGE_STOCK)->priority); };
  Add(m, u"basic.about"_tk, 3, menu_about);
  if (condition < 50 && !inGroup(u"cantBeFixed")) Add(m, u"basic.repair"_tk, 52, menu_repair);
  if (varBool(u"OnFire")) Add(m, u"basic.extinguish"_tk, 53, menu_extinguish);
  if (inGroup(u"storages")) Add(m, u"basic.priority"_tk, 67, storagePriority(), Varible(Int(3)));
  if (inGroup(u"barrels"))
    if (const Storage *stock = storages.find(STORAGE_STOCK)) {
      // The index is checked against the list before it is used; outside it, the general storage
      // icon stands in for the template's own.
      const Bool chosen = stock->templateIndex >= 0 && stock->templateIndex < stock->templates.count();
      Add(m, u"basic.storage"_tk, 14, chosen ? stock->templates[stock->templateIndex].icon : Icon(menu_storage),
          Varible(Int(6)));
    }
  if (inGroup(u"beds") || inGroup(u"tables") || inGroup(u"baths")) Add(m, u"basic.clean"_tk, 6, menu_clean);
  if (inGroup(u"beds")) Add(m, u"basic.priority"_tk, 67, storagePriority(), Varible(Int(3)));
  if (inGroup(u"Washtubs")) Add(m, u"basic.priority"_tk, 67, storagePriority(), Varible(Int(3)));
  // Unlike the priority entries above, action 70 opens no page: it hurries the tasks of the object
  // at once.
  if (inGroup(u"resources")) Add(m, u"basic.priority"_tk, 70, menu_priority);
  if (inGroup(u"fireplaces")) Add(m, u"basic.clean"_tk, 6, menu_clean);
  if (inGroup(u"boards")) {
    const Varible *sent = scenario.variables.find(String(u"zorevSend"));
    // The note is offered only while the scenario variable exists and equals 1.
    if (sent && sent->asInt() == 1) Add(m, u"gui.secretNote"_tk, 45, menu_secretNote, 1);
    Add(m, u"basic.quests"_tk, 87, menu_quests);
  }
  // The craft entries share action 50 and tell themselves apart by a text param. The words must
  // match those compared in onMenuChoice, since an unknown one posts nothing.
  if (inGroup(u"smokehouses")) Add(m, u"Craft Sausage", 50, Icon(menu_craft), Varible(String(u"sausage")));
  if (inGroup(u"querns")) Add(m, u"Craft Flour", 50, Icon(menu_craft), Varible(String(u"flour")));
  if (inGroup(u"breadovens")) Add(m, u"Craft Bread", 50, Icon(menu_craft), Varible(String(u"bread")));
  if (inGroup(u"candlemakers")) Add(m, u"Craft Candles", 50, Icon(menu_craft), Varible(String(u"candles")));
  if (inGroup(u"removable")) Add(m, u"basic.remove"_tk, 20, menu_remove);
  if (inGroup(u"gamblingEquips")) {
    Add(m, u"basic.setPrice"_tk, 55, menu_setPrice);
    Add(m, u"basic.letGamble"_tk, 56, menu_letGamble);
  }
  // The innkeeper's own games at the board and the game table.
  if (inGroup(u"darts")) Add(m, u"Play Darts", 92, menu_playDarts);
  if (inGroup(u"gameTables")) Add(m, u"Play Dice", 93, menu_playDice);
  if (inGroup(u"guardPosts")) {
    Add(m, u"basic.patrol"_tk, 73, menu_patrol);
    Add(m, u"basic.removePost"_tk, 74, menu_removePost);
  }
  if (inGroup(u"tools")) Add(m, u"basic.lock"_tk, 10, menu_lock);
  if (inGroup(u"lights")) {
    if (switchedOn) Add(m, u"basic.lightOFF"_tk, 9, menu_lightOff);
    else Add(m, u"basic.lightON"_tk, 8, menu_lightOn);
  }
  // find is used rather than var, and a missing variable simply counts as not growing.
  const Varible *planted = vars.find(String(u"planted"));
  const Bool growing = planted && planted->asInt() == 1;
  if (inGroup(u"gardens")) {
    if (growing) {
      Add(m, u"basic.cancel"_tk, 25, menu_cancel);
    } else {
      // The last argument is the page to open: 4 lists the garden crops, and the trellis below
      // uses 9 for its own.
      Add(m, u"basic.plant"_tk, 23, menu_plant, 4);
      Add(m, u"basic.fertilize"_tk, 28, menu_fertilize);
    }
    Add(m, u"basic.water"_tk, 27, menu_water);
  }
  if (inGroup(u"trellis")) {
    if (growing) Add(m, u"basic.cancel"_tk, 25, menu_cancel);
    else Add(m, u"basic.plant"_tk, 23, menu_plant, 9);
    Add(m, u"basic.water"_tk, 27, menu_water);
  }
  if (inGroup(u"brewery") && buildState >= 1) Add(m, u"basic.chooseBrewery"_tk, 30, menu_chooseBrewery, 5);
  if (inGroup(u"signs")) {
    if (tavernState.tavernOpen) Add(m, u"basic.closeTavern"_tk, 5, menu_closeTavern);
    else Add(m, u"basic.openTavern"_tk, 4, menu_openTavern);
  }
  if (inGroup(u"dugouts")) {
    // The stage tells the present use of the dugout: 0 storage, 1 ice storage, 2 mushroom farm.
    // The present use is not offered again, and the ice and mushroom uses also need their key
    // among the unlocked crops. At stage 1 with mushrooms locked, the only entry left is the
    // return to storage.
    const Int stage = var(String(u"stage")).asInt();
    const Bool ice = CropUnlocked(u"ice"), mushroom = CropUnlocked(u"mushroom");
    if (stage == 0) {
      if (ice) Add(m, u"Set As Ice Storage", 94, menu_iceStorage);
      if (mushroom) Add(m, u"Set As Mushroom Farm", 95, menu_mushroomFarm);
    } else if (stage == 1) {
      Add(m, u"Set As Storage", 96, menu_dugoutStorage);
      if (mushroom) Add(m, u"Set Mushroom Farm", 95, menu_mushroomFarm);
    } else if (stage == 2) {
      Add(m, u"Set As Storage", 96, menu_dugoutStorage);
      if (ice) Add(m, u"Set As Ice Storage", 94, menu_iceStorage);
    }
  }
  return m;
}

// Carries out one entry. The action numbers are the contract with menu() and Page, so a number
// changed there has to change here too. Most cases only post a task or set variables for the
// workers to act on later.
void GameObject::onMenuChoice(CentextMenuElem choice) {
  // Most actions carry a number; action 50 carries text and reads the param again in its own case.
  const Int param = choice.param.asInt();
  auto refreshLook = [&] {
    updateLook();
  };
  // A task is posted only when markTasksUrgent returns false, so choosing the same entry again
  // hurries the pending task instead of adding another.
  auto postOrHurry = [&](const Char *prototype) {
    if (!markTasksUrgent(prototype)) postTask(prototype);
  };
  switch (choice.action) {
    case 3:
      if (objectHooks.openObjectWindow) objectHooks.openObjectWindow(*this);
      break;
    case 4: tavernState.tavernOpen = 1; break;
    case 5: tavernState.tavernOpen = 0; break;
    case 6: markTasksUrgent(u"clean"); break;
    case 8: postOrHurry(u"onObject"); break;
    case 9: postOrHurry(u"offObject"); break;
    case 10:
      if (Storage *s = storages.find(STORAGE_STOCK)) {
        // The old priority is kept in savedPriority before 0 locks the stock, and action 11 puts
        // it back.
        s->savedPriority = s->priority;
        s->priority = 0;
      }
      break;
    case 11:
      if (Storage *s = storages.find(STORAGE_STOCK)) s->priority = s->savedPriority;
      break;
    case 13:
      if (Storage *s = storages.find(STORAGE_STOCK)) SelectCategory(*s, param);
      break;
    case 14:
    case 23:
    case 30:
    case 44:
    case 54:
    case 67:
      // The param is a page number here. It must be stored before the hook runs, because the
      // reopened menu is built by menu(), which reads and clears it.
      menuPage = param;
      if (objectHooks.openContextMenu) objectHooks.openContextMenu(*this);
      break;
    case 20:
      postOrHurry(u"removeObject");
      // A labourer of any tier clears rubble: the group, not one profession's key.
      if (!countWorkersInGroup(String(u"laborer"))) {
        Notify(u"suggestions.rubble"_tk, NotificationKind::Rubble, AssetIds::Image::suggestion_rubble, this);
        soundBank.playVoice(u"VedadeL22", -1);
      }
      break;
    case 24: {
      postTask(u"plantCrop");
      // Both the number and, further down, the key of the crop are stored. Param 3 in a garden
      // sets cropsIndex to 3 and crop to "carrot".
      var(String(u"cropsIndex")).set(param);
      var(String(u"stage")).set(Int(0));
      const Char *crop = nullptr;
      // The 8 and the 4 are the row counts of the two tables and must grow with them, or ChoiceKey
      // will not find the added rows.
      if (inGroup(u"gardens")) crop = ChoiceKey(GardenCrops, 8, param);
      else if (inGroup(u"trellis")) crop = ChoiceKey(TrellisCrops, 4, param);
      if (crop) var(String(u"crop")).set(String(crop));
      break;
    }
    case 25:
      switchedOn = 0;
      var(String(u"planted")).set(Int(0));
      // With planted back at 0, the new look drops the garden's crop part and returns to the plain
      // or the fertilized one.
      refreshLook();
      break;
    case 27: postTask(u"waterPlant"); break;
    case 28: postTask(u"Fertilize"); break;
    case 29:
      postTask(u"breweryStart");
      var(String(u"stage")).set(Int(0));
      // Param 4 stores "mead"; the 4 passed as the count is the number of rows in Brews.
      if (const Char *brew = ChoiceKey(Brews, 4, param)) var(String(u"recipe")).set(String(brew));
      break;
    case 45: postTask(u"WriteAdvert"); break;
    case 50: {
      const String work = choice.param.toText();
      if (Equal(work, u"flour")) postTask(u"Quern");
      else if (Equal(work, u"sausage")) postTask(u"Smokehouse");
      else if (Equal(work, u"bread")) postTask(u"Breadoven");
      else if (Equal(work, u"candles")) postTask(u"Candlemaker");
      break;
    }
    case 52: postTask(u"repair"); break;
    case 53:
      if (!markTasksUrgent(u"repair")) postTask(u"extinguish");
      break;
    case 69:
      // The level is kept twice, on the object and as the priority of its stock, and the two are
      // set together here. Locking through action 10 changes the stock's priority alone.
      accessLevel = param;
      storages.getOrCreate(STORAGE_STOCK)->priority = param;
      break;
    case 70: markTasksUrgent(u"resources"); break;
    case 74: {
      onRemoved();
      // The removal is only queued, since this method is still running on the object. Both the
      // address and the id are recorded.
      ScheduledRemoval &removal = tavernState.scheduledRemovals.New();
      removal.object = this;
      removal.id = id();
      break;
    }
    case 87:
      if (objectHooks.openQuestWindow) objectHooks.openQuestWindow();
      break;
    case 92:
      // The board is handed over before the mode changes, so the darts mode already has it when it
      // starts; the dice table below follows the same order.
      modeDarts.board.set(this);
      setMode(ModeId::Darts);
      break;
    case 93:
      modeDice.table.set(this);
      setMode(ModeId::Dice);
      break;
    case 94:
      switchedOn = 0;
      // Stage and storage kind change together: stage 1 takes template 1, and the return to plain
      // storage in action 96 takes stage 0 and template 0.
      var(String(u"stage")).set(Int(1));
      if (Storage *s = storages.find(STORAGE_STOCK)) SelectCategory(*s, 1);
      break;
    case 95:
      switchedOn = 1;
      // The farm leaves the storage template alone and instead starts update and updateMax at the
      // same value, 24.
      var(String(u"stage")).set(Int(2));
      SetFloat(*this, u"update", 24);
      SetFloat(*this, u"updateMax", 24);
      break;
    case 96:
      switchedOn = 0;
      var(String(u"stage")).set(Int(0));
      if (Storage *s = storages.find(STORAGE_STOCK)) SelectCategory(*s, 0);
      break;
    default: break;  // 55, 56, 62, 73 and 78 ask nothing of the object
  }
}
