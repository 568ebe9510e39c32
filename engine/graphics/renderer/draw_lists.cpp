// The renderer's walks of the frame's draw lists: each technique, material and part bound once,
// runs of equal instances drawn instanced, the shadow pass's range truncated back, and every list
// link put back to -1 when the lists empty.
#include "engine/graphics/renderer/draw_lists.h"

#include <algorithm>

#include "engine/graphics/animation.h"
#include "engine/graphics/display.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_draw.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/shader_constants.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/technique.h"
#include "engine/graphics/virtual_reality.h"
#include "engine/math/area_link.h"
#include "engine/math/animated_skeleton.h"
#include "engine/math/graphics_link.h"
#include "engine/math/render_link.h"
#include "engine/math/shader_matrix.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
namespace {
template <typename T> T Mid(T v, T lo, T hi) { return v < lo ? lo : v > hi ? hi : v; }
enum : Int { SINGLE, MULTI };
// Slots run from 0 to 255, so 600 equal instances go out as draws of 256, 256 and 88.
constexpr Int kMaxInstances = 256;
constexpr UInt kSkinnedVertex = 0x40 | 0x80;  // bone indices and weights: one matrix set per draw

MeshDrawLists &L() { return MeshDraws; }

// The colour last sent, so that equal neighbours skip the write. It means something only while
// HighlightKnown is set; the solid and blend walks drop that flag at their start to force the
// first send.
UInt HighlightSent = 0;
Bool HighlightKnown = false;

// The lowest byte goes to x and the highest to w: 0xFF000080 sends (128/255, 0, 0, 1).
void SendHighlight(UInt colour) {
  if (HighlightKnown && colour == HighlightSent) return;
  HighlightSent = colour;
  HighlightKnown = true;
  if (ShaderParam *p = MainShaders.Highlight)
    p->set(Vec4(Flt(colour & 0xFF) / 255, Flt((colour >> 8) & 0xFF) / 255, Flt((colour >> 16) & 0xFF) / 255,
                Flt(colour >> 24) / 255));
}

void Skinning(Bool on) {
  if (ShaderParam *p = MainShaders.VtxSkinning) p->setConditional(UInt(on));
}

// Minus the eye distance while the second eye draws.
Flt StereoOffset() { return Renderer.viewIndex ? -VirtualReality.eyeDistance : 0.0f; }

// Shifts a copy, so the queued matrix stays unchanged and can serve both eyes.
void WriteMatrix(const Matrix &m, Int slot) {
  if (!MainShaders.ViewMatrix) return;
  Matrix shifted = m;
  shifted.pos.x += StereoOffset();
  MainShaders.ViewMatrix->set(GpuMatrix(shifted), slot);
}

// Linear velocity is taken relative to the camera before it is turned by CamVelMatrix; angular
// velocity is only turned.
void WriteVelocity(const Vec &vel, const Vec &angVel, Int slot) {
  if (!MainShaders.ObjVel) return;
  MainShaders.ObjVel->setConditional((vel - ActiveView.camVel) * CamVelMatrix, angVel * CamVelMatrix, slot);
}

// Expects the caller to have bound this render's buffers with set() and committed the parameters.
// Without a device it does nothing.
void Draw(const MeshRender &render, Int instances) {
  Platform::GpuDevice *d = Display::device;
  if (!d) return;
  if (instances > 1)
    d->drawIndexedInstanced(render.ib.indNum, instances, 0, 0);
  else
    d->drawIndexed(render.ib.indNum, 0, 0);
}

// Gives a usable material in every case: a missing variation, or one without a material, falls
// back to MaterialDefault.
Material &MaterialOf(const MeshVariation *v) { return v && v->material ? *v->material.get() : MaterialDefault; }

void BindMaterial(const Material &m) {
  m.set();
  D.cull(m.cull != 0);
}

// The technique a solid head draws with: in the forward path the head is a forward set and the
// light picks its technique.
Shader *HeadTechnique(Shader *head) {
  if (!head) return nullptr;
  if (Renderer.queueMode == 1) {
    // The cast holds only if the head was queued as a forward set, so queueMode must not change
    // between filling the lists and walking or clearing them. The clamp keeps the light kind
    // within the set's 14 techniques.
    const ForwardShaderSet *set = reinterpret_cast<const ForwardShaderSet *>(head);
    return set->techniques[Mid(Int(Renderer.lightKindOffset), 0, 13)];
  }
  return head;
}

// Solid heads of the forward path are forward sets; shadow heads are always techniques.
void ResetHeadIndex(Shader *head, Int list, Bool shadow) {
  if (!head) return;
  if (Renderer.queueMode == 1 && !shadow)
    reinterpret_cast<ForwardShaderSet *>(head)->drawListIndex[list] = -1;
  else
    head->drawListIndex[list] = -1;
}

// One instance list of one part, in runs of equal instances (instanced unless the part is
// skinned or `alone`).
template <typename Entry, typename Same, typename Prepare>
void DrawInstances(Memc<Entry> &entries, Int first, const MeshPart &part, Shader &technique, Bool alone, Same same,
                   Prepare prepare) {
  // Follows the chain from first through next and joins only neighbours. With entries A A B A it
  // makes three draws, of 2, 1 and 1 instances, because the last A is not next to the others.
  const Bool single = alone || (part.render.flags & kSkinnedVertex);
  for (Int i = first; i >= 0;) {
    const Entry &head = entries[i];
    // Slot 0 also sets the state the whole run shares; later slots add only their own data. All
    // slots and the matrix count must be written before the commit that sends them.
    prepare(head, 0);
    Int n = 1, j = head.next;
    if (!single)
      for (; j >= 0 && n < kMaxInstances && same(head, entries[j]); ++n, j = entries[j].next) prepare(entries[j], n);
    SetMatrixCount(n);
    technique.commit();
    Draw(part.render, n);
    // j is the first entry not taken into the run, or -1 at the end of the chain.
    i = j;
  }
}

// Heads [from, end) of a list of technique heads: the solid or shadow form.
template <typename Entry, typename Same, typename Prepare>
void DrawHeads(Int list, Int from, Memc<Entry> &entries, Bool shadow, Same same, Prepare prepare) {
  // Walks head, material and part nodes through indexes into shared arrays, where -1 ends a chain.
  // The callbacks say which entries may share a draw and how one is written to its slot.
  MeshDrawLists &l = L();
  for (Int h = from; h < l.techniques[list].count(); ++h) {
    const MeshDrawTechnique &head = l.techniques[list][h];
    Shader *t = shadow ? head.technique : HeadTechnique(head.technique);
    if (t) t->begin();
    for (Int mi = head.firstMaterial; mi >= 0; mi = l.materials[mi].next) {
      const MeshDrawMaterial &mn = l.materials[mi];
      Bool bound = false;
      for (Int pi = mn.firstPart; pi >= 0; pi = l.parts[pi].next) {
        MeshDrawPart &pn = l.parts[pi];
        // Done before the skip below, so the link is reset even for a part that cannot be drawn.
        if (pn.variation) pn.variation->queueLink[shadow ? 1 : 0] = -1;
        if (!t || !pn.part) continue;
        // The material is bound at the first part that draws, and the other parts under this node
        // reuse it. A node with nothing to draw binds nothing.
        if (!bound) {
          // Shadow casters on the shared position technique use one of two default materials, so
          // only culling matters: a variation whose material has cull 0 takes
          // MaterialDefaultNoCull, and others, including a missing variation, take
          // MaterialDefault.
          const Material &m = shadow && t == Renderer.positionTechnique
                                  ? (pn.variation && pn.variation->material && pn.variation->material->cull == 0
                                         ? MaterialDefaultNoCull
                                         : MaterialDefault)
                                  : MaterialOf(pn.variation);
          BindMaterial(m);
          bound = true;
        }
        pn.part->render.set();
        DrawInstances(entries, pn.firstEntry, *pn.part, *t, list == MULTI, same, prepare);
      }
      // Entries may have changed shader parameters; undoing that here keeps the changes from
      // leaking into the next material.
      UndoShaderParamChanges();
    }
  }
}

// A skinned owner's technique, material and entry chains.
template <typename Each>
void EachSkinned(MeshDrawInstanceTechnique &owner, Memc<MeshDrawInstanceTechnique> &techs,
                 Memc<MeshDrawInstanceMaterial> &mats, Memc<MeshDrawInstanceEntry> &entries, Each each) {
  // The first technique and the first material are stored inside their owner, and only further
  // ones live in the pools, reached by next. A null technique or material ends the walk, so an
  // owner with nothing queued calls nothing.
  for (MeshDrawInstanceTechnique *t = &owner; t && t->technique; t = t->next >= 0 ? &techs[t->next] : nullptr)
    for (MeshDrawInstanceMaterial *m = &t->material; m && m->material; m = m->next >= 0 ? &mats[m->next] : nullptr) {
      for (Int e = m->firstEntry; e >= 0; e = entries[e].next) each(*t, *m->material, entries[e]);
      UndoShaderParamChanges();
    }
}

// The stored pointer has no type of its own. It is a forward set for solids in the forward path, a
// blend light set for MDB_LIT_BLEND entries, and a plain technique otherwise, so the blend flag
// and kind must match how the entry was queued.
Shader *SkinnedTechnique(const MeshDrawInstanceTechnique &t, Bool blend) {
  if (!blend && Renderer.queueMode == 1)
    return reinterpret_cast<const ForwardShaderSet *>(t.technique)->techniques[Mid(Int(Renderer.lightKindOffset), 0, 13)];
  if (blend && t.kind == MDB_LIT_BLEND)
    return static_cast<const BlendLightShaderSet *>(t.technique)->techniques[Mid(Renderer.blendLightVariant, 0, 6)];
  return static_cast<Shader *>(const_cast<void *>(t.technique));
}

// The last* values belong to the caller, which starts them afresh for each skeleton so that the
// first entry begins its technique. Material, parameter changes and highlight are set ahead of the
// commit, so the draw sees them.
void DrawSkinnedEntry(Shader *t, const Material &m, const MeshDrawInstanceEntry &e, Shader *&lastT,
                      const void *&lastLink, UInt &lastHighlight) {
  if (!t || !e.render) return;
  BindMaterial(m);
  ApplyShaderParamChanges(static_cast<const ShaderParamChanges *>(e.paramLink));
  SendHighlight(e.highlight);
  if (t != lastT) {
    t->begin();
  } else if (e.paramLink != lastLink || e.highlight != lastHighlight) {
    t->commit();
  }
  lastT = t;
  lastLink = e.paramLink;
  lastHighlight = e.highlight;
  t->commit();
  e.render->set();
  Draw(*e.render, 1);
}

// The count is read again at each step, so an object added to this list while it is walked is
// drawn too.
void CallObjects(Int list, void (Drawable::*draw)()) {
  Memc<Drawable *> &objects = L().objects[list];
  for (Int i = 0; i < objects.count(); ++i) (objects[i]->*draw)();
}

// Object lists by request bit.
Int ObjectList(UInt bit) {
  switch (bit) {
    case RENDER_SOLID: return 0;
    case RENDER_AMBIENT: return 1;
    case RENDER_OVERLAY: return 2;
    case RENDER_OUTLINE: return 3;
    case RENDER_BEHIND: return 4;
    case RENDER_PALETTE: return 5;
    case RENDER_PALETTE1: return 6;
    default: return -1;
  }
}
constexpr Int kAreaPalette = 7;  // area data of either palette stage, each entry tagged below
// Area data of the second palette stage. It lies outside the shared object lists, so it has to be
// cleared and freed separately.
Memc<Drawable *> AreaPalette1;

// List sizes taken by MarkDrawLists. What lies past them was queued for shadows, and
// DrawShadowLists cuts the lists back to them.
struct MarkState {
  Bool set = false;
  Int techniques = 0, buckets = 0, materials = 0, parts = 0, instTechniques = 0, instMaterials = 0;
} Mark;

// Must compare everything PrepareSolid sets only for slot 0, or an instance would be drawn with
// its neighbour's state. Matrix and velocities are left out because each slot has its own.
Bool SameSolid(const MeshDrawSolid &a, const MeshDrawSolid &b) {
  return a.highlight == b.highlight && a.paramLink == b.paramLink && a.stencil == b.stencil;
}
void PrepareSolid(const MeshDrawSolid &s, Int slot) {
  if (slot == 0) {
    ApplyShaderParamChanges(static_cast<const ShaderParamChanges *>(s.paramLink));
    SendHighlight(s.highlight);
    D.stencilRef(s.stencil);
  }
  WriteMatrix(s.matrix, slot);
  WriteVelocity(s.vel, s.angVel, slot);
}
// Shadow runs set neither highlight nor stencil, so the parameter changes alone decide whether two
// casters share a draw.
Bool SameShadow(const MeshDrawShadow &a, const MeshDrawShadow &b) { return a.paramLink == b.paramLink; }
void PrepareShadow(const MeshDrawShadow &s, Int slot) {
  if (slot == 0) ApplyShaderParamChanges(static_cast<const ShaderParamChanges *>(s.paramLink));
  WriteMatrix(s.matrix, slot);
}

// Resets the indexes before the clear, because the list is the way to reach the skeletons. Those
// skeletons must still exist at this point.
void ClearSkinnedOwners(Int list) {
  Memc<MeshDrawInstance> &instances = L().instances[list];
  for (Int i = 0; i < instances.count(); ++i)
    if (AnimatedSkeleton *a = instances[i].skeleton) (list == 0 ? a->solidIndex : a->shadowIndex) = -1;
  instances.clear();
}

// Takes back the indexes and buckets that techniques, variations, parts and materials hold into
// the lists. It finds them through the nodes, so it must run before the node arrays are cleared or
// cut; otherwise the next queueing would follow indexes to nodes that are gone.
void ResetHeads(Int list, Int from, Bool shadow = false) {
  MeshDrawLists &l = L();
  for (Int h = from; h < l.techniques[list].count(); ++h) {
    const MeshDrawTechnique &head = l.techniques[list][h];
    ResetHeadIndex(head.technique, list, shadow);
    for (Int mi = head.firstMaterial; mi >= 0; mi = l.materials[mi].next)
      for (Int pi = l.materials[mi].firstPart; pi >= 0; pi = l.parts[pi].next) {
        MeshDrawPart &pn = l.parts[pi];
        if (pn.variation) pn.variation->queueLink[0] = pn.variation->queueLink[1] = -1;
        if (pn.part && pn.part->multiMaterial) pn.part->multiMaterial->clear();
        if (pn.variation) {
          Material &m = MaterialOf(pn.variation);
          m.solidBucket.clear();
          m.shadowBucket.clear();
        }
      }
  }
  // The standard position technique queues its casters under the two shared defaults.
  if (shadow) {
    MaterialDefault.shadowBucket.clear();
    MaterialDefaultNoCull.shadowBucket.clear();
  }
}
}  // namespace

// Only reserves room; the lists stay empty and can grow past these sizes.
void InitDrawLists() {
  MeshDrawLists &l = L();
  l.techniques[SINGLE].reserve(16);
  l.techniques[MULTI].reserve(4);
  l.materials.reserve(16);
  l.parts.reserve(16);
  l.solids.reserve(16);
  l.shadows.reserve(16);
  l.blends.reserve(16);
  for (auto &m : l.instances) m.reserve(16);
  for (auto &m : l.instanceTechniques) m.reserve(16);
  for (auto &m : l.instanceMaterials) m.reserve(16);
  for (auto &m : l.instanceEntries) m.reserve(16);
}

// Draws rigid parts first, then skinned meshes, then multi-material parts, and last the objects
// that draw themselves. The lists stay filled, so the same content can be walked again until
// ClearSolidLists.
void DrawSolidLists() {
  D.depth(true);
  SetMatrixCount(1);
  Skinning(false);
  HighlightKnown = false;
  DrawHeads(SINGLE, 0, L().solids, false, SameSolid, PrepareSolid);

  // The last rigid run may have left its own stencil reference, and the skinned walk sets none.
  D.stencilRef(0);
  Skinning(true);
  MeshDrawLists &l = L();
  for (Int i = 0; i < l.instances[0].count(); ++i) {
    MeshDrawInstance &inst = l.instances[0][i];
    if (!inst.skeleton) continue;
    // One skeleton's matrices serve all its entries, so they are sent once, ahead of the walk.
    SetSkinMatrices(*inst.skeleton);
    Shader *lastT = nullptr;
    const void *lastLink = nullptr;
    UInt lastHighlight = 0;
    EachSkinned(inst.technique, l.instanceTechniques[0], l.instanceMaterials[0], l.instanceEntries[0],
                [&](const MeshDrawInstanceTechnique &t, const Material &m, const MeshDrawInstanceEntry &e) {
                  DrawSkinnedEntry(SkinnedTechnique(t, false), m, e, lastT, lastLink, lastHighlight);
                });
  }

  SetMatrixCount(1);
  // The multi-material parts are rigid again, so skinning has to go off before they are drawn.
  Skinning(false);
  DrawHeads(MULTI, 0, l.solids, false, SameSolid, PrepareSolid);

  D.stencilRef(0);
  // Objects that draw themselves would otherwise inherit the highlight of the last mesh.
  SendHighlight(0);
  CallObjects(ObjectList(RENDER_SOLID), &Drawable::drawSolid);
}

// Call it after the solid meshes are queued and before the shadow casters, which are added to the
// same arrays. With 12 technique heads now and 20 after the casters, DrawShadowLists draws heads
// 12 to 19 and cuts the list back to 12.
void MarkDrawLists() {
  MeshDrawLists &l = L();
  Mark.set = true;
  Mark.techniques = l.techniques[SINGLE].count();
  Mark.buckets = l.buckets.count();
  Mark.materials = l.materials.count();
  Mark.parts = l.parts.count();
  Mark.instTechniques = l.instanceTechniques[0].count();
  Mark.instMaterials = l.instanceMaterials[0].count();
}

// Draws the casters queued since the mark and then removes them, leaving the solid lists for their
// own pass. Without a mark it starts at 0 and takes everything in the list for casters, so solids
// already queued need a mark first.
void DrawShadowLists() {
  MeshDrawLists &l = L();
  const Int from = Mark.set ? Mark.techniques : 0;
  D.depth(true);
  SetMatrixCount(1);
  Skinning(false);
  DrawHeads(SINGLE, from, l.shadows, true, SameShadow, PrepareShadow);

  Skinning(true);
  for (Int i = 0; i < l.instances[1].count(); ++i) {
    MeshDrawInstance &inst = l.instances[1][i];
    if (!inst.skeleton) continue;
    SetSkinMatrices(*inst.skeleton);
    Shader *lastT = nullptr;
    const void *lastLink = nullptr;
    UInt lastHighlight = 0;
    // Skinned casters share the technique and material pools of the solids, index 0, but have an
    // entry pool of their own, index 1.
    EachSkinned(inst.technique, l.instanceTechniques[0], l.instanceMaterials[0], l.instanceEntries[1],
                [&](const MeshDrawInstanceTechnique &t, const Material &m, const MeshDrawInstanceEntry &e) {
                  // Shadow techniques are plain ones even in the forward path, so
                  // SkinnedTechnique, which would read a forward set there, is not used.
                  DrawSkinnedEntry(static_cast<Shader *>(const_cast<void *>(t.technique)), m, e, lastT, lastLink,
                                   lastHighlight);
                });
  }
  Skinning(false);

  // Back to what the collect pass queued before the mark.
  ResetHeads(SINGLE, from, true);
  // Cut only after the heads past the mark were reset, since that reset reads the nodes dropped
  // here.
  l.techniques[SINGLE].setNum(from);
  // The clamp lets these sizes shrink but not grow: a mark of 30 with 10 left keeps 10 and exposes
  // no unset nodes.
  l.buckets.setNum(Mid(Mark.set ? Mark.buckets : 0, 0, l.buckets.count()));
  l.materials.setNum(Mid(Mark.set ? Mark.materials : 0, 0, l.materials.count()));
  l.parts.setNum(Mid(Mark.set ? Mark.parts : 0, 0, l.parts.count()));
  l.instanceTechniques[0].setNum(Mid(Mark.set ? Mark.instTechniques : 0, 0, l.instanceTechniques[0].count()));
  l.instanceMaterials[0].setNum(Mid(Mark.set ? Mark.instMaterials : 0, 0, l.instanceMaterials[0].count()));
  l.shadows.clear();
  l.instanceEntries[1].clear();
  ClearSkinnedOwners(1);
  l.cloth[1].clear();
  // A mark serves one shadow pass; the next needs a new one.
  Mark.set = false;
}

// Brings entries with the same technique, material and part next to each other. Ordering by
// address has no meaning beyond that grouping, and the stable sort keeps equal entries in the
// order they were queued.
void SortAmbientLists() {
  MeshDrawLists &l = L();
  auto key = [](const MeshDrawAmbient &a) {
    const MeshVariation *v = a.variation;
    return std::make_tuple(v ? static_cast<const void *>(v->techniques[MT_AMBIENT]) : nullptr,
                           static_cast<const void *>(&MaterialOf(v)), static_cast<const void *>(a.part));
  };
  std::stable_sort(l.ambients.data(), l.ambients.data() + l.ambients.count(),
                   [&](const MeshDrawAmbient &a, const MeshDrawAmbient &b) { return key(a) < key(b); });
  auto skey = [](const MeshDrawSkinAmbient &a) {
    const MeshVariation *v = a.variation;
    // Technique and material both follow from the variation, so in effect this sorts by variation
    // and then by skeleton.
    return std::make_tuple(static_cast<const void *>(v), v ? static_cast<const void *>(v->techniques[MT_AMBIENT]) : nullptr,
                           static_cast<const void *>(&MaterialOf(v)), static_cast<const void *>(a.skeleton));
  };
  std::stable_sort(l.skinAmbients.data(), l.skinAmbients.data() + l.skinAmbients.count(),
                   [&](const MeshDrawSkinAmbient &a, const MeshDrawSkinAmbient &b) { return skey(a) < skey(b); });
}

// Draws one entry at a time, without instancing. Entries that lack a technique or part are
// skipped, and skinned ones also need a skeleton.
void DrawAmbientLists() {
  MeshDrawLists &l = L();
  Skinning(false);
  SetMatrixCount(1);
  for (Int i = 0; i < l.ambients.count(); ++i) {
    const MeshDrawAmbient &a = l.ambients[i];
    Shader *t = a.variation ? a.variation->techniques[MT_AMBIENT] : nullptr;
    if (!t || !a.part) continue;
    BindMaterial(MaterialOf(a.variation));
    WriteMatrix(a.matrix, 0);
    ApplyShaderParamChanges(static_cast<const ShaderParamChanges *>(a.paramLink));
    t->begin();
    a.part->render.set();
    Draw(a.part->render, 1);
  }
  // Keeps the last rigid entry's parameter changes away from the skinned ones.
  UndoShaderParamChanges();
  Skinning(true);
  for (Int i = 0; i < l.skinAmbients.count(); ++i) {
    const MeshDrawSkinAmbient &a = l.skinAmbients[i];
    Shader *t = a.variation ? a.variation->techniques[MT_AMBIENT] : nullptr;
    if (!t || !a.part || !a.skeleton) continue;
    SetSkinMatrices(*a.skeleton);
    BindMaterial(MaterialOf(a.variation));
    ApplyShaderParamChanges(static_cast<const ShaderParamChanges *>(a.paramLink));
    t->begin();
    a.part->render.set();
    Draw(a.part->render, 1);
  }
  UndoShaderParamChanges();
  Skinning(false);
  CallObjects(ObjectList(RENDER_AMBIENT), &Drawable::drawAmbient);
}

// Sorts by rising depth, and DrawBlendList walks from the end, so depths 2, 9 and 5 are drawn as
// 9, 5, 2. It must run before that walk. At equal depth the other keys bring like parts together,
// so they can share a draw.
void SortBlendList() {
  MeshDrawLists &l = L();
  std::stable_sort(l.blends.data(), l.blends.data() + l.blends.count(), [](const MeshDrawBlend &a, const MeshDrawBlend &b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    // Relies on the kinds from MDB_OBJECT upward being the ones identified by their drawable;
    // lower kinds are compared by technique.
    const void *ao = a.kind >= MDB_OBJECT ? static_cast<const void *>(a.drawable) : a.technique;
    const void *bo = b.kind >= MDB_OBJECT ? static_cast<const void *>(b.drawable) : b.technique;
    if (ao != bo) return ao < bo;
    if (a.material != b.material) return a.material < b.material;
    return a.part < b.part;
  });
  // A skinned entry's skeleton finds its entry by index.
  for (Int i = 0; i < l.blends.count(); ++i)
    if (l.blends[i].kind == MDB_SKINNED && l.blends[i].skeleton) l.blends[i].skeleton->blendIndex = i;
}

namespace {
Shader *BlendTechnique(const MeshDrawBlend &b) {
  if (b.kind == MDB_LIT_BLEND)
    return static_cast<const BlendLightShaderSet *>(b.technique)->techniques[Mid(Renderer.blendLightVariant, 0, 6)];
  return static_cast<Shader *>(const_cast<void *>(b.technique));
}
// Covers the state set once for a run. Depth may differ, because a run takes only neighbours of
// the sorted list and fills its slots in that order, so farther instances still come first.
Bool SameBlendRun(const MeshDrawBlend &a, const MeshDrawBlend &b) {
  return a.kind == b.kind && a.technique == b.technique && a.material == b.material && a.part == b.part &&
         a.highlight == b.highlight && a.paramLink == b.paramLink && a.stencil == b.stencil;
}
// Called at the start and again after each object that draws itself, because such an object may
// leave other depth and alpha modes behind.
void BlendState() {
  D.depth(true);
  D.alpha(Renderer.colourIsOutput() ? 1 : 8);
}
}  // namespace

void DrawBlendList() {
  MeshDrawLists &l = L();
  BlendState();
  HighlightKnown = false;
  const Material *lastMaterial = nullptr;
  // Each case must move i down itself: by one for a single entry, or past the whole run for
  // instanced parts.
  for (Int i = l.blends.count() - 1; i >= 0;) {
    const MeshDrawBlend &b = l.blends[i];
    switch (b.kind) {
      case MDB_BLEND:
      case MDB_LIT_BLEND: {
        Shader *t = BlendTechnique(b);
        if (!t || !b.part) {
          --i;
          break;
        }
        Skinning(false);
        // Parameter changes last while the material stays the same. The skinned and object cases
        // set lastMaterial to null, so a following part with a material starts from unchanged
        // parameters.
        if (b.material != lastMaterial) UndoShaderParamChanges();
        lastMaterial = b.material;
        t->begin();
        const Material &m = b.material ? *b.material : MaterialDefault;
        BindMaterial(m);
        Renderer.setDefaultDepth();
        b.part->render.set();
        SendHighlight(b.highlight);
        D.stencil(b.stencil);
        ApplyShaderParamChanges(static_cast<const ShaderParamChanges *>(b.paramLink));
        const Bool single = b.part->render.flags & kSkinnedVertex;
        Int n = 0, j = i;
        // n == 0 always admits the entry itself, even for a skinned part. If entries 9, 8 and 7
        // are alike, they fill slots 0, 1 and 2, and the loop stops with j = 6 and n = 3, so the
        // walk goes on at 6.
        for (; j >= 0 && n < kMaxInstances && (n == 0 || (!single && SameBlendRun(b, l.blends[j]))); --j, ++n) {
          WriteMatrix(l.blends[j].matrix, n);
          if (b.kind == MDB_LIT_BLEND) WriteVelocity(l.blends[j].vel, l.blends[j].angVel, n);
        }
        SetMatrixCount(n);
        t->commit();
        Draw(b.part->render, n);
        i = j;
        break;
      }
      case MDB_SKINNED: {
        if (b.skeleton) {
          Skinning(true);
          SetSkinMatrices(*b.skeleton);
          Shader *lastT = nullptr;
          const void *lastLink = nullptr;
          UInt lastHighlight = 0;
          // A copy, because the list entry is const here and EachSkinned takes its owner by plain
          // reference. The copied indexes still lead into the same pools.
          MeshDrawInstanceTechnique owner = b.instance;
          EachSkinned(owner, l.instanceTechniques[1], l.instanceMaterials[1], l.instanceEntries[2],
                      [&](const MeshDrawInstanceTechnique &t, const Material &m, const MeshDrawInstanceEntry &e) {
                        if (t.kind == MDB_FUR) return;  // fur draws with its own pass
                        D.stencil(e.stencil);
                        DrawSkinnedEntry(SkinnedTechnique(t, true), m, e, lastT, lastLink, lastHighlight);
                      });
          Skinning(false);
          lastMaterial = nullptr;
        }
        --i;
        break;
      }
      case MDB_OBJECT:
      case MDB_CELL: {
        // The object sets up its own drawing, so stencil, highlight and parameter changes of
        // earlier entries are taken off first.
        D.stencil(0);
        SendHighlight(0);
        UndoShaderParamChanges();
        lastMaterial = nullptr;
        if (b.drawable) b.drawable->drawBlend();
        BlendState();
        --i;
        break;
      }
      default:  // fur and callbacks of passes not built here
        --i;
        break;
    }
  }
  // Later passes start from unchanged parameters, depth writes on, no stencil and no highlight,
  // whatever the last entry used.
  UndoShaderParamChanges();
  D.depthWrite(true);
  D.stencil(0);
  SendHighlight(0);
}

Bool HasEarlyZ() { return L().earlyZ[0].count() || L().earlyZ[1].count(); }

// One technique serves all entries, so it is begun once and only the matrix is committed per draw.
// No material is bound, so culling comes from the list: off for list 0, on for list 1.
void DrawEarlyZLists() {
  Shader *t = Renderer.earlyZTechnique;
  if (!t) return;
  D.depth(true);
  SetMatrixCount(1);
  Skinning(false);
  t->begin();
  for (Int list = 0; list < 2; ++list) {
    D.cull(list == 1);
    for (Int i = 0; i < L().earlyZ[list].count(); ++i) {
      const MeshDrawEarlyZ &e = L().earlyZ[list][i];
      if (!e.render) continue;
      WriteMatrix(e.matrix, 0);
      t->commit();
      e.render->set();
      Draw(*e.render, 1);
    }
  }
}

void DrawOverlayObjects() { CallObjects(ObjectList(RENDER_OVERLAY), &Drawable::drawOverlay); }
void DrawOutlineObjects() { CallObjects(ObjectList(RENDER_OUTLINE), &Drawable::drawOutline); }
void DrawBehindObjects() { CallObjects(ObjectList(RENDER_BEHIND), &Drawable::drawBehind); }
void DrawPaletteObjects() {
  CallObjects(ObjectList(RENDER_PALETTE), &Drawable::drawPalette);
  CallObjects(kAreaPalette, &Drawable::drawPalette);
}
// Queued objects come first, then the area data, which is kept in its own list.
void DrawPalette1Objects() {
  CallObjects(ObjectList(RENDER_PALETTE1), &Drawable::drawPalette1);
  for (Int i = 0; i < AreaPalette1.count(); ++i) AreaPalette1[i]->drawPalette1();
}

// The resets come first because they reach meshes and materials through the arrays emptied below.
void ClearSolidLists() {
  MeshDrawLists &l = L();
  ResetHeads(SINGLE, 0);
  ResetHeads(MULTI, 0);
  for (auto &t : l.techniques) t.clear();
  l.buckets.clear();
  l.materials.clear();
  l.parts.clear();
  l.solids.clear();
  l.instanceTechniques[0].clear();
  l.instanceMaterials[0].clear();
  l.instanceEntries[0].clear();
  ClearSkinnedOwners(0);
  l.cloth[0].clear();
  // The marked sizes belong to lists that are now empty.
  Mark.set = false;
}

void ClearAmbientLists() {
  L().ambients.clear();
  L().skinAmbients.clear();
  L().objects[ObjectList(RENDER_AMBIENT)].clear();
}

// The second technique and material pools and the third entry pool hold the skinned blend chains,
// so they are emptied together with the entries that index them.
void ClearBlendLists() {
  MeshDrawLists &l = L();
  for (Int i = 0; i < l.blends.count(); ++i) l.blends[i].clear();
  l.blends.clear();
  l.instanceTechniques[1].clear();
  l.instanceMaterials[1].clear();
  l.instanceEntries[2].clear();
}

void ClearEarlyZLists() {
  L().earlyZ[0].clear();
  L().earlyZ[1].clear();
}

// The two palette bits also empty their area data. A bit without a list is ignored.
void ClearObjectList(UInt renderBit) {
  Int list = ObjectList(renderBit);
  if (list >= 0) L().objects[list].clear();
  if (renderBit == RENDER_PALETTE) L().objects[kAreaPalette].clear();
  if (renderBit == RENDER_PALETTE1) AreaPalette1.clear();
}

void ClearDrawLists() {
  Renderer.furDrawn = false;
  Renderer.furQueued = 0;
  // The defaults are cleared directly because ResetHeads reaches materials only through parts that
  // have a variation, and a part without one is drawn with a default.
  MaterialDefault.solidBucket.clear();
  MaterialDefault.shadowBucket.clear();
  MaterialDefaultNoCull.solidBucket.clear();
  MaterialDefaultNoCull.shadowBucket.clear();
  ClearEarlyZLists();
  ClearSolidLists();
  L().shadows.clear();
  L().instanceEntries[1].clear();
  ClearSkinnedOwners(1);
  L().cloth[1].clear();
  ClearAmbientLists();
  ClearBlendLists();
  for (auto &o : L().objects) o.clear();
  AreaPalette1.clear();
  UndoShaderParamChanges();
}

// Clears before freeing, because techniques, skeletons and materials outlive the lists and must
// not keep indexes into released storage.
void FreeDrawLists() {
  ClearDrawLists();
  MeshDrawLists &l = L();
  for (auto &t : l.techniques) t.freeAll();
  l.buckets.freeAll();
  l.materials.freeAll();
  l.parts.freeAll();
  l.solids.freeAll();
  l.shadows.freeAll();
  l.ambients.freeAll();
  l.skinAmbients.freeAll();
  l.blends.freeAll();
  for (auto &m : l.instances) m.freeAll();
  for (auto &m : l.instanceTechniques) m.freeAll();
  for (auto &m : l.instanceMaterials) m.freeAll();
  for (auto &m : l.instanceEntries) m.freeAll();
  for (auto &m : l.earlyZ) m.freeAll();
  for (auto &m : l.cloth) m.freeAll();
  for (auto &m : l.objects) m.freeAll();
  AreaPalette1.freeAll();
}

// Gives the world code its way into the lists: the current stage, whether this is the first pass,
// and the queueing of objects.
void DrawListsInstall() {
  WorldDrawLink &w = WorldDrawServices;
  w.stage = [] { return Renderer.stage; };
  w.defaultPass = [] { return Renderer.firstPass; };
  w.queue = [](UInt bit, Drawable &thing, Byte kind, const Vec &pos) {
    // Later passes reuse what the first one queued, so queueing there would draw an object twice.
    if (!Renderer.firstPass) return;
    if (bit == RENDER_BLEND) {
      // An area cell is placed at the camera's height, so its own height plays no part: a cell at
      // (10, 50, 4) with the camera at y = 2 is queued at (10, 2, 4).
      if (kind == RQ_AREA_DATA)
        DrawBlendCell(thing, VecD(pos.x, ActiveView.camPos.y, pos.z));
      else
        DrawBlendObject(thing, VecD(pos));
      return;
    }
    // Area data is kept only for the two palette stages; for other bits it is dropped here.
    if (kind == RQ_AREA_DATA) {
      if (bit == RENDER_PALETTE) L().objects[kAreaPalette].add(&thing);
      if (bit == RENDER_PALETTE1) AreaPalette1.add(&thing);
      return;
    }
    Int list = ObjectList(bit);
    if (list >= 0) L().objects[list].add(&thing);
  };
}
}  // namespace Ko
