#pragma once
// Jumping down: a character stuck for good leaps to open ground nearby, as far as its jump
// animation carries it, and lands on the floor below.
#include "engine/core/types.h"

class Character;

// The forward travel of the character's bound jump animation: the distance along z between the
// first and the last position key of its "Root" bone; 0 without the animation or the keys.
Ko::Flt jumpLength(const Character &character);

// The kind takes over its row.
void registerJumpActionKinds();
