// The quern and the smokehouse turn three units fetched from a store into three times as much
// product in the device's output part; a bath gets its water poured for the waiting guest, who is
// then sent into the tub.
#include "game/ai/actions/production_actions.h"

#include "content/asset_ids.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/device_actions.h"
#include "game/ai/actions/goods_actions.h"
#include "game/ai/task_manager.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/objects/game_object.h"
#include "game/tavern/item.h"
#include "game/tavern/storage.h"

using namespace Ko;
using namespace GoodsWork;

namespace {
void EmptyHand(Character &owner) {
  owner.holdInHand(UID(), 1, -1);
}

void CountBreakBlock(Character &owner, Int step, const String &what) {
  owner.ai.breakBlockCount += step;
  owner.log(String(step > 0 ? u"Block Break Counter (+): " : u"Block Break Counter (-): ") +
            String(owner.ai.breakBlockCount) + u"  in action " + what);
}

// Three units of the input, fetched when the hands lack them, become three times as much of the
// product in the device's output part.
class Production : public ActionBase {
 public:
  Production(const Char *text, const Char *input, const Char *product) : text_(text), input_(input), product_(product) {}
  String description(Action &) const override { return String(text_); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Task *task = action.task.get();
    if (!task) return true;
    action.setTarget(task->object.get());
    Character &owner = *action.owner.get();
    if (findResource(owner, String(input_))) return true;
    // A fetch that does not start fails the work; the next update removes it.
    if (!requireResource(action, String(input_), 3, 5)) action.fail(String(u"Resource not found: ") + action.extra.name);
    return true;
  }
  Bool perform(Action &action) const override {
    performAtDevice(*this, action);
    action.owner.get()->carried.clear();
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return true;
    EmptyHand(*owner);
    if (Item *input = findResource(*owner, String(input_))) {
      if (GameObject *device = objectOf(action))
        device->storagePart(STORAGE_OUTPUT).addResource(String(product_), 3 * input->value, 2, device);
      removeFromInventory(*owner, *input);
    }
    poseOff(action);
    releaseTask(action, true);
    reward(*this, *owner);
    return true;
  }

 private:
  const Char *text_, *input_, *product_;
};

class PrepareBath : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Preparing Bath"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Task *task = action.task.get();
    if (!task) return true;
    GameObject *tub = task->object.get();
    if (!tub) {
      action.fail(String(u"Action Prepare Bath: Missing target"));
      return false;
    }
    Character &owner = *action.owner.get();
    CountBreakBlock(owner, 1, description(action));
    action.extra.other.set(task->character.get());
    action.setTarget(tub);
    if (!requireResource(action, String(u"water"), 10, 5)) {
      CountBreakBlock(owner, -1, description(action));
      action.fail(String(u"Resource not found: ") + action.extra.name);
    }
    return true;
  }
  // No timed phase: the pouring is the finish of the next update.
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    if (TulObject *tub = action.target.get()) owner.turnTo(tub->pos(), 5);
    owner.customAnimTime = 0;
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return true;
    CountBreakBlock(*owner, -1, description(action));
    poseOff(action);
    if (Item *water = findResource(*owner, String(u"water"))) {
      if (GameObject *tub = objectOf(action)) {
        tub->storagePart(STORAGE_BATH_WATER).addResource(String(u"water"), water->value, 2, tub);
        tub->updateLook();
      }
      removeFromInventory(*owner, *water);
      owner->carried.clear();
    }
    owner->chat.add(String(u"bathReady"));
    if (Guest *guest = dynamic_cast<Guest *>(action.extra.other.get()))
      if (const ActionBase *bath = findAction(String(u"guestTakeBath"))) {
        Action &next = guest->ai.pushAction();
        next.setup(*bath, *guest, true);
        next.setTarget(action.target.get());
        next.start(true);
      }
    // The wish is met: a task left standing would be prepared again once released.
    releaseTask(action, true);
    reward(*this, *owner);
    return true;
  }
};

Production quern(u"Quern", u"cereals", u"flour");
Production smokehouse(u"Smokehouse", u"pork", u"sausage");
PrepareBath prepareBath;
}  // namespace

void registerProductionActionKinds() {
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("Action_Quern", quern);
  registerActionKind("Action_Smokehouse", smokehouse);
  registerActionKind("Action_Preparebath", prepareBath);
}
