// Garden work: sowing a bed, which restarts its growth, and watering it.
#include "content/asset_ids.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/goods_actions.h"
#include "game/characters/character.h"
#include "game/objects/game_object.h"
#include "game/tavern/crops.h"

using namespace Ko;
using namespace GoodsWork;
namespace Anim = AssetIds::Animation;

namespace {
// A task's bed becomes the target; a task whose bed is gone fails.
Bool BedBegin(const ActionBase &kind, Action &action) {
  // The qualified call runs the shared begin itself; a plain kind.begin would come back to the
  // override that called this and recurse without end.
  if (!kind.ActionBase::begin(action)) return false;
  Task *task = action.task.get();
  // Without a task the action keeps the target it was given, if any.
  if (!task) return true;
  if (GameObject *bed = task->object.get()) {
    action.setTarget(bed);
    return true;
  }
  action.fail(String(u"Missing target"));
  return false;
}

// Shared perform of both kinds: face the bed, wait, pose. Carrying the kind's tool halves the
// time, so a duration of 10 becomes 5 before setWait scales it for the owner.
void GardenWork(const ActionBase &kind, Action &action, const UID &animation, Bool sound) {
  Character &owner = *action.owner.get();
  if (TulObject *bed = action.target.get()) owner.turnTo(bed->pos(), 5);
  // findTool gives null for an empty tool name, so a kind that names no tool works the full
  // duration.
  const Flt seconds = findTool(owner, kind.toolName) ? kind.duration / 2 : kind.duration;
  setWait(kind, action, owner, seconds, true);
  if (sound) playWorkSound(AssetIds::Sound::work_labour, owner);
  poseOn(action, animation);
}

class PlantCrop : public ActionBase {
 public:
  String description(Action &action) const override {
    TulObject *bed = action.target.get();
    return String(u"Plant ") + (bed ? bed->name() : String());
  }
  Bool begin(Action &action) const override { return BedBegin(*this, action); }
  Bool perform(Action &action) const override {
    GardenWork(*this, action, Anim::work_plant, true);
    return true;
  }
  Bool finish(Action &action) const override {
    poseOff(action);
    rollCritical(action);
    // A bed that has gone by now is skipped, while the task is still released and the experience
    // still given.
    if (GameObject *bed = objectOf(action)) {
      // Growth state left from the previous crop is overwritten; the crop variable itself stays,
      // since the lookup below reads it.
      bed->var(String(u"update")).set(24.0f);
      bed->var(String(u"updateMax")).set(24.0f);
      bed->var(String(u"planted")).set(Int(1));
      bed->var(String(u"grow")).set(0.0f);
      bed->var(String(u"fertilize")).set(0.0f);
      bed->var(String(u"quality")).set(0.0f);
      bed->switchedOn = 1;
      const String key = bed->var(String(u"crop")).toText();
      if (const Crop *crop = findCrop(key)) {
        // The count is checked first, because stages[0] must not be read from a crop without
        // stages.
        if (crop->stageCount() && crop->stages[0].valid()) {
          CacheRef<Object> stage(crop->stages[0]);
          bed->cropMesh.set(stage ? stage->mesh.get() : nullptr);
        }
        // The label names the crop sown.
        TimedLabel &label = bed->timedLabels.New();
        label.text = crop->key;
        label.icon = CacheRef<Image>(AssetIds::Image::label_planted);
        label.length = label.remaining = 48;
      }
      bed->updateLook();
    }
    // Sowing marks the task finished; WaterPlant passes false and leaves that flag as it is.
    releaseTask(action, true);
    addExperience(*action.owner.get(), experience);
    return true;
  }
};

class WaterPlant : public ActionBase {
 public:
  String description(Action &action) const override {
    TulObject *bed = action.target.get();
    return String(u"Water ") + (bed ? bed->name() : String());
  }
  Bool begin(Action &action) const override { return BedBegin(*this, action); }
  Bool perform(Action &action) const override {
    GardenWork(*this, action, Anim::work_water, false);
    return true;
  }
  Bool finish(Action &action) const override {
    poseOff(action);
    rollCritical(action);
    if (GameObject *bed = objectOf(action)) {
      // The reference writes straight into the bed's variable. Water is capped at 100: 30 becomes
      // 80, while 70 would be 120 and ends at 100.
      Varible &water = bed->var(String(u"water"));
      const Flt now = water.asFloat() + 50;
      water.set(now > 100 ? 100.0f : now);
      bed->updateLook();
    }
    releaseTask(action, false);
    addExperience(*action.owner.get(), experience);
    return true;
  }
};

PlantCrop plantCrop;
WaterPlant waterPlant;
}  // namespace

void registerGardenActionKinds() {
  registerActionKind("Action_PlantCrop", plantCrop);
  registerActionKind("Action_WaterPlant", waterPlant);
}
