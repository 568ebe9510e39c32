#pragma once
// A cell of the building's floor: a building part the player can select. It belongs to a room,
// carries a dirt decal whose strength the room's dirt sets, shows a construction look for an
// hour after it is built, offers the room's cleaning priority in its menu and pulses under the
// room the build mode paints.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/graphics/image.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer/decals.h"
#include "game/base/cell_key.h"
#include "game/objects/static_part.h"
#include "game/base/tul_object.h"

class Room;

// Menu actions of a tile, with the values they carry.
enum FLOOR_MENU_ACTION : Ko::Int {
  FLOOR_MENU_STATE = 2,
  FLOOR_MENU_ABOUT = 3,
  FLOOR_MENU_SUBMENU = 6,
  FLOOR_MENU_PRIORITY = 67,
  FLOOR_MENU_CANCEL = 84,  // the menu window closes itself
};

// A decoration entry no operation reads.
struct FloorDecoration {
  Ko::Int number = 0;
  Ko::String text;
  Ko::CacheRef<Ko::Image> image;
};

class FloorTile final : public TulObject, public Static {
 public:
  FloorTile() = default;
  ~FloorTile();

  // The selectable part.
  Ko::Vec pos() const override { return placement.pos; }
  Ko::Vec pos() override { return placement.pos; }
  using Static::pos;
  // The selectable id; the engine part's own is Obj::id.
  using TulObject::id;
  Ko::Int roomId() const override { return room; }
  Ko::Bool isReady() const override { return false; }
  // Empty outside a room; else the main menu, or the submenu asked for by the last choice.
  Ko::Memc<CentextMenuElem> menu() override;
  void onMenuChoice(CentextMenuElem choice) override { onMenuAction(choice.action, choice.param.asInt()); }
  void onMenuAction(Ko::Int action, Ko::Int value);
  // A new tile from the Object: without the instant flag it shows one of the construction looks
  // for a game hour and then plays the finish effect once.
  virtual void place(const Ko::Object &object, Ko::Bool instant);

  // The building part.
  Ko::Bool update() override;
  // The construction look while it lasts, outside the decorate and build modes.
  Ko::UInt drawPrepare() override;
  void drawShadow() override;
  // The dirt decal at the strength of dirt.
  void drawOverlay() override;
  // The translucent pass: the pulse of the room the build mode paints, and the room's flash.
  void drawBlend() override { drawRoomHighlight(); }
  // The part's record, a version and the room.
  Ko::Bool save(Ko::File &f) override;
  Ko::Bool load(Ko::File &f) override;
  Ko::Bool loadOld(Ko::File &f) override;

  // One of the dirt looks, a new turn and a new threshold.
  void refreshDecoration();
  // Hidden: drawn by no main pass, and its actor leaves the simulation and the scene queries.
  void setHidden(Ko::Bool flag);
  void drawRoomHighlight();
  // The tile's room; null outside rooms.
  Room *findRoom() const;

  Ko::Int room = -1;
  Ko::Int floorStyle = 0;   // the look the build mode painted
  Ko::Byte freeBuilt = 0;   // placed while building was free: refunds nothing
  Ko::Flt dirt = 1;             // 0..1, the decal's opacity
  Ko::Flt dirtThreshold = 0.2f;  // what the room's dirt must pass before it shows
  Ko::LinkedRef constructionMesh{Ko::MeshAssetServices.meshes};
  Ko::LinkedRef spareMesh{Ko::MeshAssetServices.meshes};
  Ko::Decal decal;
  Ko::Int reserved = 0;
  Ko::Int submenu = 0;  // the menu the next call builds
  Ko::Int menuState = 0;
  Ko::Flt buildTimer = -1;  // game hours of the construction look left
  Ko::Flt decalAngle = 0;   // the decal's turn about the vertical axis
  Ko::Byte effectDone = 1;
  Ko::Memc<FloorDecoration> decorations;
  Ko::CacheRef<Ko::Material> spareMaterial;

 private:
  void setActorHidden(Ko::Bool flag);
};

// Every floor tile, by its cell.
inline Ko::Map<CellKey, FloorTile> FloorTiles;
