// A game object's frame: its own animation, guard posts, timed particles, the production and
// fuel timers of a working object, the progress records, the destructible part, the alert timer
// and the fire; and what the production step makes.
#include <cmath>

#include "content/asset_ids.h"
#include "engine/core/timer.h"
#include "engine/graphics/mesh.h"
#include "engine/math/random.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/text_keys.h"
#include "game/objects/game_object.h"
#include "game/objects/object_work.h"
#include "game/tavern/crops.h"
#include "game/tavern/item.h"
#include "game/tavern/storage.h"

using namespace Ko;

// Treats time as counted from the loop's start, so time 0 samples loopStart. With a loop from 2 to
// 5 the span is 3, and time 7 gives 7 - 2 * 3 + 2 = 3.
Flt AnimationSampleTime(Flt time, Flt loopStart, Flt loopEnd) {
  if (!(loopStart > 0 || loopEnd > 0)) return time;
  const Flt span = loopEnd - loopStart;
  // An empty or reversed span holds its start instead of dividing by nothing.
  if (!(span > 0)) return loopStart;
  return time - std::trunc(time / span) * span + loopStart;
}

void SetFloat(GameObject &object, const Char *name, Flt value) { object.var(name).set(value); }
namespace {
// The form for names in ObjectVars::Hot. It is local to this file, so other files go through the
// text form above.
void SetFloat(GameObject &object, ObjectVars::Hot name, Flt value) { object.var(name).set(value); }
}  // namespace
Flt GetFloat(GameObject &object, const Char *name) { return object.var(name).asFloat(); }

void Notify(const Char *textKey, Int kind, const UID &icon, TulObject *target) {
  addNotification(langTexts.get(String(textKey), false), kind, CacheRef<Image>(icon), {}, target);
}

namespace {
// The fuel groups and the suggestion each posts once the supply is used up.
struct FuelSuggestion {
  ObjectGroupNames::Frame group;
  const Char *text;
  UID icon;
};
const FuelSuggestion FuelSuggestions[] = {
    {ObjectGroupNames::FuelCandles, u"suggestions.needCandles"_tk, AssetIds::Image::suggestion_candles},
    {ObjectGroupNames::FuelFat, u"suggestions.needFat"_tk, AssetIds::Image::suggestion_fat},
    {ObjectGroupNames::FuelWood, u"suggestions.needFirewoord"_tk, AssetIds::Image::suggestion_wood},
};

// Runs each time update's fuel timer expires. It takes one unit and posts a suggestion only when
// that unit was the last; an object with no supply part burns nothing.
void BurnFuel(GameObject &object) {
  Storage *supply = object.storages.find(STORAGE_SUPPLY);
  if (!supply) return;
  object.consumeSupply(1);
  if (!supply->isEmpty()) return;
  // There is no break, so an object in two fuel groups posts both suggestions.
  for (const FuelSuggestion &s : FuelSuggestions)
    if (object.inGroup(s.group)) Notify(s.text, NotificationKind::FuelOut, s.icon, &object);
}

// A garden's stage is shown by the mesh of its object asset; an empty stage leaves the look.
void ShowStage(GameObject &object, const UID &stage) {
  if (!stage.valid()) return;
  CacheRef<Object> asset(stage);
  object.cropMesh.set(asset->mesh.get());
}

// Moves a planted object on by one stage per production period. With four stages, counts 1 and 2
// show stages[1] and stages[2]; count 3 shows stages[3] and brings the harvest.
void Grow(GameObject &object, const Char *const yields[], Int yieldCount) {
  // Both values are set before the crop is looked up, so an object without a known crop also waits
  // 24 hours instead of coming back on the next frame.
  SetFloat(object, ObjectVars::Update, 24);
  SetFloat(object, ObjectVars::UpdateMax, 24);
  const Crop *crop = findCrop(object.var(ObjectVars::Crop).toText());
  if (!crop) return;
  Varible &stage = object.var(ObjectVars::Stage);
  const Int s = stage.asInt() + 1;
  stage.set(s);
  const Int n = crop->stageCount();
  // A crop without stages would index stages[-1] below.
  if (n <= 0) return;
  if (s < n - 1) {
    ShowStage(object, crop->stages[s]);
    return;
  }
  ShowStage(object, crop->stages[n - 1]);
  // Without a chosen crop there is no yield, and the object stays switched on and planted.
  const Varible *choice = object.vars.findHot(ObjectVars::CropsIndex);
  if (!choice) return;
  const Int index = choice->asInt();
  // The choice counts from 1: in a garden 3 picks yields[2], the carrot. A choice out of range
  // adds nothing, yet the planting still ends below.
  if (index >= 1 && index <= yieldCount)
    if (Storage *output = object.storages.find(STORAGE_OUTPUT)) output->addResource(String(yields[index - 1]), 5, 1);
  // Switching off stops the production and fuel timers in update until something switches the
  // object on again.
  object.switchedOn = 0;
  object.var(ObjectVars::Planted).set(Int(0));
}

// The position is the meaning: cropsIndex selects by it, so reordering changes what planted
// objects yield. The counts passed in produce must match the lengths of both tables.
const Char *const GardenYields[] = {u"turnip", u"potato", u"carrot", u"garlic",
                                    u"onion",  u"cabbage", u"pumpkin", u"cereals"};
const Char *const TrellisYields[] = {u"grapes", u"tomato", u"beans", u"hop"};
}  // namespace

// Timers here run on game hours, while the animation runs on frameTime and the particle slots
// advance by Time.step.
Bool GameObject::update() {
  const GameClock &clock = gameClock;
  const Flt hours = clock.frameHours;

  if (animPlaying && animation) {
    animTime += clock.frameTime * animSpeed;
    if (!animLoop && animTime > animEnd) animPlaying = 0;
    // A positive animLimit caps the run in clock.timeUnits since animStarted. Reaching it also
    // clears the loop, so the sample below uses animTime as it is.
    if (animLimit > 0 && Flt(clock.timeUnits) - animStarted > animLimit) {
      animPlaying = 0;
      animLimit = -1;
      animStarted = -1;
      loopStart = loopEnd = 0;
      animLoop = 0;
    }
    // Still reached in the frame that cleared animPlaying, so the final pose is set once; after
    // that this block is skipped.
    skeleton.clear().animate(animation, AnimationSampleTime(animTime, loopStart, loopEnd), 1, false);
    skeleton.updateMatrix(matrix());
  }

  if (inGroup(ObjectGroupNames::GuardPosts)) {
    Varible &guarding = var(ObjectVars::Guarding);
    // Grows by 15 per game hour, so half an hour adds 7.5.
    guarding.set(guarding.asFloat() + hours * 15);
  }

  for (Int i = 0; i < particleSlots.count(); ++i) {
    SlotParticle &slot = particleSlots[i];
    // Untimed slots are left alone here; a timed one stops emitting when its hours run out but
    // stays in the list.
    if (!slot.timed) continue;
    slot.timeLeft -= hours;
    if (slot.timeLeft < 0) slot.setEmitting(false);
  }

  // Without supply or while switched off both timers hold their values, and the particle slots
  // stand still as well.
  if (switchedOn && hasSupply()) {
    Varible &update = var(ObjectVars::Update);
    const Flt left = update.asFloat() - hours;
    // Stored before produce runs, because its branches write the next period into the same
    // variable; storing afterwards would undo that.
    update.set(left);
    if (left <= 0) produce();
    Varible &fuelLeft = var(ObjectVars::UpdateFuel);
    const Flt fuel = fuelLeft.asFloat() - hours;
    fuelLeft.set(fuel);
    if (fuel <= 0) {
      // The timer restarts at the full length, so fuelDays of 2 gives 48 hours, and a frame burns
      // at most one unit however long it was.
      fuelLeft.set(fuelDays * 24);
      BurnFuel(*this);
    }
    const Matrix placed = matrix();
    const Flt step = Flt(Time.step());
    for (Int i = 0; i < particleSlots.count(); ++i) particleSlots[i].advance(placed, step);
  }

  for (Int i = 0; i < productionInfos.count(); ++i) {
    ProductionInfo &p = productionInfos[i];
    p.left -= hours;
    // With a total of 8 and 2 hours left this is 1 - 2 / 8 = 0.75. A total of 0 counts as
    // finished, which avoids the division.
    p.progress = p.total > 0 ? 1 - p.left / p.total : 1;
  }

  destructible.update();
  alertTimer -= hours;

  if (varBool(ObjectVars::OnFire)) updateFire();
  else var(ObjectVars::Flames);
  return true;
}

// The groups are tested one by one, not as alternatives: an object in two of them does the work of
// both, and the later one's period stands.
void GameObject::produce() {
  if (inGroup(ObjectGroupNames::Gardens)) Grow(*this, GardenYields, 8);
  if (inGroup(ObjectGroupNames::Trellis)) Grow(*this, TrellisYields, 4);
  if (inGroup(ObjectGroupNames::Beehives)) {
    SetFloat(*this, ObjectVars::Update, 48);
    SetFloat(*this, ObjectVars::UpdateMax, 48);
    if (Storage *output = storages.find(STORAGE_OUTPUT)) {
      // Honey and wax are drawn separately, so their amounts can differ.
      output->addResource(String(u"honey"), Random(1, 3), 2);
      output->addResource(String(u"wax"), Random(1, 3), 2);
    }
    var(ObjectVars::Care).set(Int(0));
  }
  if (inGroup(ObjectGroupNames::Chickencoops)) {
    // Two hours is the wait of a coop without feed. When there is feed, the 24 hours below replace
    // it, even if no output part takes the eggs.
    SetFloat(*this, ObjectVars::Update, 2);
    SetFloat(*this, ObjectVars::UpdateMax, 2);
    const Storage *feed = storages.find(STORAGE_SUPPLY);
    if (feed && feed->items.count()) {
      if (Storage *output = storages.find(STORAGE_OUTPUT)) output->addResource(String(u"eggs"), Random(2, 4), 2);
      SetFloat(*this, ObjectVars::Update, 24);
      SetFloat(*this, ObjectVars::UpdateMax, 24);
      var(ObjectVars::Care).set(Int(0));
    }
  }
  // Only counts the finished step; no goods are stored here.
  if (inGroup(ObjectGroupNames::Brewery)) var(ObjectVars::Brewery).add(Int(1));
  if (inGroup(ObjectGroupNames::Waters)) {
    SetFloat(*this, ObjectVars::Update, 6);
    // Fills up to two entries: a stock with one gets a single lot of 100, a stock with two gets
    // nothing.
    if (Storage *stock = storages.find(STORAGE_STOCK))
      while (stock->items.count() < 2) stock->addResource(String(u"water"), 100, 2);
  }
  if (inGroup(ObjectGroupNames::Composters)) {
    SetFloat(*this, ObjectVars::Update, 24);
    SetFloat(*this, ObjectVars::UpdateMax, 24);
    if (Storage *output = storages.find(STORAGE_OUTPUT)) output->putResource(String(u"fertilizer"), 5, 2);
  }
  if (inGroup(ObjectGroupNames::Dugouts)) {
    SetFloat(*this, ObjectVars::Update, 24);
    SetFloat(*this, ObjectVars::UpdateMax, 24);
    // Mushrooms come only at stage 2, but the 24 hours start again at any stage.
    if (var(ObjectVars::Stage).asInt() == 2)
      if (Storage *output = storages.find(STORAGE_OUTPUT)) output->putResource(String(u"mushroom"), 5, 2);
  }
}

namespace {
// A particle slot of the asset around the mesh for the seconds, placed as the object stands.
void TimedSlotEffect(GameObject &object, const UID &asset, Flt seconds) {
  object.alertTimer = seconds;
  Matrix placed = object.matrix();
  // The cast limits the scaling to the orientation part, so the effect keeps the object's
  // position.
  static_cast<Matrix3 &>(placed).scale(object.scale);
  SlotParticle &slot = AddParticleSlot(object, asset, seconds, 0);
  // AddParticleSlot leaves the slot unstarted, so the matrix can be set before the first particles
  // appear.
  slot.emitter.matrix = placed;
  slot.start();
}
}  // namespace

void GameObject::startBrewEffect() { TimedSlotEffect(*this, AssetIds::Object::effect_brewing, 5); }

void GameObject::showSuccessEffect(Flt seconds) {
  TimedSlotEffect(*this, AssetIds::Object::effect_criticalSuccess, seconds);
}
