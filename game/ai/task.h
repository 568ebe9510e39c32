#pragma once
// The work items of the AI core: a worker's Task with the kind it belongs to, a guest's Order and
// the global order list, and the parameters an Action and its Task pass on.
#include "engine/core/cache.h"
#include "engine/core/memb.h"
#include "engine/graphics/image.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/io/file.h"
#include "engine/math/vec.h"
#include "game/base/tul_object.h"

class ActionBase;
class Character;
class GameObject;
class Task;
class Worker;
struct MenuPosition;
struct Order;

// A reference to a guest order: trusted while the order still carries the stored id.
struct OrderRef {
  Order *ptr = nullptr;
  Ko::UID id;

  void set(Order *order);
  void clear() {
    ptr = nullptr;
    id.zero();
  }
  Ko::Bool valid() const;
  Order *get() const { return valid() ? ptr : nullptr; }
  // When not valid and the id is set: the order of the list carrying it, searched from the
  // last; an id that matches none stays unbound.
  void relink();
};

// The parameters an action and its Task pass on.
struct ActionExtra {
  Ko::String name;  // a resource, item, dish or variable key
  Ko::Int index = -1;
  Ko::UID id;
  Ko::Int number = 0;
  OrderRef order;
  TulRef<TulObject> other;
  Ko::String text;

  // Version 1 and the end tag "extra data"; a load leaves every reference with its id alone.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
  // After a whole game is loaded: the order by id, the other thing among the selectables.
  void linkReferences();
};

struct MenuPosition;

// An order's status; saves and the step files' reports carry these numbers.
namespace OrderStatus {
inline constexpr Ko::Int None = 0, Taken = 1, Preparing = 2, Serve = 3, Completed = 4, Failed = 5;
}  // namespace OrderStatus

// A guest's order in the global order list: what was ordered, its price and quality, its progress
// and who is involved.
struct Order {
  Order() { id.makeNew(); }

  // Status 1, the position's display name, icon, category, price, values and key, taken now.
  Order &fromMenuPosition(const MenuPosition &position);
  // 1 gives the bad-quality icon, 3 the great-quality one, 2 none; others leave the icon alone.
  void setQuality(Ko::Int value);
  // "Taken" to "Failed" for 1 to 5; empty otherwise.
  static Ko::String statusText(const Order &order);
  // Done with the status (4 completed, 5 failed) at this game hour: the list drops it 48 hours on.
  void close(Ko::Int finalStatus);
  // Failed for the reason, kept in the second text; an order already closed keeps its end.
  void fail(const Ko::String &reason);

  // Version 7; saveTagged adds the end tag "Order". A load reads versions 1 to 7 (the menu
  // position inside 1 to 3 is read and dropped) and checks the tag; references keep the ids only.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool saveTagged(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  Ko::UID id;
  Ko::Int status = OrderStatus::None;
  Ko::CacheRef<Ko::Image> icon;  // the dish's
  Ko::String name;
  Ko::String text2;  // why it failed; not stored
  Ko::Byte cooked = 0;
  Ko::Flt time = 0;     // game hours when it was taken
  Ko::Flt endTime = 0;  // game hours when it was closed
  Ko::Byte closed = 0;
  Ko::Int category = 0;  // 0 food, 1 drink, as the menu position's kind
  Ko::String dishKey;    // the menu position's recipe key
  Ko::Int quality = 0;  // 1 bad, 2 normal, 3 great
  Ko::CacheRef<Ko::Image> qualityIcon;
  Ko::Int valueA = 0;
  Ko::Flt valueB = 0.5f;  // the menu position's price factor
  Ko::Int price = 0;
  TulRef<TulObject> guest;
  TulRef<TulObject> taker, cook, server;
  Ko::Byte flag = 0;
};
// The global order list; orders keep their addresses.
inline Ko::Memx<Order> orderList;

// The kind of a task: one constant prototype per kind, with the key it is saved under, the duty
// kind number a worker takes it by and the action kind that carries it out.
class TaskBase {
 public:
  TaskBase() = default;
  TaskBase(const TaskBase &) = delete;
  TaskBase &operator=(const TaskBase &) = delete;
  virtual ~TaskBase() = default;

  // "Unknow".
  virtual Ko::String description(const Task &task) const;
  // Whether the worker may take the task now, as its blocked mark; kinds may also fill the task's
  // parameters. The base clears the mark.
  virtual void checkWorker(Task &task, Worker &worker) const;
  // How much the worker wants the task; kinds also keep it in the task's score. The base gives -1.
  virtual Ko::Flt score(Worker &worker, Task &task) const;

  Ko::String key;
  Ko::Int kind = 0;
  const ActionBase *action = nullptr;  // null: no worker ever takes the task
};

// Work posted on the board, kept by the task manager under its id.
class Task {
 public:
  Task() = default;
  Task(const Task &) = delete;
  // The stored fields alone: what a load staged is taken over this way.
  Task &operator=(const Task &) = default;
  // Zeroes the id, so that references to the task stop resolving.
  virtual ~Task();

  // Ready from postedTime + delay on, while nobody holds it and it is neither blocked nor done.
  virtual Ko::Bool isReady() const;
  // The kind, the id and the posting time; the kind number too unless keepKind.
  virtual Task &init(const TaskBase *kind_prototype, const Ko::UID &id, Ko::Bool keepKind);

  // The kind's check for the worker; a preferred other worker is dropped after 0.05 game hours,
  // blocking the task for this one in that check.
  void checkFor(Worker &worker);
  Ko::Flt scoreFor(Worker &worker);
  // Back on the board for another worker after 0.15 game hours, without urgency.
  void release();
  // Joins the object's task list and refers to the object.
  Task &attachToObject(GameObject *target);
  // Joins the room's task list when the room exists.
  Task &setRoom(Ko::Int room);
  // The kind's text; empty without a kind.
  Ko::String description() const;
  // Where the task is about: its character, its object, else the zero vector.
  Ko::Vec position() const;

  // Version 4 and the end tag "Task". A load reads versions 1 to 4, keeps the references' ids
  // and finds the kind by key in the task registry ("Task failed init:" when it is not there).
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
  // After a whole game is loaded: workers, object and character by id; the extra's references.
  void linkReferences();

  Ko::UID uid;
  Ko::Int kind = 0;
  ActionExtra extra;
  const TaskBase *prototype = nullptr;
  Ko::Byte finished = 0;
  Ko::Byte blocked = 0;
  Ko::Flt postedTime = 0;  // game hours
  Ko::Flt delay = 0;       // game hours
  Ko::Flt score = 0;
  Ko::Byte urgent = 0;
  ObjRef<Character> preferredWorker;
  ObjRef<Character> assignedWorker;
  ObjRef<GameObject> object;
  ObjRef<Character> character;
  Ko::UID oldReference;  // read from records of versions 2 and 3 only
  Ko::Int roomId = -1;
  Ko::Byte debug = 0;  // marked from the developer task list; not saved
};

// A reference to a Task: trusted while the task still carries the stored id.
struct TaskRef {
  Task *ptr = nullptr;
  Ko::UID id;

  void set(Task *task) {
    ptr = task;
    id = task ? task->uid : Ko::UID();
  }
  Ko::Bool valid() const { return ptr && id.valid() && ptr->uid == id; }
  Task *get() const { return valid() ? ptr : nullptr; }
};

// Every closed order whose end time lies before that hour leaves the list (the new day's pass).
void dropOldOrders(Ko::Dbl before);
