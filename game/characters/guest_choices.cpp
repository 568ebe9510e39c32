// What a guest orders, what it pays and tips, and what it thinks of prices and rooms.
#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "engine/sound/sound_record.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/base/settings.h"
#include "game/base/text_keys.h"
#include "game/characters/world_shows.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "game/base/sound_bank.h"

using namespace Ko;

namespace {
// A tag counts when it is present with a value above zero, so a tag stored as 0 reads the same as
// one that is absent.
Bool HasTag(const Recipe &recipe, const Char *tag) {
  const Varible *v = recipe.tags.find(String(tag));
  return v && v->asInt() > 0;
}

// The chance a draw in [0, 100] has to beat for the group's impression; -1 when it has none.
Flt ChanceOf(const SocialGroup *group, const String &key) {
  const LikeBase *like = group ? group->likes.find(key) : nullptr;
  return like ? like->indifference : -1;
}

// Kinds 3 and 4 have no case of their own and are booked as Other, like every number outside the
// list.
Int IncomeCategory(Int orderKind) {
  switch (orderKind) {
    case 0: return IncomeKind::Food;
    case 1: return IncomeKind::Drinks;
    case 2: return IncomeKind::Rooms;
    case 5: return IncomeKind::Bath;
    default: return IncomeKind::Other;
  }
}

// A whole number in [0, 25) for each room test.
Flt RoomDraw() { return Flt(Random(25u)); }
}  // namespace

// Impressions ---------------------------------------------------------------------------------------

void Guest::addImpression(const String &key, Flt value, Bool negative) {
  // The mood is refreshed with each impression, so callers need no update of their own afterwards.
  impressions.New().set(key, String(), value, negative);
  updateMood();
}

// The short form looks up the like and records the impression under one and the same key.
Bool Guest::mayGain(const String &key, Bool negative, Flt factor) { return mayGain(key, key, negative, factor); }

// The like found under lookup supplies the chance and the value, while key is the name the
// impression is recorded under. With an indifference of 30 and a factor of 2 the draw must exceed
// 60, so roughly four tries in ten succeed. The result is true exactly when an impression was
// added, which lets callers hang a voice line on it.
Bool Guest::mayGain(const String &lookup, const String &key, Bool negative, Flt factor) {
  const SocialGroup *group = socialGroup();
  const LikeBase *like = group ? group->likes.find(lookup) : nullptr;
  // A guest without a social group, or whose group has no such like, can never gain the
  // impression.
  if (!like) return false;
  // The draw has to beat the chance: the larger the chance, the rarer the impression.
  if (!(like->indifference * factor < Random.randomFloat(100))) return false;
  addImpression(key, like->value, negative);
  return true;
}

// Ordering ------------------------------------------------------------------------------------------

Order *Guest::chooseOrder(const String &needKey, Bool &failed) {
  // The candidates below store indices into menuPositions, so the menu is refreshed before they
  // are collected and must not be rebuilt until the pick is made.
  tavernState.refreshMenu();
  String need = needKey;
  if (!need.is()) {
    // Without a key from the caller the first need in the list decides, and a guest with no usable
    // need wants to eat.
    if (needs.count() > 0 && needs[0].key.is())
      need = needs[0].key;
    else
      need = u"Eat";
  }
  const Bool eat = Equal(need, u"Eat"), sweet = Equal(need, u"Eat_Sweet"), drink = Equal(need, u"Drink"),
             drunk = Equal(need, u"Drunk");
  const Resident *r = validResident();
  const String nationKey = nation();
  const String groupKey = r ? r->socialGroup : String();

  Memx<MenuPosition> &menu = tavernState.menuPositions;
  Memc<WeightedOption> candidates;
  for (Int i = menu.count() - 1; i >= 0; --i) {
    const MenuPosition &position = menu[i];
    if (!position.available) continue;
    const Recipe *recipe = scenario.recipes.find(position.key);
    Bool wanted = false;
    if (eat) wanted = position.kind == 0;
    else if (sweet) wanted = position.kind == 0 && recipe && HasTag(*recipe, u"sweet");
    else if (drink) wanted = position.kind == 1;
    else if (drunk) wanted = position.kind == 1 && recipe && HasTag(*recipe, u"alkohol");
    if (!wanted) continue;
    // A position without a recipe weighs 10. With one, the guest's own region raises 10 to 40 and
    // being liked by its group adds 50, so the possible weights are 10, 40, 60 and 90.
    Flt weight = 10;
    if (recipe) {
      weight = Equal(recipe->region, nationKey) ? 40.0f : 10.0f;
      if (Equal(recipe->likedBy, groupKey)) weight += 50;
    }
    candidates.New().set(i, weight);
  }

  // Only the four food and drink needs can fail here. The flag is raised but never cleared in this
  // method, so the caller has to pass it in as false.
  if ((eat || sweet || drink || drunk) && !candidates.count()) {
    failed = true;
    const SocialGroup *group = socialGroup();
    if (eat) {
      soundBank.playVoice(u"VedadeL15", 35);
      // ChanceOf gives -1 for a group without this like, so such guests stay silent about missing
      // food. The drink branch below adds its chat line without that test.
      if (ChanceOf(group, String(u"noFood")) >= 0) {
        chat.add(String(u"noFood"));
        mayGain(String(u"noFood"), true);
      }
    } else if (sweet) {
      mayGain(String(u"noSweet"), true);
    } else if (drink) {
      chat.add(String(u"noDrink"));
      soundBank.playVoice(u"VedadeL14", 35);
      mayGain(String(u"noDrink"), true);
    } else {
      mayGain(String(u"noDrink"), true);
    }
    return nullptr;
  }
  // Any need outside the four collects no candidates and ends here with null and the flag
  // untouched, which tells it apart from a failed order.
  if (Equal(need, u"Sleep") || !candidates.count()) return nullptr;

  // The order lives in orderList; the guest refers to it through its order member, and the
  // returned pointer leads to that same entry.
  Order &made = orderList.New();
  made.id.makeNew();
  const Int pick = WeightedChoice::pickIndex(candidates);
  // The pick is the value stored with a candidate, which is a menu index and not a place in the
  // candidate list. A negative pick falls back to the first candidate, which exists because the
  // empty list has already returned.
  made.fromMenuPosition(menu[pick >= 0 ? pick : candidates[0].value]);
  made.guest.set(this);
  order.set(&made);
  return &made;
}

// Paying --------------------------------------------------------------------------------------------

void Guest::pay(Order &served, const Worker *worker) {
  // Only the price leaves the guest's gold; the tip further down is added to the tavern's side
  // alone.
  gold -= served.price;
  const Resident *r = validResident();
  const String groupKey = r ? r->socialGroup : String();
  tavernState.addGold(served.price, IncomeCategory(served.category), groupKey);

  Int tip = 0;
  if (tavernState.tipsUnlocked) {
    // A level of 5, a mood sum of 12.5 and quality 3 give a chance of 47.5, so rolls of 0 to 47
    // earn a tip. Without a worker the quality bonus is the whole chance.
    const Int bonus = served.quality == 3 ? 30 : served.quality == 1 ? -10 : 10;
    // The server's mood sum is fractional; the rolls are whole numbers.
    const Flt chance = (worker ? Flt(worker->level) + worker->moodSum : 0.0f) + Flt(bonus);
    if (Flt(Random(100u)) < chance) {
      // Each step cuts to whole gold. A price of 50 gives 10, a second lucky roll makes it 15, and
      // a group factor of 2 makes it 30. A price of 4 gives 0, and the text below then leaves the
      // tip out.
      tip = Int(Flt(served.price) * 0.2f);
      if (Flt(Random(100u)) < chance) tip = Int(Flt(tip) * 1.5f);
      if (const SocialGroup *group = socialGroup()) tip = Int(Flt(tip) * group->tipFactor);
      tavernState.addGold(tip, IncomeKind::Tips, groupKey);
      SoundPlay(AssetIds::Sound::guest_coin, pos(), 30, 1);
    }
  }

  String text = String(u"+") + served.price;
  if (tip) text += String(u" + ") + tip;
  const Vec at = pos();
  queueFloatingText(text, at);
  queueStrip(AssetIds::Image::guest_coinStrip, 12, 12, true, at + Vec(0, 1.5f, 0));

  const Flt p = served.valueB;
  // Values from 0.45 to 0.55 leave no impression. The like is looked up under the plain key, but
  // the impression is recorded under the text key, hence the longer form of mayGain.
  if (p < 0.45f) mayGain(String(u"lowPrice"), String(u"likes.lowPrice"_tk), false, (1.25f - p) * 2);
  else if (p > 0.55f) mayGain(String(u"highPrice"), String(u"likes.highPrice"_tk), true, (p + 0.25f) * 2);
}

// Rooms -----------------------------------------------------------------------------------------------

void Guest::enteredRoom(Int roomId) {
  // A room is judged on the first visit alone. The visit is recorded before the group is checked,
  // so a guest without a group does not judge the room on a later visit either.
  if (Int *count = roomVisits.find(roomId)) {
    ++*count;
    return;
  }
  *roomVisits.getOrCreate(roomId) = 1;
  if (!socialGroup()) return;
  if (const Room *room = Rooms.find(roomId)) judgeRoom(*room);
}

void Guest::judgeRoom(const Room &room) {
  const SocialGroup *group = socialGroup();
  if (!group) return;
  const Flt dirt = room.dirtiness();
  // The draw shifts the limit between 10 and 34. Dirt below 10 always passes, dirt of 34 or more
  // never does, and dirt of 20 passes for 14 of the 25 draws. Passing merely allows the try in
  // mayGain.
  if (dirt < RoomDraw() + 10) mayGain(String(u"cleaness"), false);
  // Here the limit lies between 65 and 89. The voice is heard only after the impression was really
  // gained, and then needs a further draw above half the group's chance.
  if (dirt > RoomDraw() + 65 && mayGain(String(u"dirtness"), true))
    if (ChanceOf(group, String(u"dirtness")) * 0.5f < Random.randomFloat(100)) soundBank.playVoice(u"VedadeL12", 60);

  // What the furniture standing in the room is worth.
  const Flt quality = room.furnitureValue();
  // Furniture value uses the same two bands as dirt, so a middling room from 34 to 65 makes
  // neither impression.
  if (quality < RoomDraw() + 10) mayGain(String(u"poorRoom"), true);
  if (quality > RoomDraw() + 65) mayGain(String(u"richRoom"), false);

  // Style is considered in about half of the judgements. A guest without a valid resident has no
  // group to match and always takes the dislike branch.
  if (Random(2u) != 0) {
    const String style = room.styleName(35);
    const Resident *r = validResident();
    if (r && Equal(style, r->socialGroup)) mayGain(String(u"likeStyle"), false);
    else mayGain(String(u"dislikeStyle"), true);
  }

  if (!room.litLights() && mayGain(String(u"darkRoom"), true))
    if (ChanceOf(group, String(u"darkRoom")) < Random.randomFloat(100)) soundBank.playVoice(u"VedadeL13", 60);
}
