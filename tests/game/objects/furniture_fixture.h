#pragma once
// Furniture over the physics stand-in with the manifest's images and Objects: meshes whose
// skeletons carry named points, objects placed from templates, the tasks they post and the
// characters removal reaches, recorded.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../script/script_test_support.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/skeleton.h"
#include "game/ai/task.h"
#include "game/ai/task_manager.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/objects/floor_tile.h"
#include "game/objects/object_groups.h"
#include "game/objects/object_traits.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "object_fixture.h"
#include "support/placeholder_assets.h"
#include "support/utf8_text.h"

namespace FurnitureTest {
using namespace Ko;

using Ko::Test::Text;

inline std::vector<std::string> Texts(const Memc<String> &list) {
  std::vector<std::string> out;
  for (const String &s : list) out.push_back(Text(s));
  return out;
}

// A named point of a skeleton, facing +z with +y up.
struct Point {
  const char *name;
  Vec pos;
};

// A mesh with that many parts, variations of the ids given and, when points are given, a
// skeleton holding them.
struct PointMesh {
  Skeleton skeleton;
  Mesh mesh;

  PointMesh(std::initializer_list<Point> points, Int parts = 1, std::initializer_list<UInt> variations = {},
            Bool withSkeleton = true) {
    mesh.lod0.setParts(parts);
    mesh.variations.entries.setNum(Int(variations.size()));
    Int i = 0;
    for (UInt id : variations) mesh.variations.entries[i++].id = id;
    if (!withSkeleton) return;
    skeleton.setSlotNum(Int(points.size()));
    i = 0;
    for (const Point &p : points) {
      SkelSlot &s = skeleton.slots[i++];
      std::strncpy(s.name, p.name, sizeof(s.name) - 1);
      s.pos = p.pos;
    }
    mesh.skeleton = &skeleton;
  }
};

class Furniture : public ObjectTest::ObjectWorld {
 protected:
  void SetUp() override {
    ObjectWorld::SetUp();
    // A test before may have left tasks on the board: these count the board's own.
    taskManager.clear();
    savedMeshes = MeshAssetServices.meshes;
    MeshAssetServices.meshes = &Meshes;
    tavernHooks = TavernHooks();
  }
  void TearDown() override {
    // Tasks refer to their objects, so they go first.
    taskManager.clear();
    GameObjects.clear();
    ObjectGroups::freeAll();
    freeObjectTraitCatalogue();
    scenario.furniture.clear();
    scenario.resources.clear();
    langTexts.map.clear();
    FloorTiles.freeAll();
    Rooms.freeAll();
    tavernHooks = TavernHooks();
    MeshAssetServices.meshes = savedMeshes;
    ObjectWorld::TearDown();
  }

  // An object of the groups created and set up from a template with the mesh and values.
  GameObject &setUp(const char16_t *groups, PointMesh *with = nullptr, std::initializer_list<ObjectTest::Param> params = {},
                    const Vec &at = Vec()) {
    Object o;
    fill(o, &bigBody, Matrix(at), params);
    ObjParam g;
    g.setText(String(groups));
    g.name = u"groups";
    o.addParam(g);
    if (with) o.mesh.set(&with->mesh);
    GameObject &object = GameObjects.New();
    object.create(o);
    object.setupFromTemplate(o);
    return object;
  }
  PointMesh &mesh(std::initializer_list<Point> points, Int parts = 1, std::initializer_list<UInt> variations = {},
                  Bool withSkeleton = true) {
    meshes.push_back(std::make_unique<PointMesh>(points, parts, variations, withSkeleton));
    return *meshes.back();
  }

  // The objects post their tasks on the real board, from the registry of the game's kinds.
  static void useTaskBoard() {
    if (!taskRegistry.count()) buildTaskRegistry();
  }
  // The kinds' keys of the tasks the object holds, in its order.
  static std::vector<std::string> taskKeys(const GameObject &object) {
    std::vector<std::string> keys;
    for (Int i = 0; i < object.tasks.count(); ++i)
      keys.push_back(object.tasks[i] && object.tasks[i]->prototype ? Text(object.tasks[i]->prototype->key) : "");
    return keys;
  }

  Ko::Test::PlaceholderAssets assets;
  ScriptTest::LogCapture log;

 private:
  _Cache *savedMeshes = nullptr;
  std::vector<std::unique_ptr<PointMesh>> meshes;
};
}  // namespace FurnitureTest
