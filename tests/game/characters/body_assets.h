#pragma once
// Character content made in memory: a small biped skeleton, a skinned mesh of 1.8 units over
// it, an object asset that carries the mesh, and an "Animation" cache that answers every
// animation id of the manifest (and any the caller adds) with a looping one-second motion of
// the pelvis, whose walks step at half a second.
#include <cstring>
#include <set>
#include <string>

#include "content/asset_ids.h"
#include "engine/graphics/animation.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/skeleton.h"
#include "engine/math/mesh_link.h"
#include "engine/world/object.h"

namespace ChrAssets {
using namespace Ko;

// The pelvis: present pointing up, present pointing down, or missing (its bone then has another
// name).
enum class Pelvis { Up, Down, Missing };

inline SkelBone Bone(const Char8 *name, const Vec &pos, const Vec &dir, const Vec &perp, Byte parent, Byte first,
                     Byte count) {
  SkelBone b;
  std::strcpy(b.name, name);
  b.pos = pos;
  b.dir = dir;
  b.perp = perp;
  b.parent = parent;
  b.childFirst = first;
  b.childCount = count;
  return b;
}

inline void MakeSkeleton(Skeleton &s, Pelvis pelvis = Pelvis::Up) {
  const Vec up(0, 1, 0), down(0, -1, 0), fwd(0, 0, 1);
  s.setBoneNum(7);
  s.bones[0] = Bone(pelvis == Pelvis::Missing ? "Hips" : "Bip01_Pelvis", Vec(0, 1, 0), pelvis == Pelvis::Down ? down : up,
                    fwd, BoneNone, 1, 3);
  s.bones[1] = Bone("Bip01_Spine1", Vec(0, 1.2f, 0), up, fwd, 0, 4, 1);
  s.bones[2] = Bone("Bip01_L_Thigh", Vec(0.1f, 0.95f, 0), down, fwd, 0, 5, 1);
  s.bones[3] = Bone("Bip01_R_Thigh", Vec(-0.1f, 0.95f, 0), down, fwd, 0, 6, 1);
  s.bones[4] = Bone("Bip01_Head", Vec(0, 1.6f, 0), up, fwd, 1, 0, 0);
  s.bones[5] = Bone("Bip01_L_Toe0", Vec(0.1f, 0.05f, 0.1f), fwd, up, 2, 0, 0);
  s.bones[6] = Bone("Bip01_R_Toe0", Vec(-0.1f, 0.05f, 0.1f), fwd, up, 3, 0, 0);
}

// One part, a box 1.8 high and 0.4 wide standing on the origin, skinned to the skeleton.
inline void MakeMesh(Mesh &mesh, Skeleton &skeleton) {
  mesh.lod0.parts.setNum(1);
  mesh.extent = Extent(Vec(0.2f, 0.9f, 0.2f), Vec(0, 0.9f, 0));
  mesh.skeleton = &skeleton;
}

// An asset at the matrix carrying the mesh.
inline void MakeObject(Object &o, Mesh *mesh, const Matrix &at) {
  o.alignment = 0;
  o.matrix = at;
  if (mesh) o.mesh.set(mesh);
}

// The fixture's animations. While it lives the "Animation" cache answers the manifest's ids and
// the added ones; the meshes' box and variation links are the engine's own.
class Animations {
 public:
  Animations() {
    saved_ = MeshAssetServices;
    MeshAssetServices.meshes = &Meshes;
    MeshAssetServices.box = [](const Mesh &m, Box &box) {
      if (!m.lod0.parts.count()) return false;
      box = Box(m.extent);
      return true;
    };
    MeshAssetServices.variationIndex = [](const Mesh &m, UInt id) { return m.variationFind(id); };
    Ko::Animations.setLoadUser(Load, this);
  }
  ~Animations() {
    Ko::Animations.lock();
    Ko::Animations.freeAll();
    Ko::Animations.unlock();
    Ko::Animations.setLoadUser([](Animation &a, const String &name, void *) { return a.load(name); }, nullptr);
    MeshAssetServices = saved_;
  }
  Animations(const Animations &) = delete;
  Animations &operator=(const Animations &) = delete;

  // One more id the cache answers.
  void add(const UID &id) { extra_.insert(Key(id.toText())); }

 private:
  static std::string Key(const String &name) {
    std::string s;
    for (Int i = 0; i < name.length(); ++i) s += char(name[i]);
    return s;
  }
  static Bool Load(Animation &a, const String &name, void *user) {
    const std::string key = Key(name);
    Bool known = static_cast<Animations *>(user)->extra_.count(key) > 0, walk = false;
    for (const AssetIds::Entry &e : AssetIds::Table)
      if (std::string(e.kind) == "Animation" && Key(e.id.toText()) == key) {
        known = true;
        const std::string k = e.key;
        for (const char *w : {"walk", "Walk", "run", "Run"})
          if (k.find(w) != std::string::npos) walk = true;
      }
    if (!known) return false;
    a.del();
    a.duration = 1;
    a.flags = ANIM_LOOP | ANIM_LINEAR;
    AnimBone &spine = a.getBone("Bip01_Spine1", 0, 0, 0);
    spine.keys.orients.setNum(2);
    spine.keys.orients[0] = {0, Orient(Vec(0, 1, 0), Vec(0, 0, 1))};
    spine.keys.orients[1] = {0.5f, Orient(Vec(0, 0.8f, 0.6f), Vec(0, -0.6f, 0.8f))};
    AnimBone &toe = a.getBone("Bip01_L_Toe0", 0, 0, 0);
    toe.keys.positions.setNum(1);
    toe.keys.positions[0] = {0, Vec(0, 0, 0.05f)};
    if (walk) {
      a.setEventNum(1);
      std::strcpy(a.events[0].name, "step");
      a.events[0].time = 0.5f;
    }
    return true;
  }

  MeshAssetLink saved_;
  std::set<std::string> extra_;
};
}  // namespace ChrAssets
