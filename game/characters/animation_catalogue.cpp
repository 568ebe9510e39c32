/*
 * Fills a global map from text keys to animation ids and answers lookups in it.
 * buildAnimationCatalogue copies a constant table into AnimationCatalogue, findAnimation searches
 * the map, and freeAnimationCatalogue empties it. The lookup does not build anything itself, so
 * the build has to run before the first search and again after a free. The entries carry ids;
 * nothing here loads an animation.
 */
#include "game/characters/animation_catalogue.h"

#include "content/asset_ids.h"

using namespace Ko;

// Empty until buildAnimationCatalogue runs. The map owns its entries, and findAnimation hands out
// pointers to them, so such a pointer must not be used after freeAnimationCatalogue.
Map<String, AnimationEntry> AnimationCatalogue;

// Can run again without adding entries: each key finds its existing entry, which gets the same
// values once more. Entries under keys that are not in the table are left alone, since the map is
// not cleared first.
void buildAnimationCatalogue() {
  namespace A = AssetIds::Animation;
  // One line of the table. The table is static, so it is set up on the first call and kept for
  // later ones.
  struct Row {
    // Points to a string literal, which lasts as long as the program, so the row owns no text. The
    // key is separate from the constant's name and can differ from it: "M_01.Flirt" goes with
    // anim_M_01_Flirt, because an identifier cannot hold a dot. Changing a key here changes what
    // findAnimation has to be asked for.
    const Char *key;
    UID id;
  };
  // Two keys come twice; the surprise keeps its id, the warming hands take their second one.
  static const Row rows[] = {
      {u"yelling", A::anim_yelling},
      {u"beg", A::anim_beg},
      {u"shake", A::anim_shake},
      {u"whatever", A::anim_whatever},
      {u"coverFace", A::anim_coverFace},
      {u"idleNails", A::anim_idleNails},
      {u"nosePlay", A::anim_nosePlay},
      {u"scrub", A::anim_scrub},
      {u"prepareFoodTable", A::anim_prepareFoodTable},
      {u"prepareFoodPot", A::anim_prepareFoodPot},
      {u"prepareFoodStove", A::anim_prepareFoodStove},
      {u"sad1", A::anim_sad1},
      {u"sad2", A::anim_sad2},
      {u"sad3", A::anim_sad3},
      {u"F_Spindance", A::anim_F_Spindance},
      {u"F_StandAnger", A::anim_F_StandAnger},
      {u"F_Stand_HairTakingDown", A::anim_F_Stand_HairTakingDown},
      {u"F_biciemlotem", A::anim_F_biciemlotem},
      {u"F_ByciePchnietym", A::anim_F_ByciePchnietym},
      {u"F_Kibicowanie", A::anim_F_Kibicowanie},
      {u"F_Zalotna_Postawa", A::anim_F_Zalotna_Postawa},
      {u"F_Common_Stand_SmellingNice_Var01", A::anim_F_Common_Stand_SmellingNice_Var01},
      {u"F_Common_Stand_Suprise_Var01", A::anim_F_Common_Stand_Suprise_Var01},
      {u"F_Common_Stand_Suprise_Var01", A::anim_F_Common_Stand_Suprise_Var01},
      {u"F_Pogryziony", A::anim_F_Pogryziony},
      {u"F_Anger", A::anim_F_Anger},
      {u"F_LookingAround_Var01", A::anim_F_LookingAround_Var01},
      {u"F_Common_Stand_Innocence_Var01", A::anim_F_Common_Stand_Innocence_Var01},
      {u"F_Common_Stand_Idle_Sawing_Var01", A::anim_F_Common_Stand_Idle_Sawing_Var01},
      {u"F_Kichanie", A::anim_F_Kichanie},
      {u"F_Pisanie", A::anim_F_Pisanie},
      {u"F_Uklon", A::anim_F_Uklon},
      {u"F_Common_Stand_Mrrr_Var01", A::anim_F_Common_Stand_Mrrr_Var01},
      {u"F_Common_Stand_Idle_LookingAround_Var01", A::anim_F_Common_Stand_Idle_LookingAround_Var01},
      {u"F_01_Kibicowanie", A::anim_F_01_Kibicowanie},
      {u"F_01_TaniecKurtyzany", A::anim_F_01_TaniecKurtyzany},
      {u"F_Common_Stand_PerfumeUsing_Var01", A::anim_F_Common_Stand_PerfumeUsing_Var01},
      {u"F_01_Kaszel", A::anim_F_01_Kaszel},
      {u"F_DrinkingBeer", A::anim_F_DrinkingBeer},
      {u"F_KnockedOut1", A::anim_F_KnockedOut1},
      {u"F_PassOutOnTable", A::anim_F_PassOutOnTable},
      {u"F_MassageReceive", A::anim_F_MassageReceive},
      {u"F_Massage", A::anim_F_Massage},
      {u"F_01_Rozpacz", A::anim_F_01_Rozpacz},
      {u"F_Common_Stand_LaughterOfLady_Var01", A::anim_F_Common_Stand_LaughterOfLady_Var01},
      {u"F_01_GrawKarty", A::anim_F_01_GrawKarty},
      {u"F_Generic01_GrawKosci", A::anim_F_Generic01_GrawKosci},
      {u"F_Common_Stand_HairTakingDown_Var01", A::anim_F_Common_Stand_HairTakingDown_Var01},
      {u"F_GetOutOfBed", A::anim_F_GetOutOfBed},
      {u"F_GoToBed", A::anim_F_GoToBed},
      {u"F_Anim_Walk01", A::anim_F_Anim_Walk01},
      {u"M_Common_Dance_Move_Var03", A::anim_M_Common_Dance_Move_Var03},
      {u"M_Common_Stand_WarmingHands_Var01", A::anim_M_Common_Stand_WarmingHands_Var01},
      {u"M_Common_Stand_WarmingHands_Var01", A::anim_M_Common_Stand_WarmingHands_Var01_again},
      {u"M_A_Servant_Stand_Idle_BigHammering_V", A::anim_M_A_Servant_Stand_Idle_BigHammering_V},
      {u"M_TaniecKurtyzany", A::anim_M_TaniecKurtyzany},
      {u"M_01.Flirt", A::anim_M_01_Flirt},
      {u"M_Common_Stand_Drunk_Swallow_Var01", A::anim_M_Common_Stand_Drunk_Swallow_Var01},
      {u"M_Common_Stand_SmellingBad_Var01", A::anim_M_Common_Stand_SmellingBad_Var01},
      {u"M_Common_Stand_Mock_DeerHorns_Var01", A::anim_M_Common_Stand_Mock_DeerHorns_Var01},
      {u"M_Common_Stand_Piing_Var01", A::anim_M_Common_Stand_Piing_Var01},
      {u"M_SlammingFists", A::anim_M_SlammingFists},
      {u"M_Running_funny_scared", A::anim_M_Running_funny_scared},
      {u"M_ReactToDamage", A::anim_M_ReactToDamage},
      {u"M_Drunk_Walk", A::anim_M_Drunk_Walk},
      {u"M_Common_Stand_Vomiting_Var02", A::anim_M_Common_Stand_Vomiting_Var02},
      {u"M_Smoking_Pipe", A::anim_M_Smoking_Pipe},
      {u"M_Common_Stand_ScratchinButt_Var0", A::anim_M_Common_Stand_ScratchinButt_Var0},
      {u"M_Common_Stand_AddingFuel_Var01", A::anim_M_Common_Stand_AddingFuel_Var01},
      {u"M_Common_Stand_FloorWashing_Var01", A::anim_M_Common_Stand_FloorWashing_Var01},
      {u"M_Common_Dance_Full_Var01", A::anim_M_Common_Dance_Full_Var01},
      {u"M_Common_Sit_Bragging_PresentingMuscles_Var01", A::anim_M_Common_Sit_Bragging_PresentingMuscles_Var01},
      {u"M_Defeat", A::anim_M_Defeat},
      {u"M_Anim_Shame_NakedRunning01", A::anim_M_Anim_Shame_NakedRunning01},
      {u"M_Generic01_GrawKarty", A::anim_M_Generic01_GrawKarty},
      {u"M_01_GrawKosci", A::anim_M_01_GrawKosci},
      {u"M__Mix_DwarfIdle", A::anim_M__Mix_DwarfIdle},
      {u"M_Mix_DizzyIdle", A::anim_M_Mix_DizzyIdle},
      {u"M_Common_Sit_BeerDrink_Toast_Var02", A::anim_M_Common_Sit_BeerDrink_Toast_Var02},
      {u"M_Common_Sit_HittingTable_Var01", A::anim_M_Common_Sit_HittingTable_Var01},
      {u"M_Common_Sit_Idle_BackScratch_Var01", A::anim_M_Common_Sit_Idle_BackScratch_Var01},
      {u"M_Common_Sit_KnifePlay_Var01", A::anim_M_Common_Sit_KnifePlay_Var01},
      {u"M_Common_Stand_Begging_Var01", A::anim_M_Common_Stand_Begging_Var01},
      {u"M_Common_TableTop_Cleaning_Var01", A::anim_M_Common_TableTop_Cleaning_Var01},
      {u"M_Servant_Stand_Gardening_Weeding_Var01", A::anim_M_Servant_Stand_Gardening_Weeding_Var01},
      {u"M_Watering", A::anim_M_Watering},
      {u"M_Generic01_Flirt_F", A::anim_M_Generic01_Flirt_F},
      {u"M_Kicking", A::anim_M_Kicking},
      {u"M__Common_Sit_Eat_Rapid_Var01", A::anim_M__Common_Sit_Eat_Rapid_Var01},
      {u"M_Common_Sit_Idle_Drunk_Vomiting_Var01", A::anim_M_Common_Sit_Idle_Drunk_Vomiting_Var01},
      {u"M_Common_Sit_Eat_ChickenLeg_Var01", A::anim_M_Common_Sit_Eat_ChickenLeg_Var01},
      {u"M_Common_Sit_Eat_Soup_Var02", A::anim_M_Common_Sit_Eat_Soup_Var02},
      {u"M_Common_Stand_CleaningMug_Var01", A::anim_M_Common_Stand_CleaningMug_Var01},
      {u"M_Bard_Anim_Bowing_01", A::anim_M_Bard_Anim_Bowing_01},
      {u"M_Leaning", A::anim_M_Leaning},
      {u"M_Cook_TableTop_Stove_SoupSpicing", A::anim_M_Cook_TableTop_Stove_SoupSpicing},
      {u"M_Common_Sit_Idle_Ease_Var01", A::anim_M_Common_Sit_Idle_Ease_Var01},
      {u"M_Common_Sit_Idle_SplitAside_Var01", A::anim_M_Common_Sit_Idle_SplitAside_Var01},
      {u"M_Injured_Walk", A::anim_M_Injured_Walk}};
  // Goes from top to bottom, and this order decides repeated keys, because a later row overwrites
  // an earlier one. For "M_Common_Stand_WarmingHands_Var01" the first row creates the entry with
  // its id, then the second finds that entry and puts the id ending in _again in its place.
  // Swapping the two rows would change the animation that the key gives.
  for (const Row &r : rows) {
    // Built once per row and used three times: for the lookup, the key field and the name field.
    const String key(r.key);
    // A repeated key returns the entry made before, so the map ends up with fewer entries than the
    // table has rows. The pointer is used only until the end of this pass, before the next call
    // can add another entry.
    AnimationEntry *e = AnimationCatalogue.getOrCreate(key);
    e->key = key;
    // The name is the key itself for each row, so an entry can be identified by either field.
    e->name = key;
    // Assigned without asking whether the entry is new; this is what lets the last row of a
    // repeated key win.
    e->animationId = r.id;
  }
}

// Drops the entries, so pointers obtained from findAnimation end here. A later
// buildAnimationCatalogue fills the map again from the same static table.
void freeAnimationCatalogue() { AnimationCatalogue.freeAll(); }

// Uses find and not getOrCreate, so asking for an unknown key leaves the map unchanged. The caller
// has to test the result for null before reading the id, also when the catalogue has not been
// built yet. The entry stays the map's property and is const to the caller.
const AnimationEntry *findAnimation(const String &key) { return AnimationCatalogue.find(key); }
