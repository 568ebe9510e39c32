#include "game/ai/action.h"

#include "game/ai/actions/action_base.h"
#include "game/frame/game_clock.h"
#include "game/frame/lang_texts.h"
#include "game/objects/game_object.h"
#include "game/objects/object_hooks.h"

using namespace Ko;

void OrderRef::set(Order *order) {
  ptr = order;
  id = order ? order->id : UID();
}

Bool OrderRef::valid() const { return ptr && id.valid() && ptr->id == id; }

void Task::release() {
  assigned = nullptr;
  if (taskHooks.release) taskHooks.release(*this);
}

Action &Action::setup(const ActionBase &proto, Character &owner_chr, Bool use_target_point) {
  prototype = &proto;
  key = proto.key;
  if (proto.icon.valid())
    icon.set(proto.icon);
  else
    icon.clear();
  owner.set(&owner_chr);
  useTargetPoint = use_target_point;
  startPos = static_cast<Ko::Game::Obj &>(owner_chr).pos();
  timeLimitStart = 0;
  return *this;
}

String Action::displayName() const {
  if (!prototype) return String();
  return langTexts.get(String(u"action.") + prototype->key, false);
}

Bool Action::start(Bool notify) {
  if (!prototype) return false;
  if (TulObject *t = target.get()) {
    if (GameObject *object = dynamic_cast<GameObject *>(t)) {
      // An object whose body and use point lie in different rooms cannot be used from here.
      Int own = objectHooks.roomAt ? objectHooks.roomAt(static_cast<Ko::Game::Obj *>(object)->pos()) : -1;
      Int use = objectHooks.roomAt ? objectHooks.roomAt(static_cast<const GameObject *>(object)->pos()) : -1;
      if (own != use) {
        object->reachable = 0;
        prototype->fail(*this);
        return false;
      }
    }
  }
  if (!prototype->begin(*this)) {
    prototype->fail(*this);
    return false;
  }
  if (Character *chr = owner.get()) chr->logLine(String(u"Start action: ") + displayName());
  checkTime = Flt(gameClock.totalHours);
  if (notify) prototype->onStarted(*this);
  return true;
}
