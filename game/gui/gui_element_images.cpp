/*
 * Maps the key of a button to the asset ids of its pictures for the normal, lit, on and disabled
 * states, with a text style and a wrap flag. The data sits in one constant table, and
 * initGuiElementAssets copies it row by row into the global map. Lookups go through the same get
 * that the copying uses, which makes an entry for a key it has not met. The copying therefore has
 * to run before the pictures are needed; until then an entry carries its key but nothing from the
 * table.
 */
#include "game/gui/gui_element_images.h"

#include "content/asset_ids.h"

using namespace Ko;

// The one shared map. Its constructor does not read the table, so code that runs during static
// initialisation finds no pictures here; they arrive with the call of initGuiElementAssets.
GuiElementImages guiElementImages;

// Finds the entry of a key or makes one, so the caller gets a reference and has no null to test.
// The price is that a misspelled key is not reported: asking for "#hom" adds a new entry with that
// key and none of the table's ids, and the entry stays in the map. Whoever needs to know whether a
// key is really in the table cannot tell it from the success of this call.
GuiElementEntry &GuiElementImages::get(const String &key) {
  GuiElementEntry *e = map.getOrCreate(key);
  // An entry just made has no key of its own yet, so it is stored here on the first request; later
  // requests find it set and leave it alone. This keeps the key readable from the entry itself,
  // without the map.
  if (!e->key.is()) e->key = key;
  return *e;
}

namespace {
namespace I = AssetIds::Image;
namespace S = AssetIds::TextStyle;

// One row of the table. The rows are written by position, so the order of these fields is part of
// the data: moving a field, or adding one anywhere but at the end, changes what each row below
// means. A new field at the end is zero or empty in rows that do not give it, and
// initGuiElementAssets must copy it too.
struct Fill {
  // Keys starting with # go with the button_ ids and those without it with the button_label_ ids.
  // The mark is part of the key: "#Options" and "Options" are two entries with different pictures,
  // as are "#openClose" and "openClose". A key may also be spelled unlike its id, as "Save Game"
  // is with SaveGame, so it has to be copied from the row and not derived from the asset's name.
  const Char *key;
  // All five have the same type, so the compiler accepts two of them swapped; check a new row
  // against this order by eye. UID() stands where a row names no asset: "#play" has no disabled
  // picture, "#economy" neither a lit nor a disabled one, and "answer" no normal one. Only
  // "openClose" and "answer" name a text style. Code reading an entry must be ready for a state
  // without a picture.
  UID normal, lit, on, disabled, textStyle;
  // Set in every row but "openClose", which has 0. As the last field it would silently become 0 if
  // a new row left it out, so it needs to be written each time.
  Byte wrap;
};
// Keys with two ids the same (openClose, answer) show one image while lit and while on.
const Fill Fills[] = {
    {u"#home", I::button_home_normal, I::button_home_lit, I::button_home_on, I::button_home_disabled, UID(), 1},
    {u"#map", I::button_map_normal, I::button_map_lit, I::button_map_on, I::button_map_disabled, UID(), 1},
    {u"#note", I::button_note_normal, I::button_note_lit, I::button_note_on, I::button_note_disabled, UID(), 1},
    {u"#buy", I::button_buy_normal, I::button_buy_lit, I::button_buy_on, I::button_buy_disabled, UID(), 1},
    {u"#build", I::button_build_normal, I::button_build_lit, I::button_build_on, I::button_build_disabled, UID(), 1},
    {u"#dev", I::button_dev_normal, I::button_dev_lit, I::button_dev_on, UID(), UID(), 1},
    {u"#workers", I::button_workers_normal, I::button_workers_lit, I::button_workers_on, I::button_workers_disabled, UID(), 1},
    {u"#stock", I::button_stock_normal, I::button_stock_lit, I::button_stock_on, I::button_stock_disabled, UID(), 1},
    {u"#services", I::button_services_normal, I::button_services_lit, I::button_services_on, I::button_services_disabled, UID(), 1},
    {u"#gossip", I::button_gossip_normal, I::button_gossip_lit, I::button_gossip_on, I::button_gossip_disabled, UID(), 1},
    {u"#stats", I::button_stats_normal, I::button_stats_lit, I::button_stats_on, I::button_stats_disabled, UID(), 1},
    {u"#cookbook", I::button_cookbook_normal, I::button_cookbook_lit, I::button_cookbook_on, I::button_cookbook_disabled, UID(), 1},
    {u"#Options", I::button_Options_normal, I::button_Options_lit, I::button_Options_on, I::button_Options_disabled, UID(), 1},
    {u"#Lock", I::button_Lock_normal, I::button_Lock_lit, I::button_Lock_on, I::button_Lock_disabled, UID(), 1},
    {u"#play", I::button_play_normal, I::button_play_lit, I::button_play_on, UID(), UID(), 1},
    {u"#openSub", I::button_openSub_normal, I::button_openSub_lit, I::button_openSub_on, UID(), UID(), 1},
    {u"#stop", I::button_stop_normal, I::button_stop_lit, I::button_stop_on, UID(), UID(), 1},
    {u"#fast", I::button_fast_normal, I::button_fast_lit, I::button_fast_on, UID(), UID(), 1},
    {u"#vfast", I::button_vfast_normal, I::button_vfast_lit, I::button_vfast_on, UID(), UID(), 1},
    {u"#LevelUp", I::button_LevelUp_normal, I::button_LevelUp_lit, I::button_LevelUp_on, I::button_LevelUp_disabled, UID(), 1},
    {u"#LevelDown", I::button_LevelDown_normal, I::button_LevelDown_lit, I::button_LevelDown_on, I::button_LevelDown_disabled, UID(), 1},
    {u"#openClose", I::button_openClose_normal, I::button_openClose_lit, I::button_openClose_on, UID(), UID(), 1},
    {u"Campaign", I::button_label_Campaign_normal, I::button_label_Campaign_lit, I::button_label_Campaign_on, UID(), UID(), 1},
    {u"Resume", I::button_label_Resume_normal, I::button_label_Resume_lit, I::button_label_Resume_on, UID(), UID(), 1},
    {u"Sandbox", I::button_label_Sandbox_normal, I::button_label_Sandbox_lit, I::button_label_Sandbox_on, UID(), UID(), 1},
    {u"Scenarios", I::button_label_Scenarios_normal, I::button_label_Scenarios_lit, I::button_label_Scenarios_on, UID(), UID(), 1},
    {u"Save Game", I::button_label_SaveGame_normal, I::button_label_SaveGame_lit, I::button_label_SaveGame_on, UID(), UID(), 1},
    {u"Load Game", I::button_label_LoadGame_normal, I::button_label_LoadGame_lit, I::button_label_LoadGame_on, UID(), UID(), 1},
    {u"openClose", I::button_label_openClose_normal, I::button_label_openClose_litOn, I::button_label_openClose_litOn, UID(), S::button_label_openClose, 0},
    {u"Options", I::button_label_Options_normal, I::button_label_Options_lit, I::button_label_Options_on, UID(), UID(), 1},
    {u"Main Menu", I::button_label_MainMenu_normal, I::button_label_MainMenu_lit, I::button_label_MainMenu_on, UID(), UID(), 1},
    {u"Exit", I::button_label_Exit_normal, I::button_label_Exit_lit, I::button_label_Exit_on, UID(), UID(), 1},
    {u"Credits", I::button_label_Credits_normal, I::button_label_Credits_lit, I::button_label_Credits_on, UID(), UID(), 1},
    {u"Media", I::button_label_Media_normal, I::button_label_Media_lit, I::button_label_Media_on, UID(), UID(), 1},
    {u"#servant", I::button_servant_normal, I::button_servant_lit, I::button_servant_on, I::button_servant_disabled, UID(), 1},
    {u"#helper", I::button_helper_normal, I::button_helper_lit, I::button_helper_on, I::button_helper_disabled, UID(), 1},
    {u"#cook", I::button_cook_normal, I::button_cook_lit, I::button_cook_on, I::button_cook_disabled, UID(), 1},
    {u"#guard", I::button_guard_normal, I::button_guard_lit, I::button_guard_on, I::button_guard_disabled, UID(), 1},
    {u"#crupier", I::button_crupier_normal, I::button_crupier_lit, I::button_crupier_on, I::button_crupier_disabled, UID(), 1},
    {u"#hire", I::button_hire_normal, I::button_hire_lit, I::button_hire_on, I::button_hire_disabled, UID(), 1},
    {u"#back", I::button_back_normal, I::button_back_lit, I::button_back_on, UID(), UID(), 1},
    {u"#workerDetails", I::button_workerDetails_normal, I::button_workerDetails_lit, I::button_workerDetails_on, UID(), UID(), 1},
    {u"#workerFind", I::button_workerFind_normal, I::button_workerFind_lit, I::button_workerFind_on, UID(), UID(), 1},
    {u"#rooms", I::button_rooms_normal, I::button_rooms_lit, I::button_rooms_on, UID(), UID(), 1},
    {u"#walls", I::button_walls_normal, I::button_walls_lit, I::button_walls_on, UID(), UID(), 1},
    {u"#floors", I::button_floors_normal, I::button_floors_lit, I::button_floors_on, UID(), UID(), 1},
    {u"#stairs", I::button_stairs_normal, I::button_stairs_lit, I::button_stairs_on, UID(), UID(), 1},
    {u"#doors", I::button_doors_normal, I::button_doors_lit, I::button_doors_on, UID(), UID(), 1},
    {u"#windows", I::button_windows_normal, I::button_windows_lit, I::button_windows_on, UID(), UID(), 1},
    {u"#remove", I::button_remove_normal, I::button_remove_lit, I::button_remove_on, I::button_remove_disabled, UID(), 1},
    {u"#all", I::button_all_normal, I::button_all_lit, I::button_all_on, I::button_all_disabled, UID(), 1},
    {u"#main", I::button_main_normal, I::button_main_lit, I::button_main_on, I::button_main_disabled, UID(), 1},
    {u"#deco", I::button_deco_normal, I::button_deco_lit, I::button_deco_on, I::button_deco_disabled, UID(), 1},
    {u"#faci", I::button_faci_normal, I::button_faci_lit, I::button_faci_on, I::button_faci_disabled, UID(), 1},
    {u"#outside", I::button_outside_normal, I::button_outside_lit, I::button_outside_on, I::button_outside_disabled, UID(), 1},
    {u"#sleeproom", I::button_sleeproom_normal, I::button_sleeproom_lit, I::button_sleeproom_on, I::button_sleeproom_disabled, UID(), 1},
    {u"#economy", I::button_economy_normal, UID(), I::button_economy_on, UID(), UID(), 1},
    {u"#opinions", I::button_opinions_normal, UID(), I::button_opinions_on, UID(), UID(), 1},
    {u"#lore", I::button_lore_normal, UID(), I::button_lore_on, UID(), UID(), 1},
    {u"answer", UID(), I::button_label_answer_litOn, I::button_label_answer_litOn, UID(), S::button_label_answer, 1},
    {u"#yes", I::button_yes_normal, I::button_yes_lit, I::button_yes_on, I::button_yes_disabled, UID(), 1},
    {u"#serviceMenu", I::button_serviceMenu_normal, I::button_serviceMenu_lit, I::button_serviceMenu_on, I::button_serviceMenu_disabled, UID(), 1},
    {u"#serviceRoom", I::button_serviceRoom_normal, I::button_serviceRoom_lit, I::button_serviceRoom_on, I::button_serviceRoom_disabled, UID(), 1},
    {u"#serviceGames", I::button_serviceGames_normal, I::button_serviceGames_lit, I::button_serviceGames_on, I::button_serviceGames_disabled, UID(), 1},
    {u"#serviceProduction", I::button_serviceProduction_normal, I::button_serviceProduction_lit, I::button_serviceProduction_on, I::button_serviceProduction_disabled, UID(), 1},
    {u"#loan", I::button_loan_normal, I::button_loan_lit, I::button_loan_on, I::button_loan_disabled, UID(), 1},
    {u"#info", I::button_info_normal, I::button_info_lit, I::button_info_on, I::button_info_disabled, UID(), 1},
    {u"#tow", I::button_tow_normal, I::button_tow_lit, I::button_tow_on, I::button_tow_disabled, UID(), 1},
    {u"#tra", I::button_tra_normal, I::button_tra_lit, I::button_tra_on, I::button_tra_disabled, UID(), 1},
    {u"#out", I::button_out_normal, I::button_out_lit, I::button_out_on, I::button_out_disabled, UID(), 1},
    {u"#dis", I::button_dis_normal, I::button_dis_lit, I::button_dis_on, I::button_dis_disabled, UID(), 1},
    {u"#nob", I::button_nob_normal, I::button_nob_lit, I::button_nob_on, I::button_nob_disabled, UID(), 1},
    {u"#mapFilter1", I::button_mapFilter1_normal, I::button_mapFilter1_lit, I::button_mapFilter1_on, I::button_mapFilter1_disabled, UID(), 1},
    {u"#mapFilter2", I::button_mapFilter2_normal, I::button_mapFilter2_lit, I::button_mapFilter2_on, I::button_mapFilter2_disabled, UID(), 1},
    {u"#mapFilter3", I::button_mapFilter3_normal, I::button_mapFilter3_lit, I::button_mapFilter3_on, I::button_mapFilter3_disabled, UID(), 1},
    {u"#workerLevelUp", I::button_workerLevelUp_normal, I::button_workerLevelUp_lit, I::button_workerLevelUp_on, I::button_workerLevelUp_disabled, UID(), 1},
    {u"#workerSick", I::button_workerSick_normal, I::button_workerSick_lit, I::button_workerSick_on, I::button_workerSick_disabled, UID(), 1},
    {u"#workerAbout", I::button_workerAbout_normal, I::button_workerAbout_lit, I::button_workerAbout_on, I::button_workerAbout_disabled, UID(), 1},
    {u"#workerDuties", I::button_workerDuties_normal, I::button_workerDuties_lit, I::button_workerDuties_on, I::button_workerDuties_disabled, UID(), 1},
    {u"#Shift1", I::button_Shift1_normal, I::button_Shift1_lit, I::button_Shift1_on, UID(), UID(), 1},
    {u"#Shift2", I::button_Shift2_normal, I::button_Shift2_lit, I::button_Shift2_on, UID(), UID(), 1},
    {u"#Shift3", I::button_Shift3_normal, I::button_Shift3_lit, I::button_Shift3_on, UID(), UID(), 1},
    {u"#addToShoplist", I::button_addToShoplist_normal, I::button_addToShoplist_lit, I::button_addToShoplist_on, I::button_addToShoplist_disabled, UID(), 1},
    {u"#recipeFilterShop", I::button_recipeFilterShop_normal, I::button_recipeFilterShop_lit, I::button_recipeFilterShop_on, I::button_recipeFilterShop_disabled, UID(), 1},
    {u"#roomAbout", I::button_roomAbout_normal, I::button_roomAbout_lit, I::button_roomAbout_on, I::button_roomAbout_disabled, UID(), 1},
    {u"#roomFind", I::button_roomFind_normal, I::button_roomFind_lit, I::button_roomFind_on, I::button_roomFind_disabled, UID(), 1},
    {u"#resourcesWatch", I::button_resourcesWatch_normal, I::button_resourcesWatch_lit, I::button_resourcesWatch_on, I::button_resourcesWatch_disabled, UID(), 1},
    {u"#guestsDetails", I::button_guestsDetails_normal, I::button_guestsDetails_lit, I::button_guestsDetails_on, I::button_guestsDetails_disabled, UID(), 1},
    {u"#guestsFind", I::button_guestsFind_normal, I::button_guestsFind_lit, I::button_guestsFind_on, I::button_guestsFind_disabled, UID(), 1},
    {u"#mainFB", I::button_mainFB_normal, I::button_mainFB_lit, I::button_mainFB_on, I::button_mainFB_disabled, UID(), 1},
    {u"#mainYT", I::button_mainYT_normal, I::button_mainYT_lit, I::button_mainYT_on, I::button_mainYT_disabled, UID(), 1},
    {u"#mainDS", I::button_mainDS_normal, I::button_mainDS_lit, I::button_mainDS_on, I::button_mainDS_disabled, UID(), 1},
    {u"#mainTW", I::button_mainTW_normal, I::button_mainTW_lit, I::button_mainTW_on, I::button_mainTW_disabled, UID(), 1},
    {u"#not1", I::button_not1_normal, I::button_not1_lit, I::button_not1_on, I::button_not1_disabled, UID(), 1},
    {u"#not2", I::button_not2_normal, I::button_not2_lit, I::button_not2_on, I::button_not2_disabled, UID(), 1},
    {u"#not3", I::button_not3_normal, I::button_not3_lit, I::button_not3_on, I::button_not3_disabled, UID(), 1},
    {u"#not4", I::button_not4_normal, I::button_not4_lit, I::button_not4_on, I::button_not4_disabled, UID(), 1},
    {u"#not5", I::button_not5_normal, I::button_not5_lit, I::button_not5_on, I::button_not5_disabled, UID(), 1},
    {u"#tavern", I::button_tavern_normal, I::button_tavern_lit, I::button_tavern_on, I::button_tavern_disabled, UID(), 1},
    {u"#recipeAdd", I::button_recipeAdd_normal, I::button_recipeAdd_lit, I::button_recipeAdd_on, I::button_recipeAdd_disabled, UID(), 1},
    {u"#recipeRemove", I::button_recipeRemove_normal, I::button_recipeRemove_lit, I::button_recipeRemove_on, I::button_recipeRemove_disabled, UID(), 1},
    {u"#notificationBut", I::button_notificationBut_normal, I::button_notificationBut_lit, I::button_notificationBut_on, I::button_notificationBut_disabled, UID(), 1},
};
}  // namespace

// Fills the shared map from the table. It can run again without harm, since each row finds the
// entry made before and writes the same values into it. For "#play" it gets or makes the entry,
// stores the normal, lit and on ids, leaves disabled and the text style as UID() and sets wrap to
// 1. A button is added by giving it a row above; nothing here depends on the number of rows.
void initGuiElementAssets() {
  for (const Fill &f : Fills) {
    // The entry is changed in place through a reference, so one that was requested before this ran
    // is completed rather than replaced. If two rows had the same key they would share this entry
    // and the later row would win in all fields, without a warning, so keys must stay unique.
    GuiElementEntry &e = guiElementImages.get(f.key);
    e.normal = f.normal;
    e.lit = f.lit;
    e.on = f.on;
    // Absent ids are copied as well as present ones. After this loop an entry matches its row
    // completely, and a value set earlier for a state the row leaves out does not survive.
    e.disabled = f.disabled;
    e.textStyle = f.textStyle;
    e.wrap = f.wrap;
  }
}
