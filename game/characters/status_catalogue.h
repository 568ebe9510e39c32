#pragma once
// The game's status effects, sicknesses and positive statuses, filled once at start-up in that
// order, plus the one sickness outside the catalogue that a bare infection gives.
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "game/characters/character_status.h"

class Worker;

// A key missing from a map is created by the lookup with the defaults and its key.
inline Ko::Map<Ko::String, StatusEffect> statusEffects;
inline Ko::Map<Ko::String, Sickness> sicknessCatalogue;
inline Ko::Map<Ko::String, PositiveStatus> positiveStatusCatalogue;
inline Sickness debugSickness;

void createStatusEffects();
void createSicknesses();  // also "DebugSickness"
void createPositiveStatuses();
// The three in their order.
void buildStatusCatalogues();

// The three maps and "DebugSickness" back to their start, with their memory.
void freeStatusCatalogues();

// Lookups that create a missing entry with its key set.
StatusEffect &statusEffectOf(const Ko::String &key);
Sickness &sicknessOf(const Ko::String &key);
PositiveStatus &positiveStatusOf(const Ko::String &key);

// The new day's roll: every worker may fall sick with a random entry of the catalogue.
void workersFallSick();
// The chance a worker falls sick today: its own, its named factors, "sickly" and the tavern's.
Ko::Flt dailySicknessChance(const Worker &worker);
// The initSteps' three catalogue steps and the new day's roll, where still empty.
void installStatusCatalogues();
