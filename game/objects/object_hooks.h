#pragma once
// What the tavern objects ask of folders above the simulation: the windows and the interaction
// ring of game/gui and the decorate mode's override of game/frame. The gui and the frame fill
// them at start-up; an empty hook is the absent case, as the comment on each says.
#include "engine/core/cache.h"
#include "engine/core/hook_list.h"
#include "engine/core/memc.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/math/matrix.h"
#include "engine/math/vec.h"

class Character;
class Room;
class Stain;
class TulObject;

struct ObjectHooks {
  // The decorate mode's editing override (off without the HUD), set by the frame's mode.
  Ko::Bool (*editingOverride)() = nullptr;
  // The room window opens on the room, which becomes its selected one (nothing without it).
  void (*openRoomWindow)(Room &room) = nullptr;
  // The object's interaction menu opens again, as its menu now builds it (nothing without it).
  void (*openContextMenu)(TulObject &object) = nullptr;
  // The object window opens on the object; the adventurer-quest window opens afresh (nothing
  // without the windows).
  void (*openObjectWindow)(TulObject &object) = nullptr;
  void (*openQuestWindow)() = nullptr;
  // A stain's card opens on the stain (nothing without the windows).
  void (*openStainCard)(Stain &stain) = nullptr;
};
KO_HOOKS(ObjectHooks, editingOverride, openRoomWindow, openContextMenu, openObjectWindow, openQuestWindow,
         openStainCard)
inline ObjectHooks objectHooks;
