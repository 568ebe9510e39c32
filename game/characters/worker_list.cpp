#include "engine/io/file.h"
#include "game/ai/action.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/portal.h"
#include "game/characters/worker_hooks.h"
#include "game/base/save_rows.h"

using namespace Ko;

Memx<Worker> Workers;

Worker *findWorkerById(const UID &id) {
  if (!id.valid()) return nullptr;
  for (Int i = Workers.count() - 1; i >= 0; --i)
    if (Workers[i].id() == id) return &Workers[i];
  return nullptr;
}

void markSalariesDue() {
  for (Int i = 0; i < Workers.count(); ++i) Workers[i].salaryDue = 1;
}

namespace {
void InterruptAimedAt(Character &c, const TulObject &target) {
  Memx<Action> &actions = c.ai.actions;
  for (Int i = 0; i < actions.count(); ++i)
    if (actions[i].target.get() == &target) actions[i].interrupt();
}
}  // namespace

void interruptActionsOn(const TulObject &target) {
  for (Int i = 0; i < Workers.count(); ++i) InterruptAimedAt(Workers[i], target);
  for (Int i = 0; i < Guests.count(); ++i) InterruptAimedAt(Guests[i], target);
}

void interruptWorkerActions() {
  for (Int i = 0; i < Workers.count(); ++i)
    if (Action *current = Workers[i].ai.topAction()) current->interrupt();
}

void removeWorkerAt(Int i) {
  if (i < 0 || i >= Workers.count()) return;
  const Worker *gone = &Workers[i];
  Workers.remove(i, true);
  // The windows that showed it let go once it is out of the list.
  if (workerHooks.removed) workerHooks.removed(gone);
}

void installWorkerList() {
  SaveListRow &row = gameStateRows.workers;
  if (!row.filled()) {
    row.count = [] { return Workers.count(); };
    row.save = [](Int i, File &f) { return Workers[i].save(f); };
    // A worker is made anew and reads itself whole.
    row.resize = [](Int n) {
      Workers.clear();
      for (Int i = 0; i < n; ++i) Workers.New();
    };
    row.load = [](Int i, File &f) { return Workers[i].load(f); };
    // The body's fixed fields and blend alone take more.
    row.leastBytes = 200;
  }
}

void relinkWorkersAfterLoad() {
  {
    for (Int i = 0; i < Workers.count(); ++i) {
      Worker &w = Workers[i];
      w.linkReferences();
      // The record keeps the outfit and the accessory by their objects: worn again.
      if (w.lookMesh.valid()) {
        wearObjectMesh(w.clothesMesh, w.lookMesh);
        w.clothesVariation = w.lookVariant;
      }
      if (w.accessoryMesh.valid()) {
        wearObjectMesh(w.thirdMesh, w.accessoryMesh);
        w.thirdVariation = w.accessoryVariant;
      }
    }
  }
}
