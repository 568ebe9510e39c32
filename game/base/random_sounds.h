#pragma once
// One-shot sounds at a character's place in the world: a blow that lands, hurts, knocks out or
// misses, a character down for a while, a worker starting a job, an idle moment. Each call draws
// once from the global generator and plays the sound of its list at that draw, or nothing for
// a draw past the list's end (which sets how often each kind is heard). Main thread only.
#include "engine/core/types.h"
#include "engine/math/vec.h"

namespace RandomSounds {
// At the struck character, before its pain or knock-out sound.
void fightHit(const Ko::Vec &position);
// The struck character's, by its sex: health left, or none.
void fightHurt(Ko::Bool male, const Ko::Vec &position);
void fightKnockout(Ko::Bool male, const Ko::Vec &position);
void fightMiss(const Ko::Vec &position);
// Once per fall, when the character has lain longer than its down state's delay.
void fightDown(const Ko::Vec &position);
void workerStart(Ko::Bool male, const Ko::Vec &position);
// A guest's or worker's idle timer ran out, with its total mood above 5, or below.
void idleContent(Ko::Bool male, const Ko::Vec &position);
void idleDiscontent(Ko::Bool male, const Ko::Vec &position);
}  // namespace RandomSounds
