#pragma once
// The building parts over the physics stand-in and the null device: box bodies written to a
// temporary folder, meshes whose parts queue in every draw list, object assets answered from a
// table of the test's own (and the manifest's ids as empty ones), the catalogue of paintings, a
// view over the tavern and the draws the parts queued, read back from the renderer's lists.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "../frame/play_fixture.h"
#include "../script/script_test_support.h"
#include "content/asset_ids.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_draw.h"
#include "engine/graphics/renderer/draw_lists.h"
#include "engine/graphics/renderer/renderer_fixtures.h"
#include "engine/io/pak_set.h"
#include "engine/physics/phys_body.h"
#include "engine/physics/physics.h"
#include "game/base/game_clock.h"
#include "game/base/modes.h"
#include "game/objects/building.h"
#include "game/objects/object_hooks.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "support/file_bytes.h"
#include "support/placeholder_assets.h"
#include "support/temp_folder.h"
#include "support/utf8_text.h"

namespace BuildingTest {
using namespace Ko;
using Ko::Test::Text;

// A mesh whose parts (one per draw mask) queue solid, shadow and blended draws, with variations
// of the ids given.
struct TestMesh {
  Mesh mesh;
  Shader deferred, position, blend;

  TestMesh(std::initializer_list<UInt> masks = {1}, std::initializer_list<UInt> variationIds = {}) {
    mesh.lod0.setParts(Int(masks.size()));
    Int i = 0;
    for (UInt mask : masks) {
      MeshPart &p = mesh.lod0.parts[i++];
      p.drawMask = mask;
      p.setVariations(Int(variationIds.size()));
      use(p.defaultVariation);
      for (Int k = 0; k < p.variations.count(); ++k) use(p.variations[k]);
    }
    mesh.variations.entries.setNum(Int(variationIds.size()));
    i = 0;
    for (UInt id : variationIds) mesh.variations.entries[i++].id = id;
    mesh.extent = Extent(Vec(1), Vec());
  }
  void use(MeshVariation &v) {
    v.techniques[MT_DEFERRED] = &deferred;
    v.techniques[MT_POSITION] = &position;
    v.techniques[MT_BLEND] = &blend;
  }
  // The variation of part i that the mesh's variation index draws.
  const MeshVariation *variation(Int part, Int index) const {
    const MeshPart &p = mesh.lod0.parts[part];
    return index >= 1 && index <= p.variations.count() ? &p.variations[index - 1] : &p.defaultVariation;
  }
};

// One queued draw of a part.
struct Queued {
  const MeshPart *part;
  const MeshVariation *variation;
  Matrix matrix;
  UInt highlight;
  const ShaderParamChanges *params;
};

class BuildingWorld : public Ko::Test::NullRenderer {
 protected:
  void SetUp() override {
    InitSRGB();
    Paks.addExeResources();  // the shader files linked into the program
    Ko::Test::NullRenderer::SetUp();
    Physics.create(u"Bin", 1, false);
    MeshesInstall();
    body = writeBody("box.phys", 0.5f);
    Objects.setLoadUser(LoadObject, this);
    Images.setLoadUser(LoadImage, this);
    Materials.setLoadUser(LoadMaterial, this);
    gameClock = GameClock();
    objectHooks = ObjectHooks();
    tavernHooks = TavernHooks();
    tavernState.viewedStorey = 0;
    tavernState.wallsVisible = 0;
    modeBuild.roomId = 0;
    modeBuild.tool = 0;
    enterMode(1);
    buildPaintingCatalogue();

    // A view from above the tavern that sees everything near the origin; the renderer's view is
    // the world's, so queued matrices are world matrices.
    D.viewActive.fovMode = FovBoth;
    D.viewActive.from = 0.05f;
    MatrixM eye;
    eye.z = Vec(0, -1, 0), eye.y = Vec(0, 0, 1), eye.x = Cross(eye.y, eye.z), eye.pos = VecD(0, 40, 0);
    ViewFrustum.set(200, Vec2(2.5f, 2.5f), eye);
    ActiveView.viewMatrix.identity();
    ActiveView.viewRotation.identity();
    Renderer.queueMode = 0;
    lookAlong(Vec(0, -1, 0.01f));
    ClearDrawLists();
  }
  void TearDown() override {
    freeBuildingParts();
    Rooms.freeAll();
    ClearDrawLists();
    SetHighlight(0);
    SetDrawMask(~0u);
    SetVariation(0);
    objectHooks = ObjectHooks();
    tavernHooks = TavernHooks();
    currentMode = nullptr;
    gameClock = GameClock();
    tavernState.viewedStorey = 0;
    tavernState.wallsVisible = 0;
    assets.clear();
    for (_Cache *cache : {static_cast<_Cache *>(&Objects), static_cast<_Cache *>(&Materials),
                          static_cast<_Cache *>(&Images)}) {
      cache->lock();
      cache->freeAll();
      cache->unlock();
    }
    Objects.setLoadUser([](Object &o, const String &name, void *) { return o.load(name); }, nullptr);
    Images.setLoadUser([](Image &i, const String &name, void *) { return i.load(name); }, nullptr);
    Materials.setLoadUser([](Material &m, const String &name, void *) { return m.load(name); }, nullptr);
    Physics.del();
    Ko::Test::NullRenderer::TearDown();
    Paks.del();
  }

  // The mode of the id is current, as its enter leaves it.
  static void enterMode(Int id) {
    currentMode = modeOfId(id);
    currentMode->modeId = id;
  }
  // The camera looks along the direction (the wall cutaway reads it).
  static void lookAlong(const Vec &dir) {
    Vec z = dir, x = Cross(Vec(0, 1, 0), dir);
    z.normalize();
    x.normalize();
    ActiveCam.matrix.z = z;
    ActiveCam.matrix.x = x;
    ActiveCam.matrix.y = Cross(z, x);
  }

  // A body of one box part with that half size, as a file; its name.
  String writeBody(const std::string &file, Flt half) {
    PhysBody b;
    b.parts.setNum(1);
    b.parts[0].type = PHYS_SHAPE;
    b.parts[0].density = 1;
    b.parts[0].shape = Shape(Box(Vec(-half), Vec(half)));
    b.setBox();
    File f;
    f.writeMem();
    b.save(f, String());
    std::vector<Byte> bytes = Ko::Test::FileBytes(f);
    std::ofstream(folder.path(file), std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), Long(bytes.size()));
    return folder.name(file);
  }

  // The object asset of that name loads with the mesh and, when asked, the box body.
  void asset(const std::string &name, Mesh *mesh, Bool withBody = false) { assets[name] = {mesh, withBody}; }
  // The same for one of the manifest's object ids.
  void asset(const UID &id, Mesh *mesh, Bool withBody = false) { asset(Text(id.toText()), mesh, withBody); }
  // The stored object asset of that name (the cache keeps it while the test runs).
  Object &object(const std::string &name) {
    Object *o = Objects.acquire(String(name.c_str()));
    EXPECT_NE(o, nullptr) << name;
    held.push_back(CacheRef<Object>());
    held.back().set(o);
    Objects.releaseRef(o);
    return *o;
  }
  Object &object(const UID &id) { return object(Text(id.toText())); }
  // An Object placed at the matrix on a stored base: what the build mode hands a part.
  static void placing(Object &o, const Object &base, const Matrix &at) {
    o.setBase(const_cast<Object *>(&base));
    o.alignment = 0;
    o.matrix = at;
  }

  // The solid or shadow draws queued since the last call, then the lists emptied.
  static std::vector<Queued> takeSolids() { return take(false); }
  static std::vector<Queued> takeShadows() { return take(true); }

  Ko::Test::TempFolder folder{"ko_building_"};
  String body;
  ScriptTest::LogCapture log;
  std::vector<CacheRef<Object>> held;

 private:
  struct Asset {
    Mesh *mesh;
    Bool withBody;
  };
  std::map<std::string, Asset> assets;

  static std::vector<Queued> take(Bool shadows) {
    std::vector<Queued> out;
    const MeshDrawLists &l = MeshDraws;
    for (Int i = 0; i < l.parts.count(); ++i) {
      const MeshDrawPart &p = l.parts[i];
      for (Int e = p.firstEntry; e >= 0;) {
        if (shadows) {
          out.push_back({p.part, p.variation, l.shadows[e].matrix, 0,
                         static_cast<const ShaderParamChanges *>(l.shadows[e].paramLink)});
          e = l.shadows[e].next;
        } else {
          out.push_back({p.part, p.variation, l.solids[e].matrix, l.solids[e].highlight,
                         static_cast<const ShaderParamChanges *>(l.solids[e].paramLink)});
          e = l.solids[e].next;
        }
      }
    }
    ClearDrawLists();
    return out;
  }
  static Bool LoadObject(Object &o, const String &name, void *user) {
    auto *self = static_cast<BuildingWorld *>(user);
    o.del();
    auto found = self->assets.find(Text(name));
    if (found != self->assets.end()) {
      if (found->second.mesh) o.mesh.set(found->second.mesh);
      if (found->second.withBody) o.physBody.set(self->body, nullptr);
      o.flags |= OBJ_OWN_MESH | OBJ_OWN_PHYS_BODY;
      return true;
    }
    return Ko::Test::PlaceholderAssets::Find("Object", name) != nullptr;
  }
  static Bool LoadImage(Image &image, const String &name, void *) {
    return Ko::Test::PlaceholderAssets::Find("Image", name) && image.create(4, 4, 1, R8G8B8A8, IMAGE_SOFT, 1);
  }
  static Bool LoadMaterial(Material &, const String &name, void *) {
    return Ko::Test::PlaceholderAssets::Find("Material", name) != nullptr;
  }
};
}  // namespace BuildingTest
