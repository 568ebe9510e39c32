// Writing an advert at a usable board, after which the content script "zorevContact" runs; and
// the recipe-discovery attempt, which only counts and logs itself and always fails at its start.
#include "game/ai/actions/office_actions.h"

#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/characters/character.h"
#include "game/content/scenario.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/script/script_records.h"

using namespace Ko;

namespace {
class WriteAdvert : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Writing Advert"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character *owner = action.owner.get();
    Memc<GameObject *> boards;
    ObjectGroup &group = ObjectGroups::group(String(u"boards"));
    for (Int i = 0; i < group.objects.count(); ++i)
      if (GameObject *board = group.objects[i].get())
        if (board->canBeUsedBy(owner)) boards.add(board);
    if (!boards.count()) return false;
    action.setTarget(boards[Int(Random(UInt(boards.count())))]);
    return true;
  }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return false;
    if (TulObject *board = action.target.get()) owner->turnTo(board->pos(), 5);
    action.waitTimer = scaleDuration(*owner, 8);
    action.fullDuration = action.waitTimer > 0 ? action.waitTimer : -1.0f;
    action.animation = AssetIds::Animation::anim_writeAdvert;
    return true;
  }
  Bool finish(Action &action) const override {
    action.animation.zero();
    if (Script *script = scenario.scripts.find(String(u"zorevContact"))) script->run();
    if (Character *owner = action.owner.get()) addExperience(*owner, experience);
    // Done, and kept by the worker until the board clears finished tasks.
    if (Task *task = action.task.get()) task->finished = 1;
    return true;
  }
};

class RecipeDiscover : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Recipe Discover"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    if (Character *owner = action.owner.get()) {
      ++owner->ai.breakBlockCount;
      owner->log(String(u"Block Break Counter (+): ") + String(owner->ai.breakBlockCount) + u"  in action " +
                 description(action));
    }
    action.setTarget(nullptr);
    // The character state does the discovering; the attempt only shows in the log.
    return false;
  }
  Bool perform(Action &) const override { return false; }
  Bool finish(Action &) const override { return true; }
};

WriteAdvert writeAdvert;
RecipeDiscover recipeDiscover;
}  // namespace

void registerOfficeActionKinds() {
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("Action_WriteAdvert", writeAdvert);
  registerActionKind("Action_RecipeDiscover", recipeDiscover);
}
