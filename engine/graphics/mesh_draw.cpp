// Mesh drawing: each request to draw a mesh becomes records of the renderer's draw lists at the
// level the placement picks, grouped by technique, material and part; a few draws go to the
// device at once.
#include "engine/graphics/mesh_draw.h"

#include <algorithm>

#include "engine/graphics/display.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/math/area_link.h"
#include "engine/graphics/renderer/shader_constants.h"
#include "engine/graphics/renderer/stages.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/technique.h"
#include "engine/math/animated_skeleton.h"
#include "engine/math/shader_matrix.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
// Turns mesh draw calls into records the renderer later walks, and issues a few draws directly.
// The queueing calls pick a level of detail, filter its parts by the draw mask and choose a
// technique from the renderer's mode. Rigid solids and shadows are then chained as technique,
// material, part and entry, skinned parts as skeleton, technique, material and entry, while rigid
// transparent parts become flat records with a depth. Chains span calls through indices kept
// outside the lists, in variations, shaders, material buckets and skeletons, so these have to
// return to -1 or empty whenever the lists are emptied. The immediate draws bypass the lists and
// set matrices, state and constants themselves before drawing.
MeshDrawLists MeshDraws;

namespace {
// Selects both a technique list and the matching slot of a technique's drawListIndex, so the two
// have to stay in step.
enum : Int { SINGLE, MULTI };
enum : Int { SOLID_LIST, SHADOW_LIST };
// Indexes instanceEntries only. The skinned technique and material lists have two slots, with
// solid and shadow sharing slot 0 and blend using slot 1.
enum : Int { ENTRY_SOLID, ENTRY_SHADOW, ENTRY_BLEND };

Bool Visible(const MeshPart &p) { return (p.drawMask & Renderer.drawMask) != 0; }
// The result is writable because queueing stores chain state in the material's buckets. All
// variations without a material share the buckets of MaterialDefault.
Material &MaterialOf(MeshVariation &v) { return v.material ? *v.material.get() : MaterialDefault; }

// Depth of a world point in front of the camera.
Flt CameraDepth(const VecD &p) {
  const Matrix3 &r = ActiveView.viewRotation;
  // The camera position is subtracted in VecD before narrowing to Flt, so precision is not lost
  // far from the origin. The vector is the third component of each rotation row, the view's depth
  // axis.
  return Flt(Dot(p - ActiveView.camPos, VecD(Vec(r.x.z, r.y.z, r.z.z))));
}

Matrix ToView(const MatrixM &object) {
  Matrix m;
  object.mul(ActiveView.viewMatrix, m);
  return m;
}

Int &ListIndex(Shader *t, Int list) { return t->drawListIndex[list]; }

// A draw of part P in variation V under technique t, whose first entry will be e: found in the
// chain of techniques met by the head's material, or a new link of it.
void Register(MeshDrawBucket &head, Shader *t, Int *listIndex, Int list, Int e, MeshPart &P, MeshVariation &V) {
  // The part node takes the current end of the parts list as its index, and it is used in links
  // before the node is appended at the end of the function. Nothing in between may append to
  // parts.
  MeshDrawLists &L = MeshDraws;
  const Int partNode = L.parts.count();
  // The chain is walked by index: appending a bucket may move the others.
  Int at = -1;  // -1: the head
  auto bucket = [&](Int i) -> MeshDrawBucket & { return i < 0 ? head : L.buckets[i]; };
  Bool fresh = false;
  for (;;) {
    MeshDrawBucket &b = bucket(at);
    if (b.technique == t) break;
    // Only an untouched head has no technique, since appended buckets get theirs right away. The
    // head is then filled in place without using the buckets list.
    if (!b.technique) {
      fresh = true;
      break;
    }
    if (b.next < 0) {
      Int n = L.buckets.count();
      L.buckets.New();
      // The bucket is fetched again here because b may dangle after the append above.
      bucket(at).next = n;
      at = n;
      fresh = true;
      break;
    }
    at = b.next;
  }
  // Example: with 5 materials and 8 parts queued, a new pairing gets material node 5 whose first
  // and last part are 8. A second part with the same material and technique becomes node 9:
  // parts[8].next turns 9, lastPart turns 9, and no material node is added.
  if (fresh) {
    const Int materialNode = L.materials.count();
    MeshDrawBucket &b = bucket(at);
    b.technique = t;
    b.next = -1;
    b.materialNode = materialNode;
    // A negative index means the technique is not in this list yet. Otherwise its record exists
    // from another material, and the new node is hung behind that record's last one.
    if (*listIndex < 0) {
      *listIndex = L.techniques[list].count();
      MeshDrawTechnique &rec = L.techniques[list].New();
      rec.firstMaterial = rec.lastMaterial = materialNode;
      rec.technique = t;
    } else {
      MeshDrawTechnique &rec = L.techniques[list][*listIndex];
      L.materials[rec.lastMaterial].next = materialNode;
      rec.lastMaterial = materialNode;
    }
    MeshDrawMaterial &m = L.materials.New();
    m.firstPart = m.lastPart = partNode;
  } else {
    MeshDrawMaterial &m = L.materials[bucket(at).materialNode];
    L.parts[m.lastPart].next = partNode;
    m.lastPart = partNode;
  }
  MeshDrawPart &p = L.parts.New();
  // The entry does not exist yet: e is the index the caller is about to append at, so the caller
  // has to add exactly that entry next.
  p.firstEntry = e;
  p.part = &P;
  p.variation = &V;
}

void Register(MeshDrawBucket &head, Shader *t, Int list, Int e, MeshPart &P, MeshVariation &V) {
  Register(head, t, &ListIndex(t, list), list, e, P, V);
}

// A forward set is listed by its address; its own field keeps its list index.
Shader *AsTechnique(ForwardShaderSet *set) { return reinterpret_cast<Shader *>(set); }

// Only a variation's first draw goes through Register; later ones are chained to the previous
// entry through queueLink[0]. Draws at entries 4, 7 and 9 give firstEntry 4, then 4 links to 7 and
// 7 to 9. The link does not record the technique, so until it is reset further draws join the
// technique of the first.
void QueueSolid(MeshPart &P, MeshVariation &V, Shader *t, Int *listIndexOverride, const Matrix &m, const Vec &vel,
                const Vec &angVel) {
  MeshDrawLists &L = MeshDraws;
  const Int index = L.solids.count();
  if (V.queueLink[0] < 0) {
    // A multi-material part counts as such only with its default variation. With another variation
    // chosen it is batched under that variation's own material.
    const Bool multi = P.multiMaterial && &V == &P.defaultVariation;
    MeshDrawBucket &head = multi ? *P.multiMaterial : MaterialOf(V).solidBucket;
    const Int list = multi ? MULTI : SINGLE;
    // For a forward set the override is required: t is then not a real Shader, and reading its
    // drawListIndex through the cast pointer would hit the wrong memory.
    Int *listIndex = listIndexOverride ? listIndexOverride + list : &ListIndex(t, list);
    Register(head, t, listIndex, list, index, P, V);
  } else {
    L.solids[V.queueLink[0]].next = index;
  }
  V.queueLink[0] = index;
  MeshDrawSolid &s = L.solids.New();
  s.vel = vel;
  s.angVel = angVel;
  s.matrix = m;
  s.paramLink = Renderer.paramLink;
  s.highlight = Renderer.highlight;
  s.stencil = Renderer.entryStencil;
}

// Transparent draws are not chained by part, because each one needs its own depth for sorting. The
// matrix has to be object to view already, as its z position is taken as that depth.
void QueueBlend(Int kind, const void *technique, MeshPart &P, MeshVariation &V, const Matrix &m, const Vec &vel,
                const Vec &angVel) {
  MeshDrawBlend &b = MeshDraws.blends.New();
  b.kind = kind;
  b.depth = m.pos.z;
  b.technique = technique;
  b.material = &MaterialOf(V);
  b.part = &P;
  b.vel = vel;
  b.angVel = angVel;
  b.matrix = m;
  b.paramLink = Renderer.paramLink;
  b.highlight = Renderer.highlight;
  b.stencil = Renderer.blendStencil;
}

// Blend and lit-blend forms of a part without a solid technique; false when it has neither.
Bool QueueBlendForms(MeshPart &P, MeshVariation &V, const Matrix &m, const Vec &vel, const Vec &angVel) {
  // A blend technique wins over a lit-blend set when a variation has both, and it is queued
  // without motion.
  if (Shader *blend = V.techniques[MT_BLEND]) {
    QueueBlend(MDB_BLEND, blend, P, V, m, Vec(), Vec());
    return true;
  }
  if (V.litBlend) {
    QueueBlend(MDB_LIT_BLEND, V.litBlend, P, V, m, vel, angVel);
    return true;
  }
  return false;
}

// Matrix and motion queueing of one level.
void QueueLod(MeshLod &lod, const Matrix &m, const Vec &vel, const Vec &angVel) {
  const Int mode = Renderer.queueMode;
  if (mode != 0 && mode != 1) return;
  // Forward queueing (mode 1) adds prepass entries only in the blend pass; mode 0 does so whenever
  // batching is on.
  const Bool earlyZ = Renderer.earlyZBatching && (mode == 0 || Renderer.blendPass);
  const Int deferred = Renderer.techniqueIndex ? MT_DEFERRED_REDUCED : MT_DEFERRED;
  const UInt mask = Renderer.drawMask;
  for (Int i = 0, n = lod.parts.count(); i < n; ++i) {
    MeshPart &P = lod.parts[i];
    if (!(P.drawMask & mask)) continue;
    MeshVariation &V = P.variation();
    if (earlyZ) {
      Shader *z = V.techniques[MT_EARLY_Z];
      // An early-z entry holds no technique, so only parts using the renderer's one batched
      // technique may be listed. The part is still queued normally below.
      if (z && z == Renderer.earlyZTechnique) {
        MeshDrawEarlyZ &e = MeshDraws.earlyZ[MaterialOf(V).cull ? 1 : 0].New();
        e.render = &P.render;
        e.matrix = m;
      }
    }
    if (mode == 1) {
      if (ForwardShaderSet *t = V.forward) {
        // Outside the blend pass only lit forward sets are queued; unlit ones wait for the blend
        // pass.
        if (!Renderer.blendPass && !t->lit) continue;
        QueueSolid(P, V, AsTechnique(t), t->drawListIndex, m, Vec(), Vec());
      } else if (Renderer.blendPass) {
        QueueBlendForms(P, V, m, Vec(), Vec());
      }
      continue;
    }
    if (Shader *t = V.techniques[deferred])
      QueueSolid(P, V, t, nullptr, m, vel, angVel);
    else
      QueueBlendForms(P, V, m, vel, angVel);
    // Fur and ambient records come on top of the solid or blend record, so one part can add three
    // records in a single call.
    if (Shader *fur = V.techniques[MT_FUR]) {
      QueueBlend(MDB_FUR, fur, P, V, m, vel, Vec());
      Renderer.furQueued = 1;
    }
    if (V.techniques[MT_AMBIENT]) {
      MeshDrawAmbient &a = MeshDraws.ambients.New();
      a.part = &P;
      a.variation = &V;
      a.matrix = m;
      a.paramLink = Renderer.paramLink;
    }
  }
}

// Shadow queueing: the standard position technique batches every material under one of the two
// shared defaults.
Material &ShadowMaterial(MeshVariation &V, Shader *t) {
  // With the shared position technique only culling still matters, so parts of different materials
  // land in one batch. A variation without a material goes with the culled default.
  if (t != Renderer.positionTechnique) return MaterialOf(V);
  return V.material && V.material->cull == 0 ? MaterialDefaultNoCull : MaterialDefault;
}

void QueueShadowLod(MeshLod &lod, const MatrixM &object) {
  Matrix m;
  // The view matrix is computed at the first part that casts a shadow and reused, so a level with
  // none skips the multiplication.
  Bool made = false;
  for (Int i = lod.parts.count() - 1; i >= 0; --i) {
    MeshPart &P = lod.parts[i];
    if (!Visible(P)) continue;
    MeshVariation &V = P.variation();
    Shader *t = V.techniques[MT_POSITION];
    if (!t) continue;
    if (!made) {
      m = ToView(object);
      made = true;
    }
    MeshDrawLists &L = MeshDraws;
    const Int index = L.shadows.count();
    // Shadow draws use the same SINGLE technique list and index slot as solid draws. A part node
    // does not say whether its firstEntry indexes solids or shadows, so whoever walks the list has
    // to know which was queued.
    if (V.queueLink[1] < 0) Register(ShadowMaterial(V, t).shadowBucket, t, SINGLE, index, P, V);
    else L.shadows[V.queueLink[1]].next = index;
    V.queueLink[1] = index;
    MeshDrawShadow &s = L.shadows.New();
    s.matrix = m;
    s.paramLink = Renderer.paramLink;
  }
}

// Skinned nodes. A node is addressed by its index in its list, -1 for the one embedded in its
// owner, so that appends (which may move the list) never leave a stale reference.
struct NodeLists {
  Memc<MeshDrawInstanceTechnique> &techniques;
  Memc<MeshDrawInstanceMaterial> &materials;
  Memc<MeshDrawInstanceEntry> &entries;
};

// Files one entry under a skeleton's technique and material. The owner is passed as a function and
// an index so it can be looked up anew after appends. Example with empty lists: parts with
// materials a, b, a and one technique give entries 0, 1, 2; a sits in the embedded node, b in
// materials[0], and entry 0 links to 2.
void AddSkinned(MeshDrawInstanceTechnique &(*owner)(Int), Int ownerIndex, NodeLists L, const void *t,
                const Material *m, Byte kind) {
  // This is the index of an entry not yet appended, so callers append to this same list right
  // after the call.
  const Int entry = L.entries.count();
  auto tech = [&](Int i) -> MeshDrawInstanceTechnique & { return i < 0 ? owner(ownerIndex) : L.techniques[i]; };
  auto newMaterial = [&](MeshDrawInstanceMaterial &node) {
    node.material = m;
    node.next = -1;
    node.firstEntry = node.lastEntry = entry;
  };
  Int at = -1;
  // An empty embedded node means this is the owner's first part, and it takes the technique and
  // material without any list growing.
  if (!tech(at).technique) {
    MeshDrawInstanceTechnique &n = tech(at);
    n.technique = t;
    n.kind = kind;
    newMaterial(n.material);
    return;
  }
  for (;;) {
    if (tech(at).technique == t) break;
    if (tech(at).next < 0) {
      Int n = L.techniques.count();
      L.techniques.New();
      tech(at).next = n;
      MeshDrawInstanceTechnique &node = L.techniques[n];
      node.technique = t;
      node.kind = kind;
      newMaterial(node.material);
      return;
    }
    at = tech(at).next;
  }
  // A known technique: its material nodes the same way.
  Int mat = -1;
  auto material = [&](Int i) -> MeshDrawInstanceMaterial & { return i < 0 ? tech(at).material : L.materials[i]; };
  for (;;) {
    if (material(mat).material == m) {
      // Linking through lastEntry keeps entries in queueing order and avoids walking the chain.
      L.entries[material(mat).lastEntry].next = entry;
      material(mat).lastEntry = entry;
      return;
    }
    if (material(mat).next < 0) {
      Int n = L.materials.count();
      L.materials.New();
      material(mat).next = n;
      newMaterial(L.materials[n]);
      return;
    }
    mat = material(mat).next;
  }
}

MeshDrawInstanceTechnique &SolidOwner(Int i) { return MeshDraws.instances[SOLID_LIST][i].technique; }
MeshDrawInstanceTechnique &ShadowOwner(Int i) { return MeshDraws.instances[SHADOW_LIST][i].technique; }
MeshDrawInstanceTechnique &BlendOwner(Int i) { return MeshDraws.blends[i].instance; }

// The skeleton remembers its record's index, so several meshes drawn with one skeleton share one
// instance. The index has to be -1 again once the instance list is emptied.
Int InstanceOf(AnimatedSkeleton &A, Int list) {
  Int &index = list == SOLID_LIST ? A.solidIndex : A.shadowIndex;
  if (index < 0) {
    index = MeshDraws.instances[list].count();
    MeshDraws.instances[list].New().skeleton = &A;
  }
  return index;
}

void QueueSkinnedSolid(AnimatedSkeleton &A, MeshPart &P, const void *t, const Material &m) {
  MeshDrawLists &L = MeshDraws;
  // AddSkinned runs before the entry is appended because it reads the list's count as the entry's
  // index.
  AddSkinned(SolidOwner, InstanceOf(A, SOLID_LIST),
             {L.instanceTechniques[0], L.instanceMaterials[0], L.instanceEntries[ENTRY_SOLID]}, t, &m, 0);
  MeshDrawInstanceEntry &e = L.instanceEntries[ENTRY_SOLID].New();
  e.render = &P.render;
  e.paramLink = Renderer.paramLink;
  e.highlight = Renderer.highlight;
}

void QueueSkinnedBlend(AnimatedSkeleton &A, MeshPart &P, const void *t, const Material &m, Byte kind) {
  MeshDrawLists &L = MeshDraws;
  // All transparent parts of a skeleton share one blend record and so sort as a unit, at the depth
  // of the skeleton's root rather than per part.
  if (A.blendIndex < 0) {
    A.blendIndex = L.blends.count();
    MeshDrawBlend &b = L.blends.New();
    b.kind = MDB_SKINNED;
    b.depth = CameraDepth(VecD(A.root.matrix.pos));
    b.skeleton = &A;
  }
  AddSkinned(BlendOwner, A.blendIndex, {L.instanceTechniques[1], L.instanceMaterials[1], L.instanceEntries[ENTRY_BLEND]},
             t, &m, kind);
  MeshDrawInstanceEntry &e = L.instanceEntries[ENTRY_BLEND].New();
  e.render = &P.render;
  e.paramLink = Renderer.paramLink;
  e.highlight = Renderer.highlight;
  e.stencil = Renderer.blendStencil;
}

// Keeps the precedence of QueueBlendForms, with the form stored as the technique node's kind
// because the record's own kind is MDB_SKINNED.
Bool QueueSkinnedBlendForms(AnimatedSkeleton &A, MeshPart &P, MeshVariation &V, const Material &m) {
  if (Shader *blend = V.techniques[MT_BLEND]) QueueSkinnedBlend(A, P, blend, m, MDB_BLEND);
  else if (V.litBlend) QueueSkinnedBlend(A, P, V.litBlend, m, MDB_LIT_BLEND);
  else return false;
  return true;
}

// The one-matrix flag of the main shaders for the immediate draws.
void OneMatrix(Bool skinned) {
  if (MainShaders.VtxSkinning) MainShaders.VtxSkinning->setConditional(UInt(skinned));
}

void DrawIndexed(MeshPart &P) {
  P.render.set();
  // Without a device the buffers are set but nothing is drawn. The caller has to have begun its
  // shader by now.
  if (Platform::GpuDevice *d = Display::device) d->drawIndexed(P.render.ib.indNum, 0, 0);
}
}  // namespace

// Lets go of the skeleton too, so a second clear never writes into one that is gone.
void MeshDrawBlend::clear() {
  // This has to happen before the record is dropped: with blendIndex left at 0 or above,
  // QueueSkinnedBlend would index a record that no longer exists.
  if (kind == MDB_SKINNED && skeleton) skeleton->blendIndex = -1;
  skeleton = nullptr;
}

Vec MotionAngular(const Vec &w, const Matrix &m) {
  // Each dot product carries the scale of its axis, and dividing by the x axis length removes it,
  // which assumes uniform scale. With axes scaled by 2 and w = (0, 3, 0), the y product is 6 and
  // the result 3 times the motion factor. A zero-length axis skips the division.
  Flt len = m.x.length();
  Vec local(Dot(w, m.x), Dot(w, m.y), Dot(w, m.z));
  return len > 0 ? local * (D.motionFactor / len) : Vec();
}

void DrawBlendObject(Drawable &object, const VecD &pos) {
  MeshDrawBlend &b = MeshDraws.blends.New();
  b.kind = MDB_OBJECT;
  b.depth = CameraDepth(pos);
  // Only the address is kept, so the object has to live until the blend list has been drawn and
  // emptied.
  b.drawable = &object;
}

void DrawBlendCell(Drawable &cell, const VecD &pos) {
  MeshDrawBlend &b = MeshDraws.blends.New();
  b.kind = MDB_CELL;
  b.depth = CameraDepth(pos);
  b.drawable = &cell;
}

void SetDrawMask(UInt mask) { Renderer.drawMask = mask; }
// Stored zero-based: 1 becomes 0, and 0 becomes -1 for the default materials.
void SetVariation(Int number) { Renderer.variation = number - 1; }
void SetHighlight(UInt highlight) { Renderer.highlight = highlight; }

Ball BallFromSkeleton(const Extent &extent, const AnimatedSkeleton &skeleton) {
  // An extent with ext (3, 4, 0) has length 5; at skeleton scale 2 the radius is 5 * 2 * 1.5 = 15.
  return Ball(extent.ext.length() * skeleton.scale * 1.5f, extent.pos * skeleton.root.matrix);
}

// Queueing ------------------------------------------------------------------------------------------
void Mesh::draw(const Matrix &matrix) {
  // The level is picked from the world placement, before the matrix is taken to view space.
  MeshLod &lod = getLod(matrix);
  QueueLod(lod, ToView(MatrixM(matrix)), Vec(), Vec());
}

void Mesh::draw(const MatrixM &matrix) {
  MeshLod &lod = getLod(matrix);
  QueueLod(lod, ToView(matrix), Vec(), Vec());
}

void Mesh::draw(const Matrix &matrix, const Vec &vel, const Vec &angVel) {
  MeshLod &lod = getLod(matrix);
  // Forward queueing carries no motion.
  if (Renderer.queueMode == 1) QueueLod(lod, ToView(MatrixM(matrix)), Vec(), Vec());
  else QueueLod(lod, ToView(MatrixM(matrix)), vel, MotionAngular(angVel, matrix));
}

// Follows the choices of QueueLod, but stores the skeleton's address instead of a matrix, so the
// skeleton has to outlive the queued lists. No early-z entries are made here.
void Mesh::drawSkinned(AnimatedSkeleton &A) {
  const Int mode = Renderer.queueMode;
  if (mode != 0 && mode != 1) return;
  MeshLod &lod = getLod(A.root.matrix);
  for (Int i = 0; i < lod.parts.count(); ++i) {
    MeshPart &P = lod.parts[i];
    if (!Visible(P)) continue;
    MeshVariation &V = P.variation();
    const Material &m = MaterialOf(V);
    if (mode == 1) {
      if (ForwardShaderSet *t = V.forward) {
        if (!Renderer.blendPass && !t->lit) continue;
        QueueSkinnedSolid(A, P, t, m);
      } else if (Renderer.blendPass) {
        QueueSkinnedBlendForms(A, P, V, m);
      }
      continue;
    }
    if (Shader *t = V.techniques[Renderer.techniqueIndex ? MT_DEFERRED_REDUCED : MT_DEFERRED])
      QueueSkinnedSolid(A, P, t, m);
    else
      QueueSkinnedBlendForms(A, P, V, m);
    if (Shader *fur = V.techniques[MT_FUR]) {
      QueueSkinnedBlend(A, P, fur, m, MDB_FUR);
      Renderer.furQueued = 1;
    }
    if (V.techniques[MT_AMBIENT]) {
      MeshDrawSkinAmbient &a = MeshDraws.skinAmbients.New();
      a.part = &P;
      a.variation = &V;
      a.skeleton = &A;
      a.paramLink = Renderer.paramLink;
    }
  }
}

void Mesh::drawShadow(const Matrix &matrix) { QueueShadowLod(getLod(matrix), MatrixM(matrix)); }
void Mesh::drawShadow(const MatrixM &matrix) { QueueShadowLod(getLod(matrix), matrix); }

// Like the rigid shadow path this ignores the queue mode, and parts without a position technique
// cast no shadow.
void Mesh::drawShadowSkinned(AnimatedSkeleton &A) {
  MeshLod &lod = getLod(A.root.matrix);
  MeshDrawLists &L = MeshDraws;
  for (Int i = lod.parts.count() - 1; i >= 0; --i) {
    MeshPart &P = lod.parts[i];
    if (!Visible(P)) continue;
    MeshVariation &V = P.variation();
    Shader *t = V.techniques[MT_POSITION];
    if (!t) continue;
    AddSkinned(ShadowOwner, InstanceOf(A, SHADOW_LIST),
               {L.instanceTechniques[0], L.instanceMaterials[0], L.instanceEntries[ENTRY_SHADOW]}, t,
               &ShadowMaterial(V, t), 0);
    MeshDrawInstanceEntry &e = L.instanceEntries[ENTRY_SHADOW].New();
    e.render = &P.render;
    e.paramLink = Renderer.paramLink;
  }
}

// Immediate draws -------------------------------------------------------------------------------------
void MeshLod::drawBehind(const Vec4 &color0, const Vec4 &color1, Bool skinned) {
  for (Int i = 0; i < parts.count(); ++i) {
    MeshPart &P = parts[i];
    if (!Visible(P)) continue;
    MeshVariation &V = P.variation();
    Shader *t = V.techniques[MT_BEHIND];
    if (!t) continue;
    const Material &m = MaterialOf(V);
    OneMatrix(skinned);
    D.cull(m.cull != 0);
    m.setColor();
    // Set after the material's own colour so that the caller's colours are the last ones written.
    if (MainShaders.Color[0]) MainShaders.Color[0]->set(color0);
    if (MainShaders.Color[1]) MainShaders.Color[1]->set(color1);
    t->begin();
    DrawIndexed(P);
  }
}

void MeshLod::drawBlend(const Vec4 *color, Bool skinned) {
  for (Int i = 0; i < parts.count(); ++i) {
    MeshPart &P = parts[i];
    if (!Visible(P)) continue;
    MeshVariation &V = P.variation();
    Shader *t = V.techniques[MT_BLEND];
    // A lit blend set picks by the blend stage's light, as the blend list does.
    if (!t && V.litBlend) t = V.litBlend->techniques[std::clamp(Renderer.blendLightVariant, 0, 6)];
    if (!t) continue;
    const Material &m = MaterialOf(V);
    OneMatrix(skinned);
    D.cull(m.cull != 0);
    if (Renderer.defaultDepth) Renderer.setDefaultDepth();
    D.depthWrite(false);
    D.stencil(Renderer.blendStencil);
    m.setAlphaRule();
    if (color || !m.isTechnique5to11()) {
      // Alpha comes from the material only for techniques 5 to 11 and is 1 otherwise. With
      // params[3] = 0.25 and a tint alpha of 0.5, the result is 0.125 for those and 0.5 for the
      // rest. Without a tint, materials of techniques 5 to 11 get no colour from here.
      Vec4 c(m.params[0], m.params[1], m.params[2], m.isTechnique5to11() ? m.params[3] : 1.0f);
      if (color) c = Vec4(c.x * color->x, c.y * color->y, c.z * color->z, c.w * color->w);
      if (MainShaders.Color[0]) MainShaders.Color[0]->set(c);
    }
    MaterialClear();
    t->begin();
    DrawIndexed(P);
    // The stencil value is put back after each part so it does not carry over into later draws.
    D.stencil(0);
  }
}

void MeshLod::drawColor(Bool skinned) {
  for (Int i = parts.count() - 1; i >= 0; --i) {
    MeshPart &P = parts[i];
    if (!Visible(P)) continue;
    MeshVariation &V = P.variation();
    Shader *t = V.techniques[MT_SET_COLOR];
    if (!t) continue;
    // In the outline stage the first silhouette of a view takes the outline target.
    if (Renderer.stage == RS_OUTLINE) OutlineBegin();
    const Material &m = MaterialOf(V);
    OneMatrix(skinned);
    // Turned on explicitly because drawBlend leaves depth writing off.
    D.depthWrite(true);
    D.cull(m.cull != 0);
    m.setColor();
    t->begin();
    DrawIndexed(P);
  }
}

void Mesh::drawBehind(const MatrixM &matrix, const Vec4 &color0, const Vec4 &color1) {
  // The level's draw does not set matrices, so they have to be in place before it is called.
  SetMatrix(matrix);
  getLod(matrix).drawBehind(color0, color1, false);
}

void Mesh::drawBlend(const MatrixM &matrix, const Vec &vel, const Vec &angVel, const Vec4 *color) {
  SetMatrix(matrix);
  // The angular velocity is converted to object space using the object's world matrix, as for
  // queued draws, while the linear one is passed on unchanged.
  SetVel(vel, MotionAngular(angVel, Matrix(matrix, Vec(matrix.pos))));
  getLod(matrix).drawBlend(color, false);
}

void Mesh::drawColor(const AnimatedSkeleton &skeleton) {
  // The skin matrices replace SetMatrix here, and passing true below tells the shaders to use
  // them.
  SetSkinMatrices(skeleton);
  getLod(skeleton.root.matrix).drawColor(true);
}

void Mesh::drawColor(const MatrixM &matrix) {
  SetMatrix(matrix);
  getLod(matrix).drawColor(false);
}
}  // namespace Ko
