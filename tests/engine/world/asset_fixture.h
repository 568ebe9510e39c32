#pragma once
// Assets for the object tests, made in memory: enums, object-type names, meshes with boxes and
// base Objects, each handed to its cache by name (or by the 24-character form of an id).
#include <cstring>
#include <map>
#include <string>

#include "engine/io/enum_file.h"
#include "engine/math/mesh_link.h"
#include "engine/math/physics_link.h"
#include "engine/math/solids.h"
#include "engine/world/object.h"

namespace Ko::Test {
inline std::string Key(const String &name) {
  std::string s;
  for (Int i = 0; i < name.length(); ++i) s += char(name[i]);
  return s;
}
inline std::string Key(const UID &id) { return Key(id.toText()); }

inline Enum::Elm Element(const char *name, const UID &id) {
  Enum::Elm e{};
  std::strncpy(e.name, name, sizeof(e.name) - 1);
  e.id = id;
  return e;
}

// Stand-in files of one asset type by file name, and a cache of its kind that loads a copy of
// the file's element.
template <typename T> std::map<std::string, T> &FakeFiles() {
  static std::map<std::string, T> files;
  return files;
}
template <typename T> Cache<T> &FakeCache(const Char8 *kind) {
  static Cache<T> cache(kind, 8, [](T &element, const String &name) {
    auto it = FakeFiles<T>().find(Key(name));
    if (it == FakeFiles<T>().end()) return false;
    element = it->second;
    return true;
  });
  return cache;
}

// Enums of the "Enum" cache by file name.
inline std::map<std::string, Memc<Enum::Elm>> &EnumFiles() {
  static std::map<std::string, Memc<Enum::Elm>> files;
  return files;
}
inline void UseTestEnums() {
  Enums.setLoadUser(
      [](Enum &e, const String &name, void *) {
        auto it = EnumFiles().find(Key(name));
        if (it == EnumFiles().end()) return false;
        e.create(name, it->second);
        return true;
      },
      nullptr);
}

// The project's object types, as the game creates them.
inline const UID kTypeNone(1, 0, 0, 100), kTypeStatic(2, 0, 0, 100), kTypeChr(3, 0, 0, 100),
    kTypeItem(4, 0, 0, 100), kTypeDoor(5, 0, 0, 100), kTypeLight(6, 0, 0, 100);
inline Enum &TestObjTypes() {
  static Enum types;
  if (!types.count()) {
    Memc<Enum::Elm> e;
    e.add(Element("OBJ_NONE", kTypeNone));
    e.add(Element("OBJ_STATIC", kTypeStatic));
    e.add(Element("OBJ_CHR", kTypeChr));
    e.add(Element("OBJ_ITEM", kTypeItem));
    e.add(Element("OBJ_DOOR", kTypeDoor));
    e.add(Element("LIGHT", kTypeLight));
    types.create(u"OBJ_TYPE", e);
  }
  ObjTypeEnum = &types;
  return types;
}

// Meshes: a box, or none for a mesh without parts, and its variation ids.
struct FakeMesh {
  Box box;
  Bool parts = true;
  UInt variations[3] = {0, 0, 0};
};
inline std::map<std::string, FakeMesh> &MeshFiles() { return FakeFiles<FakeMesh>(); }
inline Cache<FakeMesh> &TestMeshes() { return FakeCache<FakeMesh>("Mesh"); }
inline void UseTestMeshes() {
  MeshAssetServices.meshes = &TestMeshes();
  MeshAssetServices.box = [](const Mesh &m, Box &box) {
    const FakeMesh &mesh = reinterpret_cast<const FakeMesh &>(m);
    box = mesh.box;
    return mesh.parts;
  };
  MeshAssetServices.variationIndex = [](const Mesh &m, UInt id) {
    const FakeMesh &mesh = reinterpret_cast<const FakeMesh &>(m);
    for (Int i = 0; i < 3; ++i)
      if (mesh.variations[i] == id) return i;
    return -1;
  };
}

// Physical bodies: the box of their parts, or none.
struct FakeBody {
  Box box;
  Bool parts = true;
};
inline std::map<std::string, FakeBody> &BodyFiles() { return FakeFiles<FakeBody>(); }
inline Cache<FakeBody> &TestBodies() { return FakeCache<FakeBody>("PhysBody"); }
inline void UseTestBodies() {
  PhysBodyServices.bodies = &TestBodies();
  PhysBodyServices.box = [](const PhysBody &b, const Matrix &m, Box &box) {
    const FakeBody &body = reinterpret_cast<const FakeBody &>(b);
    box = body.box;
    box *= m;
    return body.parts;
  };
}

// Base Objects of the "Object" cache, built by the test for a file name.
inline std::map<std::string, void (*)(Object &)> &ObjectFiles() {
  static std::map<std::string, void (*)(Object &)> files;
  return files;
}
inline void UseTestObjects() {
  Objects.setLoadUser(
      [](Object &o, const String &name, void *) {
        auto it = ObjectFiles().find(Key(name));
        if (it == ObjectFiles().end()) return false;
        it->second(o);
        return true;
      },
      nullptr);
}
}  // namespace Ko::Test
