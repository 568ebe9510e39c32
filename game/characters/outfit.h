#pragma once
// A body look of a profession, a social group or a named resident.
#include "engine/core/string.h"
#include "engine/core/uid.h"

struct Outfit {
  Ko::String name;
  Ko::Int partFlags = 0;  // body-part bits ORed into the character's part flags
  Ko::Bool ownHead = false;  // the mesh has a head: no separate head is added
  Ko::UID object;  // the object asset whose mesh is the body
  Ko::Int variants = 1;
  Ko::Flt weight = 10;
};
