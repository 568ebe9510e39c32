// What a game object draws in each render stage (its mesh with the burn tint, crop and shown
// goods, lights, particles, silhouette, preview and outlines) and the status icons over it.
#include <cmath>

#include "content/asset_ids.h"
#include "engine/core/timer.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_draw.h"
#include "engine/graphics/renderer/draw_lists.h"
#include "engine/graphics/renderer/frustum.h"
#include "engine/graphics/shader_main.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/settings.h"
#include "game/objects/debris.h"
#include "game/objects/display_lookups.h"
#include "game/objects/game_object.h"
#include "game/objects/object_work.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// The cast to Mesh is made only while the mesh service is the Meshes cache itself. An empty
// reference or another service gives null, which drawMeshes takes as nothing to draw.
Mesh *MeshOfRef(const LinkedRef &ref) {
  return ref.is() && MeshAssetServices.meshes == &Meshes ? static_cast<Mesh *>(ref.get()) : nullptr;
}

// The actor's matrix with its 3x3 part scaled by the object's scale.
Matrix Scaled(const GameObject &object) {
  Matrix m = object.actor.matrix();
  // A scale of 0 or less draws at size 1. The position is left alone, so the object grows about
  // its own origin.
  static_cast<Matrix3 &>(m).scale(object.scale > 0 ? object.scale : 1);
  return m;
}

// Bytes 0..255 become 0..1, so 128 gives about 0.502.
Vec4 ColourOf(const VecB4 &c) { return Vec4(c.x / 255.0f, c.y / 255.0f, c.z / 255.0f, c.w / 255.0f); }

constexpr Flt LightRange = 10;
}  // namespace

// A set OutlineMeshDraw hook takes over the whole outline. Without one the mesh is drawn flat in
// the colour, which has to reach the shader parameter before the draw.
void DrawMeshOutline(Mesh &mesh, const Matrix &matrix, const Vec4 &colour) {
  if (OutlineMeshDraw) {
    OutlineMeshDraw(mesh, matrix, colour);
    return;
  }
  if (MainShaders.Color[0]) MainShaders.Color[0]->set(colour);
  mesh.drawColor(MatrixM(matrix));
}

// Objects on the viewed storey and below it count: viewing storey 1 shows floors 0 and 1 and hides
// 2.
Bool GameObject::onLevel() const { return tavernState.viewedStorey >= floor; }

// Shared by the normal, shadow and preview passes, so all three show the same mesh, variation and
// goods; the preview leaves out the crop.
void GameObject::drawMeshes(const Matrix &m, Bool shadow, Bool withCrop) {
  Mesh *drawn = DrawnMesh(*this);
  SetDrawMask(UInt(partsMask));
  SetVariation(meshVariation);
  // The skinned draws take their pose from the skeleton and do not use m. An animation that is set
  // but not playing draws the mesh rigidly.
  const Bool skinned = animPlaying && animation;
  if (shadow) skinned ? drawn->drawShadowSkinned(skeleton) : drawn->drawShadow(m);
  else skinned ? drawn->drawSkinned(skeleton) : drawn->draw(m);
  // The mask and the variation are drawing state that outlives the call. Without this reset the
  // crop, the goods and the meshes drawn afterwards would take over this object's hidden parts and
  // variation.
  SetDrawMask(~0u);
  SetVariation(0);
  if (withCrop)
    if (Mesh *crop = MeshOfRef(cropMesh)) shadow ? crop->drawShadow(m) : crop->draw(m);
  // Offsets of the goods go through the unscaled actor matrix, while their turn and size come from
  // m. At scale 2 they are drawn twice as large, at the same distance from the object's origin.
  const Matrix placedBy = actor.matrix();
  for (Int i = items.count() - 1; i >= 0; --i) {
    Mesh *shown = MeshOfRef(items[i].shownMesh);
    if (!shown) continue;
    Matrix at = m;
    at.pos = items[i].position * static_cast<const Matrix3 &>(placedBy) + placedBy.pos;
    shadow ? shown->drawShadow(at) : shown->draw(at);
  }
}

// The preview skips the switch and supply tests and is lit regardless. Otherwise an empty supply
// puts the lights out, and an object with no supply storage counts as supplied.
void GameObject::addLights(Bool preview) {
  if (!WorldRenderServices.addPointLight) return;
  if (!preview) {
    if (!switchedOn) return;
    const Storage *supply = storages.find(STORAGE_SUPPLY);
    if (supply && supply->isEmpty()) return;
  }
  const Varible *intense = vars.find(String(u"lightIntense"));
  const Flt i = intense ? intense->asFloat() : 1;
  const Flt t = Flt(gameClock.totalHours);
  // The light wanders by at most 1/150 on each axis. The three rates differ so that it does not
  // swing along one line, and the time is the game clock's, not the frame's.
  const Vec flicker = Vec(std::sin(6 * t), std::sin(7 * t), std::sin(8 * t)) / 150;
  // Only the preview's colour pulses: at intensity 1 its red runs between 0.78 and 0.82 and its
  // green between 0.525 and 0.575.
  const Vec colour = preview ? Vec((0.8f + 0.02f * std::sin(5 * t)) * i, (0.55f + 0.025f * std::cos(4 * t)) * i, 0.4f * i)
                             : Vec(i, 0.6f * i, 0.4f * i);
  const Matrix m = actor.matrix();
  for (Int k = lights.count() - 1; k >= 0; --k) {
    const Vec at = lights[k].position * static_cast<const Matrix3 &>(m) + m.pos + flicker;
    WorldRenderServices.addPointLight(LightRange, 0, 0.5f, VecD(at.x, at.y, at.z), colour, 1, this);
  }
}

// The object darkens as the flames grow: 25 gives a grey of 0.75 and 100 gives black. Without
// flames the list is left as it is, which keeps the tint that a full repair put there.
void GameObject::applyBurnTint() {
  const Flt flames = var(String(u"flames")).asFloat();
  if (!(flames > 0)) return;
  const Flt e = 1 - flames / 100;
  drawTints.clear();
  drawTints.New().value = Vec4(e, e, e, 1);
}

// A shattered object hands over to its pieces and adds neither mesh nor lights of its own.
UInt GameObject::drawPrepare() {
  Mesh *drawn = DrawnMesh(*this);
  if (!visible || !drawn || !actor.is() || !onLevel()) return 0;
  if (isShattered()) {
    for (Int i = 0; i < destructible.pieces.count(); ++i) destructible.pieces[i].drawPrepare();
    return 0;
  }
  const Matrix m = Scaled(*this);
  if (ViewFrustum(drawn->extent, m)) {
    applyBurnTint();
    tintChanges.clear();
    for (Int i = 0; i < drawTints.count(); ++i) {
      ShaderParamChange &change = tintChanges.New();
      change.param = MainShaders.Material;
      change.value = drawTints[i].value;
    }
    const Bool tinted = tintChanges.count() > 0;
    // The changes apply to whatever is drawn while they are linked, so the unlink must follow the
    // draw or later meshes would be tinted too. The list is passed by address and has to stay
    // unchanged in between.
    if (tinted) LinkShaderParamChanges(&tintChanges);
    drawMeshes(m, false, true);
    if (tinted) UnlinkShaderParamChanges(&tintChanges);
  }
  // Outside the view test on purpose of reach: a lamp beyond the screen's edge can still light
  // things within it.
  addLights(false);
  return 0;
}

void GameObject::drawShadow() {
  Mesh *drawn = DrawnMesh(*this);
  if (noShadow || !visible || !drawn || !actor.is() || !onLevel() || isShattered()) return;
  const Matrix m = Scaled(*this);
  if (ViewFrustum(drawn->extent, m)) drawMeshes(m, true, true);
}

// Each of the three stages calls this with its own mode, and an emitter is drawn in the one that
// matches its mode for the current palette setting.
void GameObject::drawParticles(Byte stage) {
  if (!onLevel() || !switchedOn) return;
  const Storage *supply = storages.find(STORAGE_SUPPLY);
  if (supply && supply->isEmpty()) return;
  const Bool palette = WorldRenderServices.paletteEffect && WorldRenderServices.paletteEffect();
  for (Int i = particleSlots.count() - 1; i >= 0; --i) {
    SlotParticle &slot = particleSlots[i];
    if (slot.emitter.renderMode(palette) != stage) continue;
    // Slots that have faded to an emission of 0.05 or less are passed over, except those with an
    // emitterLife of 0.
    if (!(slot.emission() > 0.05f || slot.emitter.emitterLife == 0)) continue;
    // The first pass only starts the slot; drawing begins with the next one.
    if (!slot.started) slot.start();
    else slot.draw();
  }
}

void GameObject::drawBlend() { drawParticles(RM_BLEND); }
void GameObject::drawPalette() { drawParticles(RM_PALETTE); }
void GameObject::drawPalette1() { drawParticles(RM_PALETTE1); }

void GameObject::drawBehind() {
  Mesh *drawn = DrawnMesh(*this);
  if (!visible || !drawn || !actor.is()) return;
  const Matrix m = Scaled(*this);
  if (!ViewFrustum(drawn->extent, m)) return;
  SetVariation(meshVariation);
  drawn->drawBehind(MatrixM(m), ColourOf(VecB4(64, 128, 255, 255)), ColourOf(VecB4(255, 255, 255, 44)));
  SetVariation(0);
}

void GameObject::drawPreview() {
  Mesh *drawn = DrawnMesh(*this);
  if (!visible || !drawn || !actor.is() || !onLevel()) return;
  drawMeshes(Scaled(*this), false, false);
  addLights(true);
}

// Selection, flash and breakage each add their own outline, so one call can draw several over each
// other.
void GameObject::drawOutline(Bool selected) {
  if (isShattered() && selected)
    for (Int i = 0; i < destructible.pieces.count(); ++i) destructible.pieces[i].drawOutline(false);
  if (!visible) return;
  Mesh *drawn = DrawnMesh(*this);
  // Scaled reads the actor, so an object without a mesh or an actor gets a plain matrix and counts
  // as out of view.
  const Bool placed = drawn && actor.is();
  const Matrix m = placed ? Scaled(*this) : Matrix(1.0f);
  const Bool inView = placed && ViewFrustum(drawn->extent, m);
  if (selected && inView) {
    SetVariation(meshVariation);
    DrawMeshOutline(*drawn, m, ColourOf(outlineColour));
    SetVariation(0);
  }
  // The opacity is capped at 1, so a flash of 3 stays full until it has dropped to 1 and then
  // fades. It counts down only here, and so waits while the object is out of view.
  if (flash > 0 && inView) {
    DrawMeshOutline(*drawn, m, Vec4(1, 1, 1, (flash < 1 ? flash : 1)));
    flash -= 2 * Flt(Time.step());
  }
  if (isShattered() && drawn) DrawMeshOutline(*drawn, m, ColourOf(VecB4(255, 128, 0, 255)));
}

void GameObject::drawColouredOutline(const VecB4 &colour) {
  if (!visible) return;
  Mesh *drawn = DrawnMesh(*this);
  if (!drawn || !actor.is()) return;
  const Matrix m = Scaled(*this);
  if (!ViewFrustum(drawn->extent, m)) return;
  SetVariation(meshVariation);
  DrawMeshOutline(*drawn, m, ColourOf(colour));
  SetVariation(0);
}

// Order decides what is shown. Unreachable hides everything else, then broken, then an empty
// supply; only past these can the ready, locked and progress icons appear together.
Memc<StatusIcon> GameObject::statusIcons(Bool force) const {
  using namespace AssetIds::Image;
  Memc<StatusIcon> out;
  if (!visible) return out;
  auto add = [&](const UID &image, Flt size) -> StatusIcon & {
    StatusIcon &icon = out.New();
    icon.image.set(image);
    icon.size = size;
    return icon;
  };
  if (!reachable) {
    add(status_unreachable, 1);
    return out;
  }
  // Stricter than onLevel: the broken, supply and ready icons need the object's own storey to be
  // viewed, not one above it.
  const Bool own = tavernState.viewedStorey == floor;
  if (own) {
    if (condition < 20) {
      add(status_broken, 0.65f);
      return out;
    }
    if (const Storage *supply = storages.find(STORAGE_SUPPLY); supply && supply->isEmpty()) {
      StatusIcon &icon = add(status_noSupply, 1);
      // The accepted list goes before the allowed one, and its first resource is laid over the
      // icon to show what is missing.
      const Memc<String> &wanted = supply->accepted.count() ? supply->accepted : supply->allowed;
      if (wanted.count())
        if (const BaseResources *r = scenario.resources.find(wanted[0])) icon.over = r->icon;
      return out;
    }
  }
  // The ready and locked icons only when asked for: the world view asks while Shift is held.
  if (own && force)
    if (const Storage *output = storages.find(STORAGE_OUTPUT); output && !output->isEmpty())
      add(status_ready, 1).over = output->items[0].icon;
  if (force)
    if (const Storage *stock = storages.find(STORAGE_STOCK); stock && stock->priority == 0)
      add(status_locked, 1).over.set(status_lockedOver);
  if (switchedOn && hasSupply()) {
    const Varible *left = vars.find(String(u"update")), *full = vars.find(String(u"updateMax"));
    // "update" counts down from "updateMax": 30 left of 120 gives a progress of 0.75. A missing or
    // zero maximum shows no progress and keeps the division from running on 0.
    const Flt max = full ? full->asFloat() : 0;
    if (max > 0) {
      CacheRef<Image> progress = progressIcon(1 - (left ? left->asFloat() : 0) / max);
      if (progress) out.New().image = progress;
    }
  }
  return out;
}

void GameObject::drawStatusIcons(Bool force) {
  const Memc<StatusIcon> icons = statusIcons(force);
  if (!icons.count()) return;
  const Vec2 at = screenPos() + Vec2(0, 0.015f * Flt(std::sin(Time.appTime())));
  for (Int i = 0; i < icons.count(); ++i) {
    const StatusIcon &icon = icons[i];
    // Half the side, as the rectangle reaches h each way: an iconSize of 0.1 and a size of 0.65
    // give 0.0325. All icons share one centre and so lie on top of each other.
    const Flt h = userSettings.iconSize * icon.size * 0.5f;
    const Rect rect(at.x - h, at.y - h, at.x + h, at.y + h);
    if (icon.image) icon.image->draw(rect);
    if (icon.over) icon.over->draw(rect);
  }
}
