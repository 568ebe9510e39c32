/*
 * Reads and writes physical parts and the bodies made of them, and works out a body's box and
 * density. A body file is a header followed by part records, so PhysBody::load() and save() hand
 * each record to PhysPart, while PhysPart::loadFile() can take the first part out of a body file.
 * Part records carry a version of their own, apart from the body's. A part holds a reference to a
 * pooled mesh, so code that moves a part must also null the source's pointer.
 */
#include "engine/physics/phys_body.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/core/path.h"
#include "engine/io/file.h"

namespace Ko {
namespace {
constexpr Byte kPartVersion = 4;
// The shortest part record: the version, the type and the density.
constexpr ULong kMinPartBytes = 6;

Bool Magic(const Byte (&m)[4], const char *text) { return std::memcmp(m, text, 4) == 0; }
template <typename T> Bool Get(File &f, T &v) { return f.get(&v, sizeof(T)); }
template <typename T> void Put(File &f, const T &v) { f.put(&v, sizeof(T)); }

// `size` bytes into a new block; the size is checked against the bytes left first.
Bool GetBlock(File &f, Long size, Byte *&block) {
  // The caller owns the block. A size of zero or less succeeds with a null block, and checking
  // before Alloc() keeps a damaged size from asking for a huge allocation.
  block = nullptr;
  if (size <= 0) return true;
  if (!CountFits(f, ULong(size), 1)) return false;
  block = static_cast<Byte *>(Alloc(size));
  if (f.get(block, size)) return true;
  Free(block);
  return false;
}

Bool Skip(File &f, Long size) {
  if (size <= 0) return true;
  if (!CountFits(f, ULong(size), 1)) return false;
  if (f.pos(f.pos() + size)) return true;
  f.ok = false;
  return false;
}

// The mesh block's software mesh, through the mesh library.
Bool LoadBase(File &f, MeshBase *&base) {
  base = nullptr;
  // Without these hooks a record that has a software mesh fails to load; the record gives no size
  // by which to step over it.
  if (!MeshBaseServices.create || !MeshBaseServices.loadBody || !MeshBaseServices.free) return false;
  base = MeshBaseServices.create(0, 0, 0);
  if (base && MeshBaseServices.loadBody(*base, f)) return true;
  if (base) MeshBaseServices.free(base);
  base = nullptr;
  return false;
}
}  // namespace

// Parts ----------------------------------------------------------------------------------------------

Bool PhysPart::load(File &f) {
  // Everything is read into locals and reaches the members only at the end, so a damaged record
  // leaves the part as del() left it.
  del();
  UInt version = 0;
  f.getUInt(version);
  Byte part_type = PHYS_NONE;
  Flt part_density = 0;
  Shape part_shape;
  PhysMesh temporary;
  Bool ok = f.ok;
  if (ok && version == 0) {
    Byte head[2];
    ok = f.get(head, 2) && Get(f, part_density);
    part_type = head[1];
    if (ok && part_type == PHYS_SHAPE) {
      // The kind as a word, then an area the size of the largest kind whatever the kind.
      UInt kind = 0;
      Byte area[72];
      ok = Get(f, kind) && Byte(kind) < SHAPE_KINDS && f.get(area, sizeof(area));
      if (ok) {
        part_shape.kind = ShapeKind(Byte(kind));
        // Only the bytes this kind uses are copied, though all 72 are read so that the file moves
        // on equally for every kind.
        std::memcpy(&part_shape.point, area, size_t(Shape::MemberSize(part_shape.kind)));
      }
    }
  } else if (ok && version >= 1 && version <= 4) {
    ok = Get(f, part_type) && Get(f, part_density);
    if (ok && part_type == PHYS_SHAPE) ok = part_shape.load(f);
  } else {
    ok = false;
  }
  ok = ok && part_type <= PHYS_MESH;

  if (ok && (part_type == PHYS_CONVEX || part_type == PHYS_MESH)) {
    temporary.type = part_type;
    // Versions differ in what they hold: the software mesh from 2, the marked block from 3, the
    // box from 4. The kit data is in all of them, so version 1 goes straight to kit_size.
    if (version >= 4) ok = f.get(&temporary.box, sizeof(Box));
    if (ok && version >= 2) {
      Byte has_base = 0;
      ok = Get(f, has_base) && (!has_base || LoadBase(f, temporary.base));
    }
    Int kit_size = 0;
    ok = ok && Get(f, kit_size);
    if (ok && kit_size > 0) {
      ok = GetBlock(f, kit_size, temporary.kitData);
      if (ok) temporary.kitSize = kit_size;
    }
    if (ok && version >= 3) {
      UInt marker = 0;
      f.getUInt(marker);
      ok = f.ok;
      if (ok && marker == 1) {
        UInt size = 0;
        ok = Get(f, size) && GetBlock(f, Long(size), temporary.bulletData);
        if (ok) temporary.bulletSize = temporary.bulletData ? size : 0;
      } else if (ok && marker != 0) {
        // A block under another marker is stepped over by its size, so that the records after it
        // still read.
        UInt skipped = 0;
        ok = Get(f, skipped) && Skip(f, Long(skipped));
      }
    }
  }
  if (!ok || !f.ok) {
    WriteLogLine(u"Can't load physical body part: damaged part record");
    return false;
  }

  density = part_density;
  type = part_type;
  shape = part_shape;
  if (type == PHYS_CONVEX || type == PHYS_MESH) {
    temporary.refresh();
    // Records below version 4 carry no box, so it is computed here.
    if (version < 4) temporary.setBox();
    mesh = PoolMesh(temporary);
  }
  return true;
}

Bool PhysPart::save(File &f) const {
  f.putUInt(kPartVersion);
  Put(f, type);
  Put(f, density);
  switch (type) {
    case PHYS_NONE: break;
    case PHYS_SHAPE: shape.save(f); break;
    case PHYS_CONVEX:
    case PHYS_MESH: {
      // A mesh type without a mesh is written as an empty one: a box, then zeros for the base
      // flag, the kit size and the marker, which load() accepts.
      static const PhysMesh none;
      const PhysMesh &m = mesh ? *mesh : none;
      f.put(&m.box, sizeof(Box));
      Byte has_base = m.base ? 1 : 0;
      Put(f, has_base);
      if (m.base && !(MeshBaseServices.saveBody && MeshBaseServices.saveBody(*m.base, f))) return false;
      Int kit_size = m.kitSize > 0 ? m.kitSize : 0;
      Put(f, kit_size);
      if (kit_size) f.put(m.kitData, kit_size);
      f.putUInt(m.bulletSize ? 1 : 0);
      if (m.bulletSize) {
        Put(f, m.bulletSize);
        f.put(m.bulletData, m.bulletSize);
      }
      break;
    }
    default: return false;
  }
  return f.ok;
}

Bool PhysPart::loadFile(File &f) {
  Byte magic[4];
  if (f.get(magic, 4)) {
    if (Magic(magic, "PHSB") || Magic(magic, "PHSP")) {
      if (load(f)) return true;
    } else if (Magic(magic, "PHYS")) {
      // Goes back over the magic, because PhysBody::load() reads it itself.
      f.pos(f.pos() - 4);
      PhysBody body;
      if (body.load(f, String())) {
        // The body's own density, material and box are dropped. A body without parts leaves this
        // part empty and still counts as success.
        del();
        if (body.parts.count()) {
          // The first part with its mesh reference.
          PhysPart &first = body.parts[0];
          density = first.density;
          shape = first.shape;
          type = first.type;
          mesh = first.mesh;
          // The reference now belongs to this part; left in place, it would go when `body` is
          // destroyed.
          first.mesh = nullptr;
        }
        return true;
      }
    }
  }
  del();
  return false;
}

// Bodies ----------------------------------------------------------------------------------------------

PhysBody &PhysBody::del() {
  for (Int i = parts.count() - 1; i >= 0; --i) parts[i].del();
  parts.clear();
  density = 1;
  box = Box();
  material.clear();
  return *this;
}

// With a material the body's density is a factor: 0.5 on a material of 1000 gives 500.
Flt PhysBody::effectiveDensity() const { return material ? density * material->density() : density; }

Bool PhysBody::setBox() {
  Bool any = false;
  box = Box();
  for (const PhysPart &part : parts) {
    Box b;
    if (part.type == PHYS_NONE || ((part.type == PHYS_CONVEX || part.type == PHYS_MESH) && !part.mesh)) continue;
    if (!part.box(b)) continue;
    // The first box is copied, not united, so that the default Box() adds nothing of its own to
    // the result.
    if (any) box |= b;
    else box = b;
    any = true;
  }
  return any;
}

Bool PhysBody::boxUnder(const Matrix &matrix, Box &out) const {
  Bool any = false;
  out = Box();
  for (const PhysPart &part : parts) {
    Box b;
    // A mesh's stored box is turned and then boxed again, so the result can be larger than the
    // mesh needs: a ball of diameter 1 turned 45 degrees about one axis gets a width of 1.41.
    if (part.type == PHYS_SHAPE) b = Box(part.shape * matrix);
    else if ((part.type == PHYS_CONVEX || part.type == PHYS_MESH) && part.mesh) b = Box(OBox(part.mesh->box, matrix));
    else continue;
    if (any) out |= b;
    else out = b;
    any = true;
  }
  return any;
}

Bool PhysBody::load(const String &name) {
  File f;
  if (!f.read(name)) {
    del();
    return false;
  }
  return load(f, PathFolder(name));
}

Bool PhysBody::load(File &f, const String &path) {
  Byte magic[4];
  if (!f.get(magic, 4)) {
    del();
    return false;
  }
  if (Magic(magic, "PHSB") || Magic(magic, "PHSP")) {
    del();
    // A file with a single part record becomes a body of one part, with density 1 and no material.
    parts.setNum(1);
    if (parts[0].load(f)) {
      setBox();
      return true;
    }
    del();
    return false;
  }
  if (!Magic(magic, "PHYS")) {
    WriteLogLine(u"Can't load physical body: not a \"PHYS\" file");
    del();
    return false;
  }
  UInt version = 0;
  f.getUInt(version);
  UInt count = 0;
  del();
  if (f.ok && version == 1) {
    Get(f, density);
    f.get(&box, sizeof(Box));
    String name = f.getStr();
    if (f.ok && name.is()) {
      // A file naming a material that does not load is a damaged file, not the end of the program.
      PhysMtrl *found = PhysMtrls.acquire(name, path, true);
      if (!found) {
        WriteLogLine(String(u"Can't load physical body: its material \"") + name + u"\" does not load");
        del();
        return false;
      }
      // The reference from acquire() is given back only after `material` has been set, so the
      // material stays held throughout.
      material.set(found);
      PhysMtrls.releaseRef(found);
    }
    f.getUInt(count);
  } else if (f.ok && version == 0) {
    Byte skipped;
    Get(f, skipped);
    Int stored = 0;
    Get(f, stored);
    Get(f, skipped);
    Get(f, density);
    count = stored > 0 ? UInt(stored) : 0;
  } else {
    WriteLogLine(u"Can't load physical body: unknown version");
    del();
    return false;
  }
  // At 6 bytes or more a part, 100 parts need at least 600 bytes left. Checking before setNum()
  // keeps a damaged count from making a huge array.
  if (!f.ok || !CountFits(f, count, kMinPartBytes)) {
    WriteLogLine(u"Can't load physical body: damaged header");
    del();
    return false;
  }
  parts.setNum(Int(count));
  for (Int i = 0; i < parts.count(); ++i)
    if (!parts[i].load(f)) {
      // The parts read so far stay.
      parts.setNum(i);
      return false;
    }
  if (!f.ok) {
    del();
    return false;
  }
  if (version == 0) setBox();
  return true;
}

Bool PhysBody::loadAdd(File &f, const String &path) {
  if (!parts.count()) return load(f, path);
  PhysBody other;
  if (!other.load(f, path)) return false;
  if (other.parts.count()) {
    // A plain mean, whatever the number of parts: adding bodies of density 3 and then 5 to one of
    // density 1 gives 2, then 3.5. The material of this body stays, and the other's is dropped.
    density = (density + other.density) * 0.5f;
    box |= other.box;
    Int first = parts.count();
    parts.setNum(first + other.parts.count());
    for (Int i = 0; i < other.parts.count(); ++i) {
      PhysPart &from = other.parts[i], &to = parts[first + i];
      to.density = from.density;
      to.shape = from.shape;
      to.type = from.type;
      to.mesh = from.mesh;
      from.mesh = nullptr;
    }
  }
  return true;
}

Bool PhysBody::save(File &f, const String &path) const {
  f.put("PHYS", 4);
  f.putUInt(1);
  Put(f, density);
  f.put(&box, sizeof(Box));
  // Without a material an empty name is written, which load() takes as none.
  const Char *name = material ? PhysMtrls.nameOf(material.get(), path.is() ? path() : nullptr) : nullptr;
  f.putStr(name ? name : u"");
  f.putUInt(UInt(parts.count()));
  for (const PhysPart &part : parts)
    if (!part.save(f)) return false;
  return f.ok;
}
}  // namespace Ko
