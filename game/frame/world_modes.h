#pragma once
// What the modes that look at the running tavern share: the pick under the mouse (a physics ray
// from the camera through the mouse, as long as the view range), the record of what lies there,
// the clicks that open the interaction ring and the detail windows, and the draw of the
// characters' overlays and the objects' icons.
#include <initializer_list>

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/math/vec.h"
#include "engine/physics/physics.h"
#include "game/base/tul_object.h"

class Character;
class TulObject;
struct MouseOver;

// The collision groups that the rays leave out, as masks of the groups they test.
constexpr Ko::UInt PickGroups(std::initializer_list<Ko::Int> left_out) {
  Ko::UInt mask = ~0u;
  for (Ko::Int g : left_out) mask &= ~(1u << g);
  return mask;
}
inline constexpr Ko::UInt HoverGroups = PickGroups({3, 6, 12});
inline constexpr Ko::UInt LeftClickGroups = PickGroups({3, 4, 6, 12});
inline constexpr Ko::UInt RightClickGroups = PickGroups({4, 6, 12});
// A right release counts as a click this soon after the last push; later it ends a drag.
inline constexpr Ko::Dbl RightClickTime = 0.2;

// The mouse is over no GUI object, or only over the desktop.
Ko::Bool guiFreeUnderMouse();
// The ray through the mouse over the groups of the mask; false when it hits nothing.
Ko::Bool pickRay(Ko::UInt groups, Ko::PhysHit &hit);

// How the hover fills the record.
enum class HoverRule : Ko::Byte {
  Play,        // the terrain's key becomes empty
  Possession,  // the terrain's key stays
  Choose,      // as possession, and walls and floor tiles set only the kind
};
// The hover step: what the ray over HoverGroups hits fills the record (the hit point into
// worldPos when given); nothing hit leaves everything as it was.
void hoverPick(MouseOver &record, HoverRule rule, Ko::Vec *worldPos);
// A left push on the world: a selectable object starts its event or opens its ring; a guest or
// worker hit barks when `bark` (only play makes them). True when something was hit and the
// buttons were eaten. A guest or worker hit is stored in picked when given.
Ko::Bool leftClickPick(Ko::Bool bark, ObjRef<Character> *picked = nullptr);
// A right release soon after the push: the detail window of the object, room, worker or guest.
void rightClickPick();
// Every game object's reachability, from the last to the first.
void updateObjectReachability();
// The overlays of guests and workers, room icons, workers' head icons, the objects' status icons
// farthest first; play adds its virtual targets. Then the ring.
void drawWorldModeOverlays(Ko::Bool virtualTargets);
// Every worker's head icon, the last first.
void drawWorkerHeadIcons();

// Whether the character is a guest; workers never are.
Ko::Bool isGuest(Character &character);

// Fills the notification panel's hooks, the frame's notification steps and the HUD's tutorial
// pointer draw.
void wireNotificationsAndTutorialPointer();
