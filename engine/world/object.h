#pragma once
// The object asset: one placeable thing of the world with its matrix, world-object type, mesh,
// physical body, placement and typed parameters. Whatever an Object does not set itself it
// takes from its base Object.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/math/matrix.h"
#include "engine/math/mesh_link.h"
#include "engine/math/physics_link.h"
#include "engine/world/obj_param.h"

namespace Ko {
class Enum;
class File;

// The world-object type enum of the project ("OBJ_TYPE"), set by the game; old bodies name
// their type by an element's name. Null: no names are known.
inline const Enum *ObjTypeEnum = nullptr;

// Which fields an Object sets itself; clear bits take the base's.
enum OBJ_FLAG : UShort {
  OBJ_OWN_SCALE = 0x1,
  OBJ_OWN_MESH = 0x2,
  OBJ_OWN_VARIATION = 0x4,
  OBJ_OWN_ALIGNMENT = 0x8,
  OBJ_OWN_PHYS_BODY = 0x10,
  OBJ_OWN_TYPE = 0x20,
  OBJ_OWN_PLACEMENT = 0x40,
  OBJ_OWN_EXTRA = 0x80,
  OBJ_OWN_CONSTANT = 0x100,
  OBJ_CONSTANT = 0x200,  // re-created from the area's Object list, never saved with its objects
};

// How the world uses a placed Object.
enum OBJ_PLACEMENT : Byte {
  OBJ_PLACE_WORLD_OBJECT = 0,  // a world object of the Object's type
  OBJ_PLACE_STATIC = 1,        // a single static mesh of the area
  OBJ_PLACE_INSTANCE = 2,      // one instance of a group sharing mesh, body and variation
  OBJ_PLACE_NONE = 3,
};

// A counted reference into a cache that another layer keeps (meshes, physical bodies), reached
// through the cache pointer that layer sets. Without the cache every reference is none.
class LinkedRef {
 public:
  explicit LinkedRef(_Cache *const &cache) : cache_(&cache) {}
  LinkedRef(const LinkedRef &o) : cache_(o.cache_) { set(o.data_); }
  LinkedRef &operator=(const LinkedRef &o) { return set(o.data_); }
  ~LinkedRef() { clear(); }

  // The element of that id or name, loaded when needed; a failed load ends the program.
  LinkedRef &set(const UID &id, const Char *path);
  LinkedRef &set(const String &name, const Char *path);
  // Another holder's element: one more reference on it.
  LinkedRef &set(void *elm);
  // An element whose counted reference the caller already holds and hands over.
  LinkedRef &adopt(void *elm);
  LinkedRef &clear();

  void *get() const { return data_; }
  Bool is() const { return data_ != nullptr; }
  // The id of the element's file name; zero for none.
  UID id() const;
  // The element's stored name (below the folder when one is given); null for none.
  const Char *name(const Char *folder = nullptr) const;

 private:
  LinkedRef &take(void *elm);

  _Cache *const *cache_;
  void *data_ = nullptr;
};

class Object {
 public:
  Matrix matrix{1.0f};
  Memc<ObjParam> params;  // sorted by name (case ignored), then value
  Memc<Object> subObjects;
  UShort flags = 0;
  Byte alignment = 12;  // two bits per axis: 0 none, 1 maximum, 2 centre, 3 minimum on the position
  Byte placement = OBJ_PLACE_STATIC;
  Byte extra = 0;
  UID type;
  CacheRef<Object> base;
  LinkedRef mesh{MeshAssetServices.meshes};
  UInt variation = 0;
  LinkedRef physBody{PhysBodyServices.bodies};

  // Back to the defaults: parameters and sub-objects emptied, references released.
  Object &del();

  // The file's loader of the "Object" cache: "OBJ" and a zero byte, then a body.
  Bool load(const String &path);
  // A body of any version; depth counts the bodies around it.
  Bool load(File &f, const Char *folder, Int depth = 0);
  // A body of the current version.
  Bool save(File &f) const;

  Object &setBase(Object *object);
  Object &setMesh(void *elm, Bool own);
  Object &setType(const UID &id, Bool own);

  // Own parameter, else the base's, and so on; case ignored. An Object met twice ends the search.
  const ObjParam *findParam(const Char *name) const;
  const ObjParam *findParam(const String &name) const { return findParam(name()); }
  // As findParam; a missing parameter ends the program.
  const ObjParam &getParam(const Char *name) const;
  // Adds a parameter at its place in the order.
  ObjParam &addParam(const ObjParam &param);
  void sortParams();

  // The first Object along the base chain, this one included, that the "Object" cache holds.
  CacheRef<Object> firstStored() const;

  Flt scale() const { return matrix.x.length(); }
  Vec scale3() const { return Vec(matrix.x.length(), matrix.y.length(), matrix.z.length()); }
  // The matrix with its position moved by the alignment.
  Matrix matrixFinal() const;
  Int meshVariationIndex() const;
  Bool constant() const { return (flags & OBJ_CONSTANT) != 0; }

  // The inherited fields again from the base.
  void setDerived();

 private:
  Bool loadOld(File &f, UInt version, const Char *folder, Int depth);
  Box worldBox() const;
};

extern Cache<Object> Objects;
template <> inline Cache<Object> &CacheOf<Object>() { return Objects; }

// How deeply sub-objects may nest inside a stored body.
constexpr Int ObjectNestingLimit = 32;
}  // namespace Ko
