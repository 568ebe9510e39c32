/*
 * Loads and saves the static content of one area as a list of chunks, derives draw lists and
 * static actors from its object records, and draws those lists with frustum culling. Loading fills
 * the owned fields chunk by chunk and ends in buildDrawLists; createActors works on the lists this
 * makes, so it has to come later. Graphics work goes through tables of function pointers, and a
 * chunk whose hooks are missing is kept as raw bytes that save writes back. Failures travel in the
 * file's ok flag, which the chunk loop gathers into one result.
 */
#include "engine/world/area_data.h"

#include <cfloat>
#include <cstring>

#include "engine/core/log.h"
#include "engine/physics/physics.h"

namespace Ko {
namespace {
// Returns the link itself and not a copy, so a hook filled in later is seen by the next call.
const AreaGraphicsLink &G() { return AreaGraphicsServices; }
const WorldDrawLink &D() { return WorldDrawServices; }

// A box that any union replaces.
Box NoBox() { return Box(Vec(FLT_MAX), Vec(-FLT_MAX)); }

// A 32-bit count read from a chunk: negative counts as 0 (nothing listed) and a count that more
// elements of at least `least` bytes than the chunk holds would need fails the chunk.
Bool ReadCount(File &f, Int least, Int &count) {
  count = 0;
  if (!f.get(&count, 4)) return false;
  // Clamped before the cast below: -1 turned into an unsigned long would be a huge count and fail
  // the chunk instead of listing nothing.
  if (count < 0) count = 0;
  return CountFits(f, ULong(count), ULong(least));
}

// Graphics items of the chunk, each made and read through the link: the old ones go first, and
// one that is not made or not read takes the whole list with it and fails the chunk.
template <typename T>
void LoadItems(File &f, const Char *folder, Memc<T *> &items, T *(*make)(), Bool (*load)(T &, File &, const Char *),
               void (*del)(T *)) {
  for (T *item : items) del(item);
  items.clear();
  Int count = 0;
  // The size of an item is not known here, so one byte each is the bound; it still keeps a damaged
  // count from running the loop far past the data.
  Bool ok = ReadCount(f, 1, count);
  for (Int i = 0; ok && i < count; ++i) {
    T *item = make();
    // Added before it is read, so that the cleanup below also deletes an item whose load failed
    // halfway.
    if (item) items.add(item);
    ok = item && load(*item, f, folder) && f.ok;
  }
  if (!ok) {
    for (T *item : items) del(item);
    items.clear();
    // The function returns nothing; clearing the flag is how the failure reaches the caller.
    f.ok = false;
  }
}

// The bodies of object assets are the physics layer's, unless a test fills the link with its own.
const PhysBody *BodyOf(const LinkedRef &ref) {
  // The cast is right only while the link points at the PhysBodies cache, hence the comparison.
  // With another table the result is null and createActors makes no actor for the reference.
  return ref.is() && PhysBodyServices.bodies == &PhysBodies ? static_cast<const PhysBody *>(ref.get()) : nullptr;
}

// The lengths of the three axes: an x axis of (0, 2, 0) gives an x scale of 2. Lengths are not
// negative, so mirroring does not show in the result.
Vec ScaleOf(const Matrix &m) { return Vec(m.x.length(), m.y.length(), m.z.length()); }

// A static actor in the terrain's group at the matrix without its scale.
void StaticActor(Actor &actor, const PhysBody &body, const Vec &scale, const Matrix *matrix) {
  // The scale goes into the actor at creation, because the matrix set below has it taken out.
  actor.create(body, 0, scale);
  if (!actor.is()) return;
  actor.group(31);
  if (matrix) {
    // Normalized on a copy: the caller's matrix is also the one used for drawing and has to keep
    // its scale.
    Matrix m = *matrix;
    m.normalize();
    actor.matrix(m);
  }
}

// The ball around the box, with half the diagonal as radius: a box of size 2 x 2 x 1 has a
// diagonal of 3 and gives a radius of 1.5.
Ball BallOf(const Box &box) { return Ball(box.size().length() * 0.5f, box.center()); }
}  // namespace

// Mesh overlays

MeshOverlay &MeshOverlay::del() {
  // The levels hold their renders as plain pointers, so the renders must go before the list does.
  for (Level &level : levels)
    if (level.render && G().deleteMeshRender) G().deleteMeshRender(level.render);
  levels.del();
  material.clear();
  technique = nullptr;
  reference = Vec();
  box = Box();
  matrix = Matrix(1.0f);
  return *this;
}

Bool MeshOverlay::load(File &f, const Char *folder) {
  del();
  UInt version = 0;
  Int count = 0;
  f.getUInt(version);
  if (!f.ok || version != 0 || !f.get(&count, 4) || count < 0) return del(), false;
  // An empty overlay ends after its count; save() stops at the same place.
  if (!count) return true;
  // A level is at least its threshold and a byte of its render.
  if (!G().meshRenders() || !CountFits(f, ULong(count), 5) || !f.get(&reference, 12) || !f.get(&box, 24) ||
      !f.get(&matrix, 48))
    return del(), false;
  const UID id = f.getUID();
  if (!f.ok) return del(), false;
  material.set(id, folder);
  // New levels start with a null render, so after a failure partway del() passes over the levels
  // that were not reached.
  levels.setNum(count);
  for (Level &level : levels) {
    if (!f.get(&level.distance, 4)) return del(), false;
    level.render = G().newMeshRender();
    if (!level.render || !G().loadMeshRender(*level.render, f)) return del(), false;
  }
  if (!f.ok) return del(), false;
  // Comes last because the choice of technique needs both the levels and the material.
  linkShader();
  return true;
}

// Writes the fields in the order load() reads them; the two must change together. On false, part
// of the record may already be written, and Area::Data::save drops its writer.
Bool MeshOverlay::save(File &f) const {
  f.putUInt(0);
  Int count = levels.count();
  f.put(&count, 4);
  if (!count) return f.ok;
  if (!G().saveMeshRender) return false;
  f.put(&reference, 12);
  f.put(&box, 24);
  f.put(&matrix, 48);
  f.putUID(material.id());
  for (const Level &level : levels) {
    f.put(&level.distance, 4);
    if (!level.render || !G().saveMeshRender(*level.render, f)) return false;
  }
  return f.ok;
}

// The first texture is required and the second only selects the variant: the last argument is 1
// when the material has it and 0 otherwise. Has to run again after the material or the number of
// levels changes, since draw() only looks at the stored technique.
void MeshOverlay::linkShader() {
  technique = nullptr;
  if (!levels.count() || !material.is() || !G().materialTexture || !G().overlayTechnique) return;
  if (!G().materialTexture(material.get(), 0)) return;
  technique = G().overlayTechnique(0, G().materialTexture(material.get(), 1) ? 1 : 0);
}

// Walks from the last level down and takes the first threshold not above the metric, so the
// thresholds are expected to rise. With 0, 10 and 30 a metric of 12 gives level 1 and a metric of
// 30 gives level 2; a metric below all of them gives 0. An empty list also gives 0, so callers
// check the count before indexing.
Int MeshOverlay::level(Flt metric) const {
  if (levels.count() < 2) return 0;
  for (Int i = levels.count() - 1; i >= 0; --i)
    if (levels[i].distance <= metric) return i;
  return 0;
}

void MeshOverlay::draw(Flt alpha) const {
  if (!technique || !levels.count() || !G().drawOverlay) return;
  // Layout of the block: 0.8 at byte 0, alpha at byte 4, zeros from 8 to 15, and the 48-byte
  // matrix from 16 to the end at 64.
  Byte params[64] = {};
  const Flt first = 0.8f;
  std::memcpy(params, &first, 4);
  std::memcpy(params + 4, &alpha, 4);
  std::memcpy(params + 16, &matrix, 48);
  // With a single level there is nothing to choose, so the metric is not asked for.
  const Flt metric = levels.count() >= 2 && D().lodMetric ? D().lodMetric(reference) : 0;
  const Level &l = levels[level(metric)];
  if (l.render) G().drawOverlay(technique, material.get(), params, *l.render);
}

namespace Game {
// The walkability record

AreaPath &AreaPath::del() {
  if (grid && G().deleteImage) G().deleteImage(grid);
  grid = nullptr;
  links.clear();
  groups = 0;
  rebuild = 0;
  return *this;
}

// Version 0 holds the cells as raw bytes followed by the group count; version 1 holds the group
// count first and then a stored image. The list of links after them is the same for both.
Bool AreaPath::load(File &f) {
  del();
  UInt version = 0;
  f.getUInt(version);
  Bool ok = f.ok && G().images();
  if (ok && version == 0) {
    Byte cells[OldSide * OldSide];
    ok = f.get(cells, sizeof(cells)) && f.get(&groups, 1) && G().createImage8 && G().setImagePixel;
    if (ok) {
      // Stored in the field before it is filled, so that del() at the end frees it when a later
      // step fails.
      grid = G().newImage();
      ok = grid && G().createImage8(*grid, OldSide, OldSide);
      // The cells lie row by row: x 3, y 2 is byte 2 * 32 + 3 = 67.
      for (Int y = 0; ok && y < OldSide; ++y)
        for (Int x = 0; x < OldSide; ++x) G().setImagePixel(*grid, x, y, cells[y * OldSide + x]);
    }
  } else if (ok && version == 1) {
    ok = f.get(&groups, 1);
    if (ok) {
      grid = G().newImage();
      ok = grid && G().loadImage(*grid, f);
    }
  } else {
    ok = false;
  }
  Int count = 0;
  ok = ok && ReadCount(f, 3, count);
  if (ok) {
    links.setNum(count);
    // A link is three single bytes without padding, so it is read straight into the struct; 3 is
    // also the size used to check the count above.
    for (Link &l : links) ok = ok && f.get(&l, 3);
  }
  if (!ok || !f.ok) {
    del();
    return false;
  }
  return true;
}

// Writes version 1 whatever version was read, so a raw version 0 grid turns into a stored image on
// the first save.
Bool AreaPath::save(File &f) const {
  if (!G().saveImage || !G().newImage || !G().deleteImage) return false;
  f.putUInt(1);
  f.put(&groups, 1);
  if (grid) {
    if (!G().saveImage(*grid, f)) return false;
  } else {
    // The reader expects an image after the group count, so a record without a grid stores a newly
    // made one in its place and frees it again.
    Image *none = G().newImage();
    Bool saved = none && G().saveImage(*none, f);
    if (none) G().deleteImage(none);
    if (!saved) return false;
  }
  Int count = links.count();
  f.put(&count, 4);
  for (const Link &l : links) f.put(&l, 3);
  return f.ok;
}

// Area data

Area::Data::Data(World &w) : instancesBox(NoBox()), groupsBox(NoBox()), world(&w) {}

Area::Data::~Data() {
  // Actors go first, while the bodies and list entries they were made from still exist.
  deleteActors();
  freeGraphics();
  meshInstances.clear();
  groups.clear();
  objects.clear();
  if (pathMesh) PathMesh::Delete(pathMesh);
  pathMesh = nullptr;
  delete areaPath;
  areaPath = nullptr;
}

void Area::Data::freeGraphics() {
  if (mesh && G().deleteMeshGroup) G().deleteMeshGroup(mesh);
  mesh = nullptr;
  if (G().deleteImage) {
    if (heightmap) G().deleteImage(heightmap);
    if (heightmap2) G().deleteImage(heightmap2);
  }
  heightmap = heightmap2 = nullptr;
  materials.clear();
  for (Water *w : water)
    if (G().deleteWater) G().deleteWater(w);
  water.clear();
  for (Decal *d : decals)
    if (G().deleteDecal) G().deleteDecal(d);
  decals.clear();
  overlays.clear();
}

// Zero stands for no mesh as well as for a missing hook, so callers need only this one test before
// using the mesh.
Int Area::Data::meshParts() const { return mesh && G().meshGroupParts ? G().meshGroupParts(*mesh) : 0; }

// Without accumulating, earlier chunks of the kind are dropped and the last one wins, as it does
// when the content is really loaded. Mesh chunks accumulate because their loaded form is appended.
void Area::Data::keep(Byte kind, UInt version, File &f, Bool accumulates) {
  if (!accumulates)
    for (Int i = kept.count() - 1; i >= 0; --i)
      if (kept[i].kind == kind) kept.remove(i, true);
  KeptChunk &k = kept.New();
  k.kind = kind;
  k.version = version;
  // A chunk that could not be read in full is not kept, so a cut-off copy is not written back.
  if (!f.getRest(k.bytes)) kept.removeLast();
}

// Each chunk goes out with the version it came in with, but under the given name: content read as
// HeightmapMesh is written as Mesh, which load() treats alike.
Bool Area::Data::writeKept(ChunkWriter &writer, Byte kind, const Char *name) {
  for (const KeptChunk &k : kept)
    if (k.kind == kind) {
      File *c = writer.beginChunk(name, k.version);
      if (!c || !c->put(k.bytes.data(), k.bytes.count())) return false;
      writer.endChunk();
    }
  return true;
}

void Area::Data::loadHeightmap(File &f, const Char *folder) {
  if (G().deleteImage) {
    if (heightmap) G().deleteImage(heightmap);
    if (heightmap2) G().deleteImage(heightmap2);
  }
  heightmap = heightmap2 = nullptr;
  materials.clear();
  // Nothing is read after an image that fails.
  heightmap = G().newImage();
  // The image that failed stays in its field, where freeGraphics or the next call frees it.
  if (!heightmap || !G().loadImage(*heightmap, f)) return f.ok = false, void();
  heightmap2 = G().newImage();
  if (!heightmap2 || !G().loadImage(*heightmap2, f)) return f.ok = false, void();
  Int count = 0;
  // A name with its 32-bit length is at least 4 bytes.
  if (!ReadCount(f, 4, count)) return;
  materials.setNum(count);
  // Names are stored from the last material to the first. save() runs in the same direction;
  // turning only one of them round would swap the materials.
  for (Int i = count - 1; i >= 0; --i) {
    String name;
    f.getStr32(name);
    if (!f.ok) return materials.clear(), void();
    materials[i].ref.set(name, folder);
  }
}

// There is no count: records follow each other to the end of the chunk, and several Object chunks
// add up in the list. Version 0 records carry no id and get a random one at each load, until
// save() writes them as version 1 with the id.
void Area::Data::loadObjects(File &f, UInt version, const Char *folder) {
  while (f.left() > 0) {
    ObjRecord &r = objects.New();
    Bool ok = true;
    if (version == 1) {
      // Starts at 1 so that a read that leaves it untouched is not taken for the expected 0.
      UInt lead = 1;
      f.getUInt(lead);
      ok = f.ok && lead == 0 && f.get(r.id.b, 16);
    } else {
      r.id.randomize();
    }
    if (!ok || !r.object.load(f, folder)) {
      // Only the broken record is dropped and the earlier ones stay. Without a count or sizes the
      // start of the next record is unknown, so reading ends here.
      objects.removeLast();
      f.ok = false;
      return;
    }
  }
}

void Area::Data::loadDecals(File &f, const Char *folder) {
  LoadItems(f, folder, decals, G().newDecal, G().loadDecal, G().deleteDecal);
}

void Area::Data::loadOverlays(File &f, const Char *folder) {
  overlays.clear();
  Int count = 0;
  // An overlay is at least its version and level count.
  Bool ok = ReadCount(f, 5, count);
  // Stops at the first overlay that fails; the list is then emptied as a whole, so overlays are
  // present either completely or not at all.
  for (Int i = 0; ok && i < count; ++i) ok = overlays.New().load(f, folder);
  if (!ok) {
    overlays.clear();
    f.ok = false;
  }
}

void Area::Data::loadWater(File &f, const Char *folder) {
  LoadItems(f, folder, water, G().newWater, G().loadWater, G().deleteWater);
}

Bool Area::Data::load(File &f, const Char *folder) {
  ChunkReader reader;
  if (!reader.read(f)) return f.ok;
  Bool ok = f.ok;
  const String folderText = folder ? String(folder) : String();
  // The flag is gathered in the loop's step, so each continue below passes through it too. Moving
  // this into the body would lose the failures of chunks that leave early.
  for (;; ok = ok && f.ok) {
    // Each chunk reads on its own: a failed one leaves the next to be read, and shows only in
    // the result.
    f.ok = true;
    File *c = reader();
    if (!c) break;
    File &cf = *c;
    const String &name = reader.name();
    const UInt version = reader.version();
    auto is = [&](const Char *n) { return Compare(name(), n) == 0; };
    if (is(u"Mesh") || is(u"HeightmapMesh") || is(u"ObjectMesh")) {
      // A version that is not known is passed over without failing the load; the same holds for
      // the other chunk names.
      if (version != 0) continue;
      if (!G().meshGroups()) {
        keep(KEPT_MESH, version, cf, true);
      } else if (!mesh || !meshParts()) {
        // The first mesh chunk fills the group and later ones are appended. A group that exists
        // but has no parts is loaded into again and not appended to.
        if (!mesh) mesh = G().newMeshGroup();
        if (mesh && !G().loadMeshGroup(*mesh, cf, folder)) f.ok = false;
      } else if (!G().loadAppendMeshGroup(*mesh, cf, folder)) {
        f.ok = false;
      }
    } else if (is(u"Phys") || is(u"HeightmapPhys") || is(u"ObjectPhys")) {
      if (version != 0) continue;
      // Adds to what is there, so the chunks of all three names end up in one body.
      if (!body.loadAdd(cf, folderText)) f.ok = false;
    } else if (is(u"Heightmap")) {
      if (version != 0) continue;
      if (!G().images() || !G().materials)
        keep(KEPT_HEIGHTMAP, version, cf, false);
      else
        loadHeightmap(cf, folder);
    } else if (is(u"Object")) {
      if (version > 1) continue;
      loadObjects(cf, version, folder);
    } else if (is(u"Decal")) {
      if (version != 0) continue;
      if (!G().decals())
        keep(KEPT_DECAL, version, cf, false);
      else
        loadDecals(cf, folder);
    } else if (is(u"Mesh Overlay")) {
      if (version != 0) continue;
      if (!G().meshRenders() || !G().materials)
        keep(KEPT_OVERLAY, version, cf, false);
      else
        loadOverlays(cf, folder);
    } else if (is(u"PathMesh")) {
      if (version != 0) continue;
      if (pathMesh) PathMesh::Delete(pathMesh);
      pathMesh = PathMesh::New();
      // A failed mesh is deleted and the pointer cleared, so pathMesh is either null or fully
      // loaded.
      if (!pathMesh->load(cf)) {
        PathMesh::Delete(pathMesh);
        pathMesh = nullptr;
        f.ok = false;
      }
    } else if (is(u"AreaPath")) {
      if (version != 0) continue;
      if (!G().images()) {
        keep(KEPT_AREA_PATH, version, cf, false);
      } else {
        if (!areaPath) areaPath = new AreaPath;
        if (!areaPath->load(cf)) f.ok = false;
      }
    } else if (is(u"Water")) {
      if (version != 0) continue;
      if (!G().waters())
        keep(KEPT_WATER, version, cf, false);
      else
        loadWater(cf, folder);
    } else {
      loadChunk(cf, name, version);
    }
  }
  // The flag was set back to true before the reader found the end, so the gathered result has to
  // be joined in again.
  f.ok = ok && f.ok;
  // Done after failures too, so that the records that were read still show up.
  buildDrawLists();
  return f.ok;
}

// A static record becomes one mesh instance of its base object; a record of instance placement
// joins the group with its mesh, body and variation, so 100 equal plants make one group of 100
// instances. Actors live in the list entries and are cleared with them, so createActors has to run
// again after a rebuild.
void Area::Data::buildDrawLists() {
  instancesBox = NoBox();
  groupsBox = NoBox();
  meshInstances.clear();
  groups.clear();
  for (const ObjRecord &r : objects) {
    const Object &o = r.object;
    if (o.placement == OBJ_PLACE_STATIC) {
      if (!o.base.is()) continue;
      MeshInstance &inst = meshInstances.New();
      inst.object = o.base;
      inst.matrix = o.matrixFinal();
      inst.variation = o.meshVariationIndex();
      Box box;
      if (o.base->mesh.is() && MeshAssetServices.box &&
          MeshAssetServices.box(*static_cast<const Mesh *>(o.base->mesh.get()), box)) {
        // Brought into the world before the union, since the mesh's box is in its own space.
        box *= inst.matrix;
        instancesBox |= box;
      }
    } else if (o.placement == OBJ_PLACE_INSTANCE) {
      const Int variation = o.meshVariationIndex();
      Group *group = nullptr;
      for (Int i = groups.count() - 1; i >= 0; --i) {
        Group &g = groups[i];
        // Compares the referenced assets by address. Two null bodies are equal, so records without
        // a body share a group as well.
        if (g.mesh.get() == o.mesh.get() && g.body.get() == o.physBody.get() && g.variation == variation) {
          group = &g;
          break;
        }
      }
      if (!group) {
        group = &groups.New();
        group->mesh.set(o.mesh.get());
        group->body.set(o.physBody.get());
        group->variation = variation;
      }
      Instance &inst = group->instances.New();
      inst.matrix = o.matrixFinal();
      Box box;
      if (o.mesh.is() && MeshAssetServices.box && MeshAssetServices.box(*static_cast<const Mesh *>(o.mesh.get()), box)) {
        box *= inst.matrix;
        groupsBox |= box;
      }
    }
  }
}

void Area::Data::createActors() {
  if (!Physics.created()) return;
  // The area's own body needs no placing: it is made at scale 1 and no matrix is set.
  if (body.parts.count()) StaticActor(bodyActor, body, Vec(1), nullptr);
  for (MeshInstance &inst : meshInstances)
    if (const PhysBody *b = inst.object ? BodyOf(inst.object->physBody) : nullptr)
      StaticActor(inst.actor, *b, ScaleOf(inst.matrix), &inst.matrix);
  for (Group &g : groups)
    if (const PhysBody *b = BodyOf(g.body))
      for (Instance &inst : g.instances) StaticActor(inst.actor, *b, ScaleOf(inst.matrix), &inst.matrix);
}

// The draw lists stay, so createActors can fill them again later.
void Area::Data::deleteActors() {
  bodyActor.del();
  for (MeshInstance &inst : meshInstances) inst.actor.del();
  for (Group &g : groups)
    for (Instance &inst : g.instances) inst.actor.del();
}

// Writes each kind of content as its own chunk, first what was kept as bytes and then what is
// loaded. A failure drops the writer through fail(). Loaded content whose save hook is missing is
// a failure too, so a file lacking it does not pass as a good save.
Bool Area::Data::save(File &f, const Char *folder) {
  ChunkWriter writer;
  writer.create(f);
  const String folderText = folder ? String(folder) : String();
  auto fail = [&] {
    writer.del();
    return false;
  };
  // Heightmap
  if (!writeKept(writer, KEPT_HEIGHTMAP, u"Heightmap")) return fail();
  Bool images = (heightmap && G().imageIs && G().imageIs(*heightmap)) ||
                (heightmap2 && G().imageIs && G().imageIs(*heightmap2));
  if (images || materials.count()) {
    if (!G().saveImage || !G().newImage || !G().deleteImage) return fail();
    File &c = *writer.beginChunk(u"Heightmap", 0);
    // The reader expects exactly two images, so a null one is written as a newly made image to
    // keep the second image and the names in their places.
    for (Image *image : {heightmap, heightmap2}) {
      Image *none = image ? nullptr : G().newImage();
      Bool saved = (image || none) && G().saveImage(image ? *image : *none, c);
      if (none) G().deleteImage(none);
      if (!saved) return fail();
    }
    Int count = materials.count();
    c.put(&count, 4);
    for (Int i = count - 1; i >= 0; --i) {
      const Char *name = materials[i].ref.name(folder);
      // A material without a name still writes an empty string, because the number of strings must
      // match the count before them.
      c.putStr32(name ? String(name) : String());
    }
    writer.endChunk();
  }
  // Mesh
  if (!writeKept(writer, KEPT_MESH, u"Mesh")) return fail();
  if (meshParts()) {
    if (!G().saveMeshGroup(*mesh, *writer.beginChunk(u"Mesh", 0), folder)) return fail();
    writer.endChunk();
  }
  // Phys
  if (body.parts.count()) {
    if (!body.save(*writer.beginChunk(u"Phys", 0), folderText)) return fail();
    writer.endChunk();
  }
  // Object
  if (objects.count()) {
    File &c = *writer.beginChunk(u"Object", 1);
    for (const ObjRecord &r : objects) {
      // The leading 0 that loadObjects checks in front of each id of a version 1 chunk.
      c.putUInt(0);
      c.put(r.id.b, 16);
      if (!r.object.save(c)) return fail();
    }
    writer.endChunk();
  }
  // Decal
  if (!writeKept(writer, KEPT_DECAL, u"Decal")) return fail();
  if (decals.count()) {
    if (!G().saveDecal) return fail();
    File &c = *writer.beginChunk(u"Decal", 0);
    Int count = decals.count();
    c.put(&count, 4);
    for (const Decal *d : decals)
      if (!G().saveDecal(*d, c, folder)) return fail();
    writer.endChunk();
  }
  // Mesh Overlay
  if (!writeKept(writer, KEPT_OVERLAY, u"Mesh Overlay")) return fail();
  if (overlays.count()) {
    File &c = *writer.beginChunk(u"Mesh Overlay", 0);
    Int count = overlays.count();
    c.put(&count, 4);
    for (const MeshOverlay &o : overlays)
      if (!o.save(c)) return fail();
    writer.endChunk();
  }
  // PathMesh
  if (pathMesh) {
    if (!pathMesh->save(*writer.beginChunk(u"PathMesh", 0))) return fail();
    writer.endChunk();
  }
  // AreaPath
  if (!writeKept(writer, KEPT_AREA_PATH, u"AreaPath")) return fail();
  if (areaPath && !areaPath->empty()) {
    if (!areaPath->save(*writer.beginChunk(u"AreaPath", 0))) return fail();
    writer.endChunk();
  }
  // Water
  if (!writeKept(writer, KEPT_WATER, u"Water")) return fail();
  if (water.count()) {
    if (!G().saveWater) return fail();
    File &c = *writer.beginChunk(u"Water", 0);
    Int count = water.count();
    c.put(&count, 4);
    for (const Water *w : water)
      if (!G().saveWater(*w, c, folder)) return fail();
    writer.endChunk();
  }
  writer.endChunk();
  // A game's own chunks come last and return through loadChunk. Their names must differ from the
  // ones load() tests for, or they would be taken for built-in content.
  if (!saveChunks(writer)) return fail();
  writer.endChunkList();
  return f.ok;
}

// The draw passes

void Area::Data::drawMeshGroup(Bool shadow) const {
  const Int parts = meshParts();
  const Frustum *view = D().currentFrustum ? D().currentFrustum() : nullptr;
  if (!parts || !view || !D().boxTest || !G().drawMeshGroupPart || !G().meshGroupPartBox) return;
  Bool inside = false;
  // A group of one part skips this test, since the part's own box is tested below anyway.
  if (parts > 1 && G().meshGroupBox && !D().boxTest(*view, G().meshGroupBox(*mesh), inside)) return;
  for (Int i = 0; i < parts; ++i)
    if (D().boxTest(*view, G().meshGroupPartBox(*mesh, i), inside)) G().drawMeshGroupPart(*mesh, i, shadow);
}

void Area::Data::drawInstances(Bool shadow) const {
  const Frustum *view = D().currentFrustum ? D().currentFrustum() : nullptr;
  if (!meshInstances.count() || !view || !D().boxTest || !D().drawMesh || !MeshAssetServices.box) return;
  Bool inside = false;
  // When this test reports the whole box inside the view, the loop below skips the test of each
  // instance.
  if (!D().boxTest(*view, instancesBox, inside)) return;
  for (Int i = meshInstances.count() - 1; i >= 0; --i) {
    const MeshInstance &inst = meshInstances[i];
    const Object *base = inst.object.get();
    if (!base || !base->mesh.is()) continue;
    const Mesh &m = *static_cast<const Mesh *>(base->mesh.get());
    Box box;
    if (!inside) {
      if (!MeshAssetServices.box(m, box) || !D().boxMatrixTest || !D().boxMatrixTest(*view, box, inst.matrix)) continue;
    }
    if (D().setVariation) D().setVariation(inst.variation);
    D().drawMesh(m, inst.matrix, shadow);
  }
}

void Area::Data::drawGroups(const Frustum &frustum, Bool shadow) const {
  const Flt range = D().grassRange ? D().grassRange() : 0;
  // Written as a negated comparison so that a range that is not a number also draws nothing.
  if (!(range > 0.01f) || !groups.count() || !D().boxTest || !D().drawMesh || !MeshAssetServices.box) return;
  Bool inside = false;
  if (!D().boxTest(frustum, groupsBox, inside)) return;
  const Flt density = D().grassDensity ? D().grassDensity() : 1;
  // Density in 256ths: 0.5 becomes 128. The loop below then starts at 128 * 10 / 256 - 1 = 4 for
  // ten instances and draws at most the first five, the same ones for the same density.
  const Int n = Int(density * 256 + 0.5f);
  const Flt range2 = range * range;
  const Vec cam(Flt(ActiveView.camPos.x), Flt(ActiveView.camPos.y), Flt(ActiveView.camPos.z));
  for (Int g = groups.count() - 1; g >= 0; --g) {
    const Group &group = groups[g];
    if (!group.mesh.is()) continue;
    const Mesh &m = *static_cast<const Mesh *>(group.mesh.get());
    Box box;
    const Bool hasBox = MeshAssetServices.box(m, box);
    if (D().setVariation) D().setVariation(group.variation);
    const Int count = group.instances.count();
    // The product is taken as Long, since the density times a large instance count could overflow
    // an Int.
    for (Int i = Int(Long(n) * count / 256) - 1; i >= 0; --i) {
      // A density above 1 starts past the end: at 2, ten instances start at index 19, and 19 down
      // to 10 are passed over here.
      if (i >= count) continue;
      const Instance &inst = group.instances[i];
      // Squared distances spare a square root per instance. This comes before the frustum test
      // because it is the cheaper one.
      if (!((inst.matrix.pos - cam).length2() < range2)) continue;
      if (!inside) {
        if (!hasBox || !D().ballTest) continue;
        // Made from the mesh's box and then moved by the instance's matrix; a fresh copy is needed
        // each time because the multiplication changes it.
        Ball ball = BallOf(box);
        ball *= inst.matrix;
        if (!D().ballTest(frustum, ball)) continue;
      }
      D().drawMesh(m, inst.matrix, shadow);
    }
  }
}
}  // namespace Game
}  // namespace Ko
