/*
 * Writes asset references into records, turns stored names and ids back into cached assets, and
 * checks stored placements and end tags. The three AcquireStored functions empty the output first,
 * take a missing name as a successful "none", refuse paths outside the data folder, and log what
 * they cannot find. A true result can therefore come with an empty output.
 */
#include "game/base/part_assets.h"

#include <cmath>

#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "game/base/data_path.h"
#include "game/base/game_log.h"

using namespace Ko;

namespace {
// Scales and coordinates past these belong to no tavern.
constexpr Flt ScaleMin = 1e-4f, ScaleMax = 1e4f, CoordinateMax = 1e6f;

// The finite test is needed besides the limit, since a NaN compares false with any limit and would
// pass.
Bool Usable(const Vec &v, Flt limit) {
  for (Flt c : {v.x, v.y, v.z})
    if (!std::isfinite(c) || std::fabs(c) > limit) return false;
  return true;
}
}  // namespace

// With neither id nor name an empty string is written, which AcquireStoredObject reads back as no
// asset.
void PutAssetName(File &f, const CacheRef<Object> &asset) {
  UID id = asset.is() ? asset.id() : UID();
  if (id.valid()) {
    f.putUID(id);
    return;
  }
  const Char *name = asset.is() ? asset.name() : nullptr;
  f.putNameCompact(name ? name : u"");
}

Bool AcquireStoredObject(const String &name, CacheRef<Object> &out) {
  out.clear();
  // The zero id, however many of its bytes were stored, names no asset.
  UID id;
  // Text that does not parse as an id goes on as a path; only text that parses to the zero id ends
  // here.
  if (!name.is() || (id.fromText24(name()) && !id.valid())) return true;
  if (!InsideDataFolder(name)) {
    LogWarning(String(u"Object asset name refused: ") + name);
    return false;
  }
  Object *object = Objects.acquire(name);
  if (!object) {
    LogWarning(String(u"Object asset not found: ") + name);
    return false;
  }
  // The reference from acquire is given back only once out holds the object.
  out.set(object);
  Objects.releaseRef(object);
  return true;
}

Bool AcquireStoredMesh(const String &name, LinkedRef &out) {
  out.clear();
  // Only the empty name means none here; unlike for objects and bodies, a zero id is not
  // recognised.
  if (!name.is()) return true;
  if (!InsideDataFolder(name)) {
    LogWarning(String(u"Mesh name refused: ") + name);
    return false;
  }
  _Cache *meshes = MeshAssetServices.meshes;
  // With no mesh cache registered, every name counts as not found.
  void *mesh = meshes ? meshes->acquire(name(), nullptr, true) : nullptr;
  if (!mesh) {
    LogWarning(String(u"Mesh not found: ") + name);
    return false;
  }
  out.set(mesh);
  meshes->releaseRef(mesh);
  return true;
}

Bool AcquireStoredBody(const String &name, LinkedRef &out) {
  out.clear();
  UID id;
  if (!name.is() || (id.fromText24(name()) && !id.valid())) return true;
  if (!InsideDataFolder(name)) {
    LogWarning(String(u"Physical body name refused: ") + name);
    return false;
  }
  _Cache *bodies = PhysBodyServices.bodies;
  void *body = bodies ? bodies->acquire(name(), nullptr, true) : nullptr;
  if (!body) {
    LogWarning(String(u"Physical body not found: ") + name);
    return false;
  }
  out.set(body);
  bodies->releaseRef(body);
  return true;
}

// The lower bound applies to the scale alone: (1, 0, 1) fails on y, while matrix axes may hold
// zeros and negatives.
Bool PlacementUsable(const Vec &scale, const Matrix &matrix) {
  if (!Usable(scale, ScaleMax) || scale.x < ScaleMin || scale.y < ScaleMin || scale.z < ScaleMin) return false;
  return Usable(matrix.x, ScaleMax) && Usable(matrix.y, ScaleMax) && Usable(matrix.z, ScaleMax) &&
         Usable(matrix.pos, CoordinateMax);
}

Bool ReadEndTag(File &f, const Char *tag) {
  // The second look at ok rejects a match whose read itself failed.
  if (f.ok && f.getStrEqual(tag) && f.ok) return true;
  LogWarning(String(u"Loading failed at data: ") + tag);
  return false;
}

void IconByName(CacheRef<Image> &icon, const String &name) {
  icon.clear();
  if (!name.is()) return;
  if (!InsideDataFolder(name)) {
    LogWarning(String(u"Icon name refused: ") + name);
    return;
  }
  if (Image *image = static_cast<Image *>(Images.acquire(name(), nullptr, true))) {
    icon.set(image);
    Images.releaseRef(image);
  } else {
    LogWarning(String(u"Icon not found: ") + name);
  }
}

String IconName(const CacheRef<Image> &icon) {
  if (!icon.get()) return String();
  const Char *name = Images.nameOf(icon.get());
  return name ? String(name) : String();
}

// A failed lookup also drops the previous image, so no stale icon stays behind.
void SetStoredImage(CacheRef<Image> &icon, const UID &id) {
  if (!id.valid()) {
    icon.clear();
    return;
  }
  if (Image *image = Images.acquire(id)) {
    icon.set(image);
    Images.releaseRef(image);
  } else {
    icon.clear();
    LogWarning(String(u"Icon not found: ") + id.toText());
  }
}
