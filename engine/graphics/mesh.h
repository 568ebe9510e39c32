#pragma once
// The drawable mesh asset: levels of detail, each a list of parts; a part pairs software mesh
// data with its GPU buffers and carries a name, flags, draw groups, up to four materials, the
// material variations and per variation its techniques. Kept in the "Mesh" cache and read from
// the "MESH" family of files; groups of meshes ("MSHG") are what areas store.
#include <atomic>
#include <cstdint>

#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_data.h"
#include "engine/graphics/mesh_render.h"
#include "engine/graphics/skeleton.h"
#include "engine/math/shape.h"
#include "engine/math/solids.h"

namespace Ko {
struct AnimatedSkeleton;
class Enum;
class File;
struct ForwardShaderSet;
struct SimplifyParams;
struct BlendLightShaderSet;

// Technique slots of a variation.
enum MESH_TECHNIQUE : Int {
  MT_DEFERRED,
  MT_DEFERRED_REDUCED,
  MT_AMBIENT,
  MT_TATTOO,
  MT_SET_COLOR,
  MT_BEHIND,
  MT_FUR,
  MT_BLEND,
  MT_POSITION,
  MT_EARLY_Z,
  MT_NUM,
};

struct MeshVariation {
  Int queueLink[2] = {-1, -1};  // solid and shadow lists of this frame; -1 none
  CacheRef<Material> material;  // null: the default material
  Shader *techniques[MT_NUM] = {};
  ForwardShaderSet *forward = nullptr;
  BlendLightShaderSet *litBlend = nullptr;

  // A stored id of the "Material" cache (acquired before the former is released).
  Bool loadMaterial(File &f, const Char *folder);
  Bool saveMaterial(File &f) const;
  void clearTechniques();
  Bool queued() const { return queueLink[0] >= 0 || queueLink[1] >= 0; }
};

struct MeshLod;

struct MeshPart {
  MeshBase base;      // may be empty while the GPU buffers hold the data
  MeshRender render;
  Char8 name[32] = {};
  Byte flags = 0;     // bit 0: left out of merged levels; bit 1: also of boxes and of merges asked so
  Flt texScale = 0;   // 0: own texture coordinates, else the shaders' scale
  UInt drawMask = 1;
  UInt drawGroupID = 0;
  MeshVariation defaultVariation;
  Mema<MeshVariation> variations;
  CacheRef<Material> extraMaterials[3];
  MeshDrawBucket *multiMaterial = nullptr;

  MeshPart() = default;
  MeshPart(const MeshPart &) = delete;
  MeshPart &operator=(const MeshPart &) = delete;

  MeshPart &del();
  MeshPart &create(const MeshPart &src, MeshComponent flags);
  MeshPart &copyParams(const MeshPart &src, Bool keepTechniques);
  MeshPart &exclude(MeshComponent flags);
  MeshPart &keepOnly(MeshComponent flags) { return exclude(~flags); }
  MeshPart &setName(const Char8 *text);

  Bool getBox(Box &box);
  Flt area(Vec *centre);
  Int vertexCount() const;
  // The variation draws use: listed one of the renderer's variation index, else the default.
  MeshVariation &variation();
  // Slot 0 the default material, 1..3 the extra ones; any other a shared empty slot.
  CacheRef<Material> &material(Int slot);
  // The material rule: a part queued this frame keeps its default material set (fatal).
  MeshPart &setMaterial(Material *m, Int level);
  MeshPart &setMaterials(Material *m0, Material *m1, Material *m2, Material *m3, Int level);
  MeshPart &setMultiMaterial();
  MeshPart &reorderMaterials(const Byte (&perm)[4]);
  MeshPart &setShader(Int level);
  MeshPart &setShaderDefault(Int level);
  MeshPart &setRender(Int options, Int level);
  MeshPart &setBase(Bool onlyWhenEmpty);
  MeshPart &setTangents();
  MeshPart &remapBones(const MemPtr<Byte> &table);
  MeshPart &scale(const Vec &s);
  MeshPart &scaleMove(const Vec &s, const Vec &move);
  MeshPart &transform(const Matrix &m);
  MeshPart &scaleTexture(Flt f);
  MeshPart &variationKeep(Int n);
  MeshPart &setVariations(Int n);

  // Version 7 written; versions 0 to 7 read. A failure leaves the part empty.
  Bool loadData(File &f, const Char *folder);
  Bool saveData(File &f) const;
  // The part records of old mesh versions (no version field).
  Bool loadOld0(File &f, const Char *folder);
  Bool loadOld1(File &f, const Char *folder);

  ~MeshPart() { del(); }

 private:
  // base rebuilt from render when it is empty; true when it was (the caller deletes it after).
  Bool baseFromRender();
  void renderFromBase();
};

struct MeshLod {
  Flt dist2 = 0;  // from this squared distance (SignedSquare) on
  Mema<MeshPart> parts;

  MeshLod() = default;
  MeshLod(const MeshLod &) = delete;
  MeshLod &operator=(const MeshLod &) = delete;

  MeshLod &del();
  MeshLod &setParts(Int n);
  MeshLod &create(const MeshLod &src, MeshComponent flags);
  MeshLod &copyDistance(const MeshLod &src) {
    dist2 = src.dist2;
    return *this;
  }
  Bool getBox(Box &box, Bool skipFlagged = false);
  Flt area(Vec *centre);
  Int vertexCount() const;
  MeshLod &scaleDistance(Flt f) {
    dist2 *= f * f;
    return *this;
  }
  MeshLod &sortMaterials();
  MeshLod &keepOnly(MeshComponent flags);
  MeshLod &setMaterial(Material *m, Int level);
  MeshLod &scale(const Vec &s);
  MeshLod &scaleMove(const Vec &s, const Vec &move);
  MeshLod &transform(const Matrix &m);
  MeshLod &setTangents();
  MeshLod &setBase(Bool onlyWhenEmpty);
  MeshLod &setRender(Int options, Int level);
  MeshLod &setShader(Int level);
  MeshLod &remapBones(const MemPtr<Byte> &table);
  MeshLod &freeBase();
  MeshLod &trisToQuads(Flt cosine);
  MeshLod &mergeCoplanarFaces(Flt faceLimit, Flt vtxLimit, Bool outlineOnly, Flt maxLength);
  // All parts simplified at once into dest (null: this level); parts left without triangles are
  // removed. A stop byte set by another thread abandons the work; set before the result is
  // written, dest keeps what it held.
  MeshLod &simplify(const SimplifyParams &params, MeshLod *dest = nullptr, const std::atomic<uint8_t> *stop = nullptr);

  Bool loadData(File &f, const Char *folder);
  Bool saveData(File &f) const;

  // Immediate draws of every part with the needed technique: behind walls in two colours,
  // blended with an optional colour, with the renderer's colour data.
  void drawBehind(const Vec4 &color0, const Vec4 &color1, Bool skinned);
  void drawBlend(const Vec4 *color, Bool skinned);
  void drawColor(Bool skinned);

  ~MeshLod() { del(); }
};

// The variations of a mesh: per entry an id and a name offset into the zero-terminated names.
struct MeshVariationTable {
  struct Entry {
    UInt id = 0;
    UInt nameOffset = 0;
  };
  Mema<Entry> entries;
  Mema<Char8> names;

  Int count() const { return entries.count(); }
  void del() {
    entries.setNum(0);
    names.setNum(0);
  }
  // The name of entry i; empty when its offset lies outside the names.
  const Char8 *name(Int i) const;
};

struct Mesh {
  MeshLod lod0;
  Extent extent;
  Vec lodCentre;
  Skeleton *skeleton = nullptr;  // uncounted, the cache keeps it
  Enum *drawGroups = nullptr;    // uncounted
  Mema<MeshLod> lods;            // levels 1..n
  BoneMap boneMap;
  MeshVariationTable variations;

  Mesh() = default;
  Mesh(const Mesh &) = delete;
  Mesh &operator=(const Mesh &) = delete;
  ~Mesh() { del(); }

  Int lodCount() const { return lods.count() + 1; }
  MeshLod &lod(Int i) { return i == 0 ? lod0 : lods[i - 1]; }
  const MeshLod &lod(Int i) const { return i == 0 ? lod0 : lods[i - 1]; }

  Mesh &del();
  Mesh &setParts(Int n);
  Mesh &setLods(Int n);
  Mesh &removeLod(Int n);
  Mesh &removePart(Int i, Bool updateBox);
  // The level to draw under the transform.
  MeshLod &getLod(const Matrix &m);
  MeshLod &getLod(const MatrixM &m);
  Mesh &create(const Mesh &src, MeshComponent flags);
  Mesh &create(Mesh *const *meshes, Int count, MeshComponent flags);
  Mesh &create(Mesh *meshes, Int count, MeshComponent flags);
  Mesh &copyParams(const Mesh &src);
  Bool setBox(Bool skipFlagged);
  Mesh &setSkeleton(Skeleton *skeleton, Bool byName);
  Mesh &setDrawGroups(Enum *groups, Bool resetMissing);
  Int variationFind(UInt id) const;
  UInt variationID(Int n) const;
  Mesh &variationKeep(Int n);
  Bool loadVariations(File &f);
  Bool saveVariations(File &f) const;
  Mesh &setRender(Int options);
  Mesh &setShader();
  Mesh &setMaterial(Material *m);
  Mesh &scale(const Vec &s);
  Mesh &scaleMove(const Vec &s, const Vec &move);
  Mesh &transform(const Matrix &m);
  Mesh &setTangents();
  Mesh &freeBase();
  Mesh &setBase(Bool onlyWhenEmpty);
  Mesh &sortMaterials();
  Mesh &trisToQuads(Flt cosine);
  Mesh &mergeCoplanarFaces(Flt faceLimit, Flt vtxLimit, Bool outlineOnly, Flt maxLength);
  // Each level, the last first, simplified into dest (null: this); the walk stops when the stop
  // byte is set; levels left without parts are removed.
  Mesh &simplify(const SimplifyParams &params, Mesh *dest = nullptr, const std::atomic<uint8_t> *stop = nullptr);

  // The "Mesh" cache's load, the dispatch by magic, and the mesh body (version 8 written).
  Bool load(const String &path);
  Bool load(File &f, const Char *folder);
  Bool loadData(File &f, const Char *folder);
  Bool saveData(File &f) const;
  static void freeCache();

  // Queueing into the renderer's draw lists at the level the placement picks.
  void draw(const Matrix &matrix);
  void draw(const MatrixM &matrix);
  void draw(const Matrix &matrix, const Vec &vel, const Vec &angVel);
  void drawSkinned(AnimatedSkeleton &skeleton);
  void drawShadow(const Matrix &matrix);
  void drawShadow(const MatrixM &matrix);
  void drawShadowSkinned(AnimatedSkeleton &skeleton);
  // Immediate draws.
  void drawBehind(const MatrixM &matrix, const Vec4 &color0, const Vec4 &color1);
  void drawBlend(const MatrixM &matrix, const Vec &vel, const Vec &angVel, const Vec4 *color = nullptr);
  void drawColor(const AnimatedSkeleton &skeleton);
  void drawColor(const MatrixM &matrix);

  // The source (transformed by the matrix when one is given) cut by the plane into the faces in
  // front of it (distance above 0) and those behind, keeping the components of flags; pieces
  // are welded within the distance. Either output may be the source, and for cut both may be
  // the same mesh (it then holds the parts of both halves). With caps each half's cut is closed
  // by a part of the cap material, its normals facing the other half; the outputs must differ.
  static void cut(const Mesh &src, const Matrix *matrix, Mesh &front, Mesh &back, const Plane &plane,
                  MeshComponent flags, Flt weldDistance);
  static void cutCapped(const Mesh &src, const Matrix *matrix, Mesh &front, Mesh &back, const Plane &plane,
                        Material *capMaterial, Flt capTexScale, MeshComponent flags, Flt weldDistance);
};

// Several meshes with one extent: the static meshes of an area.
struct MeshGroup {
  Extent extent;
  Memc<Mesh *> meshes;  // owned

  MeshGroup() = default;
  MeshGroup(const MeshGroup &) = delete;
  MeshGroup &operator=(const MeshGroup &) = delete;
  ~MeshGroup() { del(); }

  MeshGroup &del();
  Bool load(File &f, const Char *folder);
  // Adds the stored meshes after the held ones; on failure the group stays as it was.
  Bool loadAdd(File &f, const Char *folder);
  Bool loadData(File &f, const Char *folder);
  Bool save(File &f) const;
};

// x * x with the sign of x.
inline Flt SignedSquare(Flt x) { return x < 0 ? -x * x : x * x; }

// The "Skeleton" and "Mesh" caches.
extern Cache<Skeleton> Skeletons;
template <> Cache<Skeleton> &CacheOf<Skeleton>();
extern Cache<Mesh> Meshes;
template <> Cache<Mesh> &CacheOf<Mesh>();

// Fills the layers' links to meshes: mesh bases for physics, random points and object assets,
// and GPU read-back.
void MeshesInstall();
// Fills the world's links to the areas' mesh groups: their files, boxes and drawing.
void AreaMeshGroupsInstall();
}  // namespace Ko
