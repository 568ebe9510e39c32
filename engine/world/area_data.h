#pragma once
// The static content of one area of the world and its area file: a mesh group, a physical body,
// the placed object records with the draw lists made from them, terrain images and materials,
// decals, mesh overlays, the navigation mesh, a coarse walkability grid and water bodies. The
// graphics content lives in the layers above, reached through handles of the area link.
#include "engine/core/memc.h"
#include "engine/io/chunk_file.h"
#include "engine/math/area_link.h"
#include "engine/physics/actor.h"
#include "engine/physics/phys_body.h"
#include "engine/world/object.h"
#include "engine/world/path_mesh.h"
#include "engine/world/world.h"

namespace Ko {
// A mesh drawn over the terrain with the "Overlay" shader, its level chosen by distance.
class MeshOverlay {
 public:
  struct Level {
    Flt distance = 0;  // from this level metric on
    MeshRender *render = nullptr;  // owned
  };

  Vec reference;  // where the level metric is measured
  Box box;        // in the world, for culling
  Matrix matrix{1.0f};
  Mema<Level> levels;
  LinkedRef material{AreaGraphicsServices.materials};
  void *technique = nullptr;  // of the "Overlay" shader file; null draws nothing

  MeshOverlay() = default;
  MeshOverlay(const MeshOverlay &) = delete;
  MeshOverlay &operator=(const MeshOverlay &) = delete;
  ~MeshOverlay() { del(); }

  // No levels, no material, zero vectors and the identity matrix.
  MeshOverlay &del();
  // A failure resets the overlay.
  Bool load(File &f, const Char *folder);
  Bool save(File &f) const;
  void draw(Flt alpha) const;
  // The technique for the material's textures; none without levels or a first texture.
  void linkShader();
  // The level drawn at the metric.
  Int level(Flt metric) const;
};

namespace Game {
// Which groups of connected walkable ground an area's path cells belong to, and which groups
// touch inside the area.
class AreaPath {
 public:
  struct Link {
    Byte a = 0, b = 0, cost = 0;
  };
  static constexpr Int OldSide = 32;  // cells along a side of the oldest record's grid
  static constexpr Byte NoGround = 255;

  Byte rebuild = 0;
  Byte groups = 0;
  Image *grid = nullptr;  // one 8-bit channel, owned
  Memc<Link> links;

  AreaPath() = default;
  AreaPath(const AreaPath &) = delete;
  AreaPath &operator=(const AreaPath &) = delete;
  ~AreaPath() { del(); }

  AreaPath &del();
  Bool empty() const { return !grid && !links.count() && !groups; }
  // The record version and its contents; any failure leaves the record empty.
  Bool load(File &f);
  // Record version 1.
  Bool save(File &f) const;
};

class Area::Data : public Drawable {
 public:
  // A placed object and its instance id.
  struct ObjRecord {
    Object object;
    UID id;
  };
  struct MeshInstance {
    CacheRef<Object> object;  // the record's base object
    Matrix matrix;
    Actor actor;
    Int variation = 0;
  };
  struct Instance {
    Matrix matrix;
    Actor actor;
  };
  // Records of placement 2 batched by mesh, body and variation.
  struct Group {
    LinkedRef mesh{MeshAssetServices.meshes};
    Int variation = 0;
    LinkedRef body{PhysBodyServices.bodies};
    Memc<Instance> instances;
  };
  struct MaterialRef {
    LinkedRef ref{AreaGraphicsServices.materials};
  };
  // Chunks whose content cannot be read while the hooks for it are missing, kept as they were
  // read and written back unchanged.
  enum KEPT : Byte {
    KEPT_HEIGHTMAP,
    KEPT_MESH,
    KEPT_PHYS,
    KEPT_DECAL,
    KEPT_OVERLAY,
    KEPT_AREA_PATH,
    KEPT_WATER,
  };
  struct KeptChunk {
    Byte kind = 0;
    UInt version = 0;
    Mema<Byte> bytes;
  };

  MeshGroup *mesh = nullptr;  // owned
  PhysBody body;
  Actor bodyActor;
  Memc<ObjRecord> objects;
  Memc<MeshInstance> meshInstances;
  Box instancesBox;
  Memc<Group> groups;
  Box groupsBox;
  Image *heightmap = nullptr, *heightmap2 = nullptr;  // owned
  Memc<MaterialRef> materials;
  Memc<Water *> water;  // owned
  Memc<Decal *> decals;  // owned
  Memc<MeshOverlay> overlays;
  World *world;
  PathMesh *pathMesh = nullptr;  // owned
  AreaPath *areaPath = nullptr;  // owned
  Memc<KeptChunk> kept;

  explicit Data(World &world);
  Data(const Data &) = delete;
  Data &operator=(const Data &) = delete;
  virtual ~Data();

  // Hooks of a game's own data.
  // Extra render stages the data draws in (RENDER_MASK: blend, palette, palette 1).
  virtual UInt drawFlags() { return 0; }
  virtual void afterShadow() {}
  // A chunk of a name the area file's reader does not know.
  virtual void loadChunk(File & /*f*/, const String & /*name*/, UInt /*version*/) {}
  virtual void beforeUnloadObjects(Area & /*area*/, Bool /*flag*/, File & /*f*/) {}
  // The area's objects, actors and path mesh are set up.
  virtual void loaded() {}
  virtual void deactivated() {}
  virtual void activated() {}
  // Whether to write the data back when the area unloads.
  virtual Bool changed() { return false; }
  // More chunks at the end of the area file.
  virtual Bool saveChunks(ChunkWriter & /*writer*/) { return true; }

  // An area file; names are tried below the folder first. The result is the file's ok flag.
  Bool load(File &f, const Char *folder = nullptr);
  Bool save(File &f, const Char *folder = nullptr);

  // The mesh instances and groups from the object records.
  void buildDrawLists();
  void createActors();
  void deleteActors();
  Int meshParts() const;

  // The passes of the area's content.
  void drawMeshGroup(Bool shadow) const;
  void drawInstances(Bool shadow) const;
  void drawGroups(const Frustum &frustum, Bool shadow) const;

 private:
  void keep(Byte kind, UInt version, File &f, Bool accumulates);
  Bool writeKept(ChunkWriter &writer, Byte kind, const Char *name);
  void loadHeightmap(File &f, const Char *folder);
  void loadObjects(File &f, UInt version, const Char *folder);
  void loadDecals(File &f, const Char *folder);
  void loadOverlays(File &f, const Char *folder);
  void loadWater(File &f, const Char *folder);
  void freeGraphics();
};
}  // namespace Game
}  // namespace Ko
