// The mesh files: "MESH" (a whole mesh), "MSHL" (a level), "MSHG" (a group of meshes) and the
// single bodies, with every version the readers accept; the bone map and variation records; the
// "Mesh" and "Skeleton" caches and the links the lower layers reach meshes through.
#include <cstring>
#include <new>

#include "engine/core/log.h"
#include "engine/core/path.h"
#include "engine/core/text.h"
#include "engine/graphics/cloth_mesh.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/io/enum_file.h"
#include "engine/io/file.h"
#include "engine/math/area_link.h"
#include "engine/math/mesh_base_link.h"
#include "engine/math/random_points.h"

namespace Ko {
// Reads and writes meshes and their groups, and publishes them through the caches and the service
// tables that lower layers call. A load goes from the file's magic number to a mesh, its levels,
// their parts and finally each part's two bodies, with a version number at most steps choosing the
// layout. Writers produce just the newest layout, so a change there needs a new version and a
// matching branch in the reader. Counts are compared with the bytes left before memory is sized by
// them. A failed read empties the object and returns false, and mesh and part records look up
// their references only after their own fields have been read.
Cache<Skeleton> Skeletons("Skeleton", 64, [](Skeleton &s, const String &name) { return s.load(name); });
template <> Cache<Skeleton> &CacheOf<Skeleton>() { return Skeletons; }
Cache<Mesh> Meshes("Mesh", 64, [](Mesh &m, const String &name) { return m.load(name); });
template <> Cache<Mesh> &CacheOf<Mesh>() { return Meshes; }

namespace {
constexpr UInt kMESH = 0x4853454D, kMSHB = 0x4248534D, kMSHR = 0x5248534D, kMSHL = 0x4C48534D, kMSHG = 0x4748534D;

// Names the skeleton cache gives in messages, once it exists.
[[maybe_unused]] const bool kSkeletonCacheNamed = (SkeletonCache = &Skeletons, true);

template <typename T> Bool GetValue(File &f, T &v) { return f.get(&v, sizeof(T)); }

// The older layouts hold bounds as a Box where newer ones hold an Extent. The read isn't checked
// here; callers test f.ok afterwards.
void ReadBoxAsExtent(File &f, Extent &e) {
  Box b;
  f.get(&b, sizeof b);
  e = Extent(b);
}

// A material name of an old record: the folder first; a refused name leaves the slot empty.
void ResolveNamed(CacheRef<Material> &slot, const String &name, const Char *folder) {
  if (!name.is() || !AssetNameAllowed(name(), "Material")) {
    slot.clear();
    return;
  }
  slot.set(name(), folder);
}

// Pairs Alloc with placement new, so whatever is made here has to be released through Destroy, not
// with delete.
template <typename T> T *Made() { return new (Alloc(sizeof(T))) T(); }
template <typename T> void Destroy(T *&p) {
  if (!p) return;
  p->~T();
  Free(p);
}

// Names of a record block: every offset below the size, the block ending with a terminator.
Bool NamesValid(const Byte *names, UInt size, const UInt *offsets, Int n) {
  // A zero in the last byte together with offsets below the size means that every name ends inside
  // the block, so later reads of a name can't run past it.
  if (n > 0 && (size == 0 || names[size - 1] != 0)) return false;
  for (Int i = 0; i < n; ++i)
    if (offsets[i] >= size) return false;
  return true;
}
}  // namespace

// Bone maps -------------------------------------------------------------------------------------------
namespace {
// Fills one memory layout from three file forms: 6 bytes per entry, with the name offset in bytes
// 4 and 5, followed by the names. Form 7 is stored just like that and is read in one go; forms 5
// and 6 are assembled entry by entry.
Bool BoneMapFrom(BoneMap &map, File &f, Int form) {
  map.del();
  UInt n = 0, l = 0;
  if (form == 5) {
    Int n32 = 0;
    f.get(&n32, 4);
    // A negative count turns into the largest UInt, which the limit below refuses.
    n = n32 < 0 ? ~0u : UInt(n32);
  } else {
    f.getUInt(n);
  }
  if (!f.ok) return false;
  // An empty map ends after its count; no size of names follows, and save() writes it the same
  // way.
  if (n == 0) return true;
  if (form == 5) {
    Int l32 = 0;
    f.get(&l32, 4);
    l = l32 < 0 ? ~0u : UInt(l32);
  } else {
    f.getUInt(l);
  }
  // The least the record can take: 6 bytes an entry in form 7, 1 + 1 in form 6 where the offset
  // has a variable length, and 1 + 4 in form 5. Ten entries with 40 bytes of names need at least
  // 100, 60 or 90 bytes. Checking this before Alloc keeps a damaged count from asking for a huge
  // block.
  ULong least = ULong(n) * (form == 7 ? 6 : form == 6 ? 2 : 5) + l;
  if (!f.ok || n > 0x7FFFFF || least > ULong(f.left())) {
    f.ok = false;
    return false;
  }
  map.num = Int(n);
  map.data = static_cast<Byte *>(Alloc(Long(n) * 6 + l));
  Memc<UInt> offsets;
  offsets.setNum(Int(n));
  if (form == 7) {
    f.getFast(map.data, Long(n) * 6 + l);
    // The offset is stored low byte first: 0x2C, 0x01 gives 300.
    for (Int i = 0; i < map.num; ++i) offsets[i] = UInt(map.data[i * 6 + 4] | (map.data[i * 6 + 5] << 8));
  } else {
    for (Int i = 0; i < map.num; ++i) {
      Byte *e = map.data + i * 6;
      // Forms 5 and 6 have nothing for bytes 0 to 2, so they are zeroed instead of keeping
      // whatever Alloc returned.
      std::memset(e, 0, 6);
      f.get(&e[3], 1);
      UInt ofs = 0;
      if (form == 6) {
        f.getUInt(ofs);
      } else {
        Int o = 0;
        f.get(&o, 4);
        ofs = UInt(o);
      }
      offsets[i] = ofs;
      // Just the low 16 bits fit here. The full offset is kept in offsets, so that 0x12345 is
      // refused below and not taken for 0x2345.
      e[4] = Byte(ofs), e[5] = Byte(ofs >> 8);
    }
    f.getFast(map.data + Long(n) * 6, l);
  }
  Bool ok = f.ok && NamesValid(map.data + Long(n) * 6, l, offsets.data(), map.num);
  for (Int i = 0; ok && i < map.num; ++i) ok = offsets[i] <= 0xFFFF;
  // A short read ends here too. Clearing f.ok tells callers that check the file and not the
  // result.
  if (!ok) {
    WriteLogLine(u"Can't load Mesh bone map: a name outside its names");
    map.del();
    f.ok = false;
  }
  return ok;
}
}  // namespace

Bool BoneMap::load(File &f) { return BoneMapFrom(*this, f, 7); }
Bool BoneMap::loadForm6(File &f) { return BoneMapFrom(*this, f, 6); }
Bool BoneMap::loadForm5(File &f) { return BoneMapFrom(*this, f, 5); }

// Writes form 7, the one load() reads. The entries and names are already laid out that way in
// memory, so they go out as one block.
Bool BoneMap::save(File &f) const {
  f.putUInt(UInt(num));
  if (num > 0) {
    Int l = namesSize();
    f.putUInt(UInt(l));
    f.put(data, Long(num) * 6 + l);
  }
  return f.ok;
}

// Variations ------------------------------------------------------------------------------------------
Bool Mesh::loadVariations(File &f) {
  variations.del();
  UInt n = 0, l = 0;
  f.getUInt(n);
  if (f.ok && n) {
    f.getUInt(l);
    // An entry takes at least 5 bytes, 4 for the id and 1 for the shortest offset: 100 entries
    // with 300 bytes of names need 800.
    if (!f.ok || n > 0x7FFFFFF || ULong(n) * 5 + l > ULong(f.left())) f.ok = false;
    if (f.ok) {
      variations.entries.setNum(Int(n));
      Memc<UInt> offsets;
      offsets.setNum(Int(n));
      for (Int i = 0; i < Int(n); ++i) {
        f.get(&variations.entries[i].id, 4);
        f.getUInt(variations.entries[i].nameOffset);
        offsets[i] = variations.entries[i].nameOffset;
      }
      variations.names.setNum(Int(l));
      f.getFast(variations.names.data(), l);
      if (f.ok && !NamesValid(reinterpret_cast<const Byte *>(variations.names.data()), l, offsets.data(), Int(n))) {
        WriteLogLine(u"Can't load Mesh variations: a name outside its names");
        f.ok = false;
      }
    }
  }
  // A failure at any step leaves an empty table, not one with entries whose names were refused.
  if (!f.ok) variations.del();
  return f.ok;
}

Bool Mesh::saveVariations(File &f) const {
  Int n = variations.count();
  f.putUInt(UInt(n));
  if (n) {
    // The names end after the one ending last.
    UInt l = 0;
    for (Int i = 0; i < n; ++i) {
      // A name of 4 letters at offset 6 ends at 6 + 4 + 1 = 11, terminator included. Taking the
      // largest end works for names in any order and for entries sharing one.
      UInt end = variations.entries[i].nameOffset + UInt(Length(variations.name(i))) + 1;
      if (end > l) l = end;
    }
    // Keeps the put below from reading beyond the names that are held.
    if (l > UInt(variations.names.count())) l = UInt(variations.names.count());
    f.putUInt(l);
    for (const MeshVariationTable::Entry &e : variations.entries) {
      f.put(&e.id, 4);
      f.putUInt(e.nameOffset);
    }
    f.put(variations.names.data(), l);
  }
  return f.ok;
}

// Parts -----------------------------------------------------------------------------------------------
namespace {
struct PartHead {
  Byte flags;
  Flt texScale;
  UInt drawMask, drawGroupID;
};

// The fields are packed without padding, 1 + 4 + 4 + 4 bytes, so they are copied out singly and
// not read as a struct. A short read leaves the part's fields as they were.
Bool ReadHead(File &f, MeshPart &p) {
  Byte block[13];
  if (!f.get(block, 13)) return false;
  p.flags = block[0];
  std::memcpy(&p.texScale, block + 1, 4);
  std::memcpy(&p.drawMask, block + 5, 4);
  std::memcpy(&p.drawGroupID, block + 9, 4);
  return true;
}

// Bit 0 stays, bit 2 moves to bit 1 and the rest is dropped: 5 becomes 3, and 2 becomes 0.
Byte FileFlags(Byte stored) { return Byte((stored & 1) | (stored & 4 ? 2 : 0)); }

void Skip(File &f, Int n) { f.getRaw(nullptr, n); }

// bytes may be at most 32. The zeroed buffer ends a 16-byte name, and the forced last zero ends a
// full 32-byte one, cutting it to 31 characters.
void RawName(File &f, MeshPart &p, Int bytes) {
  Char8 raw[32] = {};
  f.get(raw, bytes);
  raw[31] = 0;
  p.setName(raw);
}

// The bodies and the finish every part version shares.
Bool FinishPart(MeshPart &p, File &f) {
  // The base body comes before the render body in the file, so the order of these calls is part of
  // the format.
  if (!f.ok || !p.base.loadData(f) || !p.render.loadData(f) || !f.ok) {
    p.del();
    return false;
  }
  // These come last because each loader has filled the material slots by the time it calls
  // FinishPart.
  p.setMultiMaterial();
  p.setShader(0);
  return true;
}
}  // namespace

Bool MeshPart::loadData(File &f, const Char *folder) {
  del();
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || version > 7) {
    del();
    return false;
  }
  UID ids[4];
  Memc<UID> listed;
  String names[4];
  // From version 5 on, materials are stored by id; before that, by name.
  Bool byId = version >= 5;
  if (version >= 6) {
    Char8 text[32];
    if (version == 7) f.getStr(text, 32);
    else f.getStrPrevious(text, 32);
    setName(text);
  } else {
    RawName(f, *this, version == 0 ? 16 : 32);
  }
  if (version >= 4) {
    ReadHead(f, *this);
  } else {
    // Before version 4 there is no packed head. Fields an old version lacks, such as drawMask,
    // keep the values del() left, and versions 0 and 1 have no texScale either.
    Byte stored = 0;
    Skip(f, 1);
    f.get(&stored, 1);
    flags = FileFlags(stored);
    if (version == 3) {
      f.get(&texScale, 4);
    } else if (version == 2) {
      Skip(f, 1);
      f.get(&texScale, 4);
      Skip(f, 20);
    } else {
      Skip(f, 20);
    }
  }
  if (byId) {
    // The three extra materials precede the main one in the file, while ids keeps the main one at
    // 0. The older named records start with the main one.
    for (Int i = 1; i <= 3; ++i) ids[i] = f.getUID();
    ids[0] = f.getUID();
    UInt v = 0;
    f.getUInt(v);
    // Bounds the list by the bytes left; the loop also stops at the first failed read, so a false
    // count can't keep it adding entries.
    if (!f.ok || v > UInt(f.left())) f.ok = false;
    for (UInt i = 0; f.ok && i < v; ++i) listed.New() = f.getUID();
  } else {
    for (String &n : names) n = version == 0 ? String(f.getStr8Z()) : f.getStr32();
  }
  if (!f.ok) {
    del();
    return false;
  }
  // The record read whole: now its references.
  if (byId) {
    for (Int i = 0; i < 3; ++i) extraMaterials[i].set(ids[i + 1], folder);
    defaultVariation.material.set(ids[0], folder);
    variations.setNum(listed.count());
    for (Int i = 0; i < listed.count(); ++i) variations[i].material.set(listed[i], folder);
  } else {
    ResolveNamed(defaultVariation.material, names[0], folder);
    for (Int i = 0; i < 3; ++i) ResolveNamed(extraMaterials[i], names[i + 1], folder);
  }
  return FinishPart(*this, f);
}

// The part record inside version 1 meshes. It has no version number of its own, so the mesh's
// version has to select this reader.
Bool MeshPart::loadOld1(File &f, const Char *folder) {
  del();
  RawName(f, *this, 16);
  Byte stored = 0;
  Skip(f, 1);
  f.get(&stored, 1);
  flags = FileFlags(stored);
  String names[4];
  for (String &n : names) n = String(f.getStr8Z());
  if (!f.ok) return del(), false;
  ResolveNamed(defaultVariation.material, names[0], folder);
  for (Int i = 0; i < 3; ++i) ResolveNamed(extraMaterials[i], names[i + 1], folder);
  return FinishPart(*this, f);
}

// The part record inside version 0 meshes: one material in a fixed field of 80 bytes, read into 81
// so that a name filling the field still ends with a zero.
Bool MeshPart::loadOld0(File &f, const Char *) {
  del();
  RawName(f, *this, 16);
  Byte stored = 0;
  Skip(f, 1);
  f.get(&stored, 1);
  flags = FileFlags(stored);
  Char8 raw[81] = {};
  f.get(raw, 80);
  if (!f.ok) return del(), false;
  // This name was never relative to the mesh's folder.
  ResolveNamed(defaultVariation.material, String(raw), nullptr);
  return FinishPart(*this, f);
}

// Writes version 7 in the order loadData reads it. An extra material slot that is empty is written
// as a default UID, so there are always three.
Bool MeshPart::saveData(File &f) const {
  f.putUInt(7);
  f.putStr(name);
  Byte block[13];
  block[0] = flags;
  std::memcpy(block + 1, &texScale, 4);
  std::memcpy(block + 5, &drawMask, 4);
  std::memcpy(block + 9, &drawGroupID, 4);
  f.put(block, 13);
  for (const CacheRef<Material> &m : extraMaterials) f.putUID(m ? Materials.idOf(m.get()) : UID());
  defaultVariation.saveMaterial(f);
  f.putUInt(UInt(variations.count()));
  for (const MeshVariation &v : variations) v.saveMaterial(f);
  if (!base.saveData(f) || !render.saveData(f)) return false;
  return f.ok;
}

// Levels ----------------------------------------------------------------------------------------------
Bool MeshLod::loadData(File &f, const Char *folder) {
  UInt version = 0;
  f.getUInt(version);
  Int count = 0;
  f.get(&count, 4);
  // A part record takes at least 32 bytes: a count beyond them is damage.
  if (!f.ok || version != 0 || count < 0 || Long(count) * 32 > f.left()) {
    del();
    // The file itself may have read well up to here, so the damage is recorded in it for callers
    // that look at f.ok.
    f.ok = false;
    return false;
  }
  setParts(count);
  f.get(&dist2, 4);
  for (MeshPart &p : parts)
    if (!p.loadData(f, folder)) {
      del();
      return false;
    }
  if (!f.ok) del();
  return f.ok;
}

// The 9 bytes are the version, the number of parts and dist2, unpadded. ReadLevels relies on this
// as the smallest size of a level.
Bool MeshLod::saveData(File &f) const {
  Byte block[9];
  block[0] = 0;
  Int count = parts.count();
  std::memcpy(block + 1, &count, 4);
  std::memcpy(block + 5, &dist2, 4);
  f.put(block, 9);
  for (const MeshPart &p : parts)
    if (!p.saveData(f)) return false;
  return f.ok;
}

// Meshes ----------------------------------------------------------------------------------------------
namespace {
Bool ReadLevels(Mesh &m, File &f, const Char *folder, UInt further) {
  // Each level takes at least 9 bytes, so 90 bytes left allow a count of 10 at most.
  if (further > UInt(f.left()) / 9) return false;
  m.lods.setNum(Int(further));
  for (Int l = 0; l < m.lodCount(); ++l)
    if (!m.lod(l).loadData(f, folder)) return false;
  return true;
}

// References stored by id or by name; a refused name is none.
Skeleton *SkeletonOf(const UID *id, const String *name, const Char *folder) {
  // Callers pass either an id or a name and null for the other; the name is looked at only when
  // there is no id.
  if (id) return Skeletons.acquireOrExit(*id, folder, false);
  if (!name->is() || !AssetNameAllowed((*name)(), "Skeleton")) return nullptr;
  return Skeletons.acquireOrExit((*name)(), folder, false);
}
Enum *EnumOf(const UID *id, const String *name, const Char *folder) {
  if (id) return Enums.acquireOrExit(*id, folder, false);
  if (!name->is() || !AssetNameAllowed((*name)(), "Enum")) return nullptr;
  return Enums.acquireOrExit((*name)(), folder, false);
}
}  // namespace

// Versions 6 to 8 refer to the skeleton and enum by id, versions 4 and 5 by name, and older ones
// have neither. The ids or names are collected while reading and resolved at the end, so a damaged
// mesh returns before acquiring a skeleton or enum.
Bool Mesh::loadData(File &f, const Char *folder) {
  del();
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || version > 8) return del(), false;
  UID skeletonId, enumId;
  String skeletonName, enumName;
  Bool ok = true;
  if (version >= 6) {
    if (version == 8) {
      f.get(&extent, sizeof extent);
    } else {
      ReadBoxAsExtent(f, extent);
    }
    f.get(&lodCentre, sizeof lodCentre);
    // Version 8 has the bone map and variations ahead of the levels, versions 6 and 7 behind them.
    if (version == 8) ok = boneMap.load(f) && loadVariations(f);
    UInt n = 0;
    f.getUInt(n);
    ok = ok && f.ok && ReadLevels(*this, f, folder, n);
    if (ok && version < 8) ok = (version == 7 ? boneMap.load(f) : boneMap.loadForm6(f)) && loadVariations(f);
    // The two ids changed places in version 8; reading them in the other order would look up each
    // in the wrong cache.
    if (version == 8) {
      enumId = f.getUID();
      skeletonId = f.getUID();
    } else {
      skeletonId = f.getUID();
      enumId = f.getUID();
    }
  } else if (version >= 3) {
    ReadBoxAsExtent(f, extent);
    f.get(&lodCentre, sizeof lodCentre);
    // In versions 1 to 5 the level count is a single byte, so up to 255.
    Byte n = 0;
    f.get(&n, 1);
    ok = f.ok && ReadLevels(*this, f, folder, n);
    if (ok && version >= 4) {
      ok = boneMap.loadForm5(f);
      skeletonName = f.getStr32();
      if (version == 5) enumName = f.getStr32();
    }
  } else {
    Skip(f, 1);
    if (version == 0) {
      Int parts = 0;
      f.get(&parts, 4);
      ReadBoxAsExtent(f, extent);
      // Versions 0 to 2 don't store this centre, so the middle of the box stands in.
      lodCentre = extent.pos;
      // A coarse bound of 4 bytes a part, made before setParts allocates; each part still checks
      // its own reads.
      ok = f.ok && parts >= 0 && Long(parts) * 4 <= f.left();
      if (ok) {
        lod0.setParts(parts);
        for (MeshPart &p : lod0.parts)
          if (!(ok = p.loadOld0(f, folder))) break;
      }
    } else {
      ReadBoxAsExtent(f, extent);
      lodCentre = extent.pos;
      Byte n = 0;
      f.get(&n, 1);
      if (version == 2) {
        ok = f.ok && ReadLevels(*this, f, folder, n);
      } else {
        lods.setNum(n);
        // The break in the inner loop leaves ok false, which ends this loop as well.
        for (Int l = 0; ok && l < lodCount(); ++l) {
          Int parts = 0;
          f.get(&parts, 4);
          ok = f.ok && parts >= 0 && Long(parts) * 4 <= f.left();
          if (!ok) break;
          lod(l).setParts(parts);
          for (MeshPart &p : lod(l).parts)
            if (!(ok = p.loadOld1(f, folder))) break;
        }
      }
    }
  }
  if (!ok || !f.ok) return del(), false;

  // The references, in the order of the version.
  if (version >= 6) {
    if (version == 8) {
      setDrawGroups(EnumOf(&enumId, nullptr, folder), false);
      setSkeleton(SkeletonOf(&skeletonId, nullptr, folder), false);
    } else {
      setSkeleton(SkeletonOf(&skeletonId, nullptr, folder), false);
      setDrawGroups(EnumOf(&enumId, nullptr, folder), false);
    }
  } else if (version >= 4) {
    setSkeleton(SkeletonOf(nullptr, &skeletonName, folder), false);
    if (version == 5) setDrawGroups(EnumOf(nullptr, &enumName, folder), false);
  }
  // FinishPart has already set shader 0 on each part, so level 0 needs no second pass.
  for (Int l = lodCount() - 1; l >= 1; --l) lod(l).setShader(l);
  return true;
}

// Writes version 8. The head is 1 + 24 + 12 = 37 bytes: version, extent and centre. Results of the
// bone map and variation writes aren't tested one by one, since the f.ok returned at the end
// covers them.
Bool Mesh::saveData(File &f) const {
  Byte block[37];
  block[0] = 8;
  std::memcpy(block + 1, &extent, 24);
  std::memcpy(block + 25, &lodCentre, 12);
  f.put(block, 37);
  boneMap.save(f);
  saveVariations(f);
  f.putUInt(UInt(lods.count()));
  for (Int l = 0; l < lodCount(); ++l)
    if (!lod(l).saveData(f)) return false;
  // Enum before skeleton, as the version 8 reader expects.
  f.putUID(drawGroups ? Enums.idOf(drawGroups) : UID());
  f.putUID(skeleton ? Skeletons.idOf(skeleton) : UID());
  return f.ok;
}

Bool Mesh::load(File &f, const Char *folder) {
  UInt magic = 0;
  f.get(&magic, 4);
  Bool ok = false;
  switch (magic) {
    case kMESH: return loadData(f, folder);
    case kMSHB:
      // A file with a single body becomes a mesh with one part, of which just that body is filled.
      setParts(1);
      ok = lod0.parts[0].base.loadData(f) && f.ok;
      break;
    case kMSHR:
      setParts(1);
      ok = lod0.parts[0].render.loadData(f) && f.ok;
      break;
    case kMSHL:
      del();
      ok = lod0.loadData(f, folder);
      break;
    case kMSHG: {
      MeshGroup group;
      // A damaged group fails the mesh like any other damaged file.
      if (!group.loadData(f, folder)) return del(), false;
      // The group's meshes are combined into this one. The group is local, so its own meshes go
      // away on return and create must run before that.
      create(group.meshes.data(), group.meshes.count(), MESH_ALL);
      return true;
    }
    default: break;
  }
  if (!ok) return del(), false;
  // Single bodies and a lone level carry no bounds in the file, so they are computed here; whole
  // meshes return earlier with theirs.
  setBox(true);
  return true;
}

Bool Mesh::load(const String &path) {
  File f;
  if (!f.read(path)) return del(), false;
  PathBuffer folder;
  // The mesh's folder is passed down so that references can be resolved relative to it.
  PathFolder(path(), 1, folder);
  return load(f, folder);
}

void Mesh::freeCache() { Meshes.freeAll(); }

// Groups ----------------------------------------------------------------------------------------------
MeshGroup &MeshGroup::del() {
  // The group owns its meshes, which were created with Made.
  for (Int i = meshes.count() - 1; i >= 0; --i) Destroy(meshes[i]);
  meshes.freeAll();
  extent = Extent();
  return *this;
}

Bool MeshGroup::loadData(File &f, const Char *folder) {
  del();
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || version > 3) return del(), false;
  UInt m = 0;
  if (version == 3) {
    f.get(&extent, sizeof extent);
    f.getUInt(m);
  } else if (version >= 1) {
    ReadBoxAsExtent(f, extent);
    f.getUInt(m);
  } else {
    Skip(f, 1);
    // Version 0 has the count as 4 plain bytes ahead of the box; later versions put it after the
    // bounds in variable length.
    f.get(&m, 4);
    ReadBoxAsExtent(f, extent);
  }
  if (!f.ok || ULong(m) * 16 > ULong(f.left())) return f.ok = false, del(), false;
  for (UInt i = 0; i < m; ++i) {
    if (version == 1) {
      UInt zero = 0;
      f.getUInt(zero);
      if (!f.ok || zero) return del(), false;
    }
    Mesh *mesh = Made<Mesh>();
    // Listed before it is loaded, so that del() also frees the mesh that failed.
    meshes.New() = mesh;
    if (!mesh->loadData(f, folder)) return del(), false;
    // In version 1 an id follows each mesh and selects the variation passed to variationKeep.
    if (version == 1) {
      UInt id = 0;
      f.get(&id, 4);
      mesh->variationKeep(mesh->variationFind(id));
    }
  }
  if (!f.ok) return del(), false;
  return true;
}

Bool MeshGroup::load(File &f, const Char *folder) {
  UInt magic = 0;
  f.get(&magic, 4);
  if (magic == kMSHG) return loadData(f, folder);
  del();
  // A file with one whole mesh is accepted as a group of one, which takes over the mesh's extent.
  if (magic == kMESH) {
    Mesh *mesh = Made<Mesh>();
    meshes.New() = mesh;
    if (!mesh->loadData(f, folder)) return del(), false;
    extent = mesh->extent;
    return true;
  }
  return false;
}

Bool MeshGroup::loadAdd(File &f, const Char *folder) {
  if (!meshes.count()) return load(f, folder);
  // Loading into a separate group leaves the meshes already here untouched if the new file fails.
  MeshGroup added;
  if (!added.load(f, folder)) return false;
  if (added.meshes.count()) {
    extent.include(Box(added.extent));
    for (Mesh *m : added.meshes) meshes.New() = m;
    // The pointers now belong to this group; clearing the list keeps added from destroying them
    // when it goes out of scope.
    added.meshes.clear();
  }
  return true;
}

Bool MeshGroup::save(File &f) const {
  f.put(&kMSHG, 4);
  Byte block[25];
  block[0] = 3;
  std::memcpy(block + 1, &extent, 24);
  f.put(block, 25);
  f.putUInt(UInt(meshes.count()));
  for (const Mesh *m : meshes)
    if (!m->saveData(f)) return false;
  return f.ok;
}

// Links -----------------------------------------------------------------------------------------------
void MeshesInstall() {
  MeshBaseLink &b = MeshBaseServices;
  // Gives null for a negative count. What create and copy return is released through free below,
  // which matches Made.
  b.create = [](Int vtxs, Int tris, Int quads) -> MeshBase * {
    if (vtxs < 0 || tris < 0 || quads < 0) return nullptr;
    MeshBase *m = Made<MeshBase>();
    m->create(vtxs, 0, tris, quads, MESH_NONE);
    return m;
  };
  b.copy = [](const MeshBase &src) {
    MeshBase *m = Made<MeshBase>();
    m->create(src, MESH_ALL);
    return m;
  };
  b.free = [](MeshBase *m) { Destroy(m); };
  b.loadBody = [](MeshBase &m, File &f) { return m.loadData(f); };
  b.saveBody = [](const MeshBase &m, File &f) { return m.saveData(f); };

  MeshPointLink &p = MeshPointServices;
  p.parts = [](const Mesh &m) { return m.lod0.parts.count(); };
  // The point services see level 0 only, and the index isn't checked, so callers stay below
  // parts().
  p.partBase = [](const Mesh &m, Int i) -> const MeshBase * { return &m.lod0.parts[i].base; };
  p.partRender = [](const Mesh &m, Int i) -> const MeshRender * { return &m.lod0.parts[i].render; };
  p.renderTris = [](const MeshRender &r) { return r.tris; };
  p.renderVtxs = [](const MeshRender &r) { return r.vtxs(); };
  p.vtxSize = [](const MeshRender &r) { return r.vtxSize(); };
  p.index16 = [](const MeshRender &r) { return r.ib.bit16; };
  p.vtxOfs = [](const MeshRender &r, UInt c) { return r.vtxOfs(c); };
  // Locking changes the buffer's state although the mesh is const here, hence the cast. Each lock
  // needs its unlock.
  p.lockVtx = [](const MeshRender &r) -> const Byte * { return const_cast<MeshRender &>(r).vb.lockRead(); };
  p.unlockVtx = [](const MeshRender &r) { const_cast<MeshRender &>(r).vb.unlock(); };
  p.lockInd = [](const MeshRender &r) -> const Byte * { return const_cast<MeshRender &>(r).ib.lockRead(); };
  p.unlockInd = [](const MeshRender &r) { const_cast<MeshRender &>(r).ib.unlock(); };

  MeshAssetLink &a = MeshAssetServices;
  a.meshes = &Meshes;
  a.skeletons = &Skeletons;
  a.box = [](const Mesh &m, Box &box) {
    // A mesh without parts has no box: the result is false and the caller's box stays unchanged.
    if (!m.lod0.parts.count()) return false;
    box = Box(m.extent);
    return true;
  };
  a.variationIndex = [](const Mesh &m, UInt id) { return m.variationFind(id); };

  // A change of a setting the techniques depend on: every cached mesh selects them again.
  if (!Renderer.reselectTechniques) Renderer.reselectTechniques = MeshTechniquesRebuild;
}
void AreaMeshGroupsInstall() {
  AreaGraphicsLink &g = AreaGraphicsServices;
  // Groups use plain new and delete, unlike the meshes inside them, so the two ways of freeing
  // must not be mixed.
  g.newMeshGroup = [] { return new MeshGroup; };
  g.deleteMeshGroup = [](MeshGroup *group) { delete group; };
  g.loadMeshGroup = [](MeshGroup &group, File &f, const Char *folder) { return group.load(f, folder); };
  g.loadAppendMeshGroup = [](MeshGroup &group, File &f, const Char *folder) { return group.loadAdd(f, folder); };
  // The folder is ignored because references are written as ids.
  g.saveMeshGroup = [](const MeshGroup &group, File &f, const Char *) { return group.save(f); };
  g.meshGroupParts = [](const MeshGroup &group) { return group.meshes.count(); };
  g.meshGroupBox = [](const MeshGroup &group) { return Box(group.extent); };
  g.meshGroupPartBox = [](const MeshGroup &group, Int part) {
    const Mesh *mesh = group.meshes[part];
    return mesh ? Box(mesh->extent) : Box();
  };
  // An area's meshes lie in world space.
  g.drawMeshGroupPart = [](const MeshGroup &group, Int part, Bool shadow) {
    Mesh *mesh = group.meshes[part];
    if (!mesh) return;
    if (shadow) mesh->drawShadow(Matrix(Vec(0, 0, 0)));
    else mesh->draw(Matrix(Vec(0, 0, 0)));
  };
}
}  // namespace Ko
