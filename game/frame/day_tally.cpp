#include "game/frame/day_tally.h"

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/string.h"
#include "engine/platform/os/system_linux.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/task.h"
#include "game/base/game_clock.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/content/scenario.h"
#include "game/objects/game_object.h"
#include "game/tavern/item.h"
#include "game/tavern/prepared_dishes.h"
#include "game/tavern/recipe.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace DayTally {
namespace {
using Key = std::pair<ULong, ULong>;
Key KeyOf(const UID &id) { return {id.l[0], id.l[1]}; }

struct Taken {
  UID order;
  String dish;
  Bool inStock = false;
};
std::vector<Taken> taken;
std::vector<Key> seated;  // visits seen on a seat: a visit's guest id is its own

// Where a walking character has stood since when.
struct Spot {
  Vec at;
  Dbl since = 0;
};
std::map<Key, Spot> spots;
Dbl longest = 0;
std::string longestWhat;

template <class Visit> void EveryCharacter(Visit visit) {
  for (Int i = 0; i < Workers.count(); ++i) visit(static_cast<Character &>(Workers[i]), "worker");
  for (Int i = 0; i < Guests.count(); ++i) visit(static_cast<Character &>(Guests[i]), "guest");
}

// Some store or a worker's hands hold the resource.
Bool Available(const String &resource) {
  if (isInLowerPriorityStorage(resource, 5)) return true;
  for (Int i = 0; i < Workers.count(); ++i)
    for (Int k = 0; k < Workers[i].inventory.count(); ++k)
      if (Workers[i].inventory[k].isResource(resource)) return true;
  return false;
}

// What the dish is made of and served in is there, or the dish itself stands ready. A dish in a
// worker's hands is on its way to the guest who ordered it (one left over is put on a counter and
// stands ready there), so it is no stock for another order.
Bool InStock(const String &dish) {
  if (preparedDishes.find(dish)) return true;
  const Recipe *recipe = scenario.recipes.find(dish);
  if (!recipe) return false;
  for (Int i = 0; i < recipe->ingredients.count(); ++i)
    if (!Available(recipe->ingredients[i])) return false;
  if (recipe->kind == 2 && !Available(String(u"mugs"))) return false;
  if (recipe->kind == 1 && !Available(String(u"plates"))) return false;
  return true;
}

// The top Action walks its owner to a target it has not reached.
Bool Walking(Character &c) {
  const Action *top = c.ai.topAction();
  return top && top->walkToTarget && !top->arrived && !top->finished && top->target.valid();
}

void Watch(Character &c, const char *kind) {
  const Key key = KeyOf(static_cast<TulObject &>(c).id());
  if (!Walking(c)) {
    spots.erase(key);
    return;
  }
  const Vec at = static_cast<TulObject &>(c).pos();
  const Dbl now = gameClock.totalHours;
  auto it = spots.find(key);
  // Shoved to and fro within a metre is standing still as much as not moving at all.
  if (it == spots.end() || Dist(at, it->second.at) > 1.0f) {
    spots[key] = {at, now};
    return;
  }
  if (now - it->second.since <= longest) return;
  longest = now - it->second.since;
  char where[160];
  std::snprintf(where, sizeof where, " at %.2f %.2f from %.2f h", double(at.x), double(at.z), double(it->second.since));
  longestWhat = std::string(kind) + " " + Platform::ToUtf8(c.name()()) + " " + Platform::ToUtf8(c.ai.topAction()->key()) +
                where;
}

// Each holder's clean and dirty mugs (a poured drink keeps its mug until served, counted dirty),
// for every storage part and every character's inventory that holds any.
template <class Fn> void EachMugHolder(Fn &&fn) {
  const auto Count = [&](const std::string &who, Int part, auto &items) {
    Int clean = 0, dirty = 0;
    for (Int s = 0; s < items.count(); ++s) {
      Item &item = items[s];
      if (item.isResource(String(u"mugs"))) clean += item.value;
      if (item.isResource(String(u"dirtyMugs"))) dirty += item.value;
      if (Equal(item.dirtyKind, u"dirtyMugs")) ++dirty;
    }
    if (clean || dirty) fn(who, part, clean, dirty);
  };
  for (Int i = 0; i < GameObjects.count(); ++i)
    for (Int p = 0; p < GameObjects[i].storages.count(); ++p)
      Count(Platform::ToUtf8(GameObjects[i].key()), GameObjects[i].storages.key(p), GameObjects[i].storages[p].items);
  EveryCharacter([&](Character &c, const char *kind) { Count(std::string(kind) + ":" + Platform::ToUtf8(c.name()()), -1, c.inventory); });
}
}  // namespace

void frame() {
  for (Int i = 0; i < orderList.count(); ++i) {
    const Order &o = orderList[i];
    Bool known = false;
    for (const Taken &t : taken) known |= t.order == o.id;
    if (!known) taken.push_back({o.id, o.dishKey, InStock(o.dishKey)});
  }
  for (Int i = 0; i < Guests.count(); ++i)
    if (Guests[i].occupiesSlotOf(String(u"seats"))) {
      const Key key = KeyOf(Guests[i].id());
      Bool known = false;
      for (const Key &k : seated) known |= k == key;
      if (!known) seated.push_back(key);
    }
  EveryCharacter(Watch);
}

std::string lines() {
  std::string r = "tally seated " + std::to_string(seated.size()) + "\n";
  for (const Taken &t : taken) {
    const Order *order = nullptr;
    for (Int i = 0; i < orderList.count(); ++i)
      if (orderList[i].id == t.order) order = &orderList[i];
    r += "tally order " + Platform::ToUtf8(t.dish()) + " " + std::to_string(order ? order->status : -1) + " stock " +
         (t.inStock ? "1 " : "0 ") + (order && order->text2.is() ? Platform::ToUtf8(order->text2()) : std::string("-")) +
         "\n";
  }
  Int drinks = 0;
  for (Int m = 0; m < tavernState.menuPositions.count(); ++m)
    if (tavernState.menuPositions[m].kind == 1)
      drinks += Max(0, statistics.recipeTotal(tavernState.menuPositions[m].key, -1));
  r += "tally drinks " + std::to_string(drinks) + "\n";
  Int mugs = 0;
  std::string places;
  EachMugHolder([&](const std::string &who, Int part, Int clean, Int dirty) {
    mugs += clean + dirty;
    places += "tally mugsat " + who + " " + std::to_string(part) + " " + std::to_string(clean) + " " +
              std::to_string(dirty) + "\n";
  });
  r += "tally mugs " + std::to_string(mugs) + "\n";
  r += places;
  // The running total the gold took in, which the save does not keep: the book must hold as much.
  r += "tally income " + std::to_string(tavernState.totalIncome) + "\n";
  char still[64];
  std::snprintf(still, sizeof still, "tally still %.2f ", longest);
  r += still + (longestWhat.empty() ? std::string("-") : longestWhat) + "\n";
  return r;
}

void reset() {
  std::vector<Taken>().swap(taken);
  std::vector<Key>().swap(seated);
  spots.clear();
  longest = 0;
  std::string().swap(longestWhat);
}
}  // namespace DayTally
