// The hammer kinds: repairing an object, removing an obstacle (wood leaves wood behind) and the
// labour of an upgrade. Without a hammer the worker first fetches one from the tools.
#include "content/asset_ids.h"
#include "engine/graphics/mesh.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/device_actions.h"
#include "game/ai/actions/goods_actions.h"
#include "game/characters/character.h"
#include "game/base/path_manager.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/resources_pack.h"

using namespace Ko;
using namespace GoodsWork;
namespace Anim = AssetIds::Animation;

namespace {
// A target that no longer exists leaves just the verb.
String Named(const Char *what, const Action &action) {
  TulObject *at = action.target.get();
  return String(what) + (at ? at->name() : String());
}

// The task's object, and a hammer fetched first when the worker has none and the tools have one.
Bool HammerBegin(const ActionBase &kind, Action &action) {
  // The qualified call goes straight to the base version. A plain kind.begin would dispatch to the
  // override, which calls this function again without end.
  if (!kind.ActionBase::begin(action)) return false;
  Character &owner = *action.owner.get();
  // With a task, its object replaces whatever target the action had; without one, the target set
  // by the caller stays.
  if (Task *task = action.task.get()) {
    GameObject *object = task->object.get();
    if (!object) {
      action.fail(String(u"Resource not found: ") + action.extra.name);
      return false;
    }
    action.setTarget(object);
  }
  if (findTool(owner, kind.toolName)) return true;
  // The search starts from where the worker stands. Finding no tools is not a failure: the work
  // goes ahead by hand and takes the full duration.
  GameObject *tools = findNearestUsableObject(static_cast<const TulObject &>(owner).pos(), String(u"tools"), true,
                                              &owner, true, true, -1);
  if (!tools) return true;
  // Fetching is an action of its own on the same worker, told which tool to bring by the kind's
  // toolName.
  Action *fetch = pushKind(owner, u"takeTool");
  if (!fetch) return true;
  fetch->setTarget(tools);
  fetch->extra.name = kind.toolName;
  fetch->extra.number = action.extra.number;
  if (!fetch->start(true)) action.fail(String(u"Resource not found: ") + action.extra.name);
  return true;
}

// Half the time with the hammer; the work sound and the pose.
void HammerWork(const ActionBase &kind, Action &action, const UID &animation) {
  Character &owner = *action.owner.get();
  // The hammer is looked for again here, since the fetch may have brought none. A duration of 10
  // becomes 5 with it and stays 10 without.
  const Flt seconds = findTool(owner, kind.toolName) ? kind.duration / 2 : kind.duration;
  if (TulObject *at = action.target.get()) owner.turnTo(at->pos(), 5);
  setWait(kind, action, owner, seconds, true);
  playWorkSound(AssetIds::Sound::work_labour, owner);
  poseOn(action, animation);
}

// The object shines and the worker is pleased.
void ObjectSuccess(const ActionBase &kind, Action &action) {
  if (GameObject *object = objectOf(action)) {
    // The object may be gone by now; the base reaction to the success below runs either way.
    object->switchedOn = 1;
    object->showSuccessEffect(5);
  }
  kind.ActionBase::onCriticalSuccess(action);
}

// The cost in tiredness is the kind's base value, and a character that is not a worker pays
// nothing.
void Tire(const ActionBase &kind, Character &owner) {
  if (Worker *worker = asWorker(&owner)) worker->tiredness += kind.baseValue();
}

class Repair : public ActionBase {
 public:
  String description(Action &action) const override { return Named(u"Repair ", action); }
  Bool begin(Action &action) const override {
    action.reach = 1.0f;
    return HammerBegin(*this, action);
  }
  Bool perform(Action &action) const override {
    GameObject *object = objectOf(action);
    // The target can vanish during the walk, so it is checked again before the work starts.
    if (!action.target.valid()) return false;
    HammerWork(*this, action, High(object) ? Anim::work_repairHigh : Anim::work_repairLow);
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    poseOff(action);
    if (GameObject *object = objectOf(action)) {
      // The condition is changed before updateLook, so the refreshed look shows the repaired
      // object.
      object->changeCondition(1000, true);
      object->updateLook();
    }
    releaseTask(action, false);
    // The roll comes while the object is still reachable through the action, because a critical
    // success makes it shine.
    rollCritical(action);
    addExperience(owner, experience);
    Tire(*this, owner);
    return true;
  }
  // A sure success left is spent first and cannot fail.
  Int rollCritical(Action &action) const override { return rollCleaning(*this, action); }
  void onCriticalSuccess(Action &action) const override { ObjectSuccess(*this, action); }

 private:
  static Bool High(GameObject *object) {
    // The cast to Mesh is made only when the mesh service is the Meshes store itself, since
    // another service could hand out a different type. An object without a usable mesh counts as
    // low.
    const Mesh *mesh = object && object->mesh.is() && MeshAssetServices.meshes == &Meshes
                           ? static_cast<const Mesh *>(object->mesh.get())
                           : nullptr;
    // The extent is half the height, hence the doubling: 0.5 gives 1.0 and the high pose, while
    // 0.4 gives 0.8, which is not above the limit and stays low.
    return mesh && mesh->extent.ext.y * 2 > 0.8f;
  }
};

class RemoveObj : public ActionBase {
 public:
  String description(Action &action) const override { return Named(u"Cleaning ", action); }
  Bool begin(Action &action) const override { return HammerBegin(*this, action); }
  Bool perform(Action &action) const override {
    HammerWork(*this, action, Anim::work_hand);
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    poseOff(action);
    // Rolling must precede the removal below; afterwards there would be no object left for
    // ObjectSuccess to light up.
    rollCritical(action);
    addExperience(owner, experience);
    Tire(*this, owner);
    addSimpleStat(u"removedObstacles", 1);
    if (GameObject *object = objectOf(action)) {
      // Group and position are read while the object still exists, so the wood lands where the
      // obstacle stood.
      if (object->inGroup(u"wood")) dropResourcePack(String(u"wood"), 10, 2, object->pos());
      removeObject(*object);
      // The obstacle no longer blocks the way, so the area paths are marked as out of date.
      pathManager.areaPathsDirty = 1;
    }
    return true;
  }
  Int rollCritical(Action &action) const override { return rollBuilding(*this, action); }
  void onCriticalSuccess(Action &action) const override { ObjectSuccess(*this, action); }
};

class Upgrade : public ActionBase {
 public:
  String description(Action &action) const override { return Named(u"Upgrade ", action); }
  Bool begin(Action &action) const override { return HammerBegin(*this, action); }
  Bool perform(Action &action) const override {
    HammerWork(*this, action, Anim::work_hand);
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    poseOff(action);
    if (GameObject *object = objectOf(action)) {
      // An upgraded object starts out clean, and the look is refreshed after the value is reset.
      object->var(String(u"dirtness")).set(0.0f);
      object->updateLook();
    }
    releaseTask(action, false);
    rollCritical(action);
    reward(*this, owner);
    return true;
  }
  Int rollCritical(Action &action) const override { return rollBuilding(*this, action); }
  void onCriticalSuccess(Action &action) const override { ObjectSuccess(*this, action); }
};

// These three objects serve all workers at once. Their methods are const, and anything about a
// single job belongs in the Action, not in a member.
Repair repair;
RemoveObj removeObj;
Upgrade upgrade;
}  // namespace

void registerHammerActionKinds() {
  registerActionKind("Action_Repair", repair);
  registerActionKind("Action_RemoveObj", removeObj);
  registerActionKind("Action_Upgrade", upgrade);
}
