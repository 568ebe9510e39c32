#pragma once
// The AI core's work items as the actions hold them: a worker's Task, a guest's Order and the
// global order list. The AI core completes them.
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/io/file.h"
#include "game/objects/tul_object.h"

class ActionBase;
class Character;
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
};

// A guest's order in the global order list.
struct Order {
  Ko::UID id;
  Ko::Int status = 0;
  Ko::String name;
  Ko::Flt time = 0;  // game hours when it was made
  TulRef<TulObject> guest;
};
// The global order list; orders keep their addresses.
inline Ko::Memx<Order> orderList;

// A piece of work the task manager hands to workers.
class Task {
 public:
  Ko::UID id;
  Ko::String key;
  const ActionBase *action = nullptr;  // the worker action the task starts
  ActionExtra extra;
  TulRef<TulObject> target;
  Character *assigned = nullptr;
  Ko::Int roomId = -1;  // the room the task is bound to; -1 for none

  // Back to the task manager, for another worker.
  void release();
};

// A reference to a Task: trusted while the task still carries the stored id.
struct TaskRef {
  Task *ptr = nullptr;
  Ko::UID id;

  void set(Task *task) {
    ptr = task;
    id = task ? task->id : Ko::UID();
  }
  Ko::Bool valid() const { return ptr && ptr->id == id && id.valid(); }
  Task *get() const { return valid() ? ptr : nullptr; }
};

struct TaskHooks {
  // The task manager takes a released task back (nothing without it: the task is unassigned).
  void (*release)(Task &task) = nullptr;
};
inline TaskHooks taskHooks;
