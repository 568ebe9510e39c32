#pragma once
// The renderer's per-frame draw lists: what mesh drawing appends while the render callback runs,
// grouped by technique, material and part so that all instances of one part with one technique
// and material draw in one go, transparent draws can be sorted by depth and a depth prepass run.
// Records refer to each other by index into their list; -1 is none. The renderer walks and
// empties the lists and puts every queue link and list index back to -1.
#include "engine/core/memc.h"
#include "engine/graphics/material.h"
#include "engine/math/matrix.h"
#include "engine/math/render_link.h"
#include "engine/math/solids.h"

namespace Ko {
class Shader;
struct AnimatedSkeleton;
struct ClothMesh;
struct ForwardShaderSet;
struct MeshPart;
struct MeshRender;
struct MeshVariation;

struct MeshDrawTechnique {
  Int lastMaterial = -1, firstMaterial = -1;
  Shader *technique = nullptr;  // a forward set is listed by its address
};
// MeshDrawBucket: with the materials.
struct MeshDrawMaterial {
  Int next = -1;  // the next material of the same technique
  Int lastPart = -1, firstPart = -1;
};
struct MeshDrawPart {
  Int next = -1, firstEntry = -1;
  MeshPart *part = nullptr;
  MeshVariation *variation = nullptr;
};
struct MeshDrawSolid {
  Int next = -1;
  Vec vel, angVel;
  Matrix matrix;  // object to view
  const void *paramLink = nullptr;
  UInt highlight = 0;
  Byte stencil = 0;
};
struct MeshDrawShadow {
  Int next = -1;
  Matrix matrix;
  const void *paramLink = nullptr;
};
struct MeshDrawAmbient {
  MeshPart *part = nullptr;
  MeshVariation *variation = nullptr;
  Matrix matrix;
  const void *paramLink = nullptr;
};
struct MeshDrawEarlyZ {
  MeshRender *render = nullptr;
  Matrix matrix;
};
struct MeshDrawInstanceMaterial {
  const Material *material = nullptr;
  Int next = -1, firstEntry = -1, lastEntry = -1;
};
// Kind (blend form only): 0 blend technique, 1 lit-blend set, 2 fur.
struct MeshDrawInstanceTechnique {
  const void *technique = nullptr;
  MeshDrawInstanceMaterial material;
  Int next = -1;
  Byte kind = 0;
};
struct MeshDrawInstance {
  AnimatedSkeleton *skeleton = nullptr;
  MeshDrawInstanceTechnique technique;
};
// Solid, shadow and blend forms in one record; the shadow form leaves the last two unset.
struct MeshDrawInstanceEntry {
  Int next = -1;
  MeshRender *render = nullptr;
  const void *paramLink = nullptr;
  UInt highlight = 0;
  Byte stencil = 0;
};
struct MeshDrawSkinAmbient {
  MeshPart *part = nullptr;
  MeshVariation *variation = nullptr;
  AnimatedSkeleton *skeleton = nullptr;
  const void *paramLink = nullptr;
};

enum MESH_DRAW_BLEND : Int {
  MDB_BLEND,      // a "Blend" technique
  MDB_LIT_BLEND,  // a lit-blend set
  MDB_FUR,
  MDB_SKINNED = 3,
  MDB_OBJECT = 5,
  MDB_CELL = 6,
};
// One transparent draw; the fields after depth belong to the kinds named.
struct MeshDrawBlend {
  Int kind = MDB_BLEND;
  Flt depth = 0;
  // Kinds 0, 1 and 2.
  const void *technique = nullptr;
  const Material *material = nullptr;
  MeshPart *part = nullptr;
  Vec vel, angVel;
  Matrix matrix;
  const void *paramLink = nullptr;
  UInt highlight = 0;
  Byte stencil = 0;
  // Kind 3.
  AnimatedSkeleton *skeleton = nullptr;
  MeshDrawInstanceTechnique instance;
  // Kinds 5 (a world object) and 6 (an area cell).
  Drawable *drawable = nullptr;

  // A skinned entry gives its skeleton's blend index back.
  void clear();
};

// A cloth instance the renderer draws (nothing here writes these).
struct ClothDraw {
  ClothMesh *mesh = nullptr;
  Int instance = -1;
  Matrix matrix;
};

struct MeshDrawLists {
  Memc<MeshDrawTechnique> techniques[2];  // single-material, multi-material draws
  Memc<MeshDrawBucket> buckets;          // chains past their heads
  Memc<MeshDrawMaterial> materials;
  Memc<MeshDrawPart> parts;
  Memc<MeshDrawSolid> solids;
  Memc<MeshDrawShadow> shadows;
  Memc<MeshDrawAmbient> ambients;
  Memc<MeshDrawSkinAmbient> skinAmbients;
  Memc<MeshDrawBlend> blends;
  Memc<MeshDrawInstance> instances[2];                    // solid, shadow
  Memc<MeshDrawInstanceTechnique> instanceTechniques[2];  // solid and shadow, blend
  Memc<MeshDrawInstanceMaterial> instanceMaterials[2];    // solid and shadow, blend
  Memc<MeshDrawInstanceEntry> instanceEntries[3];         // solid, shadow, blend
  Memc<MeshDrawEarlyZ> earlyZ[2];                         // by the material's cull
  Memc<ClothDraw> cloth[2];                               // solid, shadow
  Memc<Drawable *> objects[8];                            // world things by the stages they ask for
};
extern MeshDrawLists MeshDraws;

// Angular velocity w of an object placed by m in the object's space, scaled by the display's
// motion factor over m's scale.
Vec MotionAngular(const Vec &w, const Matrix &m);
// Kind 5 and 6 blend entries of the world draw, at the depth of the point.
void DrawBlendObject(Drawable &object, const VecD &pos);
void DrawBlendCell(Drawable &cell, const VecD &pos);
// Setters of the renderer's draw state.
void SetDrawMask(UInt mask);
void SetVariation(Int number);  // 1-based; 0 the default materials
void SetHighlight(UInt highlight);

// A ball around the extent under the skeleton's root, 1.5 times its size for the pose.
Ball BallFromSkeleton(const Extent &extent, const AnimatedSkeleton &skeleton);
}  // namespace Ko
