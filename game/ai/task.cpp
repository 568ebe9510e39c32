/*
 * Carries a posted task from init through the check and score of a worker to its release, and
 * saves and restores it. What a worker may do and how much it wants the task is asked of the
 * prototype, while the task itself holds the state the kinds write. References are stored as ids,
 * so after load they stay unbound until linkReferences has run, which needs the workers, guests,
 * objects and orders to be there already.
 */
#include "game/ai/task.h"

#include "game/ai/record_io.h"
#include "game/ai/task_manager.h"
#include "game/characters/character.h"
#include "game/characters/character_state.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/base/part_assets.h"
#include "game/base/game_log.h"
#include "game/tavern/room.h"

using namespace Ko;
using namespace AIRecord;

namespace {
const Char TaskTag[] = u"Task";

// The worker of the list (searched from its last) with the reference's id, or an empty reference.
void RelinkOrClear(ObjRef<Character> &ref) {
  if (ref.valid()) return;
  if (!relinkToWorker(ref)) ref.clear();
}
}  // namespace

// The id is copied beside the pointer so that valid can tell when the order there no longer
// carries it.
void OrderRef::set(Order *order) {
  ptr = order;
  id = order ? order->id : UID();
}

Bool OrderRef::valid() const { return ptr && id.valid() && ptr->id == id; }

void OrderRef::relink() {
  if (valid() || !id.valid()) return;
  for (Int i = orderList.count() - 1; i >= 0; --i)
    if (orderList[i].id == id) {
      ptr = &orderList[i];
      return;
    }
}

// The kind's base -----------------------------------------------------------------------------

String TaskBase::description(const Task &) const { return String(u"Unknow"); }

void TaskBase::checkWorker(Task &task, Worker &) const { task.blocked = 0; }

Flt TaskBase::score(Worker &, Task &) const { return -1.0f; }

// The task ------------------------------------------------------------------------------------

Task::~Task() { uid.zero(); }

Bool Task::isReady() const {
  // The due hour is a single float, as the two times are.
  const Flt due = postedTime + delay;
  return gameClock.totalHours >= Dbl(due) && !assignedWorker.valid() && !blocked && !finished;
}

Task &Task::init(const TaskBase *kind_prototype, const UID &id, Bool keepKind) {
  prototype = kind_prototype;
  uid = id;
  postedTime = Flt(gameClock.totalHours);
  if (!keepKind && kind_prototype) kind = kind_prototype->kind;
  return *this;
}

void Task::checkFor(Worker &worker) {
  // The kind's check goes first because it writes the blocked mark itself and would overwrite the
  // 1 set below.
  if (prototype) prototype->checkWorker(*this, worker);
  const Character *preferred = preferredWorker.get();
  if (preferred && preferred != &worker && Dbl(postedTime + 0.05f) < gameClock.totalHours) {
    preferredWorker.clear();
    blocked = 1;
  }
}

Flt Task::scoreFor(Worker &worker) { return prototype ? prototype->score(worker, *this) : -1.0f; }

// The new posting time also restarts the waiting time that many scores build on. Released at hour
// 10, the task is ready again from 10.15 on.
void Task::release() {
  delay = 0.15f;
  urgent = 0;
  blocked = 0;
  postedTime = Flt(gameClock.totalHours);
  assignedWorker.clear();
  preferredWorker.clear();
}

Task &Task::attachToObject(GameObject *target) {
  if (target) {
    target->tasks.New() = this;
    object.set(target);
  } else {
    object.clear();
  }
  return *this;
}

Task &Task::setRoom(Int room) {
  roomId = room;
  if (Room *r = Rooms.find(room)) r->tasks.New().set(this);
  return *this;
}

String Task::description() const { return prototype ? prototype->description(*this) : String(); }

Vec Task::position() const {
  if (const Character *chr = character.get()) return static_cast<const TulObject *>(chr)->pos();
  if (const GameObject *o = object.get()) return static_cast<const TulObject *>(o)->pos();
  return Vec();
}

Bool Task::save(File &f) const {
  Put(f, Int(4));
  Put(f, uid);
  Put(f, finished);
  Put(f, blocked);
  Put(f, kind);
  // A failing extra ends the record here, without the end tag.
  if (!extra.save(f)) return false;
  Put(f, postedTime);
  Put(f, delay);
  Put(f, object.storedId());
  Put(f, roomId);
  Put(f, assignedWorker.storedId());
  Put(f, preferredWorker.storedId());
  Put(f, character.storedId());
  // A task without a kind stores an empty key, which load looks up like any other.
  f.putStr(prototype ? prototype->key : String());
  f.putStr(TaskTag);
  return f.ok;
}

Bool Task::load(File &f) {
  Int version = 0;
  Get(f, version);
  if (f.ok && version >= 1 && version <= 4) {
    Get(f, uid);
    Get(f, finished);
    Get(f, blocked);
    Get(f, kind);
    if (!extra.load(f)) return false;
    Get(f, postedTime);
    Get(f, delay);
    object.setId(GetId(f));
    if (version >= 3) Get(f, roomId);
    assignedWorker.setId(GetId(f));
    preferredWorker.setId(GetId(f));
    character.setId(GetId(f));
    if (version == 2 || version == 3) oldReference = GetId(f);
    String key = f.getStr();
    // A failed stream gives no usable key, so the registry search and its warning are passed over.
    if (!f.ok) return ReadEndTag(f, TaskTag);
    const TaskBase *const *found = taskRegistry.find(key);
    prototype = found ? *found : nullptr;
    // The task stays loaded without a prototype; scoreFor then gives -1 and checkFor leaves out
    // the kind's check.
    if (!prototype) LogWarning(String(u"Task failed init:") + key);
  }
  return ReadEndTag(f, TaskTag);
}

void Task::linkReferences() {
  RelinkOrClear(assignedWorker);
  RelinkOrClear(preferredWorker);
  if (!object.valid()) {
    // The id has to be taken out before clear wipes it, as the search below still needs it.
    const UID id = object.storedId();
    object.clear();
    if (id.valid())
      for (Int i = GameObjects.count() - 1; i >= 0; --i)
        if (GameObjects[i].id() == id) {
          object.set(&GameObjects[i]);
          break;
        }
  }
  // The character may be a guest or a worker: workers are searched only when no guest has the id,
  // and the reference is cleared only when both searches fail.
  if (!character.valid() && !relinkToGuest(character) && !relinkToWorker(character))
    character.clear();
  extra.linkReferences();
}
