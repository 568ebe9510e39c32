// The pictures and looks of the archive the build wrote: every icon a picture of its own, every
// furniture piece a mesh of its table size with materials, the building parts with their
// openings, every skin piece's states apart, and the contact sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "content_fixtures.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/skeleton.h"
#include "engine/io/file.h"
#include "engine/math/mesh_link.h"
#include "engine/math/physics_link.h"
#include "engine/physics/phys_body.h"
#include "engine/world/object.h"
#include "game/characters/social_group.h"
#include "game/content/tables/furniture_table.h"
#include "tools/kocontent/boot_kinds.h"
#include "tools/kocontent/content_build.h"
#include "tools/kocontent/images.h"
#include "tools/kocontent/null_device.h"
#include "tools/kocontent/references.h"
#include "tools/kocontent/skin_art.h"
#include "tools/lib/furniture_rows.h"
#include "tools/lib/utf8_text.h"

namespace Ko::ContentTest {
namespace {
std::string Source() { return std::string(KO_SOURCE_DIR) + "/content"; }

const AssetIds::Entry *ManifestEntryOf(const char *kind, const std::string &key) {
  for (const AssetIds::Entry &e : AssetIds::Table)
    if (std::string(e.kind) == kind && e.key == key) return &e;
  return nullptr;
}

// The bytes of the archive's entry of that id.
std::string EntryBytes(const UID &id) {
  File f;
  if (!f.read(id.toText())) return std::string();
  std::string out(size_t(f.size()), '\0');
  if (!out.empty()) f.get(out.data(), Long(out.size()));
  return out;
}

// Pixels two pictures of one size disagree on: a channel apart by more than 24 of 255.
double DifferentShare(const Tool::Canvas &a, const Tool::Canvas &b) {
  if (a.w != b.w || a.h != b.h) return 1;
  size_t differ = 0;
  for (size_t i = 0; i < a.px.size(); i += 4) {
    bool apart = false;
    for (int k = 0; k < 4; ++k) apart = apart || std::abs(int(a.px[i + size_t(k)]) - int(b.px[i + size_t(k)])) > 24;
    differ += apart;
  }
  return double(differ) / double(a.px.size() / 4);
}

// The share of pixels that are not the picture's most common colour.
double OffMainColour(const Tool::Canvas &c) {
  std::map<std::uint32_t, size_t> counts;
  for (size_t i = 0; i < c.px.size(); i += 4)
    ++counts[std::uint32_t(c.px[i]) | std::uint32_t(c.px[i + 1]) << 8 | std::uint32_t(c.px[i + 2]) << 16 |
             std::uint32_t(c.px[i + 3]) << 24];
  size_t most = 0;
  for (const auto &[colour, n] : counts) most = std::max(most, n);
  return 1 - double(most) / double(c.px.size() / 4);
}

struct Icon {
  std::string key;
  UID id;
  Tool::Canvas picture;
};

TEST(LegibleIcons, EveryIconIsAPictureOfItsOwn) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  Tool::Build b;
  std::string error;
  ASSERT_TRUE(Tool::ReadContent(Source(), b, error)) << error;
  // The icon dictionary of a new game, and the furniture's icons it adds once the catalogue is
  // built; each picture once, however many keys name it.
  std::vector<Icon> icons;
  std::set<std::string> seen;
  auto add = [&](const std::string &key, const UID &id) {
    if (!seen.insert(Tool::Utf8(id.toText())).second) return;
    icons.push_back({key, id, Tool::Canvas()});
  };
  {
    Tool::ReferenceCaches references(b.manifest);
    for (const Tool::DictionaryIcon &i : Tool::IconDictionary()) add(i.key, i.image);
  }
  ASSERT_GT(icons.size(), size_t(300));
  for (Int i = 0; i < FurnitureTableCount; ++i) {
    const AssetIds::Entry *e = ManifestEntryOf("Image", std::string("object.") + FurnitureTable[i].key);
    ASSERT_NE(e, nullptr) << FurnitureTable[i].key;
    add(e->key, e->id);
  }
  for (Icon &icon : icons) {
    SCOPED_TRACE(icon.key);
    ASSERT_TRUE(Tool::CanvasOfImageFile(EntryBytes(icon.id), icon.picture));
    EXPECT_EQ(icon.picture.w, icon.picture.h);
    EXPECT_GE(icon.picture.w, 64);
    EXPECT_GT(OffMainColour(icon.picture), 0.2) << "a picture of little more than one colour";
  }
  // Every two pictures apart in at least a tenth of their pixels.
  size_t close = 0;
  for (size_t i = 0; i < icons.size(); ++i)
    for (size_t j = i + 1; j < icons.size(); ++j) {
      const double share = DifferentShare(icons[i].picture, icons[j].picture);
      if (share < 0.1 && ++close <= 20) ADD_FAILURE() << icons[i].key << " and " << icons[j].key << " differ in " << share * 100 << " % of their pixels";
    }
  EXPECT_EQ(close, size_t(0));
}

// The meshes and bodies Objects name are the engine's own while it lives.
// While it lives, skeletons load from the archive and go with it.
struct SkeletonAnswers {
  ~SkeletonAnswers() {
    Meshes.freeAll();
    Skeletons.freeAll();
  }
};

struct EngineMeshes {
  _Cache *const meshes = MeshAssetServices.meshes, *const bodies = PhysBodyServices.bodies;
  Tool::NullDevice null;
  SoftImageLoads soft;
  EngineMeshes() {
    MeshAssetServices.meshes = &Meshes;
    PhysBodyServices.bodies = &PhysBodies;
  }
  ~EngineMeshes() {
    Objects.freeAll();
    Meshes.freeAll();
    PhysBodies.freeAll();
    MeshAssetServices.meshes = meshes;
    PhysBodyServices.bodies = bodies;
  }
};

bool PartsPainted(const Mesh &mesh) {
  for (const MeshPart &p : mesh.lod0.parts)
    if (!p.defaultVariation.material.is()) return false;
  return mesh.lod0.parts.count() > 0;
}

TEST(LegibleFurniture, EveryTemplateHasAMeshOfItsSizeInItsMaterials) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  EngineMeshes links;
  std::map<std::string, Tool::FurnitureRowValues> rows;
  std::string error;
  ASSERT_TRUE(Tool::ReadFurnitureRows(Source() + "/tables/furniture.txt", rows, error)) << error;
  std::set<std::string> looks;
  for (Int i = 0; i < FurnitureTableCount; ++i) {
    const std::string key = FurnitureTable[i].key;
    SCOPED_TRACE(key);
    const Tool::FurnitureRowValues &row = rows[key];
    ASSERT_EQ(row.size.size(), size_t(3));
    looks.insert(row.look);
    Object o;
    ASSERT_TRUE(o.load(FurnitureTable[i].object.toText()));
    ASSERT_TRUE(o.mesh.is()) << "no look mesh";
    const Mesh &mesh = *static_cast<const Mesh *>(o.mesh.get());
    const Box box(mesh.extent);
    const Vec size = box.max - box.min, want(row.size[0], row.size[1], row.size[2]);
    EXPECT_NEAR(size.x, want.x, want.x * 0.05f) << "width";
    EXPECT_NEAR(size.y, want.y, want.y * 0.05f) << "height";
    EXPECT_NEAR(size.z, want.z, want.z * 0.05f) << "depth";
    EXPECT_NEAR(box.min.y, 0, 0.01f) << "it stands on the floor";
    EXPECT_TRUE(PartsPainted(mesh));
  }
  // Not one box for all: the pieces come in looks of their own kinds.
  EXPECT_GT(looks.size(), size_t(60));
}

// A point of the x-y plane covered by a triangle of the part (seen along z).
bool Covers(const MeshPart &p, float x, float y) {
  const MeshBase &m = p.base;
  for (Int t = 0; t < m.tri.num; ++t) {
    const Vec a = m.vtx.pos[m.tri.ind[t].x], b = m.vtx.pos[m.tri.ind[t].y], c = m.vtx.pos[m.tri.ind[t].z];
    const float d = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::fabs(d) < 1e-9f) continue;
    const float u = ((b.x - x) * (c.y - y) - (c.x - x) * (b.y - y)) / d, v = ((c.x - x) * (a.y - y) - (a.x - x) * (c.y - y)) / d;
    if (u >= 0 && v >= 0 && u + v <= 1) return true;
  }
  return false;
}

TEST(LegibleBuilding, EveryPartDrawsAndTheWallFacesOpenWhereDoorsAndWindowsGo) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  EngineMeshes links;
  namespace O = AssetIds::Object;
  for (const UID &id : {O::building_floorTile, O::building_ceiling, O::building_wall, O::building_doorFrame,
                        O::building_pillar, O::building_door0, O::building_door22, O::building_window0,
                        O::building_window5, O::painting_default, O::painting_brick3, O::stairs_model0,
                        O::building_wallConstruction, O::building_buildMarker}) {
    Object o;
    ASSERT_TRUE(o.load(id.toText())) << Tool::Utf8(id.toHex());
    ASSERT_TRUE(o.mesh.is()) << Tool::Utf8(id.toHex());
    EXPECT_TRUE(PartsPainted(*static_cast<const Mesh *>(o.mesh.get()))) << Tool::Utf8(id.toHex());
  }
  // A door swings only with a body.
  Object door;
  ASSERT_TRUE(door.load(O::building_door3.toText()));
  EXPECT_TRUE(door.physBody.is());

  // The painted side: its whole face covers the door's and the window's places, the faces for
  // those kinds of wall leave them open, and every face covers the wall beside the openings.
  Object side;
  ASSERT_TRUE(side.load(O::painting_plaster3.toText()));
  const Mesh &mesh = *static_cast<const Mesh *>(side.mesh.get());
  std::map<UInt, const MeshPart *> byMask;
  for (const MeshPart &p : mesh.lod0.parts) byMask[p.drawMask] = &p;
  for (UInt mask : {1u, 2u, 4u, 8u, 16u}) ASSERT_TRUE(byMask.count(mask)) << mask;
  const float doorAt[2] = {0, 0.9f}, windowAt[2] = {0, 1.2f}, beside[2] = {0.8f, 1.2f}, foot[2] = {0.8f, 0.1f};
  EXPECT_TRUE(Covers(*byMask[1], doorAt[0], doorAt[1]));
  EXPECT_TRUE(Covers(*byMask[1], windowAt[0], windowAt[1]));
  EXPECT_FALSE(Covers(*byMask[4], doorAt[0], doorAt[1]));
  EXPECT_FALSE(Covers(*byMask[8], doorAt[0], 0.1f));
  EXPECT_FALSE(Covers(*byMask[16], windowAt[0], windowAt[1]));
  EXPECT_TRUE(Covers(*byMask[16], doorAt[0], 0.4f));  // under the window's sill
  for (UInt mask : {1u, 4u, 16u}) EXPECT_TRUE(Covers(*byMask[mask], beside[0], beside[1])) << mask;
  for (UInt mask : {2u, 8u}) {
    EXPECT_TRUE(Covers(*byMask[mask], foot[0], foot[1])) << mask;
    EXPECT_FALSE(Covers(*byMask[mask], beside[0], beside[1])) << mask;
  }
}

// The material of a mesh part's variation (its default one for a part without variations).
UID PartMaterial(const MeshPart &p, Int variation) {
  const CacheRef<Material> &m = variation < p.variations.count() ? p.variations[variation].material : p.defaultVariation.material;
  return m.is() ? m.id() : UID();
}

TEST(LegibleFigures, WorkersAndGuestsWearTheClothesOfTheirProfessionAndGroup) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  EngineMeshes links;
  SkeletonAnswers skeletons;
  // The body: a part of hair for each age, a head in the face of its variant, skins by variation.
  {
    Object body;
    ASSERT_TRUE(body.load(AssetIds::Object::guest_maleBody.toText()));
    ASSERT_TRUE(body.mesh.is());
    const Mesh &mesh = *static_cast<const Mesh *>(body.mesh.get());
    std::set<UInt> masks;
    std::set<std::string> skins;
    for (const MeshPart &p : mesh.lod0.parts) {
      masks.insert(p.drawMask);
      EXPECT_GE(p.variations.count(), 7);
    }
    for (UInt mask : {2u, 4u, 8u, ~0u}) EXPECT_TRUE(masks.count(mask)) << mask;
    for (Int v = 0; v < 7; ++v) skins.insert(Tool::Utf8(PartMaterial(mesh.lod0.parts[0], v).toText()));
    EXPECT_GE(skins.size(), size_t(6));
    EXPECT_TRUE(mesh.skeleton);
  }
  // Each profession's clothes in colours of their own.
  std::set<std::string> professions;
  namespace O = AssetIds::Object;
  for (const UID &id : {O::profession_outfit_innkeeper, O::profession_outfit_laborer1, O::profession_outfit_waiter1,
                        O::profession_outfit_cook1, O::profession_outfit_guard1, O::profession_outfit_croupier1}) {
    Object o;
    ASSERT_TRUE(o.load(id.toText()));
    ASSERT_TRUE(o.mesh.is()) << Tool::Utf8(id.toHex());
    professions.insert(Tool::Utf8(PartMaterial(static_cast<const Mesh *>(o.mesh.get())->lod0.parts[0], 0).toText()));
  }
  EXPECT_EQ(professions.size(), size_t(6));
  // Every guest group's outfits name a look with a mesh, in as many variants as the outfit draws
  // from, and the ordinary groups are told apart by their clothes.
  Map<String, SocialGroup> groups;
  createSocialGroups(groups);
  std::set<std::string> looks;
  for (Int i = 0; i < groups.count(); ++i)
    for (const Memc<Outfit> *side : {&groups[i].maleOutfits, &groups[i].femaleOutfits})
      for (const Outfit &outfit : *side) {
        SCOPED_TRACE(Tool::Utf8(groups[i].key));
        ASSERT_TRUE(outfit.meshId.valid());
        Object o;
        ASSERT_TRUE(o.load(outfit.meshId.toText()));
        ASSERT_TRUE(o.mesh.is());
        const MeshPart &main = static_cast<const Mesh *>(o.mesh.get())->lod0.parts[0];
        EXPECT_GE(std::max<Int>(main.variations.count(), 1), outfit.layer);
        const std::string key = Tool::Utf8(groups[i].key);
        for (const char *ordinary : {"Distressed", "Townfolks", "Travelers", "Nobles", "Outlaws"})
          if (key == ordinary) looks.insert(Tool::Utf8(PartMaterial(main, 0).toText()));
      }
  EXPECT_GE(looks.size(), size_t(10));  // five groups, men and women apart
}

TEST(LegibleSkin, EachStateDiffersFromTheOthers) {
  Tool::Build b;
  std::string error;
  ASSERT_TRUE(Tool::ReadContent(Source(), b, error)) << error;
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  std::map<std::string, std::vector<std::pair<std::string, Tool::Canvas>>> families;
  for (const Tool::SkinPiece &piece : Tool::SkinPieces(b)) {
    const AssetIds::Entry *e = ManifestEntryOf(piece.kind.c_str(), piece.key);
    ASSERT_NE(e, nullptr) << piece.key;
    const std::string bytes = EntryBytes(e->id);
    Tool::Canvas c;
    ASSERT_TRUE(piece.kind == "Image" ? Tool::CanvasOfImageFile(bytes, c) : Tool::CanvasOfPanelImageFile(bytes, c))
        << piece.key;
    EXPECT_GT(OffMainColour(c), 0.2) << piece.key;
    families[piece.kind + " " + piece.family].push_back({piece.state, c});
  }
  ASSERT_GT(families.size(), size_t(100));
  size_t withStates = 0;
  for (const auto &[family, states] : families) {
    withStates += states.size() > 1;
    for (size_t i = 0; i < states.size(); ++i)
      for (size_t j = i + 1; j < states.size(); ++j)
        EXPECT_GE(DifferentShare(states[i].second, states[j].second), 0.05)
            << family << ": " << states[i].first << " and " << states[j].first;
  }
  EXPECT_GT(withStates, size_t(90));
}

TEST(LegibleSheets, EachSheetIsAPictureOfItsPieces) {
  Ko::Test::TempFolder out("ko_sheets_");
  for (const char *which : {"icons", "furniture", "skin"}) {
    const std::string png = out.path(std::string(which) + ".png").string();
    const ToolRun run = RunTool({"--sheet", which, png, Source()});
    ASSERT_EQ(run.status, 0) << which << ": " << run.err;
    Tool::Canvas sheet;
    std::string reason;
    ASSERT_TRUE(Tool::ReadPng(png, sheet, reason)) << reason;
    EXPECT_GT(sheet.w, 1000) << which;
    EXPECT_GT(sheet.h, 1000) << which;
    EXPECT_GT(OffMainColour(sheet), 0.3) << which;
  }
  const ToolRun wrong = RunTool({"--sheet", "sounds", out.path("x.png").string(), Source()});
  EXPECT_NE(wrong.status, 0);
  EXPECT_NE(wrong.err.find("icons, furniture or skin"), std::string::npos) << wrong.err;
}
}  // namespace
}  // namespace Ko::ContentTest
