#pragma once
// What the tool modes read of the mouse over the world: whether it points at the world rather
// than a window, the physics ray from the camera through it, right clicks with their time limit,
// and the floating texts and cursor that answer it.
#include <initializer_list>

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/math/vec.h"
#include "engine/physics/physics.h"

// The mask of one collision group, and of every group but those listed.
constexpr Ko::UInt GroupMask(Ko::Int group) { return 1u << group; }
constexpr Ko::UInt AllGroupsBut(std::initializer_list<Ko::Int> groups) {
  Ko::UInt mask = ~0u;
  for (Ko::Int g : groups) mask &= ~(1u << g);
  return mask;
}

// The mouse is over no GUI object but the desktop.
Ko::Bool mouseOverWorld();
// The closest hit in the groups of the mask along the ray from the camera through the mouse,
// as long as the view range; its start moved by the shift.
Ko::Bool mouseRay(Ko::UInt groups, Ko::PhysHit &hit, const Ko::Vec &shift = Ko::Vec());
// The ray's direction through the mouse.
Ko::Vec mouseRayDirection();
// The right button released less than `within` seconds after the last button push.
Ko::Bool rightClick(Ko::Flt within);

// A text rising from the mouse, or from a world point; the language text of a key.
void floatTextAtMouse(const Ko::String &text);
void floatTextAt(const Ko::String &text, const Ko::Vec &pos);
void floatKeyAtMouse(const Ko::Char *key);
void floatKeyAt(const Ko::Char *key, const Ko::Vec &pos);
// "-" or "+" followed by the amount.
Ko::String costText(Ko::Int amount);
Ko::String incomeText(Ko::Int amount);
