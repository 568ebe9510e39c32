#pragma once
// Every piece of furniture and equipment of the tavern: a world object with a mesh, a physics
// actor and an optional animated skeleton, and a selectable object. Its object asset decides its
// mesh, body and template values, and its groups decide what it offers and how it behaves;
// named variables hold its changing state.
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/math/mesh_link.h"
#include "engine/math/vec.h"
#include "engine/physics/actor.h"
#include "engine/sound/sound.h"
#include "engine/world/game_obj.h"
#include "engine/world/object.h"
#include "game/characters/character.h"
#include "game/objects/object_base.h"
#include "game/objects/object_group_names.h"
#include "game/objects/object_records.h"
#include "game/objects/object_vars.h"
#include "game/objects/slots.h"
#include "game/base/tul_object.h"
#include "game/base/varible.h"
#include "game/tavern/storage.h"

class Task;
namespace Ko {
struct Mesh;
}

// An icon over an object, with a second image drawn over it, at a share of the icon size.
struct StatusIcon {
  Ko::CacheRef<Ko::Image> image, over;
  Ko::Flt size = 1;
};

// A shader parameter override applied while the mesh draws.
struct DrawTint {
  Ko::UInt parameter = 0;
  Ko::Vec4 value;
};

// A short text shown over an object for a while, with its icon.
struct TimedLabel {
  Ko::String text;
  Ko::CacheRef<Ko::Image> icon;
  Ko::Flt length = 0;     // seconds
  Ko::Flt remaining = 0;  // seconds
};

// Why an object cannot be moved in decorate mode.
enum MOVE_REASON : Ko::Int {
  MOVE_OK = 0,
  MOVE_NOT_SELLABLE = 1,
  MOVE_SEAT_OCCUPIED = 2,
  MOVE_FULL = 3,
  MOVE_ON_FIRE = 4,
  MOVE_WORKER_ON_TASK = 5,
  MOVE_EDITING = 6,
};

// Chairs a table lists at most.
constexpr Ko::Int TableChairLimit = 8;

class GameObject : public Ko::Game::Obj, public TulObject {
 public:
  GameObject() = default;
  ~GameObject();

  // From the object asset: mesh and body, the actor (group 2, kinematic until activated), the
  // template values, a fresh id and the groups.
  void create(const Ko::Object &object) override;
  void pos(const Ko::Vec &pos) override;
  Ko::Vec pos() override;
  void matrix(const Ko::Matrix &matrix) override;
  Ko::Matrix matrix() override;
  // The actor's owner pointer follows the object to its new address.
  void memoryAddressChanged() override { actor.obj(this); }
  // Re-links every user by id: guests first, then workers.
  void linkReferences() override { validateUsers(); }
  // The frame's work: animation, guard posts, timed particles, production and fuel, progress,
  // the destructible part, the alert timer and the fire.
  Ko::Bool update() override;
  // The solid pass: the mesh with its tint, crop and shown goods, then the lights; a shattered
  // object draws its pieces.
  Ko::UInt drawPrepare() override;
  void deactivate() override;
  void activate() override;
  // Version 20 and the end tag "object".
  Ko::Bool save(Ko::File &f) override;
  // Versions 3 to 20; false when an asset the record names or the actor record fails, or when
  // the end tag does not follow (a damaged list is emptied and reading goes on).
  Ko::Bool load(Ko::File &f) override;

  // The selectable part: the first action point (world position without one), the first guest
  // point as the walking target, ready from a condition of 20.
  Ko::String name() const override { return name_; }
  Ko::Vec pos() const override;
  Ko::Int roomId() const override { return room; }
  Ko::Vec targetPos() const override;
  Ko::Bool isReady() const override { return condition >= 20; }
  // The selectable id; the engine part's own is Obj::id.
  using TulObject::id;

  Ko::Bool inGroup(const Ko::String &group) const;
  Ko::Bool inGroup(const Ko::Char *group) const;
  // The same for the groups every frame asks about, without reading the names each time.
  Ko::Bool inGroup(ObjectGroupNames::Frame group) const { return groups.has(group); }
  // After placing: the group registry and the roles of "platforms", "boards" and "lights".
  void registerGroupRoles();
  // For a seat: links it to the table in front of it; the table, or null.
  virtual GameObject *linkSeats();
  // Drops from a table's list every chair that no longer points at it.
  void dropUnlinkedChairs();

  Ko::Bool canBeMoved(Ko::Int &reason) const;
  Ko::Bool canBeMovedNow() const;
  Ko::Flt resaleValue() const;
  Ko::Bool isFull() const { return users.count() >= capacity; }
  Ko::Bool hasSupply() const;
  Ko::Bool hasSecondSupply() const;
  Ko::Bool hasSupplyPart() const { return storages.find(STORAGE_SUPPLY) != nullptr; }
  Ko::Int supplyAmount() const;
  Ko::Flt conditionPercent() const { return maxCondition ? condition / maxCondition * 100 : 0; }
  Ko::Bool isShattered() const { return destructible.mode == DESTRUCT_SHATTERED; }
  Ko::Bool canUseInRoom(const Character &character) const;
  SlotSeat *findSeatById(const Ko::UID &id);
  Ko::Memc<Ko::String> storageKeys(Ko::Int part) const;
  Ko::Vec animalPos();
  SlotSeat *findSeatNear(const Ko::Vec &point);
  void updateReachable();
  void clearSlotLists();
  void validateUsers();
  void relinkAfterLoad();
  // The variable of the name, made (typeless) when missing.
  Varible &var(const Ko::String &name);
  Varible &var(const Ko::Char *name);
  Ko::Bool varBool(const Ko::Char *name) const;
  // The same for the names every frame reads, without a look-up while the names stay the same.
  Varible &var(ObjectVars::Hot name);
  Ko::Bool varBool(ObjectVars::Hot name) const;

  // What overlaps the object's own body in the groups of the mask; null when nothing does.
  Ko::Game::Obj *findOverlap(Ko::UInt mask);
  GameObject *findOverlappingInGroup(const Ko::String &group);
  // The box of the physical body, scaled, under the actor's pose; false without a body.
  Ko::Bool ownBox(Ko::OBox &box) const;
  // Half the narrow side of the body's footprint: how far inside it its middle lies from the
  // nearest edge (0 without a body). A walk aimed at a piece's middle, as a croupier's at his
  // table, adds it to its reach, since a body halts a radius off the edge.
  Ko::Flt halfDepth() const;

  // From the template: the slots of the mesh skeleton's points, then the variables, storage
  // parts, working sound and flags of the groups, then the look.
  void setupFromTemplate(const Ko::Object &object);
  // The drawn parts, the variation and the goods shown, from the groups, variables and parts.
  void updateLook();
  // Whether the character (or anyone, for none) may use it now.
  Ko::Bool canBeUsedBy(const Character *character);
  // The standing tasks of its groups, posted and bound to it.
  void registerTasks();
  // Users, seats and switching.
  void removeUser(const Character &character);
  // The users whose character is gone, or is another one by now, dropped; the rest re-linked.
  void dropStaleUsers();
  Ko::Int seatedUsers() const;
  void switchOff();
  void switchOn();
  // That chair, or every chair for none, unlinked from this table.
  void unlinkChairs(GameObject *chair);
  // The room of the floor tile under it, kept; -1 without a tile.
  Ko::Int updateRoomId();
  Ko::String displayName() const;
  // The catalogue entry's traits and social group, the key, then the trait modifiers.
  void setKey(const Ko::String &new_key);
  // n units from the first supply item; an item holding no more than n goes.
  void consumeSupply(Ko::Int n);
  // Before it is deleted: out of the groups, the actions and tasks aimed at it ended, its
  // chairs unlinked when a floor tile lies under it, the workers planning again.
  void onRemoved();
  // The actor out of the simulation and the queries, at rest; and back in, thrown at 30 to 50.
  void freezeActor();
  void throwActor();
  void hookA() override { freezeActor(); }
  void hookC() override { throwActor(); }
  // The storage part of the key, made when missing.
  Storage &storagePart(Ko::Int part);

  void playAnimation(Ko::Flt start, Ko::Flt limit, Ko::Bool loop);
  void playRange(Ko::Flt start, Ko::Flt end, Ko::Flt limit);
  void resetAnimation();

  Ko::Memc<DrawTint> drawTints;
  Ko::String key;
  Ko::Int room = -1;  // the room under the object, -1 outside rooms
  Ko::Sound sound;
  Ko::String socialGroup;
  Ko::Byte noShadow = 0;
  Ko::Flt alertTimer = -1;
  Ko::Int menuPage = 0;
  Ko::Memc<ProductionInfo> productionInfos;
  ObjectGroupNames groups;
  Ko::Map<Ko::String, ObjectTrait> traits;
  Ko::Int partsMask = 1;
  Ko::Byte bought = 0;
  Ko::Int price = 0;
  Ko::Flt value = 0;        // counted into its room's appearance and quality
  Ko::String style;         // style name, counted while styleNumber is above 0
  Ko::Int styleNumber = 0;
  Ko::Flt purchasePrice = 0;
  Ko::Int purchaseDay = 0;
  Ko::VecB4 outlineColour{0, 255, 0, 255};
  Ko::Flt maxCondition = 100;
  Ko::Flt condition = 100;
  Ko::Flt speedFactor = 1, cleaningFactor = 1, fancyBonus = 0, fuelDays = 1, comfortFactor = 1;
  Ko::Byte obstacle = 1;
  Ko::Int floor = 0;
  Ko::Flt buildState = 2;
  Ko::Byte onObj = 0;
  Ko::Int where = 0;
  Ko::Byte flatTop = 0;
  Ko::Byte wallOnly = 0;
  Ko::Byte reachable = 1;
  Ko::Byte switchedOn = 0;
  Ko::Byte visible = 1;
  Ko::Byte canSell = 1;
  Ko::Byte fixedInPlace = 0;
  GameObject *table = nullptr;           // for a seat: the table it is linked to
  Ko::Memx<GameObject *> linkedChairs{32};  // for a table
  Ko::Memx<Task *> tasks{32};
  Ko::Memx<ObjRef<Character>> users{32};
  Ko::Memx<SlotLight> lights{32};
  Ko::Memx<SlotSeat> seats{32};
  Ko::Memx<SlotItem> items{32};
  Ko::Memx<SlotAction> actionPoints{32};
  Ko::Memx<SlotGuest> guestPoints{32};
  Ko::Memx<SlotAnimal> animalPoints{32};
  Ko::Memx<SlotTable> tableSpots{32};
  Ko::Memx<SlotParticle> particleSlots{32};
  Ko::Vec4 colour;  // from the mesh's first material; used instead of the burn tint when set
  Ko::Map<Ko::Int, Storage> storages;
  ObjectVars vars;
  Ko::Int accessLevel = 2;
  Ko::Int capacity = 1;
  Ko::CacheRef<Ko::Object> objectAsset;
  Ko::Flt scale = 0;
  Ko::LinkedRef mesh{Ko::MeshAssetServices.meshes};
  Ko::LinkedRef cropMesh{Ko::MeshAssetServices.meshes};
  Ko::Int meshVariation = 0;
  Ko::LinkedRef physBody{Ko::PhysBodyServices.bodies};
  Ko::Actor actor;
  Ko::Byte animPlaying = 0;
  Ko::AnimatedSkeleton skeleton;
  const Ko::SkelAnim *animation = nullptr;
  Ko::UID animationId;
  DestructibleObj destructible;
  Ko::Int destructionKind = 2;
  Ko::Flt animTime = -1, animEnd = -1, animSpeed = 1;
  Ko::Byte animLoop = 0;
  Ko::Flt loopStart = 0, loopEnd = 0;
  Ko::Byte animRange = 0;
  Ko::Flt animStarted = -1, animLimit = -1;
  BurningObject burning;
  Ko::Memc<TimedLabel> timedLabels;  // not stored

  // Production, condition and fire, the menu, drawing and the attached tasks.
  void produce();
  void startBrewEffect();
  // A worker's critical success on it sparkles around its mesh for the seconds.
  void showSuccessEffect(Ko::Flt seconds);
  // Wear, damage and repair; effects adds the damage puffs of a loss.
  void changeCondition(Ko::Flt delta, Ko::Bool effects);
  virtual void updateFire();
  virtual void setOnFire();
  virtual void extinguish();
  void spreadFire(Ko::Flt chance, Ko::Bool force);
  void cookingAccident();
  void breakObject();
  Ko::Memc<CentextMenuElem> menu() override;
  void onMenuChoice(CentextMenuElem choice) override;
  // While it has flames, its tint darkens with them.
  void applyBurnTint();
  // The viewed storey is at least the object's.
  Ko::Bool onLevel() const;
  void drawShadow() override;
  // The particle slots of the stage.
  void drawBlend() override;
  void drawPalette() override;
  void drawPalette1() override;
  void drawBehind() override;
  // The object being placed: its mesh and goods with the preview lights.
  void drawPreview();
  void drawOutline() override { drawOutline(false); }
  void drawOutline(Ko::Bool selected);
  // The outline in that colour (red, green, blue, alpha), whatever the selection.
  void drawColouredOutline(const Ko::VecB4 &colour);
  // The icons the object shows now, in their order, and their drawing.
  Ko::Memc<StatusIcon> statusIcons(Ko::Bool force) const;
  void drawStatusIcons(Ko::Bool force);
  // A task of the prototype posted through the task manager and attached; null without one.
  Task *postTask(const Ko::Char *prototype);
  Task *attachedTask(const Ko::Char *prototype) const;
  // Every attached task of the prototype marked urgent; false when none is attached.
  Ko::Bool markTasksUrgent(const Ko::Char *prototype);

  Ko::ShaderParamChanges tintChanges;  // drawTints as the drawn mesh takes them

 private:
  Ko::Bool readFields(Ko::File &f, Ko::Int reader);
  void afterRead(Ko::Int reader, Ko::Flt storedAnimEnd);
  void drawParticles(Ko::Byte stage);
  void drawMeshes(const Ko::Matrix &m, Ko::Bool shadow, Ko::Bool withCrop);
  void addLights(Ko::Bool preview);
  Ko::Vec placed(const Ko::Vec &local) const;
};

// Every game object, at a stable address.
inline Ko::Memx<GameObject> GameObjects{32};
// The world-objects block's furniture list: the game objects' records.
void installFurnitureRecords();
