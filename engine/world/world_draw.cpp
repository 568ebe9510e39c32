// The world's share of each render stage and the passes of one area: its objects, mesh
// instances, batched instances and mesh group, queued through the renderer's link.
#include "engine/math/area_link.h"
#include "engine/world/area_data.h"
#include "engine/world/world.h"

namespace Ko::Game {
namespace {
// A hook may be missing, so it is tested before the call; without theirs, the two helpers below
// answer false and null.
const WorldDrawLink &D() { return WorldDrawServices; }
Bool DefaultPass() { return D().defaultPass && D().defaultPass(); }
const Frustum *CurrentFrustum() { return D().currentFrustum ? D().currentFrustum() : nullptr; }

// The stage bits an object may ask for in its prepare step.
constexpr UInt kObjectStages[] = {RENDER_SOLID,   RENDER_AMBIENT, RENDER_OVERLAY, RENDER_OUTLINE,
                                  RENDER_BEHIND,  RENDER_BLEND,   RENDER_PALETTE, RENDER_PALETTE1};
constexpr UInt kDataStages[] = {RENDER_BLEND, RENDER_PALETTE, RENDER_PALETTE1};
}  // namespace

void Area::draw() {
  const Bool queue = DefaultPass() && D().queue;
  for (Int i = objects.count() - 1; i >= 0; --i) {
    Obj &obj = *objects[i];
    // drawPrepare runs in each pass, but its mask is queued in the default pass alone. One object
    // may be queued for several stages.
    const UInt mask = obj.drawPrepare();
    if (mask && queue)
      for (UInt bit : kObjectStages)
        if (mask & bit) D().queue(bit, obj, RQ_OBJECT, obj.pos());
  }
  if (data_) {
    const UInt mask = data_->drawFlags();
    if (queue) {
      const Flt size = world->settings.areaSize;
      // The middle of the cell at height 0; cell (2, -1) with areaSize 32 gives (80, 0, -16).
      const Vec centre((Flt(cell.x) + 0.5f) * size, 0, (Flt(cell.y) + 0.5f) * size);
      for (UInt bit : kDataStages)
        if (mask & bit) D().queue(bit, *data_, RQ_AREA_DATA, centre);
    }
  }
  if (D().queuedDrawState) D().queuedDrawState(4);
  if (data_) {
    data_->drawInstances(false);
    // World::draw rebuilds this volume in the default pass; other passes reuse it as it stands.
    if (world->frustum) data_->drawGroups(*world->frustum, false);
  }
  if (D().setVariation) D().setVariation(0);
  if (data_) data_->drawMeshGroup(false);
  if (D().queuedDrawState) D().queuedDrawState(0);
}

void Area::drawShadow() {
  if (!data_) return;
  data_->drawInstances(true);
  const Frustum *view = CurrentFrustum();
  // Unlike draw, this tests against the renderer's current frustum, and the grass setting decides
  // whether the groups are drawn into the shadows at all.
  if (view && D().grassShadow && D().grassShadow()) data_->drawGroups(*view, true);
  if (D().setVariation) D().setVariation(0);
  data_->drawMeshGroup(true);
  data_->afterShadow();
}

void World::getVisibleAreas(Memc<Area *> &list, Int flag) {
  // With no world open the list stays as it is; clear has emptied the world's own lists.
  if (!is()) return;
  list.clear();
  const Frustum *view = CurrentFrustum();
  if (!view || !D().intersectingAreas) return;
  Memc<VecI2> cells;
  // The wanted rectangle goes along as the limit, and find makes no cell, so one without an active
  // area just drops out.
  D().intersectingAreas(*view, cells, settings.areaSize, flag, wantedRect);
  for (const VecI2 &c : cells)
    if (_Cell *cell = grid.find(c))
      if (Area *a = static_cast<Area *>(cell->data); a && a->state == Area::ACTIVE) list.add(a);
}

void World::draw() {
  if (!is() || !D().stage) return;
  switch (D().stage()) {
    case RS_PREPARE: {
      const Bool defaultPass = DefaultPass();
      if (defaultPass) {
        if (!frustum && D().newFrustum) frustum = D().newFrustum();
        if (frustum && D().frustumFromView) {
          const Flt grass = D().grassRange ? D().grassRange() : 0;
          const Flt far = ActiveView.farZ;
          // The nearer of the two ranges wins: 60 and 200 give 60. Without a range hook the grass
          // distance is 0.
          D().frustumFromView(*frustum, grass < far ? grass : far);
        }
      }
      // The main pass lists the visible areas for the overlay and water stages after it and for the
      // views that reuse its list; nothing else fills the list under the first two water modes.
      if (defaultPass) getVisibleAreas(waterAreas, 0);
      if (defaultPass || (D().viewKind && D().viewKind() == 1)) {
        for (Area *a : waterAreas) a->draw();
      } else {
        // Other views use a list of their own, so the main pass's waterAreas survives for the
        // later stages.
        getVisibleAreas(drawAreas, 0);
        for (Area *a : drawAreas) a->draw();
      }
    } break;

    case RS_OVERLAY: {
      const Frustum *view = CurrentFrustum();
      for (Area *a : waterAreas) {
        Area::Data *data = a->currentData();
        if (!data) continue;
        Bool inside = false;
        for (const MeshOverlay &o : data->overlays)
          if (view && D().boxTest && D().boxTest(*view, o.box, inside)) o.draw(1);
        // Decals get no box test; their area being in the list is enough.
        if (AreaGraphicsServices.drawDecal)
          for (const Decal *d : data->decals) AreaGraphicsServices.drawDecal(*d, 1);
      }
    } break;

    case RS_SHADOW:
      getVisibleAreas(shadowAreas, 0);
      for (Area *a : shadowAreas) {
        // Objects get their shadow call even in an area without data, where Area::drawShadow
        // returns at once.
        for (Int i = a->objects.count() - 1; i >= 0; --i) a->objects[i]->drawShadow();
        a->drawShadow();
      }
      break;

    case RS_WATER: {
      void (*drawWater)(const Water &) = AreaGraphicsServices.drawWater;
      const Byte waterMode = D().waterMode ? D().waterMode() : 0;
      if (waterMode == 0 || waterMode == 1) {
        for (Area *a : waterAreas) {
          if (waterMode == 1 && D().waterRecord) {
            Int index = -1;
            // A water record with an index of 0 or more ends the walk over the remaining areas
            // too, not just this one.
            if (D().waterRecord(index) && index >= 0) break;
          }
          if (Area::Data *data = a->currentData(); data && drawWater)
            for (const Water *w : data->water) drawWater(*w);
        }
      } else if (waterMode == 2) {
        // This mode refills waterAreas under flag 1, then draws the water of the camera's own area
        // and no other, last entry first.
        getVisibleAreas(waterAreas, 1);
        const VecI2 cell = cellOf(Flt(ActiveView.camPos.x), Flt(ActiveView.camPos.z));
        if (Area *a = findActiveArea(cell))
          if (Area::Data *data = a->currentData(); data && drawWater)
            for (Int i = data->water.count() - 1; i >= 0; --i) drawWater(*data->water[i]);
      }
    } break;

    default: break;
  }
}
}  // namespace Ko::Game
