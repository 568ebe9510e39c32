/*
 * Loads and saves objects that take whatever they do not own from a base object, and answers
 * lookups along that chain of bases. The flags record which fields an object owns; setDerived
 * copies the others from the base, so it has to run after the base or the flags change, and a
 * successful load ends with it. Older bodies are rewritten into the current flags and fields while
 * they are read. Parameter lookup is a binary search in each object, so the parameter arrays must
 * stay sorted.
 */
#include "engine/world/object.h"

#include <cstring>

#include "engine/core/exit.h"
#include "engine/core/log.h"
#include "engine/core/path.h"
#include "engine/io/enum_file.h"
#include "engine/io/file.h"
#include "engine/math/solids.h"
#include "engine/world/old_text.h"

namespace Ko {
namespace {
constexpr Int kOldNameSize = 256;
// The smallest stored parameter and body, to bound counts by the bytes left.
constexpr Long kMinParamBytes = 3;
constexpr Long kMinBodyBytes = 50;

Bool LoadObjectFile(Object &object, const String &name) { return object.load(name); }

// Dividing the bytes left avoids the overflow that count * unit could have. With 120 bytes left
// and a unit of 50, at most 2 pass; a negative count from an old body is refused.
Bool CountFits(File &f, Long count, Long unit) { return count >= 0 && count <= f.left() / unit; }

UID TypeByName(const String &name) {
  if (!ObjTypeEnum || !name.length()) return UID();
  return ObjTypeEnum->elmID(ObjTypeEnum->find(name));
}

// Old bodies store names in several forms.
enum NameForm { NAME_FIXED, NAME_8_32, NAME_Z, NAME_32 };

Bool GetName(File &f, NameForm form, String &s) {
  s.clear();
  switch (form) {
    case NAME_FIXED: return GetFixed8(f, kOldNameSize, s);
    case NAME_8_32: return GetStr8Len32(f, s);
    case NAME_Z: s = f.getStrZ(); return f.ok;
    case NAME_32: f.getStr32(s); return f.ok;
  }
  return false;
}
}  // namespace

Cache<Object> Objects("Object", 32, LoadObjectFile);

// References of other layers' caches

LinkedRef &LinkedRef::take(void *elm) {
  // The new element arrives already counted: by acquireOrExit, by addRef in set, or by the caller
  // of adopt. It is stored before the old one is released, so data_ is not left pointing at a
  // released element.
  void *old = data_;
  data_ = elm;
  if (old && *cache_) (*cache_)->releaseRef(old);
  return *this;
}

LinkedRef &LinkedRef::set(const UID &id, const Char *path) {
  if (!id.valid() || !*cache_) return clear();
  return take((*cache_)->acquireOrExit(id, path, true));
}

LinkedRef &LinkedRef::set(const String &name, const Char *path) {
  if (!name.length() || !*cache_) return clear();
  return take((*cache_)->acquireOrExit(name(), path, true));
}

LinkedRef &LinkedRef::set(void *elm) {
  if (elm == data_) return *this;
  if (elm && *cache_) (*cache_)->addRef(elm);
  return take(*cache_ ? elm : nullptr);
}

LinkedRef &LinkedRef::adopt(void *elm) { return take(*cache_ ? elm : nullptr); }

LinkedRef &LinkedRef::clear() { return take(nullptr); }

UID LinkedRef::id() const { return data_ && *cache_ ? (*cache_)->idOf(data_) : UID(); }

const Char *LinkedRef::name(const Char *folder) const {
  return data_ && *cache_ ? (*cache_)->nameOf(data_, folder) : nullptr;
}

// The Object

Object &Object::del() {
  matrix = Matrix(1.0f);
  params.clear();
  subObjects.clear();
  flags = 0;
  // 12 is binary 001100: code 3 for the y axis and 0 for x and z, so by default matrixFinal rests
  // the bottom of the box on the position.
  alignment = 12;
  placement = OBJ_PLACE_STATIC;
  extra = 0;
  type.zero();
  physBody.clear();
  mesh.clear();
  base.clear();
  variation = 0;
  return *this;
}

Object &Object::setBase(Object *object) {
  base.set(object);
  setDerived();
  return *this;
}

// With own set, a null elm is kept as a lack of mesh that hides the base's. Without it elm is
// ignored and the base's mesh comes back.
Object &Object::setMesh(void *elm, Bool own) {
  if (own) {
    flags |= OBJ_OWN_MESH;
    mesh.set(elm);
  } else {
    flags &= ~OBJ_OWN_MESH;
    setDerived();
  }
  return *this;
}

Object &Object::setType(const UID &id, Bool own) {
  if (own) {
    flags |= OBJ_OWN_TYPE;
    type = id;
  } else {
    flags &= ~OBJ_OWN_TYPE;
    setDerived();
  }
  return *this;
}

// Reads one level up only, relying on the base having derived its own fields already. The copies
// are not live: a later change to the base reaches this object at the next setDerived call.
void Object::setDerived() {
  const Object *b = base.get();
  if (!(flags & OBJ_OWN_TYPE)) type = b ? b->type : UID();
  if (!(flags & OBJ_OWN_MESH)) mesh.set(b ? b->mesh.get() : nullptr);
  if (!(flags & OBJ_OWN_VARIATION)) variation = b ? b->variation : 0;
  if (!(flags & OBJ_OWN_PHYS_BODY)) physBody.set(b ? b->physBody.get() : nullptr);
  if (!(flags & OBJ_OWN_ALIGNMENT)) alignment = b ? b->alignment : 12;
  if (!(flags & OBJ_OWN_PLACEMENT)) placement = b ? b->placement : Byte(OBJ_PLACE_STATIC);
  if (!(flags & OBJ_OWN_EXTRA)) extra = b ? b->extra : 0;
  if (!(flags & OBJ_OWN_CONSTANT)) {
    if (b && b->constant())
      flags |= OBJ_CONSTANT;
    else
      flags &= ~OBJ_CONSTANT;
  }
  // The directions stay the object's own and the lengths come from the base: an x axis of (0, 2,
  // 0) with a base length of 3 becomes (0, 3, 0).
  if (!(flags & OBJ_OWN_SCALE)) {
    Vec *axes[3] = {&matrix.x, &matrix.y, &matrix.z};
    Bool degenerate = false;
    for (Vec *a : axes) degenerate |= a->length2() == 0;
    // A zero axis has no direction to normalize, so all three go back to the unit axes, even if
    // just one is zero.
    if (degenerate) {
      matrix.x = Vec(1, 0, 0);
      matrix.y = Vec(0, 1, 0);
      matrix.z = Vec(0, 0, 1);
    }
    const Vec lengths = b ? b->scale3() : Vec(1, 1, 1);
    const Flt want[3] = {lengths.x, lengths.y, lengths.z};
    for (Int k = 0; k < 3; ++k) {
      axes[k]->normalize();
      *axes[k] *= want[k];
    }
  }
}

// Parameters

const ObjParam *Object::findParam(const Char *name) const {
  // The nearest object wins, so a parameter here hides one of the same name in a base. Visited
  // objects are remembered because bases that lead back to one another would loop forever; meeting
  // one again ends the search with null.
  const Object *seen[ObjectNestingLimit];
  Int seenCount = 0;
  Memc<const Object *> more;  // only for chains longer than the inline room
  for (const Object *o = this; o; o = o->base.get()) {
    for (Int k = 0; k < seenCount; ++k)
      if (seen[k] == o) return nullptr;
    for (const Object *m : more)
      if (m == o) return nullptr;
    if (seenCount < ObjectNestingLimit)
      seen[seenCount++] = o;
    else
      more.add(o);
    Int lo = 0, hi = o->params.count() - 1;
    while (lo <= hi) {
      Int mid = (lo + hi) / 2;
      Int c = CompareName(o->params[mid], name);
      if (c == 0) return &o->params[mid];
      if (c < 0)
        lo = mid + 1;
      else
        hi = mid - 1;
    }
  }
  return nullptr;
}

const ObjParam &Object::getParam(const Char *name) const {
  if (const ObjParam *p = findParam(name)) return *p;
  Exit(String(u"Parameter \"") + name + u"\" not found in Object.");
}

ObjParam &Object::addParam(const ObjParam &param) {
  // Steps past parameters that compare equal, so a duplicate lands after those already there and
  // the order the binary search needs is kept.
  Int at = 0;
  while (at < params.count() && Compare(params[at], param) <= 0) ++at;
  return params.insertNew(at) = param;
}

void Object::sortParams() {
  params.sort([](const ObjParam &a, const ObjParam &b) { return Compare(a, b); });
}

// Finds the closest object on the base chain that is an element of the cache, starting with this
// one. A sub-object lives inside its parent's array, so for it the answer comes from its bases.
CacheRef<Object> Object::firstStored() const {
  CacheRef<Object> out;
  Memc<const Object *> seen;
  for (const Object *o = this; o; o = o->base.get()) {
    for (const Object *s : seen)
      if (s == o) return out;
    seen.add(o);
    if (Objects.contains(o)) {
      out.set(const_cast<Object *>(o));
      return out;
    }
  }
  return out;
}

// Placement

Box Object::worldBox() const {
  Box box;
  // The body's box is preferred and takes the matrix itself; the mesh box is transformed
  // afterwards. A null service or a false result moves on to the next source.
  if (physBody.is() && PhysBodyServices.box &&
      PhysBodyServices.box(*static_cast<const PhysBody *>(physBody.get()), matrix, box))
    return box;
  if (mesh.is() && MeshAssetServices.box && MeshAssetServices.box(*static_cast<const Mesh *>(mesh.get()), box))
    return box *= matrix;
  box = Box(Ball(0.5f, Vec()));
  return box *= matrix;
}

Matrix Object::matrixFinal() const {
  if (!(alignment & 0x3F)) return matrix;
  const Box box = worldBox();
  Matrix out = matrix;
  const Flt mins[3] = {box.min.x, box.min.y, box.min.z}, maxs[3] = {box.max.x, box.max.y, box.max.z};
  Flt *pos[3] = {&out.pos.x, &out.pos.y, &out.pos.z};
  for (Int axis = 0; axis < 3; ++axis) {
    const Flt p = *pos[axis];
    // Codes 1, 2 and 3 bring the box's maximum, middle or minimum to the position. With p = 10 and
    // a minimum of 9.5, code 3 gives 10 - (9.5 - 10) = 10.5, which lifts the bottom to 10.
    switch ((alignment >> (axis * 2)) & 3) {
      case 1: *pos[axis] = p - (maxs[axis] - p); break;
      case 2: *pos[axis] = p - ((mins[axis] + maxs[axis]) * 0.5f - p); break;
      case 3: *pos[axis] = p - (mins[axis] - p); break;
      default: break;
    }
  }
  return out;
}

Int Object::meshVariationIndex() const {
  if (!variation) return 0;
  if (!mesh.is() || !MeshAssetServices.variationIndex) return -1;
  return MeshAssetServices.variationIndex(*static_cast<const Mesh *>(mesh.get()), variation);
}

// Stored forms

Bool Object::load(const String &path) {
  del();
  File f;
  Char8 magic[4] = {};
  if (!f.read(path) || !f.get(magic, 4) || std::memcmp(magic, "OBJ\0", 4) != 0) {
    del();
    return false;
  }
  String folder = PathFolder(path);
  return load(f, folder());
}

Bool Object::save(File &f) const {
  // One version byte, two flag bytes and four rows of 12 bytes make 51; the rows start at offsets
  // 3, 15, 27 and 39.
  Byte block[51];
  block[0] = 7;
  std::memcpy(block + 1, &flags, 2);
  const Vec *rows[4] = {&matrix.x, &matrix.y, &matrix.z, &matrix.pos};
  for (Int k = 0; k < 4; ++k) std::memcpy(block + 3 + k * 12, rows[k], 12);
  f.put(block, sizeof(block));
  f.putUID(base.get() ? Objects.idOf(base.get()) : UID());
  if (flags & OBJ_OWN_TYPE) f.put(type.b, 16);
  if (flags & OBJ_OWN_MESH) f.putUID(mesh.id());
  if (flags & OBJ_OWN_VARIATION) f.put(&variation, 4);
  if (flags & OBJ_OWN_PHYS_BODY) f.putUID(physBody.id());
  if (flags & OBJ_OWN_PLACEMENT) f.put(&placement, 1);
  if (flags & OBJ_OWN_EXTRA) f.put(&extra, 1);
  if (flags & OBJ_OWN_ALIGNMENT) f.put(&alignment, 1);
  f.putUInt(UInt(params.count()));
  for (const ObjParam &p : params)
    if (!p.save(f)) return false;
  f.putUInt(UInt(subObjects.count()));
  for (const Object &o : subObjects)
    if (!o.save(f)) return false;
  return f.ok;
}

Bool Object::load(File &f, const Char *folder, Int depth) {
  del();
  // Bounds the recursion through subObjects, so a deeply nested body fails with a log line instead
  // of exhausting the stack.
  if (depth > ObjectNestingLimit) {
    WriteLogLine(String(u"Object sub-objects nest deeper than ") + ObjectNestingLimit);
    return false;
  }
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || version > 7) {
    del();
    return false;
  }
  if (version < 7) return loadOld(f, version, folder, depth);

  Bool ok = f.get(&flags, 2);
  Vec *rows[4] = {&matrix.x, &matrix.y, &matrix.z, &matrix.pos};
  for (Int k = 0; k < 4 && ok; ++k) ok = f.get(rows[k], 12);
  UID id;
  if (ok) {
    id = f.getUID();
    ok = f.ok;
  }
  if (ok && id.valid()) base.set(id, folder);
  if (ok && (flags & OBJ_OWN_TYPE)) ok = f.get(type.b, 16);
  if (ok && (flags & OBJ_OWN_MESH)) {
    id = f.getUID();
    ok = f.ok;
    if (ok) mesh.set(id, folder);
  }
  if (ok && (flags & OBJ_OWN_VARIATION)) ok = f.get(&variation, 4);
  if (ok && (flags & OBJ_OWN_PHYS_BODY)) {
    id = f.getUID();
    ok = f.ok;
    if (ok) physBody.set(id, folder);
  }
  if (ok && (flags & OBJ_OWN_PLACEMENT)) ok = f.get(&placement, 1);
  if (ok && (flags & OBJ_OWN_EXTRA)) ok = f.get(&extra, 1);
  if (ok && (flags & OBJ_OWN_ALIGNMENT)) ok = f.get(&alignment, 1);
  UInt n = 0;
  if (ok) {
    f.getUInt(n);
    ok = f.ok && CountFits(f, n, kMinParamBytes);
  }
  if (ok) {
    params.setNum(Int(n));
    for (Int k = 0; k < Int(n) && ok; ++k) ok = params[k].load(f, folder);
  }
  if (ok) {
    f.getUInt(n);
    ok = f.ok && CountFits(f, n, kMinBodyBytes);
  }
  if (ok) {
    subObjects.setNum(Int(n));
    for (Int k = 0; k < Int(n) && ok; ++k) ok = subObjects[k].load(f, folder, depth + 1);
  }
  if (!ok || !f.ok) {
    del();
    return false;
  }
  setDerived();
  return true;
}

Bool Object::loadOld(File &f, UInt version, const Char *folder, Int depth) {
  // Every name of a version 0 body, its sub-objects included, is found without the folder.
  if (version == 0) folder = nullptr;
  const NameForm form = version == 0 ? NAME_FIXED : version <= 2 ? NAME_8_32 : version == 3 ? NAME_Z : NAME_32;
  Bool ok = true;
  Byte oldType = 0;
  if (version <= 1) {
    Byte ignored = 0;
    ok = f.get(&ignored, 1);
    if (ok && version == 0) ok = f.get(&oldType, 1);
  }
  if (version == 6) {
    ok = ok && f.get(&flags, 2);
  } else {
    Byte small = 0;
    ok = ok && f.get(&small, 1);
    flags = small;
  }
  Vec *rows[4] = {&matrix.x, &matrix.y, &matrix.z, &matrix.pos};
  for (Int k = 0; k < 4 && ok; ++k) ok = f.get(rows[k], 12);

  String name, typeName, skeletonName;
  ok = ok && GetName(f, form, name);
  if (ok && name.length()) base.set(name, folder);
  if (ok && version == 0 && (flags & OBJ_OWN_TYPE)) {
    static const char *const names[] = {"OBJ_NONE", "OBJ_STATIC", "OBJ_CHR", "OBJ_ITEM", "OBJ_DOOR"};
    typeName = names[oldType >= 1 && oldType <= 4 ? oldType : 0];
    type = TypeByName(typeName);
  }
  if (ok && version >= 1 && (flags & OBJ_OWN_TYPE)) {
    if (version == 6) {
      ok = GetName(f, form, name) && f.get(type.b, 16);
    } else {
      ok = GetName(f, form, typeName);
      type = TypeByName(typeName);
    }
  }
  if (ok && (flags & OBJ_OWN_MESH)) {
    ok = GetName(f, form, name);
    if (ok) mesh.set(name, folder);
  }
  if (ok && (flags & OBJ_OWN_VARIATION)) ok = GetName(f, form, name);  // the variation is not kept
  flags &= ~OBJ_OWN_VARIATION;
  variation = 0;
  // In versions 3 and 4 the OBJ_OWN_EXTRA bit announces a skeleton name, which is why the extra
  // byte is read from version 5 on.
  const Bool hasSkeleton = (version == 3 || version == 4) && (flags & OBJ_OWN_EXTRA);
  if (ok && hasSkeleton) {
    ok = GetName(f, form, skeletonName);
    if (ok && skeletonName.length() && MeshAssetServices.skeletons) {
      // The count is given back at once: the object keeps the skeleton's name as a parameter, not
      // a reference to it.
      if (void *s = MeshAssetServices.skeletons->acquire(skeletonName(), folder, true))
        MeshAssetServices.skeletons->releaseRef(s);
    }
  }
  if (ok && (flags & OBJ_OWN_PHYS_BODY)) {
    ok = GetName(f, form, name);
    if (ok) physBody.set(name, folder);
  }
  // -1 means nothing to translate; other values are old codes, mapped further down once the body
  // is read. Version 6 stores a current placement and bypasses the mapping.
  Int oldPlacement = -1;
  if (version <= 1) {
    // A set 0x80 marked a constant object.
    oldPlacement = (flags & OBJ_OWN_EXTRA) ? 1 : 0;
    flags &= ~OBJ_OWN_EXTRA;
  } else if (ok && (flags & OBJ_OWN_PLACEMENT)) {
    Byte code = 0;
    ok = f.get(&code, 1);
    if (version <= 5)
      oldPlacement = code;
    else
      placement = code;
  }
  if (ok && version >= 5 && (flags & OBJ_OWN_EXTRA)) ok = f.get(&extra, 1);
  if (ok && (flags & OBJ_OWN_ALIGNMENT)) ok = f.get(&alignment, 1);

  Int n = 0;
  // 41 is the least that ObjParam::loadOld reads: one type byte and a 40-byte name.
  if (ok) ok = f.get(&n, 4) && CountFits(f, n, version == 0 ? 41 : kMinParamBytes);
  if (ok) {
    params.setNum(n);
    for (Int k = 0; k < n && ok; ++k) ok = version == 0 ? params[k].loadOld(f) : params[k].load(f, folder);
  }
  if (ok) ok = f.get(&n, 4) && CountFits(f, n, kMinBodyBytes);
  if (ok) {
    subObjects.setNum(n);
    for (Int k = 0; k < n && ok; ++k) ok = subObjects[k].load(f, folder, depth + 1);
  }
  if (!ok || !f.ok) {
    del();
    return false;
  }

  if (version == 1) {
    // Scale kept in the first components of the axes.
    Bool firstOnly = true;
    for (const Vec *a : {&matrix.x, &matrix.y, &matrix.z}) firstOnly &= a->y == 0 && a->z == 0;
    // The length of the first axis becomes a uniform scale: axes of (2, 0, 0), (3, 0, 0) and (1,
    // 0, 0) give 2 on the whole diagonal. The identity has a real y axis and is left alone.
    if (firstOnly) {
      Flt s = matrix.x.length();
      matrix.x = Vec(s, 0, 0);
      matrix.y = Vec(0, s, 0);
      matrix.z = Vec(0, 0, s);
    }
  }
  if (oldPlacement >= 0) {
    // The constant state is made the object's own only where it differs from the base's; otherwise
    // it goes on following the base.
    const Bool baseConstant = base.get() && base->constant();
    flags |= OBJ_OWN_PLACEMENT;
    switch (oldPlacement) {
      case 0:
        placement = OBJ_PLACE_WORLD_OBJECT;
        if (baseConstant) {
          flags |= OBJ_OWN_CONSTANT;
          flags &= ~OBJ_CONSTANT;
        }
        break;
      case 1:
        placement = OBJ_PLACE_WORLD_OBJECT;
        if (!baseConstant) flags |= OBJ_OWN_CONSTANT | OBJ_CONSTANT;
        break;
      case 2: placement = OBJ_PLACE_STATIC; break;
      case 3: placement = OBJ_PLACE_INSTANCE; break;
      default: placement = OBJ_PLACE_NONE; break;
    }
  }
  if (hasSkeleton) {
    ObjParam &p = params.New();
    p.name = u"skeleton";
    p.setText(skeletonName);
    sortParams();
    // Left set, the bit would now claim an owned extra byte; cleared, it lets setDerived fill
    // extra from the base.
    flags &= ~OBJ_OWN_EXTRA;
  }
  // Without a base or a stored placement, setDerived would make the object static. A type other
  // than OBJ_STATIC, a parameter or a sub-object makes it a world object instead; the skeleton
  // parameter counts too, so this test has to follow its insertion.
  if (version >= 2 && version <= 5 && !(flags & OBJ_OWN_PLACEMENT) && !base.get() &&
      ((typeName.length() && Compare(typeName, u"OBJ_STATIC") != 0) || params.count() || subObjects.count())) {
    flags |= OBJ_OWN_PLACEMENT;
    placement = OBJ_PLACE_WORLD_OBJECT;
  }
  setDerived();
  return true;
}
}  // namespace Ko
