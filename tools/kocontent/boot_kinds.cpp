/*
 * Makes the stored bytes of skeletons, animations, physical bodies, scenarios, worlds, videos and
 * simple meshes, and proves them by loading them again with the engine's own readers. A writer
 * builds the engine object from the manifest entry and its description and saves it to a memory
 * file. Results that several entries can share are kept in the build's `made` map, under a text
 * naming what they were made from; an empty string there means not made yet. Some engine globals
 * are borrowed while an object lives and given back by a destructor, so the order in which locals
 * are declared matters throughout.
 */
#include "tools/kocontent/boot_kinds.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/graphics/animation.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/skeleton.h"
#include "engine/graphics/vertex_formats.h"
#include "engine/io/file.h"
#include "engine/physics/phys_body.h"
#include "engine/video/video.h"
#include "engine/world/area_data.h"
#include "engine/world/world.h"
#include "game/characters/social_group.h"
#include "game/content/catalogues.h"
#include "game/content/scenario.h"
#include "game/base/game_hooks.h"
#include "game/base/save_game.h"
#include "tools/kocontent/animals.h"
#include "tools/kocontent/images.h"
#include "tools/kocontent/motions.h"
#include "tools/kocontent/null_device.h"
#include "tools/kocontent/world_map.h"
#include "tools/lib/furniture_rows.h"
#include "tools/lib/placeholder_figure.h"
#include "tools/lib/placeholder_furniture.h"
#include "tools/lib/furniture_points.h"
#include "tools/lib/utf8_text.h"
#include "tools/writers/anim_writer.h"
#include "tools/writers/skel_writer.h"
#include "tools/writers/theora_writer.h"

namespace Ko::Tool {
namespace {
namespace fs = std::filesystem;

// The id of the entry of that kind a description field names by key.
bool NamedId(const Build &b, const ManifestEntry &e, const Described &d, const char *field, const char *kind,
             UID &id, std::string &error) {
  // The field must be present, since its pointer is followed unchecked; callers test that first
  // and decide for themselves what an absent field means.
  std::string key;
  if (!FieldText(*d.file, *d.line, *d.field(field), key, error)) return false;
  const ManifestEntry *found = b.find(kind, key);
  if (!found) {
    error = b.where(e) + "the manifest has no " + kind + "/" + key;
    return false;
  }
  id = found->id;
  return true;
}

// How many SkeletonBodyAnswers are alive. Only the one that finds 0 swaps the engine's loaders,
// and only it puts them back.
int answerDepth = 0;
}  // namespace

// An absent field is no error: the result is true with an invalid id, and callers ask id.valid().
// False is kept for a field that does not read or names no Material.
bool DescribedMaterial(Build &b, const ManifestEntry &e, const char *field, UID &id, std::string &error) {
  id = UID();
  const Described d = b.descriptionOf(e);
  if (!d.field(field)) return true;
  return NamedId(b, e, d, field, "Material", id, error);
}

void GiveMaterial(Mesh &mesh, const UID &material) {
  if (!material.valid()) return;
  // Each level of detail has parts of its own, so all are walked; otherwise the distant levels
  // would keep their old material.
  for (Int l = 0; l < mesh.lodCount(); ++l)
    for (MeshPart &p : mesh.lod(l).parts) p.defaultVariation.material.set(material, nullptr);
}

// While this lives, loading a skeleton or body by id succeeds without reading anything, so a mesh
// or an object can refer to one that exists only as a manifest entry. Objects may nest: the inner
// ones see a depth above 0 and change nothing.
SkeletonBodyAnswers::SkeletonBodyAnswers() : bodyLink_(PhysBodyServices.bodies), outer_(answerDepth++ == 0) {
  if (!outer_) return;
  Skeletons.setLoadUser([](Skeleton &, const String &, void *) -> Bool { return true; }, nullptr);
  PhysBodies.setLoadUser([](PhysBody &, const String &, void *) -> Bool { return true; }, nullptr);
  PhysBodyServices.bodies = &PhysBodies;
}

// The emptied caches matter as much as the restored loaders. An entry answered without loading is
// blank, and if it stayed, a later real request for the same id would get the blank one.
SkeletonBodyAnswers::~SkeletonBodyAnswers() {
  --answerDepth;
  if (!outer_) return;
  PhysBodies.lock();
  PhysBodies.freeAll();
  PhysBodies.unlock();
  PhysBodies.setLoadUser([](PhysBody &body, const String &name, void *) { return body.load(name); }, nullptr);
  // Put back only after the bodies have been freed through the link set in the constructor.
  PhysBodyServices.bodies = bodyLink_;
  Skeletons.lock();
  Skeletons.freeAll();
  Skeletons.unlock();
  Skeletons.setLoadUser([](Skeleton &s, const String &name, void *) { return s.load(name); }, nullptr);
}

// `bytes` is written only on success. WriteLookedMesh relies on that: it passes its place in
// `made` and takes an empty string as failure.
bool StoreMesh(const Build &b, const ManifestEntry &e, const Mesh &mesh, std::string &bytes, std::string &error) {
  File f;
  f.writeMem();
  f.put("MESH", 4);
  if (!mesh.saveData(f)) {
    error = b.where(e) + "the mesh could not be stored";
    return false;
  }
  bytes = FileBytes(f);
  return true;
}

// Skeletons -------------------------------------------------------------------------------------

bool WriteSkeleton(Build &b, const ManifestEntry &e, std::string &payload, std::string &error) {
  // A furniture piece's skeleton carries the points its groups are used at; every other one is
  // the figure's.
  const std::string key = FurnitureKeyOf(e.key);
  if (!key.empty()) {
    const FurnitureRowValues *row = nullptr;
    if (!FurnitureRowOf(b, e, key, row, error)) return false;
    // The table may leave the size out, but the points and the bones are worked out from it, so a
    // skeleton cannot do without.
    if (row->size.size() != 3) {
      error = b.where(e) + "the furniture table's row " + key + " gives no size";
      return false;
    }
    const auto slots = FurniturePointRecords(row->groups, row->look, row->size[0], row->size[1], row->size[2]);
    // The text has to hold whatever changes the bytes: the height, from which the bones are made,
    // and each slot's name, place and direction. Two pieces that agree in these share one skeleton
    // even if their width differs.
    std::string made_as = "Skeleton furniture " + std::to_string(row->size[1]);
    for (const SkelSlot &s : slots)
      made_as += std::string(" ") + s.name + " " + std::to_string(s.pos.x) + "," + std::to_string(s.pos.y) + "," +
                 std::to_string(s.pos.z) + "," + std::to_string(s.dir.x) + "," + std::to_string(s.dir.z);
    std::string &made = b.made[made_as];
    if (made.empty()) {
      File f;
      f.writeMem();
      SkelWriter::Write(f, 7, FurnitureBones(row->size[1]), slots);
      made = FileBytes(f);
    }
    payload = made;
    return true;
  }
  // Asked before the figure, because the figure is the answer for every key that nobody else
  // claims.
  bool animal = false;
  WriteAnimalSkeleton(e, payload, animal);
  if (animal) return true;
  std::string &made = b.made["Skeleton figure"];
  if (made.empty()) {
    File f;
    f.writeMem();
    SkelWriter::Write(f, 7, FigureBones(), FigureSlotRecords());
    made = FileBytes(f);
  }
  payload = made;
  return true;
}

// Three things are refused: bytes the loader rejects, a skeleton without bones, and anything left
// over after the skeleton's end.
bool ReadSkeleton(const std::string &payload, std::string &reason) {
  File f(payload.data(), Int(payload.size()));
  Skeleton s;
  if (!s.load(f) || !s.bones.count()) {
    reason = "the skeleton reader refuses it";
    return false;
  }
  return NothingFollows(f, "skeleton", reason);
}

// Animations ------------------------------------------------------------------------------------
// The figure's motion its key names; the archive stores each motion once.
bool WriteAnimation(Build &b, const ManifestEntry &e, std::string &payload, std::string &) {
  {
    // An animal's moves are written straight to the payload and not kept in `made`, since each key
    // has its own motion.
    Animation a;
    if (MakeAnimalMotion(e.key, a)) {
      File f;
      f.writeMem();
      AnimWriter::Write(f, 10, a);
      payload = FileBytes(f);
      return true;
    }
  }
  const Motion motion = MotionOfKey(e.key);
  // Stored by the motion's number and not by the key, so keys that mean the same motion share one
  // set of bytes.
  std::string &made = b.made["Animation motion " + std::to_string(int(motion))];
  if (made.empty()) {
    Animation a;
    MakeMotion(motion, a);
    File f;
    f.writeMem();
    AnimWriter::Write(f, 10, a);
    made = FileBytes(f);
  }
  payload = made;
  return true;
}

// An animation that loads but has no length or moves no bones is refused as well, since it would
// play nothing.
bool ReadAnimation(const std::string &payload, std::string &reason) {
  File f(payload.data(), Int(payload.size()));
  Animation a;
  if (!a.load(f) || a.duration <= 0 || !a.bones.count()) {
    reason = "the animation reader refuses it";
    return false;
  }
  return NothingFollows(f, "animation", reason);
}

// Physical bodies -------------------------------------------------------------------------------
bool WritePhysBody(Build &b, const ManifestEntry &e, std::string &payload, std::string &error) {
  // A described size is a box standing on the origin; the goods' packs lie as their 0.4 box;
  // every other body is the figure's capsule.
  const Described d = b.descriptionOf(e);
  // The size decides the shape. One in the description comes first, then the furniture table's; if
  // neither gives one, the key chooses between the pack's box and the figure's capsule.
  std::vector<float> size;
  if (const DescField *f = d.field("size")) {
    if (!FieldFloats(*d.file, *d.line, *f, size, 3, error)) return false;
    // Written as a negated test so that a value that is not a number is refused too, since it
    // fails both comparisons.
    for (float s : size)
      if (!(s > 0 && s <= 100)) {
        error = b.where(e) + "size: a box side outside 0 to 100";
        return false;
      }
  }
  // A furniture piece's body is the box its mesh fills.
  const std::string furniture = FurnitureKeyOf(e.key);
  if (!furniture.empty() && size.empty()) {
    const FurnitureRowValues *row = nullptr;
    if (!FurnitureRowOf(b, e, furniture, row, error)) return false;
    if (row->size.size() != 3) {
      error = b.where(e) + "the furniture table's row " + furniture + " gives no size";
      return false;
    }
    size = row->size;
  }
  const bool pack = e.key.rfind("pack.", 0) == 0;
  // The name carries the three sides, so every entry with the same box, furniture or not, shares
  // one body.
  std::string &made = b.made[!size.empty() ? "PhysBody box " + std::to_string(size[0]) + " " + std::to_string(size[1]) +
                                                 " " + std::to_string(size[2])
                             : pack        ? "PhysBody pack"
                                           : "PhysBody figure"];
  if (made.empty()) {
    PhysBody body;
    // A size of 1, 0.5, 2 becomes a box from (-0.5, 0, -1) to (0.5, 0.5, 1): centred in x and z,
    // its bottom on the ground.
    if (!size.empty())
      MakeBoxBody(body, Box(Vec(-size[0] / 2, 0, -size[2] / 2), Vec(size[0] / 2, size[1], size[2] / 2)));
    else if (pack)
      MakeBoxBody(body, Box(Vec(-0.2f, 0, -0.2f), Vec(0.2f, 0.4f, 0.2f)));
    else
      MakeFigureBody(body);
    File f;
    f.writeMem();
    // On failure the place in `made` stays empty, so the next entry with this shape tries again
    // instead of getting half a result.
    if (!body.save(f, u"")) {
      error = b.where(e) + "the body could not be stored";
      return false;
    }
    made = FileBytes(f);
  }
  payload = made;
  return true;
}

bool ReadPhysBody(const std::string &payload, std::string &reason) {
  File f(payload.data(), Int(payload.size()));
  PhysBody body;
  if (!body.load(f, u"") || !body.parts.count()) {
    reason = "the body reader refuses it";
    return false;
  }
  return NothingFollows(f, "body", reason);
}

// Scenarios ---------------------------------------------------------------------------------------
namespace {
// The catalogues' builders and the scenario's record rows while it lives; the hooks they filled
// are given back, as the program had them.
struct ScenarioHooks {
  // Member initialisers run before the constructor's body, so these copies hold what the program
  // had before the installs below overwrite it.
  InitSteps steps = initSteps;
  GameStateRows rows = gameStateRows;
  void (*resources)(Scenario &) = ScenarioBuildResources, (*dishes)(Scenario &) = ScenarioBuildDishes,
      (*groups)(Scenario &) = ScenarioBuildSocialGroups, (*icons)(Scenario &) = ScenarioBuildIcons;
  ScenarioHooks() {
    installCatalogueBuilders();
    installSocialGroupHooks();
    installScenarioData();
  }
  // Puts back each of the six globals copied above. A global that a further install changes needs
  // its own copy and its own line here.
  ~ScenarioHooks() {
    initSteps = steps;
    gameStateRows = rows;
    ScenarioBuildResources = resources, ScenarioBuildDishes = dishes;
    ScenarioBuildSocialGroups = groups, ScenarioBuildIcons = icons;
  }
};
}  // namespace

bool WriteScenario(Build &b, const ManifestEntry &e, std::string &payload, std::string &error) {
  // The hooks come first because the builders they install must be in place before the scenario is
  // filled. The scenario is declared last and so destroyed first, while the hooks and the answers
  // still stand.
  ScenarioHooks hooks;
  SkeletonBodyAnswers answers;
  std::unique_ptr<Scenario> s = std::make_unique<Scenario>();
  s->reset();
  // "Base" is stored as reset() leaves it. Every other scenario gets the defaults and its key as
  // its name.
  if (e.key != "Base") {
    s->setDefaults();
    s->name = FromUtf8(e.key);
  }
  // Only the sandbox reads the world map table, and a table that does not read fails the whole
  // entry.
  if (e.key == "Sandbox") {
    WorldMapRows rows;
    std::string reason;
    if (!ReadWorldMap(b.path("tables/world_map.txt"), rows, reason)) {
      error = b.where(e) + reason;
      return false;
    }
    BuildWorldMap(rows, s->localMap);
  }
  File f;
  f.writeMem();
  if (!s->save(f)) {
    error = b.where(e) + "the scenario could not be stored";
    return false;
  }
  payload = FileBytes(f);
  return true;
}

// Builds a default scenario just to read its icon table, giving each icon's key with its image id.
// Icons without a valid image are left out.
std::vector<DictionaryIcon> IconDictionary() {
  ScenarioHooks hooks;
  SkeletonBodyAnswers answers;
  std::unique_ptr<Scenario> s = std::make_unique<Scenario>();
  s->reset();
  s->setDefaults();
  std::vector<DictionaryIcon> out;
  for (Int i = 0; i < s->icons.count(); ++i)
    if (s->icons[i].imageId.valid()) out.push_back({Utf8(s->icons.key(i)), s->icons[i].imageId});
  return out;
}

bool ReadScenario(const std::string &payload, std::string &reason) {
  // Loading needs the same hooks and answers as writing, so that the reader works with the rows
  // the writer had.
  ScenarioHooks hooks;
  SkeletonBodyAnswers answers;
  File f(payload.data(), Int(payload.size()));
  std::unique_ptr<Scenario> s = std::make_unique<Scenario>();
  if (!s->load(f, false)) {
    reason = "the scenario reader refuses it";
    return false;
  }
  return true;
}

// The world -------------------------------------------------------------------------------------
namespace {
// The side of one area. ReadWorld compares the stored Settings with it, so worlds written with
// another size are refused.
constexpr Flt WorldAreaSize = 32;
// The ground reaches well past the plot: the path rebuild reads the neighbours of the four
// central areas, and characters walk in from the plot's edges.
constexpr Int WorldReach = 4;
constexpr Flt GroundDepth = 1;  // a thick slab, so that nothing falling fast passes through it

// Runs from -4 to 3 both ways: 64 areas, covering -128 to 128. The second number of a cell is its
// z, although the field is called y. Writer and reader both walk this list, so they agree on which
// areas a world has.
std::vector<VecI2> WorldAreas() {
  std::vector<VecI2> cells;
  for (Int z = -WorldReach; z < WorldReach; ++z)
    for (Int x = -WorldReach; x < WorldReach; ++x) cells.emplace_back(x, z);
  return cells;
}

// Also the path ReadWorld searches for, so both sides must build it here.
std::string CellPath(const VecI2 &cell) { return "Area/" + Utf8(Game::World::CellName(cell)); }
}  // namespace

// A world is many files: one Settings and one for each cell. On failure the list may already hold
// some of them, so callers must go by the result.
bool WriteWorld(Build &b, const ManifestEntry &e, std::vector<FolderFile> &files, std::string &error) {
  files.clear();
  UID ground;
  if (!DescribedMaterial(b, e, "ground", ground, error)) return false;
  // The environment the game applies when the world is loaded, named by its id text; the cache
  // finds it at the archive's root.
  String environment;
  {
    // The field may be absent; the text then stays as it was declared and is still written,
    // because the reader expects it in its place.
    const Described d = b.descriptionOf(e);
    if (d.field("environment")) {
      UID id;
      if (!NamedId(b, e, d, "environment", "Environment", id, error)) return false;
      environment = id.toText();
    }
  }
  {
    File f;
    f.writeMem();
    // The values are written in the order the Settings loader takes them, with the environment
    // last. Changing the order or a width here breaks that loading.
    f.putUInt(1);
    const Flt size = WorldAreaSize;
    const Int heightmap = 65, path = 32;
    f.put(&size, 4);
    f.put(&heightmap, 4);
    f.put(&path, 4);
    f.putStr32(environment);
    files.push_back({"Settings", FileBytes(f)});
  }
  // Stands before the loop so that it outlives every mesh made in it.
  NullDevice null;
  bool ok = true;
  for (const VecI2 &cell : WorldAreas()) {
    // The cell's square of ground, its top at height 0.
    const Vec lo(Flt(cell.x) * WorldAreaSize, -GroundDepth, Flt(cell.y) * WorldAreaSize);
    // The cell (-1, 2) gives x from -32 to 0, y from -1 to 0 and z from 64 to 96, so neighbouring
    // slabs meet without a gap.
    const Box box(lo, Vec(lo.x + WorldAreaSize, 0, lo.z + WorldAreaSize));
    std::string mesh_bytes;
    {
      MeshGroup group;
      Mesh *mesh = new Mesh;
      group.meshes.New() = mesh;
      // The box must be made before the material is given, since GiveMaterial only reaches parts
      // that exist. The group takes its extent from the finished mesh.
      MakePlaceholderBox(*mesh, box);
      GiveMaterial(*mesh, ground);
      group.extent = mesh->extent;
      File m;
      m.writeMem();
      // A failed save shows only as empty bytes, which the test before pushing the area turns into
      // an error.
      if (group.save(m)) mesh_bytes = FileBytes(m);
    }
    Game::Area::Data data(Game::TheWorld);
    // The ground mesh travels as a finished chunk of bytes inside the area's data, marked as a
    // mesh, and ReadWorld takes it out again and loads it.
    Game::Area::Data::KeptChunk &kept = data.kept.New();
    kept.kind = Game::Area::Data::KEPT_MESH;
    kept.version = 0;
    kept.bytes.setNum(Int(mesh_bytes.size()));
    if (!mesh_bytes.empty()) std::memcpy(kept.bytes.data(), mesh_bytes.data(), mesh_bytes.size());
    // The solid ground is the same box as the visible one, so what stands on it stands at height
    // 0.
    data.body.parts.setNum(1);
    data.body.parts[0].type = PHYS_SHAPE;
    data.body.parts[0].shape = Shape(box);
    data.body.setBox();
    File f;
    f.writeMem();
    if (mesh_bytes.empty() || !data.save(f)) {
      error = b.where(e) + "the area " + CellPath(cell) + " could not be stored";
      ok = false;
      break;
    }
    files.push_back({CellPath(cell), FileBytes(f)});
  }
  return ok;
}

// For callers that want a single payload: a world has none, so the entry fails with a message
// instead of storing something useless. WriteWorld does the work.
bool WriteWorldFile(Build &b, const ManifestEntry &e, std::string &, std::string &error) {
  error = b.where(e) + "a world is written as a folder";
  return false;
}

bool ReadWorldFile(const std::string &, std::string &reason) {
  reason = "a world is read as a folder";
  return false;
}

bool ReadWorld(const std::vector<FolderFile> &files, std::string &reason) {
  // Points into `files`, which stays unchanged during the call.
  const FolderFile *settings = nullptr;
  for (const FolderFile &file : files)
    if (file.path == "Settings") settings = &file;
  if (!settings) {
    reason = "the world has no Settings";
    return false;
  }
  {
    File f(settings->bytes.data(), Int(settings->bytes.size()));
    Game::World::Settings s;
    if (!s.load(f, u"") || s.areaSize != WorldAreaSize) {
      reason = "the world's Settings reader refuses them";
      return false;
    }
  }
  // Every cell of the list must be there. Files beyond these and Settings are not looked at.
  for (const VecI2 &cell : WorldAreas()) {
    const FolderFile *area = nullptr;
    for (const FolderFile &file : files)
      if (file.path == CellPath(cell)) area = &file;
    if (!area) {
      reason = "the world has no " + CellPath(cell);
      return false;
    }
    File f(area->bytes.data(), Int(area->bytes.size()));
    Game::Area::Data data(Game::TheWorld);
    // The writer puts exactly one chunk into an area, so any other number is refused before
    // kept[0] is read below.
    if (!data.load(f) || !data.body.parts.count() || data.kept.count() != 1) {
      reason = "the area reader refuses " + CellPath(cell);
      return false;
    }
    // The ground mesh the tool keeps as bytes, through the mesh group's reader.
    NullDevice null;
    // The inner block ends the group before the null device goes; only the answer is carried out.
    bool read = false;
    {
      MeshGroup group;
      File m(data.kept[0].bytes.data(), data.kept[0].bytes.count());
      read = group.load(m, nullptr) && group.meshes.count() == 1;
    }
    if (!read) {
      reason = "the ground mesh of " + CellPath(cell) + " does not read";
      return false;
    }
  }
  return true;
}

// Videos ------------------------------------------------------------------------------------------
namespace {
constexpr int ClipWidth = 64, ClipHeight = 36, ClipFps = 10;
// The title scene's clip, drawn at a size the decoder's 16-pixel blocks hold whole.
constexpr int TitleWidth = 320, TitleHeight = 176;

// The canvas as a 4:2:0 frame in the full-range BT.601 colours the engine's player decodes.
TheoraWriter::YuvFrame FrameOf(Canvas &c) {
  TheoraWriter::YuvFrame f;
  f.w = c.w, f.h = c.h;
  f.y.resize(size_t(f.w) * f.h);
  f.u.resize(size_t(f.cw()) * f.ch());
  f.v.resize(size_t(f.cw()) * f.ch());
  // Adding a half before cutting to a whole number rounds to the nearest. The limits are needed
  // because pure blue gives 128 + 127.5 for u, just over what a byte holds.
  auto clamp = [](float v) { return uint8_t(std::min(std::max(v + 0.5f, 0.0f), 255.0f)); };
  for (int y = 0; y < f.h; ++y)
    for (int x = 0; x < f.w; ++x) {
      const uint8_t *p = c.at(x, y);
      f.y[size_t(y) * f.w + x] = clamp(0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]);
    }
  for (int y = 0; y < f.ch(); ++y)
    for (int x = 0; x < f.cw(); ++x) {
      float r = 0, g = 0, b = 0;
      // The four pixels under one colour sample: k % 2 steps across and k / 2 down, so k = 3 is
      // the lower right one. At an odd width or height the last column or row is used twice
      // instead of reading past the edge.
      for (int k = 0; k < 4; ++k) {
        const uint8_t *p = c.at(std::min(2 * x + k % 2, f.w - 1), std::min(2 * y + k / 2, f.h - 1));
        r += p[0] / 4.0f, g += p[1] / 4.0f, b += p[2] / 4.0f;
      }
      // The three weights sum to zero in each line, so any grey comes out as 128, which is no
      // colour.
      f.u[size_t(y) * f.cw() + x] = clamp(128 - 0.168736f * r - 0.331264f * g + 0.5f * b);
      f.v[size_t(y) * f.cw() + x] = clamp(128 + 0.5f * r - 0.418688f * g - 0.081312f * b);
    }
  return f;
}
}  // namespace

// One clip under every id until films exist, the archive storing it once; a video described
// with `look=title` holds the title screen's scene instead, for the main menu.
bool WriteVideo(Build &b, const ManifestEntry &e, std::string &payload, std::string &error) {
  const DescField *look = b.descriptionOf(e).field("look");
  // Exactly one value is allowed, so "title" followed by anything else is refused below.
  const bool title = look && look->values.size() == 1 && look->values[0] == "title";
  if (look && !title) {
    error = b.where(e) + "look: a video's look is \"title\"";
    return false;
  }
  std::string &made = b.made[title ? "Video title" : "Video clip"];
  if (made.empty() && title) {
    Canvas scene = DrawTitleScene(TitleWidth, TitleHeight);
    // Ten equal frames at ten a second: one second of a still picture.
    const std::vector<TheoraWriter::YuvFrame> frames(ClipFps, FrameOf(scene));
    const std::vector<uint8_t> clip = TheoraWriter::EncodeTheora(frames, TitleWidth, TitleHeight, 0, 0, ClipFps);
    made.assign(clip.begin(), clip.end());
  } else if (made.empty()) {
    // Coded frames are whole blocks of 16; the picture is their top 36 rows. A dark brown.
    const int coded_h = (ClipHeight + 15) / 16 * 16;
    // The frames are 64 by 48, since (36 + 15) / 16 * 16 is 48, while the encoder is told that 36
    // rows are shown.
    std::vector<TheoraWriter::YuvFrame> frames(ClipFps, TheoraWriter::SolidFrame(ClipWidth, coded_h, 60, 118, 140));
    const std::vector<uint8_t> clip = TheoraWriter::EncodeTheora(frames, ClipWidth, ClipHeight, 0, 0, ClipFps);
    made.assign(clip.begin(), clip.end());
  }
  payload = made;
  // The encoder's failure shows as an empty clip; `made` then stays empty too, and the next video
  // tries again.
  if (payload.empty()) error = b.where(e) + "the clip could not be made";
  return !payload.empty();
}

// Accepts only the two sizes WriteVideo makes, so a new clip size must be added here as well. The
// inner block closes the video before the null device goes.
bool ReadVideo(const std::string &payload, std::string &reason) {
  NullDevice null;
  bool ok = false;
  {
    File f(payload.data(), Int(payload.size()));
    Video video;
    ok = video.create(f) && ((video.width == ClipWidth && video.height == ClipHeight) ||
                             (video.width == TitleWidth && video.height == TitleHeight));
  }
  if (!ok) reason = "the video reader refuses it";
  return ok;
}

// Meshes of other looks ---------------------------------------------------------------------------
bool WriteLookedMesh(Build &b, const ManifestEntry &e, std::string &payload, std::string &error, bool &handled) {
  // Stays false for a card and for a mesh without a look, which the caller then makes itself.
  // False from the function means an error.
  handled = false;
  const Described d = b.descriptionOf(e);
  const DescField *look = d.field("look");
  // Without a look these fields would have no effect, so they are refused instead of silently
  // passed over.
  for (const char *other : {"size", "skeleton"})
    if (d.field(other) && !look) {
      error = b.where(e) + other + " goes with the box or figure look";
      return false;
    }
  if (!look) return true;
  std::string kind;
  if (!FieldText(*d.file, *d.line, *look, kind, error)) return false;
  if (kind == "card") {
    if (d.field("size") || d.field("skeleton")) {
      error = b.where(e) + "the card look takes no size or skeleton";
      return false;
    }
    return true;
  }
  // An animal's look is an error here as well, so WriteAnimalMesh has to be asked first.
  if (kind != "box" && kind != "figure") {
    error = b.where(e) + "look: \"" + kind + "\" is none of card, box, figure";
    return false;
  }
  handled = true;
  Box box = FigureBox();
  UID skeleton, material;
  if (!DescribedMaterial(b, e, "material", material, error)) return false;
  std::string made_as = "Mesh figure";
  if (kind == "box") {
    if (d.field("skeleton")) {
      error = b.where(e) + "a box has no skeleton";
      return false;
    }
    std::vector<float> size;
    if (!d.field("size")) {
      error = b.where(e) + "a box needs its size";
      return false;
    }
    if (!FieldFloats(*d.file, *d.line, *d.field("size"), size, 3, error)) return false;
    for (float s : size)
      if (!(s > 0 && s <= 100)) {
        error = b.where(e) + "size: a box side outside 0 to 100";
        return false;
      }
    box = Box(Vec(-size[0] / 2, 0, -size[2] / 2), Vec(size[0] / 2, size[1], size[2] / 2));
    made_as = "Mesh box " + std::to_string(size[0]) + " " + std::to_string(size[1]) + " " + std::to_string(size[2]);
  } else {
    if (d.field("size")) {
      error = b.where(e) + "the figure has its own size";
      return false;
    }
    if (!d.field("skeleton")) {
      error = b.where(e) + "the figure needs its skeleton";
      return false;
    }
    if (!NamedId(b, e, d, "skeleton", "Skeleton", skeleton, error)) return false;
    // The mesh stores which skeleton it refers to, so the id is part of the name; figures on
    // different skeletons must not share bytes. The material is added below for the same reason.
    made_as += " " + Utf8(skeleton.toText());
  }
  if (material.valid()) made_as += " material " + Utf8(material.toText());
  std::string &made = b.made[made_as];
  if (made.empty()) {
    NullDevice null;
    SkeletonBodyAnswers answers;
    Mesh mesh;
    MakePlaceholderBox(mesh, box);
    GiveMaterial(mesh, material);
    // The answers above let this succeed for a skeleton that is only listed in the manifest. A box
    // has no valid id and skips it.
    Skeleton *s = skeleton.valid() ? Skeletons.acquire(skeleton, nullptr, false) : nullptr;
    if (skeleton.valid() && !s) {
      error = b.where(e) + "the skeleton cannot be referred to";
    } else {
      if (s) mesh.setSkeleton(s, false);
      // The result is not tested here: on failure `made` stays empty and the error is set, and the
      // check after mesh.del() returns false for both branches.
      StoreMesh(b, e, mesh, made, error);
    }
    mesh.del();
    if (made.empty()) return false;
  }
  payload = made;
  return true;
}

// Furniture ---------------------------------------------------------------------------------------
bool FurnitureRowOf(Build &b, const ManifestEntry &e, const std::string &key, const FurnitureRowValues *&row,
                    std::string &error) {
  // The table is read once a build.
  const std::string file = b.path("tables/furniture.txt");
  // Marked as read only after every check has passed, so a faulty table is reported for each entry
  // that asks and no half-read one is used.
  if (!b.furnitureRead) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
      error = b.where(e) + "the furniture table " + file + " is missing";
      return false;
    }
    std::map<std::string, FurnitureRowValues> rows;
    std::string reason;
    if (!ReadFurnitureRows(file, rows, reason)) {
      error = b.where(e) + reason;
      return false;
    }
    // Each row is checked, not just the one asked for, so a row without its Object is found even
    // if no entry ever asks for it.
    for (const auto &[row_key, values] : rows)
      if (!b.find("Object", FurnitureObjectPrefix + row_key)) {
        error = b.where(e) + file + ": " + row_key + ": the manifest has no Object " + FurnitureObjectPrefix + row_key;
        return false;
      }
    b.furnitureRows = std::move(rows);
    b.furnitureRead = true;
  }
  auto found = b.furnitureRows.find(key);
  if (found == b.furnitureRows.end()) {
    error = b.where(e) + "the furniture table " + file + " has no row " + key;
    return false;
  }
  // Points into the build's own table, so it must not be kept longer than the build.
  row = &found->second;
  return true;
}

bool FurnitureValuesOf(Build &b, const ManifestEntry &e, const std::string &key, Int &price, std::string &groups,
                       std::string &error) {
  const FurnitureRowValues *row = nullptr;
  if (!FurnitureRowOf(b, e, key, row, error)) return false;
  price = Int(row->price);
  groups = row->groupsText();
  return true;
}

// An object without a described body is left as it was, and that counts as success.
bool GiveObjectBody(Build &b, const ManifestEntry &e, Object &o, std::string &error) {
  const Described d = b.descriptionOf(e);
  if (!d.field("body")) return true;
  UID body;
  if (!NamedId(b, e, d, "body", "PhysBody", body, error)) return false;
  o.physBody.set(body, nullptr);
  // Reading the id back is how a refused reference is noticed. The flag below is set only after
  // this, so an object does not claim a body it has not got.
  if (o.physBody.id() != body) {
    error = b.where(e) + "the body cannot be referred to";
    return false;
  }
  o.flags |= OBJ_OWN_PHYS_BODY;
  return true;
}
}  // namespace Ko::Tool
