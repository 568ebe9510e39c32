#pragma once
// What the played staff tests share: a hired worker found by his profession, and whether he is
// at work on a task of the board.
#include "engine/core/string.h"
#include "game/ai/action.h"
#include "game/ai/task.h"
#include "game/characters/character.h"

namespace StaffPlay {
// The first worker of the profession still in service; null for none.
inline Worker *Hired(const Ko::Char *profession) {
  for (Ko::Int i = 0; i < Workers.count(); ++i)
    if (Ko::Equal(Workers[i].professionKey, Ko::String(profession)) && !Workers[i].fired) return &Workers[i];
  return nullptr;
}

// Whether the worker runs an Action for a task of the key.
inline Ko::Bool OnTask(const Worker &w, const Ko::Char *key) {
  for (Ko::Int i = 0; i < w.ai.actions.count(); ++i) {
    const Task *t = w.ai.actions[i].task.get();
    if (t && t->prototype && Ko::Equal(t->prototype->key, Ko::String(key))) return true;
  }
  return false;
}
}  // namespace StaffPlay
