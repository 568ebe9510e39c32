// The groups who visit the tavern: five ordinary ones that arrive by chance, of which only the
// distressed are open at the start, and nine that only scripts bring.
#include <initializer_list>

#include "game/ai/requirements.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/base/game_hooks.h"
#include "game/characters/guest.h"
#include "game/characters/portal.h"
#include "game/base/save_rows.h"

using namespace Ko;

namespace {
// One row of start values per group, copied into its SocialGroup. A maleShare of 1.1 goes with an
// empty female outfit list and 0.0 with an empty male one, while the shares in between belong to
// groups with outfits for both sides, so a changed share needs a look at the group's row in
// Outfits.
struct GroupRow {
  const Char *key;
  Flt favor;
  Byte locked, special;
  Int budgetMin, budgetMax;
  Flt tipFactor, maleShare;
};

// The position of a row carries meaning: createSocialGroups uses the same index for Outfits, takes
// rows 0 to 4 as columns of Needs and Likes, and gives rows 5 to 8 the shared sixth need column. A
// group inserted in the middle shifts all of these, so a new scripted group without needs belongs
// at the end.
const GroupRow Groups[] = {
    {u"Distressed", 50, 0, 0, 20, 100, 0.5f, 0.65f}, {u"Townfolks", 15, 1, 0, 35, 250, 2.0f, 0.65f},
    {u"Travelers", 15, 1, 0, 15, 150, 1.5f, 0.65f},  {u"Nobles", 5, 1, 0, 50, 350, 3.0f, 0.65f},
    {u"Outlaws", 15, 1, 0, 15, 150, 1.0f, 0.65f},    {u"Soldiers", 10, 1, 1, 15, 150, 2.0f, 1.1f},
    {u"SoldiersS", 10, 1, 1, 15, 150, 2.0f, 1.1f},   {u"SoldiersY", 10, 1, 1, 15, 150, 2.0f, 1.1f},
    {u"SoldiersU", 10, 1, 1, 15, 150, 2.0f, 1.1f},   {u"Aviary", 10, 1, 1, 0, 0, 1.0f, 0.7f},
    {u"Couriers", 10, 1, 1, 0, 0, 1.0f, 0.0f},       {u"Knights", 10, 1, 1, 0, 0, 1.0f, 1.1f},
    {u"Seers", 10, 1, 1, 0, 0, 1.0f, 0.0f},          {u"Gildebones", 10, 1, 1, 0, 0, 1.0f, 1.1f},
};

// Per arrival need: the weights of the distressed, townsfolk, travelers, nobles, outlaws and the
// four soldier groups; a negative weight leaves the need out.
struct NeedRow {
  const Char *need;
  Flt weight[6];
};
// The weights count only relative to each other. The distressed column adds up to 352.4, so Drink
// with 120 comes up in about 34 percent of the draws while every need is active and no tavern
// factor changes a weight. Steal has -1 for the nobles, who get no such need here.
const NeedRow Needs[] = {
    {u"Eat", {40, 60, 60, 50, 50, 10}},        {u"Drink", {120, 120, 130, 100, 140, 120}},
    {u"Smoke", {20, 20, 20, 20, 20, 30}},      {u"Sleep", {55, 55, 85, 45, 50, 5}},
    {u"Fun", {30, 30, 20, 10, 30, 30}},        {u"Talk", {20, 20, 20, 20, 20, 20}},
    {u"Fight", {0.4f, 0.3f, 0.4f, 0.2f, 1, 0.5f}}, {u"Gamble", {25, 25, 30, 20, 50, 25}},
    {u"Eat_Sweet", {10, 10, 10, 30, 10, 10}},  {u"Love", {10, 10, 10, 10, 10, 10}},
    {u"Toilet", {20, 20, 20, 20, 20, 30}},     {u"Steal", {2, 1, 2, -1, 4, 1}},
};

// Per opinion key, indifference and value for the five ordinary groups; an indifference below 0
// means the group has no such like.
struct LikeRow {
  const Char *key;
  Flt cell[5][2];
};
// A negative number fails the test in createSocialGroups, so no entry is made and the value beside
// it is not read. Zero would not do, since it is a valid indifference: no member ignores the
// matter.
constexpr Flt None = -1;
// Each cell holds the indifference in percent and then the value. For highPrices, a distressed
// guest ignores the matter 90 percent of the time and otherwise loses 10, while a noble ignores it
// only 10 percent of the time but loses just 5.
const LikeRow Likes[] = {
    {u"highPrices", {{90, -10}, {60, -10}, {60, -10}, {10, -5}, {60, -10}}},
    {u"lowPrices", {{80, 10}, {60, 10}, {50, 10}, {10, 5}, {60, 10}}},
    {u"staffBad", {{10, -5}, {70, -10}, {20, -10}, {60, -15}, {70, -10}}},
    {u"staffGood", {{20, 10}, {20, 10}, {30, 10}, {50, 10}, {20, 10}}},
    {u"longWaiting", {{10, -5}, {70, -10}, {10, -5}, {60, -5}, {70, -10}}},
    {u"stains", {{10, -5}, {10, -10}, {None, 0}, {None, 0}, {None, 0}}},
    {u"foodQualityGood", {{20, 10}, {30, 10}, {20, 10}, {40, 10}, {30, 10}}},
    {u"foodQualityBad", {{20, -5}, {70, -10}, {20, -10}, {90, -10}, {40, -10}}},
    {u"poorRoom", {{10, 1}, {10, -5}, {None, 0}, {60, -10}, {10, -10}}},
    {u"richRoom", {{None, 0}, {20, 10}, {20, 10}, {70, 5}, {30, 10}}},
    {u"likeStyle", {{60, 10}, {40, 10}, {50, 10}, {30, 10}, {50, 10}}},
    {u"dislikeStyle", {{5, -5}, {20, -10}, {20, -5}, {70, -5}, {15, -5}}},
    {u"cleaness", {{10, 5}, {30, 5}, {30, 10}, {80, 5}, {10, 5}}},
    {u"dirtness", {{30, -3}, {50, -10}, {30, -5}, {80, -10}, {10, -5}}},
    {u"favoriteFood", {{5, 10}, {6, 10}, {5, 10}, {7, 10}, {6, 10}}},
    {u"noFavoriteFood", {{50, -8}, {50, -10}, {50, -10}, {50, -10}, {50, -10}}},
    {u"badMenu", {{None, 0}, {50, -10}, {None, 0}, {None, 0}, {None, 0}}},
    {u"noGambling", {{10, -5}, {10, -5}, {20, -5}, {10, -5}, {60, -15}}},
    {u"noBeds", {{10, -10}, {10, -10}, {90, -15}, {10, -10}, {10, -5}}},
    {u"darkRoom", {{50, -5}, {50, -10}, {50, -10}, {50, -10}, {10, 5}}},
    {u"noDrinks", {{10, -10}, {None, 0}, {None, 0}, {None, 0}, {None, 0}}},
    {u"noDrink", {{None, 0}, {80, -5}, {None, 0}, {None, 0}, {None, 0}}},
    {u"noFood", {{10, -10}, {80, -5}, {None, 0}, {None, 0}, {None, 0}}},
    {u"noMusic", {{10, -10}, {None, 0}, {None, 0}, {None, 0}, {None, 0}}},
    {u"rats", {{50, -5}, {55, -5}, {40, -5}, {70, -10}, {50, -5}}},
    {u"noToilet", {{5, -2}, {45, -5}, {25, -5}, {95, -5}, {15, -5}}},
};

// One side's outfits: part flags, variants, the outfits that carry their own head (bit i for
// the i-th) and the weights (10 when none are given).
struct OutfitList {
  std::initializer_list<Int> parts;
  std::initializer_list<Int> variants;  // one value for all, or one per outfit
  // 0b10000001 gives the first and the eighth outfit their own head.
  UInt ownHead;
  std::initializer_list<Flt> weights;
};
struct OutfitRow {
  const Char *key;
  OutfitList male, female;
  UID maleLook, femaleLook;  // the object assets whose meshes the group's men and women wear
};
// The rows stand in the order of Groups, and the position alone ties the two tables together; the
// key here is not compared. An empty list leaves that side without outfits. SoldiersY uses every
// column: four outfits, the second with 0 variants, the first and third with their own head, and
// weights that add up to 30, so the first stands for a third.
const OutfitRow Outfits[] = {
    {u"Distressed", {{64, 32, 64, 32, 64, 32, 576, 32}, {3}, 0b10000001u, {}},
     {{32, 32, 64, 64, 64, 32, 32, 64}, {4}, 0u, {}}, AssetIds::Object::guest_outfit_Distressed_male, AssetIds::Object::guest_outfit_Distressed_female},
    {u"Townfolks", {{64, 32, 64, 64, 64, 64, 64, 64}, {5}, 0xFFu, {}},
     {{64, 64, 4160, 64, 4160, 32, 32, 32}, {5}, 0b11000101u, {}}, AssetIds::Object::guest_outfit_Townfolks_male, AssetIds::Object::guest_outfit_Townfolks_female},
    {u"Travelers", {{64, 64, 64, 64, 64, 96}, {4}, 0b100010u, {}}, {{64, 64, 64, 64}, {4}, 0b1u, {}}, AssetIds::Object::guest_outfit_Travelers_male, AssetIds::Object::guest_outfit_Travelers_female},
    {u"Nobles", {{64, 64, 64, 64, 64, 64}, {6}, 0b1111u, {}}, {{32, 64, 4160, 64, 64}, {6}, 0b111u, {}}, AssetIds::Object::guest_outfit_Nobles_male, AssetIds::Object::guest_outfit_Nobles_female},
    {u"Outlaws", {{224, 224, 64, 64, 64, 176}, {4}, 0b111u, {}}, {{64, 64, 64, 64}, {4}, 0b11u, {}}, AssetIds::Object::guest_outfit_Outlaws_male, AssetIds::Object::guest_outfit_Outlaws_female},
    {u"Soldiers", {{0}, {1}, 0b1u, {}}, {{}, {}, 0u, {}}, AssetIds::Object::guest_outfit_Soldiers_male, AssetIds::Object::guest_outfit_Soldiers_female},
    {u"SoldiersS", {{0}, {1}, 0b1u, {}}, {{}, {}, 0u, {}}, AssetIds::Object::guest_outfit_SoldiersS_male, AssetIds::Object::guest_outfit_SoldiersS_female},
    {u"SoldiersY", {{0, 0, 0, 0}, {1, 0, 1, 1}, 0b101u, {10, 5, 10, 5}}, {{}, {}, 0u, {}}, AssetIds::Object::guest_outfit_SoldiersY_male, AssetIds::Object::guest_outfit_SoldiersY_female},
    {u"SoldiersU", {{0, 0, 0, 0, 0}, {1}, 0b10011u, {10, 10, 5, 5, 2}}, {{}, {}, 0u, {}}, AssetIds::Object::guest_outfit_SoldiersU_male, AssetIds::Object::guest_outfit_SoldiersU_female},
    {u"Aviary", {{64, 64, 64}, {4}, 0b11u, {}}, {{64}, {4}, 0b1u, {}}, AssetIds::Object::guest_outfit_Aviary_male, AssetIds::Object::guest_outfit_Aviary_female},
    {u"Couriers", {{}, {}, 0u, {}}, {{64, 64, 64, 64, 64}, {5}, 0b11u, {}}, AssetIds::Object::guest_outfit_Couriers_male, AssetIds::Object::guest_outfit_Couriers_female},
    {u"Knights", {{64, 64, 64, 64, 64, 64, 64, 64}, {8}, 0b10111110u, {}}, {{}, {}, 0u, {}}, AssetIds::Object::guest_outfit_Knights_male, AssetIds::Object::guest_outfit_Knights_female},
    {u"Seers", {{}, {}, 0u, {}}, {{32, 32, 64, 64, 64, 64}, {7, 7, 6, 6, 6, 6}, 0b110010u, {}}, AssetIds::Object::guest_outfit_Seers_male, AssetIds::Object::guest_outfit_Seers_female},
    {u"Gildebones", {{32, 32, 32, 32}, {4}, 0b1011u, {}}, {{}, {}, 0u, {}}, AssetIds::Object::guest_outfit_Gildebones_male, AssetIds::Object::guest_outfit_Gildebones_female},
};

// Every outfit of a side wears the side's look, in as many variants as its layer gives.
void FillOutfits(Memc<Outfit> &out, const OutfitList &list, const UID &look) {
  Int i = 0;
  for (Int parts : list.parts) {
    // The list is indexed without a bounds check, so unless it has exactly one value it needs one
    // per outfit. An empty variants list works only beside empty parts, where the loop body never
    // runs. Weights have no shared form and need one per outfit whenever they are given.
    const Int variants = list.variants.size() == 1 ? *list.variants.begin() : list.variants.begin()[i];
    const Flt weight = list.weights.size() ? list.weights.begin()[i] : 10;
    // Shifting by i brings the outfit's own bit to the lowest place: 0b100010 gives 1 for i = 1
    // and i = 5 and 0 for the others.
    out.New().set(look, parts, variants, (list.ownHead >> i) & 1u, weight);
    ++i;
  }
}
}  // namespace

void createSocialGroups() { createSocialGroups(scenario.socialGroups); }

void createSocialGroups(ContentMap<SocialGroup> &groups) {
  // Outfits and needs are appended below, so starting from an empty map keeps a second call from
  // doubling them.
  groups.clear();
  for (Int row = 0; row < Int(sizeof(Groups) / sizeof(Groups[0])); ++row) {
    const GroupRow &r = Groups[row];
    SocialGroup &g = *groups(String(r.key));
    g.setKey(r.key);
    g.favor = r.favor;
    g.locked = r.locked;
    g.special = r.special;
    g.budgetMin = r.budgetMin;
    g.budgetMax = r.budgetMax;
    g.tipFactor = r.tipFactor;
    g.maleShare = r.maleShare;
    FillOutfits(g.maleOutfits, Outfits[row].male, Outfits[row].maleLook);
    FillOutfits(g.femaleOutfits, Outfits[row].female, Outfits[row].femaleLook);
    // The ordinary groups come first, then the four soldier groups that share one need column.
    const Int needColumn = row < 5 ? row : (row < 9 ? 5 : -1);
    // Rows 9 to 13 have column -1 and get no needs here.
    if (needColumn >= 0)
      for (const NeedRow &n : Needs)
        if (n.weight[needColumn] >= 0) g.needs.New().set(n.need, n.weight[needColumn]);
    // Likes has five cells per row, so a later group must not index it; the scripted groups start
    // without likes.
    if (row < 5)
      for (const LikeRow &l : Likes)
        if (l.cell[row][0] >= 0) {
          LikeBase &like = *g.likes(String(l.key));
          like.key = l.key;
          like.set(l.cell[row][0], l.cell[row][1], 0);
        }
  }
}

void installSocialGroupHooks() {
  // A step that is already set stays as it is. The type of the hook picks the overload without
  // parameters, which fills the global scenario; the next hook fills the scenario its caller
  // passes in.
  if (!initSteps.createSocialGroups) initSteps.createSocialGroups = createSocialGroups;
  if (!ScenarioBuildSocialGroups) ScenarioBuildSocialGroups = [](Scenario &s) { createSocialGroups(s.socialGroups); };
  // A save names each resident by its database key.
  ResidentsRow &row = gameStateRows.residents;
  // The key is taken from the name before the load, so it is in place while r.load runs.
  if (!row.load) row.load = [](Resident &r, File &f) {
    r.key = r.name;
    return r.load(f);
  };
  // A resident already in the scenario is reused, so loading a save adds no second one under the
  // same name.
  if (!row.entry) row.entry = [](const String &name) {
    Resident *r = scenario.residents.getOrCreate(name);
    r->key = name;
    return r;
  };
  fillPortalSaveRow();
}
