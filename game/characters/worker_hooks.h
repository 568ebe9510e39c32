#pragma once
// What the workers ask of the windows, effects, sounds, modes and statuses built after them.
// An empty hook is the absent case its comment names.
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
  // A voice line of the sound bank with its cooldown (the sound bank's own play without it).
  void (*playVoice)(const Ko::String &name, Ko::Flt cooldown) = nullptr;
  // An emote bubble with the image at the point (none without it).
  void (*showEmote)(const Ko::CacheRef<Ko::Image> &image, const Ko::Vec &at) = nullptr;
  // An effect object shown at or attached to the worker (none without it).
  void (*showEffect)(Worker &worker, const Ko::UID &effect) = nullptr;
  // A new Action of the prototype, owned by the character and started (none without it).
  void (*startAction)(Character &owner, const Ko::Char *prototype, TulObject *target) = nullptr;
  // The game mode switched (none without it).
  void (*setMode)(Ko::Int mode) = nullptr;
  // A conversation of the key made current; false when there is none.
  Ko::Bool (*startConversation)(const Ko::String &key) = nullptr;
  // Statuses: whether one calls for bed rest, whether the worker rests in bed, its stop (no bed
  // rest without them).
  Ko::Bool (*needsBedRest)(const Worker &worker) = nullptr;
  Ko::Bool (*restsInBed)(const Worker &worker) = nullptr;
  void (*stopRestingInBed)(Worker &worker) = nullptr;
  // The guests' spotted mark (never spotted, and no mark, without it).
  Ko::Bool (*isSpotted)(const Character &guest) = nullptr;
  void (*markSpotted)(Character &guest) = nullptr;
  // The collision group of the first hit of the ray (the physics' ray without it; 0 for none).
  Ko::UInt (*rayGroup)(const Ko::Vec &start, const Ko::Vec &move) = nullptr;
  // The fighting module prepared for a worker, and its record (a stand-in record without them).
  void (*initFighting)(Worker &worker) = nullptr;
};
KO_HOOKS(WorkerHooks, openCard, refreshCard, removed, playVoice, showEmote, showEffect, startAction, setMode,
         startConversation, needsBedRest, restsInBed, stopRestingInBed, isSpotted, markSpotted, rayGroup,
         initFighting)
inline WorkerHooks workerHooks;

// The character operations the workers answer for: experience of the actions, the items in
// hand, the guards' look-out, the worker trait test; and the start-up steps of professions,
// traits and props when images can be read.
void installWorkerHooks();
// The trait and prop catalogues emptied, their memory given back.
void freeWorkerCatalogues();
