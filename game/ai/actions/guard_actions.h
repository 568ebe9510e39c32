#pragma once
// The guards' kinds: walking between guard posts, patrolling a room with now and then a lean
// against a wall, and throwing a guest out.
#include "engine/core/types.h"

// How a guest takes a kick-out at the roll r in [0, 1].
enum KickOutReaction : Ko::Int { KICKOUT_FUSS, KICKOUT_IGNORE, KICKOUT_LEAVE };
// The reaction to a guard of the level (0: not a worker) for a guest of the drunkenness.
KickOutReaction kickOutReaction(Ko::Flt drunkenness, Ko::Int guardLevel, Ko::Flt r);

// The four kinds take over their rows.
void registerGuardActionKinds();
