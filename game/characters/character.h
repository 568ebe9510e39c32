#pragma once
// A person of the tavern, guest or worker: a body with a mind (its AI and character state),
// hands, an inventory, statuses, moods, a speech bubble, named values, a default state and a
// debug log.

#include <limits>

#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/sound/sound.h"
#include "game/ai/ai.h"
#include "game/ai/fighting_module.h"
#include "game/ai/need.h"
#include "game/ai/task.h"
#include "game/characters/character_status.h"
#include "game/characters/chat_bubbles.h"
#include "game/characters/chr_base.h"
#include "game/characters/duty.h"
#include "game/characters/mood.h"
#include "game/characters/trait.h"
#include "game/base/tul_object.h"
#include "game/objects/tul_particles.h"
#include "game/base/varible.h"
#include "game/tavern/item.h"

class FightingModule;
class GameObject;
struct WannabeWorker;
struct Storage;

// What a character thinks of something; a guest's mood is the sum of its values.
struct Impression {
  static constexpr Ko::Color Green{0, 255, 0, 255}, Red{255, 0, 0, 255};

  // The text follows the key, the colour the negative flag.
  void set(const Ko::String &opinion, const Ko::String &about, Ko::Flt change, Ko::Bool complaint);
  // Version 2 and the tag "Impression".
  Ko::Bool save(Ko::File &f) const;
  // Versions 1 (never negative) and 2; others read only the tag. False, logged, at a wrong tag.
  Ko::Bool load(Ko::File &f);

  Ko::String key;
  Ko::String text;  // "opinion." + key
  Ko::Flt value = 0;
  Ko::Flt weight = 10;
  Ko::String detail;  // what it is about, when the event names it
  Ko::Byte negative = 0;
  Ko::Color colour = Green;
};
// The values added as whole numbers, each cut toward zero.
Ko::Int impressionSum(const Ko::Memx<Impression> &impressions);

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
  // Characters alive, wherever they are kept.
  static Ko::Int alive;

  using ChrBase::pos;

  // The body, then the activity strip and the bubble's owner.
  void create(const Ko::Object &object) override;
  // The selectable part stands where the body does, in its room.
  Ko::Vec pos() const override { return skeleton.root.matrix.pos; }
  Ko::Int roomId() const override { return room; }
  // Hidden characters and bodies above the storey in view are left out.
  Ko::UInt drawPrepare() override;
  // The body in its clothes, the covering underwear and what the hands and arms hold.
  void drawBody() override;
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
  // The room of the floor tile under the body (-1 off the floor); a change is told to
  // onRoomChanged. Kept while the body walks or is carried.
  void updateRoom();
  // The room the character stands in changed: the room gets dirtier, a guest counts it.
  virtual void onRoomChanged(Ko::Int previousRoom);
  virtual void onCountdownEnd();
  // The state icon and the name over the head; the bubble and, while Alt and P are held, the
  // path.
  virtual void drawHeadIcon();
  virtual void drawScreenOverlay();
  // The custom menu commands guests and workers share: 85 runs the script under the empty key
  // (the entry's payload is kept, never run), 86 starts the conversation the entry names. False
  // for any other command.
  Ko::Bool runCustomCommand(const CentextMenuElem &choice);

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
  Mood *findMood(const Ko::String &key);
  // 0 removes the key's mood (-1); an existing one changes (0; a duration of 0 or less keeps
  // its time), else one is added (1), for good with a duration of 0 or less.
  Ko::Int setMood(const Ko::String &key, Ko::Int value, Ko::Flt duration);
  // Traits of the worker catalogue: a copy of the key's entry, or a weighted draw for an empty
  // key; refused with six held. Removal of the key's last one, or a random one for an empty key.
  // Trait keys compare ignoring letter case.
  Ko::Bool addTrait(const Ko::String &key);
  Ko::Bool removeTrait(const Ko::String &key);
  Ko::Bool hasTrait(const Ko::String &key) const;
  // False while actions are queued; else the AI's break block is lifted.
  Ko::Bool readyForTask();
  // Puts the item into the object's storage, out of the inventory.
  void storeItem(Item &item, Storage &storage, GameObject *object);
  // The last book of the inventory; null for none.
  Item *holdsBook();
  // Takes an amount of the item out of the source list into the inventory (negative or too
  // much: the whole stack).
  void takeItem(Item &item, Ko::Memx<Item> &source, Ko::Int amount, Ko::Bool countTaken, Ko::Bool carryIt);
  // Hand 1 (the right) or 2 (the left): a zero id empties it; else it shows the mesh (a mesh
  // asset, or an object asset's mesh) with only part bit & 31 drawn, and shown again when
  // bit >= 0; bit -1 keeps the hand's shown flag and draws the whole mesh. Other hands: nothing.
  void holdInHand(const Ko::UID &mesh, Ko::Int hand, Ko::Int bit);
  // The mesh shown as the food slot's item at the point (zero: at the skeleton's "FoodSlot"); a
  // zero id empties it.
  void placeFoodMesh(const Ko::UID &mesh, const Ko::Vec &point);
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
  // The body record, the character record (version 14) and its end tag "Character"; a load reads
  // versions 1 to 14, a list whose count or element fails emptied, references left to their ids.
  Ko::Bool save(Ko::File &f) override;
  Ko::Bool load(Ko::File &f) override;
  // The strip's image, frames and speed, at a random start.
  void setupActivityStrip();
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
  Ko::Memx<Need> needs{32};
  Character *lastAvoided = nullptr;
  Ko::Byte awake = 1;  // clear while passed out, knocked down or dead
  Ko::Byte dead = 0;
  Ko::Flt barkTimer = 0;
  Ko::Memx<Impression> impressions{32};
  Ko::Memx<Sickness> sicknesses{32};
  Ko::Memx<PositiveStatus> positiveStatuses{32};
  Ko::Map<Ko::String, Flt32> sicknessFactors;  // named, such as "ratBite" 3.0 after a bite
  Ko::Memc<Mood> moods;
  Ko::CacheRef<Ko::Image> moodIcon;
  Ko::Memx<Trait> traits{32};
  Ko::String defaultState;
  Ko::Byte leaving = 0;
  Ko::Memx<Item> inventory{32};
  ItemRef carried;
  ObjRef<Character> carriedPerson;
  Item rightHand, leftHand, foodSlot;
  // The part mask each hand's mesh is drawn with, while it was given a visibility bit.
  struct HandMask {
    Ko::UInt parts = ~0u;
    Ko::Byte used = 0;
  };
  HandMask rightHandMask, leftHandMask;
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
  // The small effect over the head while statuses show one (not stored).
  EffectRef statusEffect;
};

// A hired worker: profession, level and experience, pay and its moods, tiredness and breaks,
// duties, the focus weights that trade quality for speed, the guards' look-out and the player's
// commands.
class Worker : public Character {
 public:
  // Even focus weights, the AI bound to the worker and its default state "working".
  void create(const Ko::Object &object) override;
  // A worker just created, filled from the applicant: pay, level, traits, name and looks of the
  // person, profession, the duties of its group, speeds and the mood of the new job.
  void setupFromApplicant(const WannabeWorker &applicant);
  // The day's pay when due, the character's update, moods and the AI.
  Ko::Bool update() override;
  // The moods advanced (expired ones removed), the tiredness mood and moodSum from them.
  void updateMoods();

  // Below the profession's cap of 10 x tier, "smart" 1.1 and "dull" 0.9 times; past level x
  // 1000 one level is gained.
  void addExperience(Ko::Int amount, Ko::Bool silent);
  void levelUp(Ko::Bool silent);
  void paySalary();
  Ko::Bool canPromote();
  void promote();
  // The weight at index becomes value (0..1); the other two share the difference; the three
  // sum to 1.
  void setFocus(Ko::Int index, Ko::Flt value);
  Ko::Flt qualityFactor() const { return focus[0] + 0.5f; }
  Ko::Flt speedFactor() {
    const Ko::Flt f = 0.75f + 0.5f * focus[1];
    blend.animSpeed = f;
    return f;
  }
  void applySpeedModifiers();
  // The body's speed times the speed factor.
  Ko::Flt moveSpeed() override { return ChrBase::moveSpeed() * speedFactor(); }
  // The duty's priority for now (the current period with shifts), from the last duty of the
  // kind; 0 without one.
  Ko::Int dutyPriority(Ko::Int kind) const;
  Ko::Bool hasDuty(Ko::Int kind) const { return dutyPriority(kind) > 0; }
  void addAIEvents();
  // A guard spots the first criminal guest within its range and cone that no wall hides.
  void lookForCriminals();
  Ko::String descriptionText() const;
  // Within 5 seconds of the last bark: that time + 5, saying nothing; else a random bark of the
  // profession and 0.
  Ko::Flt barkNow();
  void bark() override { barkNow(); }

  // The entries for now: the talk entries while the talk menu is open.
  Ko::Memc<CentextMenuElem> menu() override;
  Ko::Memc<CentextMenuElem> talkMenu();
  void onMenuChoice(CentextMenuElem choice) override;
  void fire();

  // The character record, the worker part (version 11) and the end tag "worker".
  Ko::Bool save(Ko::File &f) override;
  Ko::Bool load(Ko::File &f) override;
  virtual Ko::Bool saveWorkerPart(Ko::File &f) const;
  Ko::Bool loadWorkerPart(Ko::File &f);

  Ko::String key;
  Ko::String descriptionKey;
  Ko::CacheRef<Ko::Image> portrait;
  Ko::Memx<DutyEntry> duties{32};
  Ko::Byte shiftsEnabled = 0;
  Ko::Int level = 1;
  Ko::Int experience = 0;
  Ko::Flt idleBonus = 0;  // what an idle worker adds to the scores of tasks
  Ko::Byte talkMenuOpen = 0;
  Ko::Int salary = 0;
  Ko::Flt baseWage = 0;
  Ko::Flt payLevel = 100;  // percent
  Ko::Flt sightRange = 5.0f;
  Ko::Flt lastPraiseTime = -40;  // total game hours
  Ko::Byte unpaid = 0;
  Ko::Int sureSuccesses = 1;  // coming skill rolls that succeed for sure
  Ko::Flt sicknessChance = 0.006f;
  Ko::Flt focus[3] = {0, 0, 0};  // quality, speed, the third weight
  Ko::Byte salaryDue = 0;
  Ko::Int payHour = 0;
  Ko::Byte onBreak = 0;
  Ko::Byte fired = 0;
  Ko::Byte dismissPending = 0;  // dismissed: the working state turns the worker out
  Ko::Byte removalPending = 0;  // taken out of play: the worker list lets it go
  Ko::String professionKey;
  Ko::CacheRef<Ko::Image> professionIcon;
  Ko::String professionGroup;
  Ko::String professionTitle;
  Ko::Byte eternal = 0;
  Ko::CacheRef<Ko::Image> actionIcon;
  Ko::Flt moodSum = 0;
  // The unclamped sum moodIcon was taken for; NaN (equal to no sum) until one is. Not saved.
  Ko::Flt moodIconSum = std::numeric_limits<Ko::Flt>::quiet_NaN();
  Ko::Flt loyalty = 25;
  Ko::Flt tiredness = 0;  // 0 to 25
  Ko::Flt scoldCooldown = 0;  // game hours of suppressed trait breaks
  Ko::Flt fillerLookHours = 0;  // game hours to a filler's next look at the board; not saved
  Ko::Dbl lastBark = -1e9;  // engine seconds
  // The talk the player asked for: the conversation code picks it up.
  Ko::Byte talkRequest = 0;
  Ko::String talkTopic;
  // Part bits of the body without and with its look.
  Ko::Int baseParts = 0, lookParts = 0;
  // The body look and the accessory, kept for the record.
  Ko::UID lookMesh, accessoryMesh;
  Ko::Int lookVariant = 0, accessoryVariant = 0;
  FightingModule fightingData;  // reached through fightingModule()
};

// The worker list: every worker of the game, its elements keeping their addresses.
extern Ko::Memx<Worker> Workers;
// The worker of the list with the id; null for none (or the zero id).
Worker *findWorkerById(const Ko::UID &id);
// The new day: every worker's salary falls due, paid at its pay hour.
void markSalariesDue();
// Every worker's and then every guest's queued actions aimed at the target are asked to break
// off (a removed object takes nobody with it).
void interruptActionsOn(const TulObject &target);
// Every worker's current action is asked to break off, so that each plans again.
void interruptWorkerActions();
// Takes the worker at the index out of the list once its remove flag is set (the world tick);
// the windows that showed it let go. An index past the end does nothing.
void removeWorkerAt(Ko::Int index);
// The list's save row, leaving a filled one.
void installWorkerList();
// After a load: every worker's tasks, object in use and items found again, its outfit worn again.
void relinkWorkersAfterLoad();

// The workers of the list: a random one of the profession, letter case ignored (any
// for an empty key; null for none), the count of a profession or group (all for an empty key), those of a group.
Worker *findRandomWorker(const Ko::String &professionKey);
Ko::Int countWorkersWithProfession(const Ko::String &professionKey);
Ko::Int countWorkersInGroup(const Ko::String &groupKey);
Ko::Memc<Worker *> collectWorkersInGroup(const Ko::String &groupKey);

// The character as a worker; null for a guest.
inline Worker *asWorker(Character *character) { return dynamic_cast<Worker *>(character); }
inline const Worker *asWorker(const Character *character) { return dynamic_cast<const Worker *>(character); }
