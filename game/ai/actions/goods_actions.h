#pragma once
// The worker kinds that move goods: fetching from storages, piles and gardens, the cure fetch,
// taking dishes and tools, putting things down and carrying goods into storages; with the steps
// the garden, cleaning and hammer kinds share with them.
#include "engine/core/string.h"
#include "engine/core/uid.h"

class Action;
class ActionBase;
class Character;
class GameObject;
class Item;
class Room;

namespace GoodsWork {
// The owner's last resource item of the key, tool item of the name; null for none.
Item *findResource(Character &who, const Ko::String &resource);
Item *findTool(Character &who, const Ko::String &tool);
// The item leaves the inventory, and the hands when it was carried.
void removeFromInventory(Character &who, Item &item);
// The clean plate or mug the owner carries goes with the dish, which leaves it dirty; nothing for
// a dish that needs none or already has one.
void takeVessel(Character &owner, Item &dish, const Ko::Char *clean, const Ko::Char *dirty);
// The target as a tavern object; null for none.
GameObject *objectOf(const Action &action);
// The action's wait from the seconds scaled for the owner; progress also sets the shown duration.
void setWait(const ActionBase &kind, Action &action, Character &owner, Ko::Flt seconds, Ko::Bool progress);
// The work pose: the Action keeps what plays.
void poseOn(Action &action, const Ko::UID &animation);
void poseOff(Action &action);
// Released, and marked done when asked.
void releaseTask(Action &action, Ko::Bool done);
// Experience and, for a worker, tiredness.
void reward(const ActionBase &kind, Character &owner);
// The sound once at the owner (silence without the hook).
void playWorkSound(const Ko::UID &sound, const Character &owner);
// A new action of the registry key on top of the owner, set up; null without the key.
Action *pushKind(Character &owner, const Ko::Char *key);
// The owner stops, forgets its path and puts down what it holds.
void giveUp(Character &owner);
// The object leaves its groups and the object list.
void removeObject(GameObject &object);
}  // namespace GoodsWork

// A room's weight in the choice of where to sweep: its cleaning priority times its dirt above 30,
// each at least 5.
Ko::Flt sweepWeight(const Room &room);
// The tavern's simple statistic of the key grows by the amount.
void addSimpleStat(const Ko::Char *key, Ko::Flt amount);

// The kinds take over their rows: goods, garden work, cleaning and the hammer kinds.
void registerGoodsActionKinds();
void registerGardenActionKinds();
void registerCleaningActionKinds();
void registerHammerActionKinds();
