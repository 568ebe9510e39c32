/*
 * Builds, paints, draws, saves and loads the walls. A wall's sides are painted from a catalogue
 * filled from a fixed table, which must be built before walls are placed or loaded, since paint
 * does nothing for a name it cannot find. Each frame draw moves the visibility towards shown or
 * hidden, picks the mesh masks for the wall's kind and draws the body and both sides; drawShadow
 * reuses those masks. The back side is drawn with a matrix derived from the front's, so each
 * change of the placement has to renew it.
 */
#include "game/objects/wall.h"

#include "content/asset_ids.h"
#include "engine/core/timer.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_draw.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/draw_lists.h"
#include "engine/graphics/shader_main.h"
#include "engine/io/file.h"
#include "game/base/game_clock.h"
#include "game/base/mode.h"
#include "game/objects/floor_tile.h"
#include "game/base/part_assets.h"
#include "game/base/game_log.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// Both tags are part of the save format: they close a record and are compared on loading, so
// changing one makes existing saves fail.
const Char PaintingTag[] = u"PaintingInfo";
const Char WallTag[] = u"Wall";
// Below this the wall's fading parts are not drawn at all.
constexpr Flt VisibleAtAll = 1.0f / 32768;

struct PaintingRow {
  const Char *name;
  UID icon, object;
};

// Derives the name and both ids from one key: KO_PAINTING(brick1) gives u"brick1",
// Image::painting_brick1 and Object::painting_brick1.
#define KO_PAINTING(key) {u## #key, AssetIds::Image::painting_##key, AssetIds::Object::painting_##key}
// The names are written into saves, and old saves count the rows in name order, so renaming or
// adding a row changes what those saves show. The numbering has gaps, for instance no planks4 and
// no plaster5.
const PaintingRow PaintingRows[] = {
    {u"", AssetIds::Image::painting_default, AssetIds::Object::painting_default},
    KO_PAINTING(planks1),   KO_PAINTING(planks2),   KO_PAINTING(planks3),   KO_PAINTING(planks5),
    KO_PAINTING(planks6),   KO_PAINTING(planks7),   KO_PAINTING(planks8),   KO_PAINTING(planks9),
    KO_PAINTING(planks10),  KO_PAINTING(planks11),  KO_PAINTING(planks12),  KO_PAINTING(planks13),
    KO_PAINTING(planks14),  KO_PAINTING(planks15),  KO_PAINTING(planks16),  KO_PAINTING(plaster1),
    KO_PAINTING(plaster2),  KO_PAINTING(plaster3),  KO_PAINTING(plaster4),  KO_PAINTING(plaster6),
    KO_PAINTING(plaster7),  KO_PAINTING(plaster9),  KO_PAINTING(plaster10), KO_PAINTING(plaster11),
    KO_PAINTING(plaster12), KO_PAINTING(plaster13), KO_PAINTING(plaster14), KO_PAINTING(stone1),
    KO_PAINTING(stone2),    KO_PAINTING(stone3),    KO_PAINTING(stone4),    KO_PAINTING(stone5),
    KO_PAINTING(stone6),    KO_PAINTING(stone7),    KO_PAINTING(stone8),    KO_PAINTING(stone9),
    KO_PAINTING(stone10),   KO_PAINTING(stone11),   KO_PAINTING(stone12),   KO_PAINTING(stone13),
    KO_PAINTING(stone14),   KO_PAINTING(brick1),    KO_PAINTING(brick2),    KO_PAINTING(brick3),
    KO_PAINTING(brick4),    KO_PAINTING(brick5),    KO_PAINTING(brick6),    KO_PAINTING(x_wall1),
    KO_PAINTING(x_wall2),   KO_PAINTING(x_wall3),   KO_PAINTING(x_wall4),   KO_PAINTING(x_wall5),
    KO_PAINTING(x_wall6),   KO_PAINTING(x_wall7),   KO_PAINTING(x_wall8),   KO_PAINTING(x_wall9),
    KO_PAINTING(x_wall10),  KO_PAINTING(x_wall11),  KO_PAINTING(x_wall12),  KO_PAINTING(x_wall13),
    KO_PAINTING(x_wall14),  KO_PAINTING(x_wall15),
};
#undef KO_PAINTING
// Stops the build when a row is added or lost by accident: 1 default, 15 planks, 12 plaster, 14
// stone, 6 brick and 15 x_wall make 63.
static_assert(sizeof(PaintingRows) / sizeof(PaintingRows[0]) == 63);

// The mesh of one of the game's own object assets (a missing one ends the program).
void *FixedMesh(const UID &object) {
  CacheRef<Object> asset(object);
  return asset->mesh.get();
}

// A reference without a mesh draws nothing, so the optional extra mesh needs no test at the call.
void DrawMesh(const LinkedRef &ref, const Matrix &m) {
  if (Mesh *mesh = MeshOf(ref)) mesh->draw(m);
}
void DrawShadow(const LinkedRef &ref, const Matrix &m) {
  if (Mesh *mesh = MeshOf(ref)) mesh->drawShadow(m);
}
}  // namespace

// Paintings -----------------------------------------------------------------------------------

Bool PaintingInfo::save(File &f) const {
  // The order and sizes must match load: version, name, two ids of 16 bytes, the value, the tag.
  // The icon image is not written, only its id.
  Int version = 2;
  f.put(&version, 4);
  f.putStr(name);
  f.put(&iconId, 16);
  f.put(&objectId, 16);
  f.put(&value, 4);
  f.putStr(PaintingTag);
  return f.ok;
}

Bool PaintingInfo::load(File &f) {
  Int version = 0;
  f.get(&version, 4);
  if (f.ok && version == 2) {
    // Read into locals first, so a record cut short leaves the painting as it was.
    String stored_name = f.getStr();
    UID icon_id, object_id;
    Int stored_value = 0;
    f.get(&icon_id, 16);
    f.get(&object_id, 16);
    f.get(&stored_value, 4);
    if (f.ok) {
      name = static_cast<String &&>(stored_name);
      iconId = icon_id;
      objectId = object_id;
      value = stored_value;
      icon.clear();
      if (iconId.valid()) {
        if (Image *image = Images.acquire(iconId)) {
          icon.set(image);
          // Gives back the reference taken by acquire, only after the icon has been set.
          Images.releaseRef(image);
        } else {
          // A missing icon is only logged: the painting keeps its id and loads with an empty icon.
          LogWarning(String(u"Painting icon not found: ") + iconId.toText());
        }
      }
    }
  }
  // Read for an unknown version too. Its fields were not consumed, so the result then depends on
  // whether the tag follows at once.
  return ReadEndTag(f, PaintingTag);
}

void buildPaintingCatalogue() {
  paintingCatalogue.clear();
  for (const PaintingRow &row : PaintingRows) {
    // Names must be unique: a second row of the same name would overwrite the first here and leave
    // fewer entries than the table has.
    PaintingInfo &p = *paintingCatalogue.mapGetOrAdd(String(row.name));
    p.iconId = row.icon;
    p.objectId = row.object;
    p.icon.set(row.icon);
    p.value = 100;
  }
}

// An index of -1, which Wall::load starts from, gives the default as well. The result is null when
// the catalogue has not been built, so callers test it.
const PaintingInfo *paintingAtIndex(Int index) {
  if (index >= 0 && index < paintingCatalogue.count()) return &paintingCatalogue[index];
  return paintingCatalogue.find(String());
}

// Walls ---------------------------------------------------------------------------------------

Wall::~Wall() {
  side1Mesh.clear();
  side2Mesh.clear();
  constructionMesh.clear();
  extraMesh.clear();
  markerMesh.clear();
}

// Negating the x and z axes is half a turn about y: x (1, 0, 0) becomes (-1, 0, 0), z (0, 0, 1)
// becomes (0, 0, -1), while y and the position stay. It reads scaled, so it must run after that
// has changed.
void Wall::setBackMatrix() {
  backMatrix = scaled;
  backMatrix.x = -backMatrix.x;
  backMatrix.z = -backMatrix.z;
}

// The marker mesh is not saved, which is why placing and both ways of loading set it.
void Wall::useMarkerMesh() { markerMesh.set(FixedMesh(AssetIds::Object::building_buildMarker)); }

void Wall::pos(const Vec &p) {
  Static::pos(p);
  setBackMatrix();
}

void Wall::matrix(const Matrix &m) {
  actor.matrix(m);
  placement = m;
  scaled = m;
  setBackMatrix();
}

// The timer is not stopped at 0; it runs on below, and draw only asks whether it is positive.
Bool Wall::update() {
  buildTimer -= gameClock.frameHours;
  return true;
}

void Wall::setObject(const Object &object) {
  Static::setObject(object);
  // Set after the base call, so that group 4 is the one that remains.
  actor.group(4);
}

void Wall::place(const Object &object, Bool instant) {
  Static::create(object);
  useMarkerMesh();
  if (!instant) {
    constructionMesh.set(FixedMesh(AssetIds::Object::building_wallConstruction));
    buildTimer = 1;
  }
  // The empty name is the default painting; its row must be in the catalogue, or the side stays
  // without a mesh.
  paint(String(), 1);
  paint(String(), 2);
  actor.group(4);
  setBackMatrix();
}

void Wall::paint(const String &name, Int side) {
  const PaintingInfo *row = paintingCatalogue.find(name);
  // Unknown names and sides other than 1 and 2 return before anything is changed.
  if (!row || (side != 1 && side != 2)) return;
  PaintingInfo &target = side == 1 ? side1 : side2;
  target.name = row->name;
  target.icon = row->icon;
  target.iconId = row->iconId;
  target.objectId = row->objectId;
  // The painting's data and the side's mesh change together; the mesh comes from the row's object
  // asset.
  target.value = row->value;
  (side == 1 ? side1Mesh : side2Mesh).set(FixedMesh(row->objectId));
}

// Fetches the side's mesh from the painting it already has. False means no valid id or no loadable
// asset, and ensureSideMeshes then paints the default.
Bool Wall::sidePainted(Int side) {
  PaintingInfo &painting = side == 1 ? side1 : side2;
  if (!painting.objectId.valid()) return false;
  Object *asset = Objects.acquire(painting.objectId);
  if (!asset) {
    LogWarning(String(u"Painting asset not found: ") + painting.objectId.toText());
    return false;
  }
  (side == 1 ? side1Mesh : side2Mesh).set(asset->mesh.get());
  Objects.releaseRef(asset);
  return true;
}

void Wall::ensureSideMeshes() {
  for (Int side = 1; side <= 2; ++side)
    if (!sidePainted(side)) paint(String(), side);
}

// Tests the neighbouring cell one step along the view on x and on z; a floor tile in either is
// enough. With the view at (-0.6, -0.5, 0.6) and the wall at (5, 2, 7), c and d are both 1 and the
// cells are (4, 2, 7) and (5, 2, 8).
Bool Wall::hidesRooms() const {
  Vec view(ActiveCam.matrix.z);
  Flt c = Dot(view, Vec(-1, 0, 0)) > 0 ? 1.0f : -1.0f;
  Flt d = Dot(view, Vec(0, 0, 1)) > 0 ? 1.0f : -1.0f;
  const Vec &p = placement.pos;
  return FloorTiles.find(CellKey(Int(p.x - c), Int(p.y), Int(p.z))) ||
         FloorTiles.find(CellKey(Int(p.x), Int(p.y), Int(p.z + d)));
}

UInt Wall::draw() {
  Int mode = currentModeId();
  Bool tool_mode = mode == ModeId::Decorate || mode == ModeId::Build;
  // Returns before the fade, so the visibility stands still while the construction look shows. In
  // the decorate and build modes the finished wall is drawn instead.
  if (buildTimer > 0 && !tool_mode) {
    Mesh *look = MeshOf(constructionMesh);
    if (MeshOf(mesh) && look && onShownStorey() && inView()) look->draw(scaled);
    return 0;
  }

  Bool fade_in = tavernState.wallsShown() || !hidesRooms();
  // Twice the frame's seconds, so a full fade takes half a second; Sat keeps the result in 0..1.
  Flt step = 2 * Flt(Time.step());
  visibility = Sat(visibility + (fade_in ? step : -step));
  // Rebuilt each frame with the visibility as the fourth component of the colour; without the
  // clear the changes would pile up.
  paramOverrides.clear();
  ShaderParamChange &colour = paramOverrides.New();
  colour.param = MainShaders.Material;
  colour.value = Vec4(1, 1, 1, visibility);
  // Each kind names its parts by other mask bits: a window fades part 16 and keeps 2, a door frame
  // fades 4 and keeps 8. Another kind keeps the masks it had.
  switch (kind) {
    case WALL_PLAIN: fadeMask = 1, baseMask = 2; break;
    case WALL_WINDOW: fadeMask = 16, baseMask = 2; break;
    case WALL_DOOR_FRAME: fadeMask = 4, baseMask = 8; break;
    default: break;
  }

  Mesh *body = MeshOf(mesh);
  // Comes after the fade on purpose of order: a wall out of view goes on fading and has the right
  // visibility when it returns.
  if (!body || !onShownStorey() || !inView()) return 0;
  // The request is used up only when the wall is really drawn. The highlight covers the body,
  // sides and extra mesh until it is set back below.
  if (highlightOnce) {
    SetHighlight(PartHighlightColour);
    highlightOnce = 0;
  }
  Bool shown = visibility > VisibleAtAll;
  if (shown) {
    SetVariation(variation);
    // Linked only around these draws, so the transparency does not reach what is drawn next.
    LinkShaderParamChanges(&paramOverrides);
    body->draw(scaled);
    UnlinkShaderParamChanges(&paramOverrides);
  }
  if (!side1Mesh.is() || !side2Mesh.is()) ensureSideMeshes();
  if (shown) {
    SetDrawMask(UInt(fadeMask));
    LinkShaderParamChanges(&paramOverrides);
    DrawMesh(side1Mesh, scaled);
    DrawMesh(side2Mesh, backMatrix);
    UnlinkShaderParamChanges(&paramOverrides);
  }
  // The solid parts are drawn without the colour change, and only below half visibility: at 0.3
  // both groups are drawn, at 0.7 only the fading one, at 0 only the solid one.
  SetDrawMask(UInt(baseMask));
  if (visibility < 0.5f) {
    DrawMesh(side1Mesh, scaled);
    DrawMesh(side2Mesh, backMatrix);
  }
  // All parts again; the extra mesh would otherwise lose those outside baseMask.
  SetDrawMask(~0u);
  DrawMesh(extraMesh, scaled);
  SetHighlight(0);
  SetVariation(0);
  // After the highlight and variation are cleared, so the marker takes neither.
  if (kind == WALL_DOOR_FRAME && tool_mode) DrawMesh(markerMesh, scaled);
  return 0;
}

// The visibility is not consulted: a wall that has faded out still casts its shadow. The side mask
// is the one draw last chose, or 1 before the first draw.
void Wall::drawShadow() {
  Mesh *body = MeshOf(mesh);
  if (!body || !inView()) return;
  SetVariation(0);
  body->drawShadow(scaled);
  SetDrawMask(UInt(fadeMask));
  if (!side1Mesh.is() || !side2Mesh.is()) ensureSideMeshes();
  DrawShadow(side1Mesh, scaled);
  DrawShadow(side2Mesh, backMatrix);
  SetDrawMask(~0u);
  DrawShadow(extraMesh, scaled);
}

Bool Wall::save(File &f) {
  Int version = 3;
  f.put(&version, 4);
  f.put(&orientation, 1);
  // The kind is an Int in memory but one byte in the record, so a new kind has to fit 0..255.
  Byte stored_kind = Byte(kind);
  f.put(&stored_kind, 1);
  f.put(&doorId, 4);
  side1.save(f);
  side2.save(f);
  const Char *extra = extraMesh.name();
  // A wall without an extra mesh writes an empty name, as the string must be there for load to
  // read.
  f.putStr(extra ? extra : u"");
  Static::save(f);
  f.putStr(WallTag);
  return f.ok;
}

Bool Wall::load(File &f) {
  Int version = 0;
  f.get(&version, 4);
  // Used by versions 1 and 2 only, which store catalogue indices instead of whole paintings.
  Int index1 = -1, index2 = -1;
  String extra;
  if (f.ok && version >= 1 && version <= 3) {
    Byte stored_kind = WALL_PLAIN;
    f.get(&orientation, 1);
    f.get(&stored_kind, 1);
    f.get(&doorId, 4);
    kind = stored_kind;
    if (version == 3) {
      side1.load(f);
      side2.load(f);
      extra = f.getStr();
      Static::load(f);
    } else {
      f.get(&index1, 4);
      f.get(&index2, 4);
      // The old record has five strings here; all must be read to reach the base data, but only
      // the third, the extra mesh's name, is kept.
      for (Int i = 0; i < 5; ++i) {
        String text = f.getStr();
        if (i == 2) extra = static_cast<String &&>(text);
      }
      if (version == 1) Static::loadOld(f);
      else Static::load(f);
    }
  }
  if (!ReadEndTag(f, WallTag)) return false;
  if (version < 1 || version > 3) {
    // A version no game wrote holds no wall, even when its tag follows at once.
    LogWarning(String(u"Loading failed at data: ") + WallTag);
    return false;
  }
  if (version == 3) {
    // Painting by name renews the saved ids from the catalogue. A name it no longer has keeps the
    // ids from the save, and ensureSideMeshes falls back to the default if their asset is gone.
    paint(side1.name, 1);
    paint(side2.name, 2);
    ensureSideMeshes();
  } else {
    for (Int side = 1; side <= 2; ++side)
      if (const PaintingInfo *row = paintingAtIndex(side == 1 ? index1 : index2)) paint(row->name, side);
  }
  // What the record lacks is restored here. The construction time is not stored either, so a newly
  // made wall loads as finished.
  AcquireStoredMesh(extra, extraMesh);
  useMarkerMesh();
  setBackMatrix();
  return true;
}

Bool Wall::loadOld(File &f) {
  Byte stored_kind = WALL_PLAIN;
  Int dropped[2];
  f.get(&orientation, 1);
  f.get(&stored_kind, 1);
  // Read only to move on to the strings behind them.
  f.get(dropped, sizeof(dropped));
  kind = stored_kind;
  // The old walls' side meshes come from their fixed assets below, whatever the record names.
  f.getStr();
  f.getStr();
  Bool ok = Static::loadOld(f);
  Matrix back;
  f.get(&back, 48);
  // A record cut short stops here, before the meshes are set.
  if (!f.ok) return false;
  // The stored back matrix is taken only if usable; otherwise it is derived from the wall's own.
  if (PlacementUsable(Vec(1), back)) backMatrix = back;
  else setBackMatrix();
  mesh.set(FixedMesh(AssetIds::Object::building_oldWall));
  void *side = FixedMesh(kind == WALL_DOOR_FRAME ? AssetIds::Object::building_oldDoorSide
                                                 : AssetIds::Object::building_oldWallSide);
  side1Mesh.set(side);
  side2Mesh.set(side);
  // Both sides count as the default painting, which a save writes and a load paints.
  if (const PaintingInfo *row = paintingCatalogue.find(String())) side1 = side2 = *row;
  useMarkerMesh();
  return ok;
}

Memc<Wall *> wallsAround(const CellKey &cell, Int kind) {
  Memc<Wall *> out;
  // Looks cells up without adding any, so the result has 0 to 4 walls. For cell (3, 0, 5) these
  // are (4, 0, 5), (2, 0, 5), (3, 0, 6) and (3, 0, 4).
  for (const CellKey &at : {cell.offset(1, 0, 0), cell.offset(-1, 0, 0), cell.offset(0, 0, 1), cell.offset(0, 0, -1)})
    if (Wall *w = Walls.find(at))
      if (kind == -1 || w->kind == kind) out.add(w);
  return out;
}
