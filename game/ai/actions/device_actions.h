#pragma once
// The device kinds of actions and the critical rolls that other kinds share with them.
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/core/types.h"

class Action;
class ActionBase;
class GameObject;
class Item;
struct Storage;
class TulObject;

// -1 critical failure, 0, 1 critical success, with the kind's result called; only workers roll.
// Building: failure below (10 - level) - mood / 10, success below level + mood / 10 + 10 (twice
// that with the kind's tool in the inventory).
Ko::Int rollBuilding(const ActionBase &kind, Action &action);
// Cleaning: failure below 10 - (level - mood) / 2 unless a sure success is left, success below
// (level + mood) / 2 (1.5 times with the tool); a sure success left is spent and succeeds.
Ko::Int rollCleaning(const ActionBase &kind, Action &action);
// Brewing: failure as in building, success below level + mood / 10.
Ko::Int rollBrewing(const ActionBase &kind, Action &action);

// The brewery's way of working a device, which crafting shares: facing it, the kind's duration
// scaled with its progress shown and the work clip; and its critical success, the device's
// sparkle, then the mood.
Ko::Bool performAtDevice(const ActionBase &kind, Action &action);
void deviceCriticalSuccess(const ActionBase &kind, Action &action);

// The fuel, care, production, brewing, tool and stain kinds take over their rows.
void registerDeviceActionKinds();

// Marks the stain clean in its room, as a wipe ends, and lets it stop showing.
void cleanStain(TulObject &stain);
