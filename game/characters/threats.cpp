/*
 * Spawns the tavern's rats and steers them. A countdown in game hours leads to a weighted check
 * that may place a rat, and each rat then scares the people near it and chooses between the traps
 * and wandering. Both decisions fill a list of weighted options and act on the picked value, so
 * the filling and the reading side must agree on its meaning. The countdown is not in the record
 * and has to be armed separately.
 */
#include "game/characters/threats.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "engine/sound/sound_record.h"
#include "game/ai/record_io.h"
#include "game/characters/animal.h"
#include "game/characters/guest.h"
#include "game/characters/innkeeper_skills.h"
#include "game/characters/social_group.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/overlap.h"
#include "game/base/part_assets.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;
using namespace AIRecord;

Threats threats;

namespace {
const Char Tag[] = u"Threats";
const Char TrapGroup[] = u"ratTraps";

// A random offset of the range in every component.
Vec Offset(Flt range) {
  // Drawn one by one because C++ leaves the evaluation order of arguments open; this fixes the
  // sequence of random numbers as z, y, x.
  const Flt z = Random.randomFloat(-range, range);
  const Flt y = Random.randomFloat(-range, range);
  return Vec(Random.randomFloat(-range, range), y, z);
}

void Wander(Animal &a) {
  if (Random(2u) != 0) {
    if (Random(5u) == 0)
      SoundPlay(Random(2u) ? AssetIds::Sound::animal_ratSqueak2 : AssetIds::Sound::animal_ratSqueak1, a.pos(), 1, 1);
    a.moveTo(a.pos() + Offset(3));
  } else if (GameObject *home = a.homeObject()) {
    a.moveTo(home->pos() + Offset(8));
  }
  // Set even when a rat without a home did not move, so that updateRat does not come back here on
  // the next frame.
  a.wanderTimer = Random.randomFloat(3, 10);
}
}  // namespace

void setupRat(Animal &a) {
  if (!a.skeleton.skeleton) return;
  // A rat model without its moves stands rather than ending the game.
  a.animSet.walk = a.skeleton.findSkelAnim(AssetIds::Animation::animal_ratWalk);
  a.animSet.run = a.skeleton.findSkelAnim(AssetIds::Animation::animal_ratRun);
  a.animSet.idle = a.skeleton.findSkelAnim(AssetIds::Animation::animal_ratIdle);
}

Int ratLevel() { return tavernState.verminLevel > 1 ? tavernState.verminLevel : 1; }

Flt Threats::ratInterval() const { return Random.randomFloat(ratIntervalMin, ratIntervalMax) / Flt(ratLevel()); }

void Threats::armCountdown() { ratCountdown = ratInterval(); }

void Threats::update() {
  ratCountdown -= gameClock.frameHours;
  if (ratCountdown >= 0) return;
  restartCountdown(ratCountdown, ratInterval());
  trySpawnRat();
}

void Threats::trySpawnRat() {
  Memc<WeightedOption> options;
  // Option 0 means no rat. With 15 drawn for the rat, level 1 gives 15 against 100, about 13%, and
  // level 5 gives 15 against 20, about 43%.
  options.New().set(0, Flt(100 / ratLevel()));
  if (!ratsLocked()) options.New().set(1, Flt(Random(10, 20)));
  if (WeightedChoice::pickIndex(options) != 1) return;
  Room *area = findSpawnArea(ROOM_ANY);
  if (!area || !area->cells.count()) return;
  spawnRat(area->randomCell().pos());
}

Bool Threats::save(File &f) const {
  Put(f, Int(0));
  for (const Kind &k : kinds) {
    Put(f, k.locked);
    Put(f, k.factor);
  }
  f.putStr(Tag);
  return f.ok;
}

Bool Threats::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (f.ok && version == 0) {
    // Read into a copy first, so a record that fails by its end tag leaves the current kinds
    // unchanged.
    Kind read[3];
    for (Kind &k : read) {
      Get(f, k.locked);
      Get(f, k.factor);
    }
    if (!ReadEndTag(f, Tag)) return false;
    for (Int i = 0; i < 3; ++i) kinds[i] = read[i];
    return true;
  }
  return ReadEndTag(f, Tag);
}

Animal &spawnRat(const Vec &at) {
  Animal &rat = spawnAnimal(AssetIds::Object::animal_rat, RatKind, at, false);
  // The root favours the low variations: a draw from 16 up, a third of the range, gives 4 - 4 = 0,
  // while only one below 1 gives 4.
  rat.meshVariation = 4 - Int(std::floor(std::sqrt(Random.randomFloat(0, 24))));
  return rat;
}

void scareCharacter(Character &who) {
  if (who.setMood(String(u"rat"), -4, 4) != 1) return;
  who.chat.add(String(u"rats"));
  Guest *guest = asGuest(&who);
  const SocialGroup *group = guest ? guest->socialGroup() : nullptr;
  if (!group) return;
  const String opinion(u"rats");
  // The more indifferent the group, the rarer the impression: at 70 about three guests in ten take
  // one.
  if (group->likeIndifference(opinion) < Random.randomFloat(0, 100))
    guest->addImpression(opinion, Flt(group->likeValue(opinion)), true);
}

Memc<WeightedOption> ratChoices(const Animal &rat) {
  Memc<WeightedOption> options;
  const ObjectGroup &traps = ObjectGroups::group(String(TrapGroup));
  const Int count = traps.objects.count();
  for (Int i = count - 1; i >= 0; --i) {
    GameObject *trap = traps.objects[i].get();
    if (!trap) continue;
    const Varible *caught = trap->vars.find(String(u"catch"));
    if (caught && caught->asFloat() >= 0.5f) continue;
    const Flt base = trap->vars.find(String(u"bait")) ? 155.0f : 120.0f;
    // A baited trap 30 away has 155 - 15 = 140, which in a group of 4 is divided by 14: 10 against
    // 75 for wandering at level 1. An unbaited trap drops out at a distance of 240.
    const Flt weight = base - Dist(rat.pos(), trap->pos()) * 0.5f;
    if (weight > 0) options.New().set(i, weight / Flt(count + 10));
  }
  options.New().set(count, Flt(ratLevel() * 25 + 50));
  return options;
}

Bool updateRat(Animal &rat) {
  rat.age += gameClock.frameHours;
  if (caughtAtTarget(rat)) return false;
  rat.wanderTimer -= gameClock.frameTime;
  if (rat.wanderTimer > 0) return true;
  const Int room = rat.roomId();
  // Reached only when the timer has run out, so people are scared once per decision and not on
  // each frame.
  for (Character *who : findCharactersInSphere(rat.pos(), nullptr, 4))
    if (who && who->roomId() == room) scareCharacter(*who);
  const Memc<WeightedOption> options = ratChoices(rat);
  const Int choice = WeightedChoice::pickIndex(options);
  const ObjectGroup &traps = ObjectGroups::group(String(TrapGroup));
  // The value for wandering equals the number of traps, so it falls outside the list and gives
  // null here, as a vanished trap does.
  GameObject *trap = choice >= 0 && choice < traps.objects.count() ? traps.objects[choice].get() : nullptr;
  if (!trap) {
    Wander(rat);
    return true;
  }
  rat.wanderTimer = Random.randomFloat(12, 16);
  rat.raidTarget.set(trap);
  rat.moveTo(trap->pos());
  return true;
}

void installThreatHooks() {
  // ratCountdown starts at 0; unarmed, the first update in which time passes would already run a
  // check.
  threats.armCountdown();
}

void resetInnkeeperSkills() {
  innkeeperSkills.create();
  threats.armCountdown();
}
