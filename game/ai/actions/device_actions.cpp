// The worker actions at devices: fuel and animal care, production and brewing, building and
// cleaning with tools, and mopping stains; with the building and cleaning critical rolls that
// other kinds share.
#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "engine/sound/sound_record.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/device_actions.h"
#include "game/ai/task_manager.h"
#include "game/objects/stain.h"
#include "game/base/game_clock.h"
#include "game/characters/character.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/display_lookups.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/tavern_state.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"

using namespace Ko;
namespace Anim = AssetIds::Animation;
namespace Sounds = AssetIds::Sound;
namespace Props = AssetIds::Object;

namespace {
// The character's last item of the resource, tool or any kind; null for none.
Item *FindResource(Character &who, const String &resource) {
  // The search runs from the end, so of two matching items the later one is found. The count of
  // contents is tested before contents[0] is read.
  for (Int i = who.inventory.count() - 1; i >= 0; --i) {
    Item &item = who.inventory[i];
    if (item.kind == ITEM_RESOURCE && item.contents.count() && Equal(item.contents[0].key, resource, true)) return &item;
  }
  return nullptr;
}
Item *FindTool(Character &who, const String &tool) {
  // A kind that names no tool never matches one, so it gets neither the shorter work nor the
  // better odds that a tool brings.
  if (!tool.is()) return nullptr;
  for (Int i = who.inventory.count() - 1; i >= 0; --i) {
    Item &item = who.inventory[i];
    if (item.kind == ITEM_TOOL && Equal(item.key, tool, true)) return &item;
  }
  return nullptr;
}
void RemoveFromInventory(Character &who, Item &item) {
  // The hand's reference is compared and cleared while the item still exists; after the removal it
  // would point at a slot that is gone or holds something else.
  if (who.carried.ptr == &item) who.carried.clear();
  const Int at = who.inventory.validIndex(&item);
  // An item that is not in this inventory has no valid index and is left alone. After this call
  // the caller's reference to the item must not be used.
  if (at >= 0) who.inventory.remove(at, true);
}

// Null when there is no target or when the target is some other kind of object, so callers test
// the result before use.
GameObject *DeviceOf(const Action &action) { return dynamic_cast<GameObject *>(action.target.get()); }
Vec PosOf(const TulObject &at) { return at.pos(); }

// The action animation: the Action keeps what plays, the character's look follows through the
// hook (none without it).
void AnimationOn(Action &action, const UID &animation) { action.animation = animation; }
void AnimationOff(Action &action) { action.animation.zero(); }

void PlayAt(const UID &sound, const Character &owner, Flt speed) {
  SoundPlay(sound, static_cast<const TulObject &>(owner).pos(), 1, 1, SOUND_GROUP_FX, speed);
}

void TurnToTarget(Action &action, Character &owner) {
  if (TulObject *at = action.target.get()) owner.turnTo(PosOf(*at), 5);
}

void SetWait(const ActionBase &kind, Action &action, Character &owner, Flt seconds, Bool progress) {
  // The wait is the scaled duration, not the raw seconds. With progress on, the same value becomes
  // the full length to measure against, and a wait of zero or less is stored as -1. Without
  // progress, fullDuration keeps its earlier value.
  action.waitTimer = kind.scaleDuration(owner, seconds);
  if (progress) action.fullDuration = action.waitTimer > 0 ? action.waitTimer : -1.0f;
}

// Experience and, for a worker, tiredness.
void Reward(const ActionBase &kind, Character &owner) {
  kind.addExperience(owner, kind.experience);
  // The kind's value field is the tiredness added per finished action. Other characters get the
  // experience only.
  if (Worker *worker = asWorker(&owner)) worker->tiredness += kind.value;
}

void ReleaseTask(Action &action, Bool finishIt) {
  if (Task *task = action.task.get()) {
    task->release();
    // Releasing alone leaves the task's finished flag as it was. Pass true only when one run
    // completes the whole task.
    if (finishIt) task->finished = 1;
  }
}

// Draws run from 0 to 100, so the bounds in the rolls below read as percentages: a bound of 16 is
// hit about 16 times in 100, and one of 0 or less is never hit.
Flt Draw() { return Random.randomFloat(0, 100); }

// Device effect, then the critical-success mood.
void DeviceSuccess(const ActionBase &kind, Action &action) {
  if (GameObject *device = DeviceOf(action))
    device->showSuccessEffect(5);
  // The qualified name calls the base version directly. A virtual call would return to the kind's
  // own override, which leads here again for brewing and cleaning, and would never end.
  kind.ActionBase::onCriticalSuccess(action);
}

void BreakBlock(Character &owner, Int step, const String &what) {
  // The counter has to balance: each +1 needs exactly one -1 later, on whichever path the action
  // ends.
  owner.ai.breakBlockCount += step;
  owner.log(String(step > 0 ? u"Block Break Counter (+): " : u"Block Break Counter (-): ") +
            String(owner.ai.breakBlockCount) + u"  in action " + what);
}
}  // namespace

// Rolls ---------------------------------------------------------------------------------------

Int rollBuilding(const ActionBase &kind, Action &action) {
  // The result is -1 for a critical failure, 1 for a critical success and 0 for neither; the
  // matching hook on the kind has already run when it returns. Characters that are not workers get
  // 0 and no hook.
  Worker *worker = asWorker(action.owner.get());
  if (!worker) return 0;
  const Flt L = Flt(worker->level), M = worker->moodSum;
  // Failure and success have separate draws, and both are taken up front. Failure is tested first
  // and wins when both would hit.
  const Flt r1 = Draw(), r2 = Draw();
  // At level 4 and mood 20 the failure bound is (10 - 4) - 2 = 4. From level 10 on, with a mood of
  // zero or better, it is never above 0 and building cannot fail critically.
  if (r1 < (10 - L) - 0.1f * M) {
    kind.onCriticalFail(action);
    return -1;
  }
  // With the same level 4 and mood 20 the success bound is 4 + 2 + 10 = 16, and carrying the
  // kind's tool doubles it to 32.
  Flt bound = L + 0.1f * M + 10;
  if (FindTool(*worker, kind.toolName)) bound *= 2;
  if (r2 < bound) {
    kind.onCriticalSuccess(action);
    return 1;
  }
  return 0;
}

// Returns the same three results as the building roll and runs the same hooks, but a stored sure
// success can decide the outcome.
Int rollCleaning(const ActionBase &kind, Action &action) {
  Worker *worker = asWorker(action.owner.get());
  if (!worker) return 0;
  const Flt L = Flt(worker->level), M = worker->moodSum;
  const Flt r1 = Draw(), r2 = Draw();
  if (r1 < 10 - 0.5f * (L - M) && worker->sureSuccesses <= 0) {
    kind.onCriticalFail(action);
    return -1;
  }
  // Level and mood count equally: level 6 and mood 10 give 8, and the tool raises that to 12.
  Flt bound = 0.5f * (L + M);
  if (FindTool(*worker, kind.toolName)) bound *= 1.5f;
  // A sure success is used up by one roll. It has already ruled out the failure branch above, and
  // 255 lies beyond any draw, so the result is 1 whatever the level, mood or tool.
  if (worker->sureSuccesses > 0) {
    --worker->sureSuccesses;
    bound = 255;
  }
  if (r2 < bound) {
    kind.onCriticalSuccess(action);
    return 1;
  }
  return 0;
}

// Brewing uses the failure bound of building, but its success bound has neither the flat 10 nor a
// tool bonus: level 4 and mood 20 succeed below 4 + 2 = 6.
Int rollBrewing(const ActionBase &kind, Action &action) {
  Worker *worker = asWorker(action.owner.get());
  if (!worker) return 0;
  const Flt L = Flt(worker->level), M = worker->moodSum;
  const Flt r1 = Draw(), r2 = Draw();
  if (r1 < (10 - L) - 0.1f * M) {
    kind.onCriticalFail(action);
    return -1;
  }
  if (r2 < L + 0.1f * M) {
    kind.onCriticalSuccess(action);
    return 1;
  }
  return 0;
}

Bool performAtDevice(const ActionBase &kind, Action &action) {
  Character &owner = *action.owner.get();
  TurnToTarget(action, owner);
  SetWait(kind, action, owner, kind.duration, true);
  // The animation time goes back to zero so that the clip plays from its start and not from where
  // the previous one stood.
  owner.customAnimTime = 0;
  AnimationOn(action, Anim::work_device);
  return true;
}

// Gives kinds outside the unnamed namespace access to the device effect and mood step. Their
// onCriticalSuccess can forward here without recursing.
void deviceCriticalSuccess(const ActionBase &kind, Action &action) { DeviceSuccess(kind, action); }

namespace {
// Fuel and care ---------------------------------------------------------------------------------

class AddFuel : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Moving fuel "); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    // The task's object takes precedence over a target set earlier. If that object is gone the
    // task is also marked finished, since there is nothing left to fuel.
    if (Task *task = action.task.get()) {
      if (GameObject *object = task->object.get()) {
        action.setTarget(object);
      } else {
        action.fail(String(u"Add Fuel - Missing Target"));
        task->finished = 1;
      }
    }
    GameObject *device = DeviceOf(action);
    if (!device) return true;
    const Storage *fuel = device->storages.find(STORAGE_SUPPLY);
    // The first accepted resource is the one to fetch. Its name is kept in the Action because
    // perform searches the inventory for it again.
    if (fuel && fuel->accepted.count()) action.extra.name = fuel->accepted[0];
    Int free = 0;
    if (fuel) {
      // Free room is the full capacity less what is stored: 4 stacks of 10 holding items of 10 and
      // 7 leave 40 - 17 = 23, and that figure goes into the request below.
      free = fuel->maxStacks * fuel->stackLimit;
      for (Int i = 0; i < fuel->items.count(); ++i) free -= fuel->items[i].value;
    }
    // Fuel already in the inventory is used first; a request is made only when the search finds
    // none.
    if (!FindResource(owner, action.extra.name) && !requireResource(action, action.extra.name, free, 5))
      action.fail(String(u"Resource not found: ") + action.extra.name);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    AnimationOn(action, Anim::work_device);
    SetWait(*this, action, owner, duration, true);
    owner.stopMove();
    GameObject *device = DeviceOf(action);
    Storage *fuel = device ? device->storages.find(STORAGE_SUPPLY) : nullptr;
    // The fuel is handed over here, when the work starts, and not in finish. Finish only clears
    // the animation, releases the task and pays the reward.
    if (fuel)
      if (Item *item = FindResource(owner, action.extra.name)) owner.storeItem(*item, *fuel, device);
    return true;
  }
  Bool finish(Action &action) const override {
    AnimationOff(action);
    ReleaseTask(action, false);
    if (Character *owner = action.owner.get()) Reward(*this, *owner);
    return true;
  }
};

class Care : public ActionBase {
 public:
  // One class serves both kinds of care. The bees flag turns on the progress length and selects
  // how the care value is written in finish.
  Care(const Char *text, const Char *missing, Bool bees) : text_(text), missing_(missing), bees_(bees) {}
  String description(Action &) const override { return String(text_); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Task *task = action.task.get();
    // Without a task the action keeps whatever target it was given and goes on.
    if (!task) return true;
    if (GameObject *object = task->object.get()) {
      action.setTarget(object);
      return true;
    }
    action.fail(String(missing_));
    return false;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    TurnToTarget(action, owner);
    SetWait(*this, action, owner, duration, bees_);
    PlayAt(Sounds::work_care, owner, 1);
    owner.customAnimTime = 0;
    AnimationOn(action, Anim::work_device);
    return true;
  }
  Bool finish(Action &action) const override {
    AnimationOff(action);
    // The roll comes before the reward, so tiredness gained from this run is not yet added when it
    // is made.
    rollCritical(action);
    if (GameObject *device = DeviceOf(action)) {
      // Each finished visit adds 20 to the device's care, for example 35 to 55. Bees store the sum
      // as a float, while animals add a whole number.
      Varible &care = device->var(String(u"care"));
      if (bees_)
        care.set(care.asFloat() + 20.0f);
      else
        care.add(Int(20));
    }
    ReleaseTask(action, false);
    if (Character *owner = action.owner.get()) Reward(*this, *owner);
    return true;
  }

 private:
  const Char *text_, *missing_;
  Bool bees_;
};

// Production ------------------------------------------------------------------------------------

class Converter : public ActionBase {
 public:
  // The flags are independent: finishesTask makes one run complete the task instead of only
  // releasing it, bakes adds the work sound, and chops adds that sound, the axe and the chopping
  // clip but leaves out the progress length.
  Converter(const Char *text, const Char *input, const Char *product, Bool finishesTask, Bool bakes, Bool chops)
      : text_(text), input_(input), product_(product), finishesTask_(finishesTask), bakes_(bakes), chops_(chops) {}
  String description(Action &) const override { return String(text_); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Task *task = action.task.get();
    if (!task) return true;
    action.setTarget(task->object.get());
    Character &owner = *action.owner.get();
    // The input is requested only if the worker carries none, so leftovers from an earlier run are
    // used up first.
    if (!FindResource(owner, String(input_)) && !requireResource(action, String(input_), 3, 5))
      action.fail(String(u"Resource not found: "));
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    if (chops_) owner.holdInHand(Props::prop_axe, 1, -1);
    SetWait(*this, action, owner, duration, !chops_);
    TurnToTarget(action, owner);
    // Only the hand's reference is dropped. The input stays in the inventory, where finish looks
    // it up by name.
    owner.carried.clear();
    // The sound keeps pace with the game clock: at clock speed 2 it plays at 1.5 * 2 = 3 times its
    // normal rate.
    if (bakes_ || chops_) PlayAt(Sounds::work_bakeChop, owner, 1.5f * Flt(gameClock.speed));
    AnimationOn(action, chops_ ? Anim::work_chop : Anim::work_device);
    owner.customAnimTime = 0;
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return true;
    owner->holdInHand(UID(), 1, -1);
    // The whole input item is converted at three to one: an item with value 4 becomes 12 of the
    // product. Its value must be read before the removal below, which ends the item.
    if (Item *input = FindResource(*owner, String(input_))) {
      if (GameObject *device = DeviceOf(action))
        if (Storage *out = device->storages.find(STORAGE_OUTPUT))
          out->addResource(String(product_), 3 * input->value, 2, device);
      RemoveFromInventory(*owner, *input);
    }
    AnimationOff(action);
    ReleaseTask(action, finishesTask_);
    Reward(*this, *owner);
    return true;
  }

 private:
  const Char *text_, *input_, *product_;
  Bool finishesTask_, bakes_, chops_;
};

struct BrewRecipe {
  const Char *recipe, *ingredient;
};
const BrewRecipe BrewRecipes[] = {{u"lager", u"hop"}, {u"ale", u"hop"}, {u"cider", u"apples"}, {u"mead", u"honey"}};
// Maps a recipe to the one resource it consumes; lager and ale both use hop. A recipe outside the
// table gives an empty name, so a new drink needs a row here before it can be brewed.
String IngredientOf(const String &recipe) {
  for (const BrewRecipe &r : BrewRecipes)
    if (Equal(recipe, String(r.recipe), true)) return String(r.ingredient);
  return String();
}

class BreweryStart : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Crafting"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    // Raised before the checks, so both failing exits below lower it again. On success it stays
    // raised until finish lowers it. A new early return with false has to do the same.
    BreakBlock(owner, 1, description(action));
    Task *task = action.task.get();
    if (!task) return true;
    GameObject *object = task->object.get();
    if (!object) {
      action.fail(String(u"Action Brewery - Missing target"));
      BreakBlock(owner, -1, description(action));
      return false;
    }
    // The target is set before the ingredient request, so the device is already known when finish
    // needs it.
    action.setTarget(object);
    const String ingredient = IngredientOf(object->var(String(u"recipe")).toText());
    if (!FindResource(owner, ingredient) && !requireResource(action, ingredient, 5, 5)) {
      action.fail(String(u"Resource not found: "));
      BreakBlock(owner, -1, description(action));
      return false;
    }
    return true;
  }
  Bool perform(Action &action) const override { return performAtDevice(*this, action); }
  // One fetch brews once: the ingredient is used up, and without it nothing is brewed.
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    AnimationOff(action);
    // This is the counterpart of the raise in begin. It does not depend on the device, so the
    // count balances even if the device disappeared during the work.
    if (owner) owner->ai.breakBlockCount -= 1;
    GameObject *device = DeviceOf(action);
    if (device && owner) {
      // The recipe is read again instead of being remembered from begin. If it changed from lager
      // to mead meanwhile, the carried hop no longer matches and nothing is brewed; a change from
      // lager to ale still matches and yields ale.
      const String recipe = device->var(String(u"recipe")).toText();
      Item *ingredient = FindResource(*owner, IngredientOf(recipe));
      Storage *out = device->storages.find(STORAGE_OUTPUT);
      if (ingredient && out) {
        device->var(String(u"update")).set(Int(8));
        device->var(String(u"updateMax")).set(Int(8));
        device->var(String(u"brewing")).set(Int(1));
        // The look is refreshed after the variables are set, so that it is worked out from the new
        // brewing state.
        device->updateLook();
        // The batch is a fixed 20 of the drink, whatever the value of the ingredient item, and
        // that item is removed whole below.
        out->putResource(recipe, 20, 2, device);
        // Only a recipe that is also a known resource is learned; any other name still fills the
        // output.
        if (findResource(recipe)) tavernState.knownRecipes.learn(recipe);
        RemoveFromInventory(*owner, *ingredient);
      }
    }
    ReleaseTask(action, false);
    rollCritical(action);
    if (owner) Reward(*this, *owner);
    return true;
  }
  // The roll calls back into this object: on success it runs the override below, which shows the
  // effect on the device and then applies the base step.
  Int rollCritical(Action &action) const override { return rollBrewing(*this, action); }
  void onCriticalSuccess(Action &action) const override { deviceCriticalSuccess(*this, action); }
};

// Tools -----------------------------------------------------------------------------------------

class ToolAction : public ActionBase {
 public:
  // The kind selects the text, the clip, the state written in finish and the roll. Fetching the
  // tool and timing the work are shared by all four.
  enum Kind { BUILD, CLEAN, TOILET, CATCH };
  explicit ToolAction(Kind k) : kind_(k) {}
  String description(Action &action) const override {
    const TulObject *at = action.target.get();
    const String name = at ? at->name() : String();
    switch (kind_) {
      case BUILD: return String(u"Build ") + name;
      case CLEAN: return String(u"Cleaning ") + name;
      case TOILET: return String(u"Cleaning Toilet ") + name;
      default: return String(u"Catching Thief");
    }
  }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    // A task decides the target, and one whose object is gone makes the action fail. Without a
    // task the existing target stays.
    if (Task *task = action.task.get()) {
      GameObject *object = task->object.get();
      if (!object) {
        action.fail(String(kind_ == BUILD ? u"Object not found: " : u"Resource not found: "));
        return false;
      }
      action.setTarget(object);
    }
    // A missing tool pushes a fetching action on top of this one. With no usable tool place or no
    // fetching kind the work goes on without the tool; only a fetch that was set up and could not
    // start makes begin fail.
    if (!FindTool(owner, toolName)) {
      GameObject *place = findNearestUsableObject(static_cast<const TulObject &>(owner).pos(), String(u"tools"), true,
                                                  nullptr, true, true, -1);
      const ActionBase *fetch = findAction(String(u"takeTool"));
      if (place && fetch) {
        Action &next = owner.ai.pushAction();
        next.setup(*fetch, owner);
        next.setTarget(place);
        // The tool's name travels in the Action's extra data, which tells the general fetching
        // kind what to take.
        next.extra.name = toolName;
        next.extra.number = action.extra.number;
        if (!next.start(true)) {
          action.fail(String(u"Resource not found: "));
          return false;
        }
      }
    }
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    Flt working = duration;
    // The tool is looked for again here because begin allows the work to go ahead without one.
    // With it, a duration of 8 becomes 4 before the worker's own scaling.
    if (FindTool(owner, toolName)) working *= 0.5f;
    TurnToTarget(action, owner);
    SetWait(*this, action, owner, working, true);
    PlayAt(Sounds::work_care, owner, 1);
    owner.customAnimTime = 0;
    AnimationOn(action, kind_ == BUILD ? Anim::work_build : kind_ == CATCH ? Anim::work_catchThief
                                                                                : Anim::work_clean);
    return true;
  }
  Bool finish(Action &action) const override {
    AnimationOff(action);
    if (GameObject *device = DeviceOf(action)) {
      // Building moves the build state to 2, while the other kinds reset the dirt value to 0. The
      // look is refreshed afterwards so that it reflects the new value.
      if (kind_ == BUILD)
        device->buildState = 2.0f;
      else
        device->var(String(u"dirtness")).set(0.0f);
      device->updateLook();
    }
    ReleaseTask(action, false);
    rollCritical(action);
    if (Character *owner = action.owner.get()) Reward(*this, *owner);
    return true;
  }
  Int rollCritical(Action &action) const override {
    // Building has its own odds; the other three kinds share the cleaning roll and with it the
    // worker's sure successes.
    return kind_ == BUILD ? rollBuilding(*this, action) : rollCleaning(*this, action);
  }
  void onCriticalSuccess(Action &action) const override {
    // A building success applies only the base step. The other kinds show the effect on the device
    // first.
    if (kind_ == BUILD)
      ActionBase::onCriticalSuccess(action);
    else
      DeviceSuccess(*this, action);
  }

 private:
  Kind kind_;
};

// Stains ----------------------------------------------------------------------------------------

RoomStain *EntryOf(Room &room, const TulObject *stain) {
  // Without this test a null stain would match an entry whose own stain no longer exists. The
  // returned pointer refers into the room's list and holds only while that list is unchanged.
  if (!stain) return nullptr;
  for (Int i = 0; i < room.stains.count(); ++i)
    if (room.stains[i].stain.get() == stain) return &room.stains[i];
  return nullptr;
}

}  // namespace

void cleanStain(TulObject &stain) {
  // The entry is not removed but marked with a negative amount, which the search for stains above
  // 0 then passes over. The list keeps its length and order.
  if (Room *room = Rooms.find(stain.roomId()))
    if (RoomStain *entry = EntryOf(*room, &stain)) entry->amount = -1.0f;
  if (Stain *cleaned = dynamic_cast<Stain *>(&stain)) cleaned->clean();
}

namespace {

void Mop(const ActionBase &, Action &action, Character &owner, Bool progress) {
  // The mopping worker is in collision group 10 during the wait; finish puts it back into group 1.
  owner.controller.actor.group(10);
  owner.customAnimTime = 0;
  AnimationOn(action, Anim::work_mop);
  // The wait is a whole number from 10 to 15 and, unlike the other work here, is not scaled for
  // the worker.
  action.waitTimer = Flt(10 + Int(Random(6u)));
  if (progress) action.fullDuration = action.waitTimer;
}

class CleanStains : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Cleaning stains "); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Task *task = action.task.get();
    // The room to clean comes from the task, so there is nothing to do without one.
    if (!task) return false;
    // A negative id stands for no room and is not looked up. A task whose room cannot be found is
    // marked finished.
    Room *room = task->roomId < 0 ? nullptr : Rooms.find(task->roomId);
    if (!room) {
      task->finished = 1;
      return false;
    }
    // Takes the first entry that still has dirt and a living stain object. One run handles one
    // stain, and the list order decides which comes first.
    for (Int i = 0; i < room->stains.count(); ++i)
      if (room->stains[i].amount > 0)
        if (TulObject *stain = room->stains[i].stain.get()) {
          action.setTarget(stain);
          return true;
        }
    return false;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    // The room's list may have changed since begin chose the stain. One that is no longer listed
    // is refused before any mopping starts.
    if (Task *task = action.task.get())
      if (Room *room = task->roomId < 0 ? nullptr : Rooms.find(task->roomId))
        if (TulObject *stain = action.target.get(); stain && !EntryOf(*room, stain)) return false;
    Mop(*this, action, owner, true);
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (owner) Reward(*this, *owner);
    TulObject *stain = action.target.get();
    if (!stain) return true;
    // Cleaned before the task is released, so the next run for this room does not choose the same
    // stain again.
    cleanStain(*stain);
    if (owner) owner->controller.actor.group(1);
    // The task is released but not marked finished, because the room may hold more stains. The
    // short delay is set for its next use.
    if (Task *task = action.task.get()) {
      task->release();
      task->delay = 0.1f;
    }
    return true;
  }
};

class CleanSingleStain : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Cleaning stains "); }
  // The stain must be set as the target by whoever starts this action; unlike the room cleaning
  // above, it needs no task.
  Bool begin(Action &action) const override { return ActionBase::begin(action) && action.target.valid(); }
  Bool perform(Action &action) const override {
    if (!action.target.valid()) return false;
    Mop(*this, action, *action.owner.get(), false);
    return true;
  }
  Bool finish(Action &action) const override {
    TulObject *stain = action.target.get();
    if (!stain) return true;
    Character *owner = action.owner.get();
    if (owner) Reward(*this, *owner);
    // The room is looked up from the stain's position. With no room under it the stain is not
    // cleaned, though the group reset and the task's release below still follow.
    const Int room = roomIdUnder(stain->pos());
    if (room >= 0) cleanStain(*stain);
    if (owner) owner->controller.actor.group(1);
    if (Task *task = action.task.get()) {
      task->release();
      task->delay = 0;
    }
    return true;
  }
};

AddFuel addFuel;
Care animalCare(u"Animal Care", u"Animal take Care - Missing target", false);
Care beeCare(u"Checking Bees", u"Bee take Care - Missing target", true);
// Bread and candles complete their task in one run, while chopping only releases it. The
// candlemaker has neither of the last two flags, so it works without the sound.
Converter breadoven(u"Breadoven", u"flour", u"bread", true, true, false);
Converter candlemaker(u"Candlemaker", u"wax", u"candle", true, false, false);
Converter chopWood(u"Chopping Wood", u"wood", u"firewood", false, false, true);
BreweryStart breweryStart;
// These four differ only in the enum value passed here, so a change to ToolAction affects all of
// them.
ToolAction build(ToolAction::BUILD), clean(ToolAction::CLEAN), cleanToilet(ToolAction::TOILET),
    catchThief(ToolAction::CATCH);
CleanStains cleanStains;
CleanSingleStain cleanSingleStain;
}  // namespace

void registerDeviceActionKinds() {
  // Once: a kind put in a row later (a test's, say) keeps it.
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("Action_AddFuel", addFuel);
  registerActionKind("Action_AnimalTakeCare", animalCare);
  registerActionKind("Action_BeeTakeCare", beeCare);
  registerActionKind("Action_Breadoven", breadoven);
  registerActionKind("Action_Candlemaker", candlemaker);
  registerActionKind("Action_ChopWood", chopWood);
  registerActionKind("Action_BreweryStart", breweryStart);
  registerActionKind("Action_Build", build);
  registerActionKind("Action_Clean", clean);
  registerActionKind("Action_CleanToilet", cleanToilet);
  registerActionKind("Action_CatchThief", catchThief);
  registerActionKind("Action_CleanStains", cleanStains);
  registerActionKind("Action_CleanSingleStain", cleanSingleStain);
}
