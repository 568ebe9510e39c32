#pragma once
// What the workers ask of the worker windows and the conversation mode: both live in game/gui,
// above the characters, and the staff windows' and conversation windows' installs fill them. An
// empty hook is the absent case its comment names.
#include "engine/core/cache.h"
#include "engine/core/hook_list.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/math/vec.h"

class Character;
class TulObject;
class Worker;

struct WorkerHooks {
  // The worker card: opened on the worker, and refreshed (no card without them).
  void (*openCard)(Worker &worker) = nullptr;
  void (*refreshCard)() = nullptr;
  // A worker taken out of the worker list; the address is only compared (nothing without it).
  void (*removed)(const Worker *gone) = nullptr;
  // A conversation of the key made current; false when there is none.
  Ko::Bool (*startConversation)(const Ko::String &key) = nullptr;
};
KO_HOOKS(WorkerHooks, openCard, refreshCard, removed, startConversation)
inline WorkerHooks workerHooks;

// The character operations the workers answer for: experience of the actions, the items in
// hand, the worker trait test; and the start-up steps of professions,
// traits and props when images can be read.
void installWorkerHooks();
// The trait and prop catalogues emptied, their memory given back.
void freeWorkerCatalogues();
