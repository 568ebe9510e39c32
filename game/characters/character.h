#pragma once
// A person of the tavern, guest or worker: a body with a mind (its AI and character state),
// hands, an inventory, statuses, moods, a speech bubble, named values, a default state and a
// debug log.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/sound/sound.h"
#include "game/ai/ai.h"
#include "game/ai/task.h"
#include "game/characters/character_status.h"
#include "game/characters/chat_bubbles.h"
#include "game/characters/chr_base.h"
#include "game/characters/trait.h"
#include "game/objects/tul_object.h"
#include "game/objects/varible.h"
#include "game/tavern/item.h"

class FightingModule;
class GameObject;
struct Storage;

// One entry of a character's mood list: a key, its value and how long it lasts.
struct MoodEntry {
  Ko::String key;
  Ko::Flt value = 0;
  Ko::Flt seconds = 0;  // the duration; 0 or less lasts
  Ko::UID icon;  // zero: no icon
};

// What a character thinks of something; a guest's mood is the sum of its values.
struct Impression {
  Ko::String key;
  Ko::String text;
  Ko::Flt value = 0;
  Ko::Byte negative = 0;
};

// A reference to an item: trusted while the item still carries the stored id.
struct ItemRef {
  Item *ptr = nullptr;
  Ko::UID id;

  void set(Item *item) {
    ptr = item;
    id = item ? item->id : Ko::UID();
  }
  void clear() { set(nullptr); }
  Ko::Bool valid() const { return ptr && id.valid() && ptr->id == id; }
  Item *get() const { return valid() ? ptr : nullptr; }
};

// The debug log: the newest lines, the oldest first.
struct CharacterLog {
  Ko::Memc<Ko::String> lines;
  Ko::Int limit = 200;  // the most lines kept

  void operator()(const Ko::String &line);
  Ko::Int count() const { return lines.count(); }
  const Ko::String &operator[](Ko::Int i) const { return lines[i]; }
  const Ko::String &last() const { return lines[lines.count() - 1]; }
  void clear() { lines.clear(); }
};

// The animated strip the overlays of guests and workers show over a busy character.
struct ActivityStrip {
  Ko::CacheRef<Ko::Image> image;
  Ko::Int frames = 0;
  Ko::Flt speed = 0;
  Ko::Byte pingPong = 0;
  Ko::Flt startOffset = 0;
  Ko::Byte shown = 0;
};

class Character : public ChrBase {
 public:
  Character();
  ~Character();

  using ChrBase::pos;

  // The body, then the activity strip and the bubble's owner.
  void create(const Ko::Object &object) override;
  // The selectable part stands where the body does, in its room.
  Ko::Vec pos() const override { return skeleton.root.matrix.pos; }
  Ko::Int roomId() const override { return room; }
  void drawSolid() override;
  void drawShadow() override;

  // Holding an item that is not a tool, or a person.
  Ko::Bool isCarrying() const override;
  Ko::Bool isCarryingPerson() const override { return carriedPerson.valid(); }
  // A footstep: one of the three step sounds at the character.
  void playVoice() override;
  virtual Ko::String nation() const { return Ko::String(); }
  virtual Ko::Flt randomValue() const { return randomFactor; }
  virtual void bark() {}
  // The frame of a guest or worker: follow point, fade, countdown, room, idle sound, the
  // grounds, chat, sidestep and statuses, then the body; the body's answer.
  Ko::Bool update() override;
  // Steps aside from the first person in the way, at most once in 0.55 scaled seconds; with
  // both sides blocked the character counts as stuck.
  virtual void sidestep();
  // The room the character stands in changed: the room gets dirtier, a guest counts it.
  virtual void onRoomChanged(Ko::Int previousRoom);
  virtual void onCountdownEnd() { countdown = 1; }
  // The state icon and the name over the head; the bubble and, while Alt and P are held, the
  // path.
  virtual void drawHeadIcon();
  virtual void drawScreenOverlay();

  // Does not switch the state.
  void setDefaultState(const Ko::String &key);
  // Sets the drunkenness and rolls for passing out or vomiting.
  void setDrunkenness(Ko::Flt level);
  // A copy of a sickness or positive status, unless one of its key is there.
  void addStatus(const CharacterStatus &status);
  // Ends the sickness at that place of the list, its symptoms first.
  void cureSickness(Ko::Int index);
  Ko::Bool hasSymptoms() const;
  Ko::Bool hasMarkedSickness() const;
  // A worker back to its work, sick or not.
  void resumeWork();
  void dropCarried();
  // Away from the tavern, or into hiding, at once.
  void flee();
  // The character's fighting module, pointed at the character; null without one.
  FightingModule *fightingModule();
  // A walking character crossed a stain and may slip on it.
  void onSteppedOnStain(TulObject &stain);
  void chooseUnderwear();
  // The last mood of the key; null for none.
  MoodEntry *findMood(const Ko::String &key);
  // 0 removes the key's mood (-1); an existing one changes (0), else one is added (1).
  Ko::Int setMood(const Ko::String &key, Ko::Flt value, Ko::Flt duration);
  void addMood(const Ko::Char *key, Ko::Flt value, Ko::Flt seconds) {
    MoodEntry &m = moods.New();
    m.key = key;
    m.value = value;
    m.seconds = seconds;
  }
  // Puts the item into the object's storage, out of the inventory.
  void storeItem(Item &item, Storage &storage, GameObject *object);
  // Takes an amount of the item out of the source list into the inventory (negative or too
  // much: the whole stack).
  void takeItem(Item &item, Ko::Memx<Item> &source, Ko::Int amount, Ko::Bool countTaken, Ko::Bool carryIt);
  // Sits on the seat, or, after loading, sits on it again.
  void attachToSlot(SlotSeat &seat);
  void relinkSlot(SlotSeat &seat);
  // An empty group: on any seat; else on a seat of an object of the group.
  Ko::Bool occupiesSlotOf(const Ko::String &group) const;
  // Leaves the seat and the used object; restoreGroup walks in the characters' group again.
  void releaseTargets(Ko::Bool restoreGroup);
  // Off the used object's users; evenStale also forgets a reference that no longer resolves.
  void leaveUsedObject(Ko::Bool evenStale);
  // After a saved game: tasks, used object, the AI's target and the attached events by id.
  void linkReferences() override;
  // Whether no open entrance can be reached any more.
  Ko::Bool portalsUnreachable();

  Ko::LinkedRef underwearMesh{Ko::MeshAssetServices.meshes};
  Ko::Int bodyDrawMask = -1;
  Ko::String spareText;
  AI ai;
  Ko::Byte hidden = 0;
  Ko::Memc<CentextMenuElem> commands;
  TulRef<TulObject> pathTarget;
  Ko::Flt pathCheck = -1;
  ObjRef<GameObject> usedObject;
  Ko::Memx<TaskRef> tasks{32};
  Character *lastAvoided = nullptr;
  Ko::Byte awake = 1;  // clear while passed out, knocked down or dead
  Ko::Byte dead = 0;
  Ko::Flt barkTimer = 0;
  Ko::Memx<Impression> impressions{32};
  Ko::Memx<Sickness> sicknesses{32};
  Ko::Memx<PositiveStatus> positiveStatuses{32};
  Ko::Memc<MoodEntry> moods;
  Ko::CacheRef<Ko::Image> moodIcon;
  Ko::Memx<Trait> traits{32};
  Ko::String defaultState;
  Ko::Byte leaving = 0;
  Ko::Memx<Item> inventory{32};
  ItemRef carried;
  ObjRef<Character> carriedPerson;
  Item rightHand, leftHand, foodSlot;
  Ko::Int room = -1;  // -1 outside rooms
  ChatBubbles chat;
  Ko::Sound sound;
  ActivityStrip activityStrip;
  CharacterLog log;
  Ko::Vec followPoint;
  Ko::Byte following = 0;
  Ko::Map<Ko::String, Varible> variables;
  Ko::Flt randomFactor = 0;
  Ko::Flt countdown = 1;  // game hours
  Ko::Flt sidestepTimer = 0;
  Ko::Flt idleSoundTimer = 0;  // seconds of game time
  // Whoever holds the character's attention (an entertainer, a gossip) keeps it standing for
  // the countdown's game hours.
  ObjRef<Character> attention;
  Ko::Flt attentionHours = 0;
};

// A hired worker: the values the actions' rolls and timings read.
class Worker : public Character {
 public:
  Ko::Int level = 1;
  Ko::Flt moodSum = 0;
  Ko::Int skill = 0;
  Ko::Flt pace = 0;
  Ko::Int experience = 0;
  Ko::Flt tiredness = 0;  // 0 to 25
  Ko::Byte onBreak = 0;
  Ko::Flt idleBonus = 0;  // what an idle worker adds to the scores of tasks
};

// The character as a worker; null for a guest.
inline Worker *asWorker(Character *character) { return dynamic_cast<Worker *>(character); }
inline const Worker *asWorker(const Character *character) { return dynamic_cast<const Worker *>(character); }
