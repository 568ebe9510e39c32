/*
 * Gives a new guest its gold and first needs from its group's settings, and moves favor between
 * the groups. initGuest hands an ordinary guest to rollInitialNeeds, which filters the group's
 * needs, applies the tavern's factors and then draws from the result. changeFavor works on the
 * scenario's group map and keeps each favor it writes within 1 to 100.
 */
#include "engine/math/random.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/need.h"
#include "game/characters/guest.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/base/weighted_choice.h"
#include "game/content/list_elm.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
Flt Kept(Flt favor) { return favor < 1 ? 1 : (favor > 100 ? 100 : favor); }
Bool Open(const SocialGroup &g) { return !g.special && !g.locked; }
}  // namespace

void SocialGroup::initGuest(Guest &guest, Bool noticeBoard) {
  guest.gold = Random(budgetMin, budgetMax);
  if (!noticeBoard) {
    rollInitialNeeds(guest, -1);
    return;
  }
  if (Random(0, 3) != 0) return;
  if (const ActionBase *board = findAction(String(u"noteBoard"))) {
    Action &action = guest.ai.pushAction();
    action.setup(*board, guest);
    action.start(true);
  }
}

void SocialGroup::rollInitialNeeds(Guest &guest, Int count) {
  Memc<WeightedName> candidates;
  for (Int i = needs.count() - 1; i >= 0; --i) {
    const NeedBase *base = needCatalogue.find(needs[i].name);
    if (base && base->isActive()) candidates.New().set(needs[i].name, needs[i].weight);
  }
  Guest::applyTavernMultipliers(candidates);
  Memc<WeightedOption> options;
  for (Int i = 0; i < candidates.count(); ++i) options.New().set(i, candidates[i].weight);
  // Integer division makes small counts the most common: 2 and 3 give 6 / 5 + 1 = 2, only 5 and 5
  // give 6, and 8 of the 25 pairs give 1.
  if (count <= 0) count = Random(1, 5) * Random(1, 5) / 5 + 1;
  for (Int n = 0; n < count; ++n) {
    // The pick is an index into candidates, which is filtered and runs in reverse order, so it
    // must not be used on needs.
    const Int pick = WeightedChoice::pickIndex(options);
    // No candidate gives the empty key, which the need reports.
    const String key = pick >= 0 ? candidates[pick].name : String();
    guest.needs.New() = Need(key, &guest);
  }
}

Bool SocialGroup::toListElement(ListElm &row, const SocialGroup *group) {
  if (!group) return false;
  return row.set(group->title, group->icon, group->key);
}

void changeFavor(const String &key, Flt amount) {
  SocialGroup *group = scenario.socialGroups.find(key);
  if (!group || group->special) return;
  const Flt changed = group->favor + amount;
  group->favor = Kept(changed);
  // A change that reaches a limit is not shared: 95 plus 10 is kept at 100 and the other groups
  // stay as they are.
  if (changed <= 1 || changed >= 100) return;
  Int others = -1;
  for (Int i = 0; i < scenario.socialGroups.count(); ++i)
    if (Open(scenario.socialGroups[i])) ++others;
  // With no other open group the division below would be by zero.
  if (others <= 0) return;
  for (Int i = 0; i < scenario.socialGroups.count(); ++i) {
    SocialGroup &g = scenario.socialGroups[i];
    // With an amount of 6 and others at 3, each of them loses 2.
    if (&g != group && Open(g)) g.favor = Kept(g.favor - amount / Flt(others));
  }
}
