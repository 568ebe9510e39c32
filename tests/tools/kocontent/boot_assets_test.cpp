// The assets the game's start and its characters need, as the content tool writes them: the
// furniture Objects with the groups the recipes and the AI look for, the figure a character is
// made from (its mesh, skeleton, capsule body and animation), the boxes of the packs, and the
// writers behind them read back through the engine.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "content_fixtures.h"
#include "engine/graphics/animation.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/environment.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/skeleton.h"
#include "engine/io/file.h"
#include "engine/math/area_link.h"
#include "engine/math/mesh_link.h"
#include "engine/physics/phys_body.h"
#include "engine/physics/physics.h"
#include "engine/sound/sound_stream.h"
#include "engine/video/video.h"
#include "engine/world/area_data.h"
#include "engine/world/object.h"
#include "engine/world/world.h"
#include "engine/io/filesystem.h"
#include "game/characters/chr_base.h"
#include "game/content/scenario.h"
#include "game/content/tables/furniture_table.h"
#include "game/content/tables/recipe_table.h"
#include "game/objects/object_base.h"
#include "tests/engine/graphics/draw_fixtures.h"
#include "tools/kocontent/content_build.h"
#include "tools/kocontent/motions.h"
#include "tools/kocontent/null_device.h"
#include "tools/lib/furniture_rows.h"
#include "tools/lib/placeholder_figure.h"
#include "tools/kocontent/references.h"
#include "tools/lib/utf8_text.h"
#include "tools/writers/anim_writer.h"
#include "tools/writers/skel_writer.h"

namespace Ko::ContentTest {
namespace {
const AssetIds::Entry *ManifestEntryOf(const char *kind, const std::string &key) {
  for (const AssetIds::Entry &e : AssetIds::Table)
    if (std::string(e.kind) == kind && e.key == key) return &e;
  return nullptr;
}

// The meshes and bodies Objects name are the engine's own while it lives.
struct EngineLinks {
  _Cache *const meshes = MeshAssetServices.meshes;
  Tool::NullDevice null;  // the meshes' buffers, where no display is
  SoftImageLoads soft;
  EngineLinks() { MeshAssetServices.meshes = &Meshes; }
  ~EngineLinks() {
    Objects.freeAll();
    Meshes.freeAll();
    Skeletons.freeAll();
    PhysBodies.freeAll();
    MeshAssetServices.meshes = meshes;
  }
};

TEST(ContentBootFurniture, EveryFurnitureObjectHasItsFourParameters) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  EngineLinks links;
  ASSERT_EQ(FurnitureTableCount, 312);
  std::set<std::string> groups;
  for (Int i = 0; i < FurnitureTableCount; ++i) {
    const FurnitureRow &row = FurnitureTable[i];
    SCOPED_TRACE(row.key);
    Object o;
    ASSERT_TRUE(o.load(row.object.toText()));
    const ObjParam *name = o.findParam(u"name"), *icon = o.findParam(u"icon"), *price = o.findParam(u"price"),
                   *group = o.findParam(u"groups");
    ASSERT_TRUE(name && icon && price && group);
    EXPECT_EQ(Tool::Utf8(name->asText()), row.key);
    const AssetIds::Entry *image = ManifestEntryOf("Image", std::string("object.") + row.key);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(icon->asID(), image->id);
    EXPECT_GT(price->asInt(), 0);
    const std::string text = Tool::Utf8(group->asText());
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find(' '), std::string::npos) << text;
    groups.insert(text);
  }
  // Not one shared placeholder group: the table's groups reach the Objects.
  EXPECT_GT(groups.size(), size_t(20));
}

TEST(ContentBootFurniture, EveryRecipesEquipmentAndTheAisMainGroupsHaveFurniture) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  EngineLinks links;
  // The catalogue's entries with the groups of their Objects, matched as the game matches them.
  std::vector<ObjectBase> entries(static_cast<size_t>(FurnitureTableCount));
  for (Int i = 0; i < FurnitureTableCount; ++i) {
    Object o;
    ASSERT_TRUE(o.load(FurnitureTable[i].object.toText()));
    entries[size_t(i)].groups = o.getParam(u"groups").asText();
  }
  auto furnished = [&](const std::string &group) {
    for (const ObjectBase &e : entries)
      if (e.hasGroup(Tool::FromUtf8(group))) return true;
    return false;
  };
  std::set<std::string> needed = {"tables", "seats", "beds", "counters", "storages", "barrels", "larders",
                                  "dishwashers", "fireplaces", "lights", "boards", "rugs", "gardens", "waters",
                                  "brewery", "outhouse", "baths",
                                  // What the special guests ask of the rooms they rent.
                                  "potty", "desks", "vedetaBeds", "dressers", "changingScreens", "Chests"};
  for (Int i = 0; i < DishFullRowCount; ++i) needed.insert(DishFullRows[i].equipment);
  for (Int i = 0; i < DishAuthoredRowCount; ++i) needed.insert(DishAuthoredRows[i].equipment);
  for (const std::string &group : needed) EXPECT_TRUE(furnished(group)) << group;
  EXPECT_FALSE(furnished("furniture"));
}

class ContentBootFigure : public Ko::Test::NullDrawing {
 protected:
  void SetUp() override {
    NullDrawing::SetUp();
    Physics.create(u"Bin", 1, false);
  }
  void TearDown() override {
    Physics.del();
    NullDrawing::TearDown();
  }
};

// Every piece stands in the box of its mesh and carries the points its groups are used at: a chair
// its seat on the seat, a table the places for plates on its top, a device the spot in front of
// it where a worker stands, a counter the worker behind and the guest before it.
TEST_F(ContentBootFigure, EveryPieceHasItsBoxBodyAndThePointsItsGroupsNeed) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  EngineLinks links;
  const std::set<std::string> devices = {"stoves", "counters", "kitchentables", "barrels", "storages", "larders",
                                         "dishwashers", "washtubs", "fireplaces", "beds", "baths", "querns",
                                         "gardens", "waters", "beehives", "smokehouses", "woodholders"};
  Int chairs = 0, tables = 0, used = 0, counters = 0, lights = 0;
  for (Int i = 0; i < FurnitureTableCount; ++i) {
    SCOPED_TRACE(FurnitureTable[i].key);
    Object o;
    ASSERT_TRUE(o.load(FurnitureTable[i].object.toText()));
    ObjectBase entry;
    entry.groups = o.getParam(u"groups").asText();
    ASSERT_TRUE(o.mesh.is());
    const Mesh &mesh = *static_cast<const Mesh *>(o.mesh.get());
    const Box shape = static_cast<Box>(mesh.extent);
    ASSERT_TRUE(o.physBody.is());
    const PhysBody &body = *static_cast<const PhysBody *>(o.physBody.get());
    ASSERT_EQ(body.parts.count(), 1);
    ASSERT_EQ(body.parts[0].shape.kind, SHAPE_BOX);
    EXPECT_LT(Dist(body.box.min, shape.min), 0.05f);
    EXPECT_LT(Dist(body.box.max, shape.max), 0.05f);
    EXPECT_NEAR(body.box.min.y, 0, 1e-4f);  // standing on the floor
    ASSERT_NE(mesh.skeleton, nullptr);
    const Skeleton &points = *mesh.skeleton;
    auto inside = [&](const Vec &p) {
      return p.x > body.box.min.x && p.x < body.box.max.x && p.z > body.box.min.z && p.z < body.box.max.z;
    };
    if (entry.hasGroup(u"seats") || entry.hasGroup(u"chairs")) {
      ++chairs;
      ASSERT_NE(points.findSlotOrNull("Seat0"), nullptr);
      for (const Char8 *name : {"Seat0", "Seat1", "Seat2", "Seat3"})
        if (const SkelSlot *seat = points.findSlotOrNull(name)) {
          EXPECT_TRUE(inside(seat->pos)) << name;
          EXPECT_GT(seat->pos.y, 0.2f) << name;
          EXPECT_LE(seat->pos.y, body.box.max.y * 0.5f + 0.3f) << name;  // on the seat, not the back
          EXPECT_GT(seat->dir.z, 0.99f) << name;                          // facing the front
        }
      EXPECT_EQ(points.findSlotOrNull("Action0"), nullptr);
    } else if (entry.hasGroup(u"tables")) {
      ++tables;
      Int places = 0;
      for (const Char8 *name : {"Table 0", "Table 1", "Table 2", "Table 3"})
        if (const SkelSlot *place = points.findSlotOrNull(name)) {
          ++places;
          EXPECT_TRUE(inside(place->pos)) << name;
          EXPECT_NEAR(place->pos.y, body.box.max.y, 0.05f) << name;  // on the top
        }
      EXPECT_EQ(places, 4);
      // Apart from each other, so that each chair finds its own.
      for (Int a = 0; a < points.slots.count(); ++a)
        for (Int b = a + 1; b < points.slots.count(); ++b)
          EXPECT_GT(Dist(points.slots[a].pos, points.slots[b].pos), 0.3f) << a << " " << b;
    } else {
      // A hostess's bed seats her and her guest on its edge: four places, the last lain on.
      if (entry.hasGroup(u"vedetaBeds"))
        for (const Char8 *name : {"Seat0", "Seat1", "Seat2", "Seat3"}) {
          const SkelSlot *seat = points.findSlotOrNull(name);
          ASSERT_NE(seat, nullptr) << name;
          EXPECT_TRUE(inside(seat->pos)) << name;
          EXPECT_GT(seat->pos.y, 0.2f) << name;
        }
      // A light shines from within its box, above the floor.
      if (entry.hasGroup(u"lights")) {
        ++lights;
        const SkelSlot *flame = points.findSlotOrNull("Light 0");
        ASSERT_NE(flame, nullptr);
        EXPECT_TRUE(inside(flame->pos));
        EXPECT_GT(flame->pos.y, 0.1f);
        EXPECT_LT(flame->pos.y, body.box.max.y);
      }
      bool device = false;
      for (const std::string &g : devices) device |= entry.hasGroup(Tool::FromUtf8(g)) != 0;
      if (!device) continue;
      ++used;
      const SkelSlot *work = points.findSlotOrNull("Action0"), *guest = points.findSlotOrNull("guest");
      ASSERT_NE(work, nullptr);
      ASSERT_NE(guest, nullptr);
      for (const SkelSlot *p : {work, guest}) {
        EXPECT_FALSE(inside(p->pos));  // beside it, not in it
        EXPECT_NEAR(p->pos.y, 0, 1e-4f);
        EXPECT_LT(Abs(p->pos.z), body.box.max.z + 0.6f);
        EXPECT_GT(Dot(p->dir, -p->pos), 0);  // facing the piece
      }
      if (entry.hasGroup(u"counters")) {
        ++counters;
        EXPECT_LT(work->pos.z * guest->pos.z, 0);  // on opposite sides
      }
    }
  }
  EXPECT_GT(chairs, 10);
  EXPECT_GT(tables, 10);
  EXPECT_GT(used, 40);
  EXPECT_GT(counters, 4);
  EXPECT_GT(lights, 15);
}

class Figure : public ChrBase {
 public:
  Ko::Vec pos() const override { return skeleton.root.matrix.pos; }
  Ko::Int roomId() const override { return -1; }
  Ko::Bool isCarrying() const override { return false; }
  void playVoice() override {}
  using ChrBase::pos;
};

TEST_F(ContentBootFigure, ASpawnedCharacterHasItsMeshOneCapsulePartAndTheFourSlots) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  EngineLinks links;
  // The workers' model, a celebrity's stand-in look and the guests' bodies: all the figure.
  for (const UID &id : {AssetIds::Object::profession_model, AssetIds::Object::vedeta_substituteLook2,
                        AssetIds::Object::guest_maleBody, AssetIds::Object::guest_femaleBody}) {
    Object o;
    ASSERT_TRUE(o.load(id.toText()));
    ASSERT_TRUE(o.mesh.is());
    EXPECT_EQ(o.mesh.id(), AssetIds::Mesh::character_figure);
    ASSERT_TRUE(o.physBody.is());
    const PhysBody &body = *static_cast<const PhysBody *>(o.physBody.get());
    ASSERT_EQ(body.parts.count(), 1);
    EXPECT_EQ(body.parts[0].type, PHYS_SHAPE);
    ASSERT_EQ(body.parts[0].shape.kind, SHAPE_CAPSULE);
    EXPECT_FLOAT_EQ(body.parts[0].shape.capsule.r, 0.16f);
    EXPECT_FLOAT_EQ(body.parts[0].shape.capsule.h, 1.3f);
    {
      Figure f;
      f.create(o);
      EXPECT_TRUE(f.mesh.is());
      EXPECT_FLOAT_EQ(f.controller.radius, 0.16f);
      EXPECT_FLOAT_EQ(f.controller.fullHeight, 1.3f);
      for (const Char8 *slot : Tool::FigureSlots) EXPECT_NE(f.skeleton.findSlot(slot), nullptr) << slot;
      EXPECT_EQ(f.skeleton.findSlot("NoSuchSlot"), nullptr);
    }
    const Mesh &mesh = *static_cast<const Mesh *>(o.mesh.get());
    ASSERT_NE(mesh.skeleton, nullptr);
    EXPECT_STREQ(mesh.skeleton->bones[0].name, "Body");
    // Drawn in its skin: a part without a material would draw nothing.
    ASSERT_GT(mesh.lod0.parts.count(), 3);
    for (const MeshPart &p : mesh.lod0.parts) EXPECT_NE(p.defaultVariation.material.get(), nullptr);
    const Material *paint = mesh.lod0.parts[0].defaultVariation.material.get();
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(Materials.idOf(paint), AssetIds::Material::figure_skin0);
    EXPECT_NEAR(paint->params[0], GammaToLinear(0.96f), 1e-5f);  // the colour as described, gamma-encoded
    EXPECT_NEAR(mesh.extent.ext.y * 2, 1.3f, 0.03f);
    EXPECT_NEAR(mesh.extent.pos.y - mesh.extent.ext.y, 0, 0.01f);  // standing on its feet
  }
}

// The named special guests each wear a figure of their own: a mesh other than the common one, on
// the figure's skeleton and its feet, every part painted, and no two dressed alike.
TEST_F(ContentBootFigure, EachNamedSpecialGuestWearsAFigureOfItsOwn) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  EngineLinks links;
  std::set<std::vector<std::string>> looks;
  Int guests = 0;
  for (const AssetIds::Entry &e : AssetIds::Table) {
    if (std::string(e.kind) != "Object" || std::string(e.key).rfind("character.special.", 0) != 0) continue;
    SCOPED_TRACE(e.key);
    ++guests;
    Object o;
    ASSERT_TRUE(o.load(e.id.toText()));
    ASSERT_TRUE(o.mesh.is());
    EXPECT_NE(o.mesh.id(), AssetIds::Mesh::character_figure);
    const Mesh &mesh = *static_cast<const Mesh *>(o.mesh.get());
    ASSERT_NE(mesh.skeleton, nullptr);
    EXPECT_EQ(mesh.skeleton->bones.count(), Int(Tool::FB_COUNT));
    EXPECT_GE(mesh.skeleton->findBoneIndex("Head"), 0);
    EXPECT_NEAR(mesh.extent.pos.y - mesh.extent.ext.y, 0, 0.01f);  // on its feet
    EXPECT_NEAR(mesh.extent.ext.y * 2, 1.4f, 0.2f);               // the figure's height, a cap or hair on top
    std::vector<std::string> paints;
    for (const MeshPart &p : mesh.lod0.parts) {
      const Material *m = p.defaultVariation.material.get();
      EXPECT_NE(m, nullptr);
      paints.push_back(m ? Tool::Utf8(Materials.idOf(m).toText()) : std::string());
    }
    EXPECT_TRUE(looks.insert(paints).second) << "dressed like another named guest";
  }
  EXPECT_GT(guests, 0);
}

// The spawned animals stand on skeletons of their own, in coats of several variations, and their
// moves are made for those skeletons.
TEST_F(ContentBootFigure, EachAnimalHasItsOwnSkinnedBodyAndMoves) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  EngineLinks links;
  struct Case {
    UID object;
    const char *kind;
    Int variations;
    Flt height;  // roughly
  } cases[] = {{AssetIds::Object::animal_chicken, "chicken", 3, 0.45f},
               {AssetIds::Object::animal_horse, "horse", 3, 1.8f},
               {AssetIds::Object::animal_griffon, "griffon", 3, 1.4f},
               {AssetIds::Object::animal_rat, "rat", 5, 0.12f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    Object o;
    ASSERT_TRUE(o.load(c.object.toText()));
    ASSERT_TRUE(o.mesh.is());
    const Mesh &mesh = *static_cast<const Mesh *>(o.mesh.get());
    ASSERT_NE(mesh.skeleton, nullptr);
    EXPECT_GE(mesh.skeleton->findBoneIndex("Body"), 0);
    EXPECT_GE(mesh.skeleton->findBoneIndex("Head"), 0);
    EXPECT_NE(mesh.skeleton->bones.count(), Int(Tool::FB_COUNT)) << "not the figure's";
    EXPECT_NEAR(mesh.extent.pos.y + mesh.extent.ext.y, c.height, c.height * 0.35f);
    EXPECT_NEAR(mesh.extent.pos.y - mesh.extent.ext.y, 0, 0.01f);  // on its feet
    ASSERT_GT(mesh.lod0.parts.count(), 1);
    EXPECT_EQ(mesh.lod0.parts[0].variations.count(), c.variations);
    for (const char *move : {"Walk", "Run", "Idle"}) {
      const AssetIds::Entry *e = ManifestEntryOf("Animation", std::string("animal.") + c.kind + move);
      ASSERT_NE(e, nullptr) << move;
      Animation a;
      ASSERT_TRUE(a.load(e->id.toText()));
      EXPECT_EQ(a.bones.count(), mesh.skeleton->bones.count()) << move;
      for (const AnimBone &bone : a.bones) EXPECT_GE(mesh.skeleton->findBoneIndex(bone.name), 0) << bone.name;
      EXPECT_EQ(a.eventOccurs("step", 0, 0.01f), std::string(move) != "Idle") << move;
    }
  }
}

TEST_F(ContentBootFigure, EveryLoadingModelAndPackHasAMeshAndEveryAnimationIdItsMotion) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  EngineLinks links;
  Int models = 0, packs = 0, animations = 0;
  for (const AssetIds::Entry &e : AssetIds::Table) {
    const std::string kind = e.kind, key = e.key;
    if (kind == "Object" && (key.rfind("LoadingModel", 0) == 0 || key.rfind("pack.", 0) == 0)) {
      SCOPED_TRACE(key);
      Object o;
      ASSERT_TRUE(o.load(e.id.toText()));
      ASSERT_TRUE(o.mesh.is());
      const Mesh &mesh = *static_cast<const Mesh *>(o.mesh.get());
      EXPECT_NE(mesh.lod0.parts[0].defaultVariation.material.get(), nullptr);
      if (key[0] == 'L') {
        ++models;
        EXPECT_NE(mesh.skeleton, nullptr);  // the figure
      } else {
        ++packs;
        ASSERT_EQ(mesh.lod0.parts.count(), 1);
        EXPECT_EQ(mesh.lod0.parts[0].render.tris, 12);  // six faces of a box
        EXPECT_NEAR(mesh.extent.ext.x * 2, 0.4f, 1e-5f);
      }
    } else if (kind == "Animation") {
      Animation a;
      ASSERT_TRUE(a.load(e.id.toText())) << key;
      EXPECT_TRUE(a.loops()) << key;
      if (key.rfind("animal.", 0) != 0) {
        EXPECT_FLOAT_EQ(a.duration, Tool::MotionSeconds(Tool::MotionOfKey(key))) << key;
        EXPECT_EQ(a.bones.count(), Int(Tool::FB_COUNT)) << key;
      }
      ++animations;
    }
  }
  EXPECT_EQ(models, 15);
  EXPECT_GT(packs, 0);
  EXPECT_GT(animations, 90);
}

// The ground meshes make their render buffers on the null device.
class ContentBootWorld : public ContentBootFigure {};

// The ground reaches four areas out from the origin on every side: past the neighbours of the
// four central areas that the path rebuild reads, and past the plot's edges.
TEST_F(ContentBootWorld, TheWorldHasItsSettingsAndGroundAreasFourOutFromTheOrigin) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  // As the world opens it: the folder named by the id, its files below it.
  const String folder = AssetIds::World::Tavern.toText() + u"\\";
  ASSERT_TRUE(FExist(AssetIds::World::Tavern.toText()));
  File f;
  ASSERT_TRUE(f.read(folder + u"Settings"));
  UInt version = 99;
  f.getUInt(version);
  EXPECT_EQ(version, 1u);
  f.pos(0);
  {
    // The environment it names is the game's, found from the world's folder; its sun has the
    // drawn disc, without which the sun neither shows nor lights.
    SoftImageLoads soft;
    AreaGraphicsServices.environments = &Environments;
    Game::World::Settings settings;
    ASSERT_TRUE(settings.load(f, folder));
    EXPECT_EQ(settings.areaSize, 32);
    const auto *env = static_cast<const Environment *>(settings.environment.get());
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(settings.environment.id(), AssetIds::Environment::game_world);
    EXPECT_TRUE(env->sun.on);
    ASSERT_TRUE(env->sun.image);
    EXPECT_EQ(env->sun.image.id(), AssetIds::Image::world_sun);
    Image &sun = *env->sun.image;
    ASSERT_TRUE(sun.lockRead());
    EXPECT_EQ(sun.size, VecI(64, 64, 1));
    const Color middle = sun.color(32, 32);
    EXPECT_EQ(middle.a, 255);
    EXPECT_GT(middle.r + middle.g + middle.b, 3 * 230);
    // Round and soft: the glow fades before the border, the corners are clear.
    EXPECT_LT(sun.color(32, 2).a, 40);
    EXPECT_GT(sun.color(32, 20).a, sun.color(32, 10).a);
    for (const VecI2 &corner : {VecI2(0, 0), VecI2(63, 0), VecI2(0, 63), VecI2(63, 63)})
      EXPECT_EQ(sun.color(corner.x, corner.y).a, 0);
    sun.unlock();
    settings.environment.clear();
    AreaGraphicsServices.environments = nullptr;
    Environments.freeAll();
  }
  std::vector<VecI2> cells;
  for (Int z = -4; z < 4; ++z)
    for (Int x = -4; x < 4; ++x) cells.emplace_back(x, z);
  for (const VecI2 &cell : cells) {
    SCOPED_TRACE(Tool::Utf8(Game::World::CellName(cell)));
    File a;
    ASSERT_TRUE(a.read(folder + u"Area/" + Game::World::CellName(cell)));
    Game::Area::Data data(Game::TheWorld);
    ASSERT_TRUE(data.load(a));
    // The ground: a flat box under the cell's square, its top at height 0.
    ASSERT_EQ(data.body.parts.count(), 1);
    ASSERT_EQ(data.body.parts[0].shape.kind, SHAPE_BOX);
    const Box &box = data.body.parts[0].shape.box;
    EXPECT_EQ(box.max.y, 0);
    EXPECT_EQ(box.min.x, Flt(cell.x) * 32);
    EXPECT_EQ(box.max.z, Flt(cell.y + 1) * 32);
    // The ground mesh is held as read while no graphics are linked.
    ASSERT_EQ(data.kept.count(), 1);
    EXPECT_EQ(data.kept[0].kind, Game::Area::Data::KEPT_MESH);
    MeshGroup group;
    File m(data.kept[0].bytes.data(), data.kept[0].bytes.count());
    ASSERT_TRUE(group.load(m, nullptr));
    ASSERT_EQ(group.meshes.count(), 1);
    EXPECT_NEAR(group.extent.ext.x, 16, 1e-4f);
    const Material *ground = group.meshes[0]->lod0.parts[0].defaultVariation.material.get();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(Materials.idOf(ground), AssetIds::Material::world_ground);
  }
  for (const Char *outside : {u"Area/4, 0", u"Area/0, 4", u"Area/-5, -1"}) {
    File none;
    EXPECT_FALSE(none.read(folder + outside)) << Tool::Utf8(outside);
  }
}

TEST(ContentBootScenario, TheSandboxHoldsTheDefaultsAndTheBaseIsEmpty) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  EngineLinks links;
  Tool::ReferenceCaches references(GameManifest());
  const struct {
    UID id;
    const char *name;
    bool filled;
  } cases[] = {{AssetIds::Scenario::Sandbox, "Sandbox", true}, {AssetIds::Scenario::Base, "", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    File f;
    ASSERT_TRUE(f.read(c.id));
    std::unique_ptr<Scenario> s = std::make_unique<Scenario>();
    ASSERT_TRUE(s->load(f, false));
    EXPECT_EQ(Tool::Utf8(s->name), c.name);
    EXPECT_EQ(s->resources.count() > 0, c.filled);
    EXPECT_EQ(s->recipes.count() > 0, c.filled);
    EXPECT_EQ(s->socialGroups.count() > 0, c.filled);
    EXPECT_EQ(s->startingRec.count() > 0, c.filled);
  }
}

// The clips decode on the null device.
class ContentBootMedia : public ContentBootFigure {};

TEST_F(ContentBootMedia, EveryVideoIsASecondOfTheoraAt64By36AndEverySongAMinuteOfMusicOrMore) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  Int videos = 0, songs = 0;
  for (const AssetIds::Entry &e : AssetIds::Table) {
    const std::string kind = e.kind;
    SCOPED_TRACE(kind + "/" + e.key);
    if (kind == "Video") {
      Video video;
      ASSERT_TRUE(video.create(e.id));
      EXPECT_EQ(video.kind, VIDEO_THEORA);
      // The main menu's film is the title scene, large enough to stand beside the buttons.
      const bool title = std::string(e.key) == "Menu";
      EXPECT_EQ(video.width, title ? 320 : 64);
      EXPECT_EQ(video.height, title ? 176 : 36);
      EXPECT_TRUE(video.update(0.95f));
      EXPECT_FALSE(video.update(1.05f));  // the clip has ended
      ++videos;
    } else if (kind == "Song") {
      File f;
      ASSERT_TRUE(f.read(e.id));
      SoundStream sound;
      ASSERT_TRUE(sound.open(f));
      char pcm[256];
      EXPECT_EQ(sound.read(pcm, sizeof pcm), Int(sizeof pcm));
      EXPECT_EQ(sound.info().channels, 2);
      EXPECT_EQ(sound.info().frequency, 48000);
      EXPECT_GE(sound.length(), 60.0f);
      ++songs;
    }
  }
  EXPECT_GT(videos, 3);
  EXPECT_EQ(songs, 5);
}

// The writers, read back through the engine ----------------------------------------------------
TEST(ContentBootWriters, TheFigureSkeletonKeepsItsBonesAndSlots) {
  File f;
  f.writeMem();
  SkelWriter::Write(f, 7, Tool::FigureBones(), Tool::FigureSlotRecords());
  f.pos(0);
  Skeleton s;
  ASSERT_TRUE(s.load(f));
  ASSERT_EQ(s.bones.count(), Int(Tool::FB_COUNT));
  // The names the pose looks for, each bone after its parent.
  for (const char *name : {"Head", "Neck", "Body", "BodyU", "ArmLU", "ArmRU", "ArmLD", "ArmRD", "LegLU", "LegRU",
                           "LegLD", "LegRD", "HandL", "HandR", "FootL0", "FootR0"})
    EXPECT_GE(s.findBoneIndex(name), 0) << name;
  for (Int i = 0; i < s.bones.count(); ++i)
    if (s.bones[i].parent != BoneNone) EXPECT_LT(s.bones[i].parent, i) << s.bones[i].name;
  EXPECT_EQ(s.bones[s.findBoneIndex("LegLD")].parent, s.findBoneIndex("LegLU"));
  ASSERT_EQ(s.slots.count(), 4);
  const std::vector<SkelSlot> written = Tool::FigureSlotRecords();
  for (Int i = 0; i < 4; ++i) {
    EXPECT_STREQ(s.slots[i].name, Tool::FigureSlots[i]);
    EXPECT_EQ(s.slots[i].pos, written[size_t(i)].pos);
  }
  // What the hands hold moves with them.
  EXPECT_EQ(s.slots[1].bone, s.findBoneIndex("HandR"));
  EXPECT_EQ(s.slots[2].bone, s.findBoneIndex("HandL"));
}

TEST(ContentBootWriters, TheCapsuleBodyStandsOnTheOrigin) {
  PhysBody body;
  Tool::MakeFigureBody(body);
  File f;
  f.writeMem();
  ASSERT_TRUE(body.save(f, u""));
  f.pos(0);
  PhysBody back;
  ASSERT_TRUE(back.load(f, u""));
  ASSERT_EQ(back.parts.count(), 1);
  ASSERT_EQ(back.parts[0].shape.kind, SHAPE_CAPSULE);
  EXPECT_EQ(back.parts[0].shape.capsule.pos, Vec(0, 0.65f, 0));
  EXPECT_NEAR(back.box.min.y, 0, 1e-5f);
  EXPECT_NEAR(back.box.max.y, 1.3f, 1e-5f);
  EXPECT_NEAR(back.box.max.x, 0.16f, 1e-5f);
}

TEST(ContentBootWriters, TheBoxFacesOutwardOnEverySide) {
  const MeshBase m = Tool::PlaceholderBoxBase(Box(Vec(-1, 0, -2), Vec(1, 3, 2)));
  ASSERT_EQ(m.vtx.num, 24);
  ASSERT_EQ(m.quad.num, 6);
  // Each face's corners lie on its side of the box, its normal points away from the centre,
  // and it winds as the card does (the card's own test fixes which way is seen).
  for (Int q = 0; q < 6; ++q) {
    const VecI4 i = m.quad.ind[q];
    const Vec n = m.vtx.nrm[i.x], a = m.vtx.pos[i.x], b = m.vtx.pos[i.y], d = m.vtx.pos[i.w];
    EXPECT_GT(Dot(a - Vec(0, 1.5f, 0), n), 0) << q;
    EXPECT_GT(Dot(Cross(b - a, d - a), n), 0) << q;
  }
}

TEST(ContentBootWriters, FurnitureRowsAndTheirFaults) {
  Ko::Test::TempFolder folder("ko_furniture_rows_");
  const std::string file = folder.path("furniture.txt").string();
  std::map<std::string, Tool::FurnitureRowValues> rows;
  std::string error;
  WriteText(file, "stove1={price=260 groups=[Stoves fuelWood]}\n`flower pot`={price=0 groups=[decoration]}\n");
  ASSERT_TRUE(Tool::ReadFurnitureRows(file, rows, error)) << error;
  ASSERT_EQ(rows.size(), size_t(2));
  EXPECT_EQ(rows["stove1"].price, 260);
  EXPECT_EQ(rows["stove1"].groupsText(), "Stoves,fuelWood");
  EXPECT_EQ(rows["flower pot"].groupsText(), "decoration");
  const struct {
    const char *text, *fault;
  } bad[] = {
      {"a={price=1 groups=[x]}\na={price=2 groups=[y]}\n", "a is listed twice"},
      {"a={groups=[x]}\n", "a: no price"},
      {"a={price=-4 groups=[x]}\n", "a: the price \"-4\""},
      {"a={price=12.5 groups=[x]}\n", "a: the price \"12.5\""},
      {"a={price=10}\n", "a: no groups"},
      {"a={price=10 groups=[`x,y`]}\n", "a: the group \"x,y\""},
      {"a={price=10 groups=[x] colour=red}\n", "a: no field \"colour\""},
  };
  for (const auto &c : bad) {
    WriteText(file, c.text);
    EXPECT_FALSE(Tool::ReadFurnitureRows(file, rows, error)) << c.text;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
}

TEST(ContentBootWriters, TheToolRefusesFurnitureWithoutARowAndRowsWithoutFurniture) {
  const std::string manifest = "Image={\n\tobject.stove1=derive\n\tobject.oven=derive\n}\n"
                               "Object={\n\tfurniture.stove1=derive\n\tfurniture.oven=derive\n}\n";
  const struct {
    const char *table, *fault;
  } cases[] = {
      {nullptr, "tables/furniture.txt is missing"},
      {"other={price=5 groups=[x]}\n", "the manifest has no Object furniture.other"},
      {"oven={price=5 groups=[Ovens]}\n", "has no row stove1"},
  };
  for (const auto &c : cases) {
    ContentFolder folder;
    folder.write("manifest/a.txt", manifest);
    if (c.table) folder.write("tables/furniture.txt", c.table);
    const ToolRun run = folder.build();
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find(c.fault), std::string::npos) << run.err;
  }
  ContentFolder good;
  good.write("manifest/a.txt", manifest);
  good.write("tables/furniture.txt", "stove1={price=260 groups=[Stoves fuelWood]}\noven={price=5 groups=[Ovens]}\n");
  EXPECT_EQ(good.build().status, 0);
  EXPECT_EQ(good.verify().status, 0);
}

TEST(ContentBootWriters, MeshLooksAndTheirFaults) {
  const std::string manifest = "Mesh={\n\tthing=derive\n}\nSkeleton={\n\tbones=derive\n}\nMaterial={\n\tpaint=derive\n}\n";
  const struct {
    const char *line, *fault;  // null: builds
  } cases[] = {
      {"Mesh thing look=box size=1,2,3", nullptr},
      {"Mesh thing look=figure skeleton=bones", nullptr},
      {"Mesh thing look=card", nullptr},
      {"Mesh thing look=box", "a box needs its size"},
      {"Mesh thing look=box size=1,0,3", "a box side outside 0 to 100"},
      {"Mesh thing look=figure", "the figure needs its skeleton"},
      {"Mesh thing look=figure skeleton=ribs", "the manifest has no Skeleton/ribs"},
      {"Mesh thing look=ball", "\"ball\" is none of card, box, figure"},
      {"Mesh thing size=1,1,1", "size goes with the box or figure look"},
      {"Mesh thing look=box size=1,2,3 material=paint", nullptr},
      {"Mesh thing material=paint", nullptr},  // a card in that paint
      {"Mesh thing look=figure skeleton=bones material=varnish", "the manifest has no Material/varnish"},
      {"Material paint color=0.2,0.4,0.6", nullptr},
      {"Material paint color=0.2,1.5,0", "color: a channel outside 0 to 1"},
      {"Material paint color=0.2,0.4", "color"},
  };
  for (const auto &c : cases) {
    ContentFolder folder;
    folder.write("manifest/a.txt", manifest);
    folder.write("assets/a.txt", std::string(c.line) + "\n");
    const ToolRun run = folder.build();
    if (!c.fault) {
      EXPECT_EQ(run.status, 0) << c.line << ": " << run.err;
      EXPECT_EQ(folder.verify().status, 0) << c.line;
    } else {
      EXPECT_NE(run.status, 0) << c.line;
      EXPECT_NE(run.err.find(c.fault), std::string::npos) << run.err;
    }
  }
}
}  // namespace
}  // namespace Ko::ContentTest
