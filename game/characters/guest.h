#pragma once
// A visiting character: for one visit the body in the tavern of a persistent resident. The guest
// list holds every guest; the world tick updates them and the leaving and fleeing actions close
// their visit. What the guest asks of the needs, requirements, fighting, rooms, entrances,
// recipes' props and the notifications goes through the hooks at the end.
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "game/ai/requirement.h"
#include "game/ai/requirements.h"
#include "game/ai/task.h"
#include "game/characters/character.h"
#include "game/base/weighted_choice.h"

class Animal;
class GameObject;
class Room;
struct Resident;
struct SocialGroup;

// One thing a thief can take from a guest.
struct LootItem {
  Ko::String name;
  Ko::CacheRef<Ko::Image> icon;
  Ko::String key;
};

class Guest : public Character {
 public:
  Guest();
  ~Guest();

  // The character from its model, the AI bound to it, the wondering default state, the guest-time
  // event and the requirements.
  void create(const Ko::Object &object) override;
  // Nothing while hidden; else the resident's fighting module, the character, a tenant's
  // requirements and the AI. Always true.
  Ko::Bool update() override;
  // The valid resident's; empty for a stale one.
  Ko::String nation() const override;
  // The resident's bark, at most once in 5 seconds.
  void bark() override;
  void onCountdownEnd() override { Character::onCountdownEnd(); }
  // The character's overlay, then the event strip or the rent-request or watched icon.
  void drawScreenOverlay() override;
  // The icon over the head: a resident's open rent request while the guest rents no room, else
  // its watch mark; zero for none and while hidden.
  Ko::UID overlayIcon() const;
  // The valid resident's special-guest key; empty for a stale one.
  virtual Ko::String specialKey() const;
  Ko::Bool isReady() const override { return readiness > 0; }

  // The interaction menu: the normal entries, or once the ladies' sub-menu (menuMode 1). A
  // guest without a valid resident offers "basic.about" and its custom commands only.
  Ko::Memc<CentextMenuElem> menu() override;
  Ko::Memc<CentextMenuElem> ladyMenu();
  void onMenuChoice(CentextMenuElem choice) override;
  // The loot of a new visit: none 4 times in 7, else one to three items, duplicates allowed.
  void rollLoot();

  // The resident while it still carries the key it had when bound; null otherwise.
  Resident *validResident() const;
  // The resident pointer for a step that must reach it: a null one logs "NULL POINTER ERROR";
  // a stale one gives null too, so that the step is skipped.
  Resident *checkedResident() const;
  // Name, description, sex, tenant entries, traits, icon and kind from the resident (a null one
  // changes nothing).
  void bindResident(Resident *bound);
  // After a saved game: the character's references, the order, the entrance, the events and a
  // lady's dress.
  void linkAfterLoad();
  // The valid resident's group; null for a stale resident or an unknown key.
  SocialGroup *socialGroup() const;
  void updateMood();

  // Over the character's needs: the index of the last of the key (-1 for none), how many are
  // open, and the key's needs marked done unless the guest rents a room.
  Ko::Int findNeed(const Ko::String &key) const;
  Ko::Int openNeedCount() const;
  void markNeedDone(const Ko::String &key);
  // The first object registered under the name in the rented room (with needSeat, only one
  // with a seat); null otherwise. Over a list, the first name the room has decides.
  GameObject *roomObject(const Ko::String &name, Ko::Bool needSeat) const;
  GameObject *roomObjectFrom(const Ko::Memc<Ko::String> &names, Ko::Bool needSeat) const;
  Ko::Bool canReachChangingArea() const;
  // The rented room's tenant becomes this guest.
  void setRentedRoomTenant();

  // Choices and opinions --------------------------------------------------------------------------
  // A new order of the menu for the need (empty: the first need, else "Eat"); null when there
  // is none, with failed set when the menu has nothing for a food or drink need.
  Order *chooseOrder(const Ko::String &need, Ko::Bool &failed);
  // The price booked, the tip, the texts and the price opinions of a served order.
  void pay(Order &served, const Worker *worker);
  // The opinions of a room just entered.
  void judgeRoom(const Room &room);
  // A room entered: counted for the visit, and judged the first time when the guest is in a group.
  void enteredRoom(Ko::Int roomId);
  // A fleeing guest hides when it rents a room or its tenancy is locked.
  Ko::Bool hidesWhenFleeing() const { return rentedRoom >= 0 || tenancyLocked; }
  // The impression of the key the group defines, when a draw in [0, 100] is above its chance
  // times the factor; whether it was gained.
  Ko::Bool mayGain(const Ko::String &key, Ko::Bool negative, Ko::Flt factor = 1);
  Ko::Bool mayGain(const Ko::String &lookup, const Ko::String &key, Ko::Bool negative, Ko::Flt factor);
  void addImpression(const Ko::String &key, Ko::Flt value, Ko::Bool negative);

  // The visit -------------------------------------------------------------------------------------
  void beginVisit(Ko::Bool secondKindGuest);
  // Once a visit: the resident counts the visit, notes, voices, the chat pool, the statistics.
  void arrive();
  // A dissatisfied tenant may give the room up.
  void checkTenancyEnd();
  // The tenant needs built once for the resident (a bard's include "Performance").
  void setupRequirements();
  // The resident takes what the visit changed; the guest gets a fresh id.
  void endVisit();
  // The impression the guest leaves with, published; empty for a mood of 0 to 10.
  Ko::String opinionText();

  // The guests as a whole -------------------------------------------------------------------------
  static Ko::Int count();
  // How many guests stand in the room of the id.
  static Ko::Int countInRoom(Ko::Int room);
  static Ko::Bool anyDefending();
  static Ko::Int patronCount();
  static Resident *randomFreePatron();
  // Any guest for an empty group; else one of the group's, a guest whose resident pointer is null
  // logged and passed over.
  static Guest *randomGuest(const Ko::String &group);
  static Ko::Int countPresent(const Ko::String &group);
  static Ko::Int countVisiting(const Ko::String &group);
  // The guest or worker best set against the target; null for none.
  static Character *chooseFightPartner(const TulRef<Character> &target, const TulRef<Character> &excluded,
                                       Ko::Bool onlyBrawlers);
  static void applyTavernMultipliers(Ko::Memc<WeightedName> &needs);
  // A horse of the animal list at whole x and z in -15..15, 0.1 above the ground.
  static Animal &spawnHorse();
  // A count, then that many entries; false with an empty list when one fails or the count does
  // not fit the bytes left.
  static Ko::Bool readTenantEntries(Ko::Memc<Requirement> &entries, Ko::File &f);

  // The character record, the guest part (version 9) and the end tag "Guest"; a load reads
  // versions 1 to 9. A guest without a valid resident stores an empty key.
  Ko::Bool save(Ko::File &f) override;
  Ko::Bool load(Ko::File &f) override;

  TulRef<TulObject> entrance;
  OrderRef order;
  Ko::Byte fromAdvert = 0;
  Ko::Flt mood = 0;  // the sum of the impressions
  Ko::String kind;   // "lady", "bard", "adventurer" or empty
  Resident *resident = nullptr;
  Ko::String residentKey;
  Ko::Byte secondKind = 0;
  Ko::Int savedInt = 2;
  Ko::Flt timeLeft = 0;  // game hours
  Ko::Int gold = 0;
  Ko::Memc<LootItem> loot;
  Ko::Int rentedRoom = -1;
  Ko::Byte vip = 0;
  Ko::Byte tenancyLocked = 0;
  Ko::Byte spotted = 0;  // a guard caught it at a crime; no guard runs for it again (not stored)
  Ko::Int menuMode = 0;
  Ko::Memc<Requirement> tenantEntries;
  Requirements requirements;  // the tenant needs while it rents a room
  Ko::Map<Ko::Int, Ko::Int> roomVisits;  // room id -> times entered this visit
  Ko::String description;
  Ko::Int readiness = 0;  // 20 to 30 from the start
  Ko::Byte removalPending = 0;  // the world tick takes the guest out of the list
  // Why he goes: the key of his "leave." text, set where he decides to or where what he came for
  // is lost, and handed to the summary of his visit (not stored: a loaded visit that ends without
  // one is summed up as over).
  Ko::String leaveReason;
};

// The character as a guest; null for a worker.
inline Guest *asGuest(Character *character) { return dynamic_cast<Guest *>(character); }
inline const Guest *asGuest(const Character *character) { return dynamic_cast<const Guest *>(character); }

// Every guest; elements keep their addresses.
extern Ko::Memx<Guest> Guests;
// The guest with the selectable id; null for none.
Guest *findGuestById(const Ko::UID &id);
// Marks the guest to leave the list at the world tick's next guest step.
void removeGuest(Guest &guest);
// A guest or a worker taken out of play: each list lets it go at its next step; any other
// character stays.
void markForRemoval(Character &character);
// After the residents database was replaced: every guest bound again to the resident its stored
// key names, else to none.
void rebindGuestResidents();
// A random guest renting a room, of the kind when one is given; null for none.
Guest *pickRandomTenant(const Ko::String &kind);
// The last guest of the list whose valid resident has the name; null for none and the empty name.
Guest *findGuestByResidentName(const Ko::String &name);
// The five adventurer stats (strength, dexterity, intelligence, charisma, endurance) of the
// character's valid resident when it is a guest; null otherwise.
Ko::Flt *residentStats(Character &who);
// The quest the guest's valid resident is on: written on accepting, zeroed at home (nothing for
// another character or a guest without a resident).
void setResidentQuest(Character &who, const Ko::UID &quest);
// The guest whose valid resident is on the quest, the last match from the end of the list; null
// for none and the zero id.
Guest *guestOnQuest(const Ko::UID &quest);

// Fills the game state's guest row with the list's records and the guests' re-link pass.
void installGuestRecords();
