// The stored bodies of one mesh part: "MSHB" for the software mesh and "MSHR" for its GPU
// buffers, with every older version they were written in.
#include <cstring>

#include "engine/core/log.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/vertex_formats.h"
#include "engine/io/file.h"

namespace Ko {
namespace {
// Reads and writes a mesh part's two stored forms, checking what is read before it is used. The
// software form is a header of flags and counts followed by raw arrays and then index arrays, with
// two tables fixing the order for loading and saving alike. Its loader compares the sizes with
// what is left of the file before allocating, and range-checks indices before it succeeds. The GPU
// form stores vertex and index buffers and passes through finishLoaded, which matches them against
// their format. Older versions are converted after loading, and saving writes the newest layout. A
// failed load leaves the object emptied.
constexpr UInt kMagicMSHB = 0x4248534D, kMagicMSHR = 0x5248534D, kMagicMESH = 0x4853454D;
constexpr UInt kIds = EDGE_ID | TRI_ID | QUAD_ID;
// Everything a body may hold: the duplicate links are made, never stored.
constexpr UInt kStorable = ~UInt(VTX_DUP);

// A raw array of the body: its flag, the group it counts and the bytes of one element.
struct RawArray {
  UInt flag;
  Byte group;  // 0 vertices, 1 edges, 2 triangles, 3 quads
  Byte size;
};
// The order of the entries is the order of the arrays in the file, for every version read here.
// Moving an entry or changing a size would make existing files unreadable.
constexpr RawArray kRaw[] = {
    {VTX_POS, 0, 12},       {VTX_NRM, 0, 12},         {VTX_TAN, 0, 12},      {VTX_BIN, 0, 12},
    {VTX_POS2, 0, 12},      {VTX_TEX0, 0, 8},         {VTX_TEX1, 0, 8},      {VTX_TEX2, 0, 8},
    {VTX_BONE_INDEX, 0, 4}, {VTX_BONE_WEIGHT, 0, 4},  {VTX_SIZE, 0, 4},      {VTX_MATERIAL, 0, 4},
    {VTX_COLOR, 0, 4},      {VTX_FLAG, 0, 1},         {EDGE_NRM, 1, 12},     {TRI_NRM, 2, 12},
    {QUAD_NRM, 3, 12},      {EDGE_FLAG, 1, 1},        {TRI_FLAG, 2, 1},      {QUAD_FLAG, 3, 1},
    {EDGE_ID, 1, 4},        {TRI_ID, 2, 4},           {QUAD_ID, 3, 4},
};
// The index arrays: flag, group and indices per element.
constexpr RawArray kInd[] = {
    {EDGE_IND, 1, 2}, {TRI_IND, 2, 3}, {QUAD_IND, 3, 4}, {EDGE_ADJ_FACE, 1, 2},
    {TRI_ADJ_FACE, 2, 3}, {QUAD_ADJ_FACE, 3, 4}, {TRI_ADJ_EDGE, 2, 3}, {QUAD_ADJ_EDGE, 3, 4},
};

// The one link between a table entry's flag and its array; a new table entry needs a case here as
// well, or it gets null.
void *ArrayOf(MeshBase &m, UInt flag) {
  switch (flag) {
    case VTX_POS: return m.vtx.pos;
    case VTX_NRM: return m.vtx.nrm;
    case VTX_TAN: return m.vtx.tan;
    case VTX_BIN: return m.vtx.bin;
    case VTX_POS2: return m.vtx.pos2;
    case VTX_TEX0: return m.vtx.tex0;
    case VTX_TEX1: return m.vtx.tex1;
    case VTX_TEX2: return m.vtx.tex2;
    case VTX_BONE_INDEX: return m.vtx.boneIndex;
    case VTX_BONE_WEIGHT: return m.vtx.boneWeight;
    case VTX_SIZE: return m.vtx.size;
    case VTX_MATERIAL: return m.vtx.material;
    case VTX_COLOR: return m.vtx.color;
    case VTX_FLAG: return m.vtx.flag;
    case EDGE_NRM: return m.edge.nrm;
    case TRI_NRM: return m.tri.nrm;
    case QUAD_NRM: return m.quad.nrm;
    case EDGE_FLAG: return m.edge.flag;
    case TRI_FLAG: return m.tri.flag;
    case QUAD_FLAG: return m.quad.flag;
    case EDGE_ID: return m.edge.id;
    case TRI_ID: return m.tri.id;
    case QUAD_ID: return m.quad.id;
    case EDGE_IND: return m.edge.ind;
    case TRI_IND: return m.tri.ind;
    case QUAD_IND: return m.quad.ind;
    case EDGE_ADJ_FACE: return m.edge.adjFace;
    case TRI_ADJ_FACE: return m.tri.adjFace;
    case QUAD_ADJ_FACE: return m.quad.adjFace;
    case TRI_ADJ_EDGE: return m.tri.adjEdge;
    case QUAD_ADJ_EDGE: return m.quad.adjEdge;
    default: return nullptr;
  }
}

Long GroupCount(const ULong (&counts)[4], Byte group) { return Long(counts[group]); }

// A weight stored as one float: the first bone's byte and the rest for the second.
void ConvertWeight(Byte *w) {
  Flt f;
  std::memcpy(&f, w, 4);
  // The two bytes add up to 255. A weight of 0.25 gives 64.25, stored as 64 and 191. Values
  // outside 0 to 1 are clamped, and a NaN fails both comparisons and becomes 0.
  Flt v = f * 255 + 0.5f;
  Byte b = v >= 255 ? 255 : v > 0 ? Byte(v) : 0;
  w[0] = b, w[1] = Byte(255 - b), w[2] = w[3] = 0;
}

// Every stored vertex index below the vertex count (unless checked on reading); every neighbour
// none or in range.
Bool IndicesValid(const MeshBase &m, Bool vertices = true) {
  UInt v = UInt(m.vtx.num);
  // Comparing as unsigned makes a negative index huge, so one test covers both ends of the range.
  auto below = [](const Int *p, Long n, UInt bound) {
    for (Long i = 0; i < n; ++i)
      if (UInt(p[i]) >= bound) return false;
    return true;
  };
  auto faces = [&](const Int *p, Long n) {
    for (Long i = 0; i < n; ++i) {
      Int r = p[i];
      // -1 has to be let through before the sign is looked at, as it would otherwise read as a
      // quad. 0x80000002 means quad 2 and needs at least three quads.
      if (r == -1) continue;
      if (r < 0 ? (UInt(r) & 0x7FFFFFFFu) >= UInt(m.quad.num) : r >= m.tri.num) return false;
    }
    return true;
  };
  auto edges = [&](const Int *p, Long n) {
    for (Long i = 0; i < n; ++i)
      if (p[i] != -1 && UInt(p[i]) >= UInt(m.edge.num)) return false;
    return true;
  };
  const Int *ei = reinterpret_cast<const Int *>(m.edge.ind), *ti = reinterpret_cast<const Int *>(m.tri.ind),
            *qi = reinterpret_cast<const Int *>(m.quad.ind);
  if (vertices && ((m.edge.ind && !below(ei, Long(m.edge.num) * 2, v)) || (m.tri.ind && !below(ti, Long(m.tri.num) * 3, v)) ||
      (m.quad.ind && !below(qi, Long(m.quad.num) * 4, v))))
    return false;
  if ((m.edge.adjFace && !faces(reinterpret_cast<const Int *>(m.edge.adjFace), Long(m.edge.num) * 2)) ||
      (m.tri.adjFace && !faces(reinterpret_cast<const Int *>(m.tri.adjFace), Long(m.tri.num) * 3)) ||
      (m.quad.adjFace && !faces(reinterpret_cast<const Int *>(m.quad.adjFace), Long(m.quad.num) * 4)))
    return false;
  if ((m.tri.adjEdge && !edges(reinterpret_cast<const Int *>(m.tri.adjEdge), Long(m.tri.num) * 3)) ||
      (m.quad.adjEdge && !edges(reinterpret_cast<const Int *>(m.quad.adjEdge), Long(m.quad.num) * 4)))
    return false;
  return true;
}

// A stored index array of vertex indices, each checked against the bound as it is widened.
Bool GetVertexIndices(File &f, Int *values, Int n, UInt bound) {
  // The array starts with its index width in bits, and only 8, 16, 24 and 32 are accepted. The
  // byte is there even for an empty array, so it is read before n is looked at.
  Byte bits = 0;
  f.getFast(&bits, 1);
  Int w = bits / 8;
  if (!f.ok || w < 1 || w > 4 || bits % 8) return f.ok = false, false;
  if (n <= 0) return true;
  if (!CountFits(f, ULong(n), ULong(w))) return false;
  UInt bad = 0;
  if (w == 4) {
    if (!f.getFast(values, Long(n) * 4)) return false;
    for (Int i = 0; i < n; ++i) bad |= UInt(values[i]) >= bound;
    return !bad;
  }
  // Narrow indices below the bound need no check.
  Bool check = (ULong(1) << (8 * w)) > bound;
  constexpr Int kBuffer = 65535;
  Byte buffer[kBuffer + 1];
  // Whole indices per buffer load: 65535, 32767 or 21845. At three bytes each, 21845 fill all
  // 65535 bytes, and the word read for the last index ends exactly on the spare byte.
  const Int per = kBuffer / w;
  for (Int i = 0; i < n; i += per) {
    Int run = Min(per, n - i);
    if (!f.getFast(buffer, Long(run) * w)) return false;
    Int *d = values + i;
    if (w == 1) {
      for (Int k = 0; k < run; ++k) d[k] = buffer[k];
    } else if (w == 2) {
      for (Int k = 0; k < run; ++k) d[k] = Int(buffer[2 * k] | buffer[2 * k + 1] << 8);
    } else {
      // The spare byte after the run lets every index read a whole word.
      for (Int k = 0; k < run; ++k) {
        UInt v;
        std::memcpy(&v, buffer + 3 * k, 4);
        d[k] = Int(v & 0xFFFFFF);
      }
    }
    // One byte reaches up to 255: with 300 vertices no value can be too large, with 200 it can.
    // Failures are gathered in bad, so the array is still read to its end.
    if (check)
      for (Int k = 0; k < run; ++k) bad |= UInt(d[k]) >= bound;
  }
  return !bad;
}

Bool Damaged(MeshBase &m, const Char *why) {
  WriteLogLine(String(u"Can't load Mesh data: ") + why);
  m.del();
  return false;
}
}  // namespace

// "MSHB" ----------------------------------------------------------------------------------------------
Bool MeshBase::loadData(File &f) {
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || version > 3) {
    del();
    return false;
  }
  UInt flags = 0;
  ULong counts[4] = {};
  if (version == 3) {
    f.get(&flags, 4);
    for (ULong &c : counts) {
      UInt u = 0;
      f.getUInt(u);
      c = u;
    }
  } else {
    if (version == 0) {
      Byte skip;
      f.get(&skip, 1);
    }
    f.get(&flags, 4);
    Int c[4] = {};
    f.get(c, sizeof c);
    // A negative count becomes the largest value, so the range check below refuses it.
    for (Int i = 0; i < 4; ++i) counts[i] = c[i] < 0 ? ~0ull : ULong(c[i]);
  }
  if (!f.ok) return Damaged(*this, u"short header");
  flags &= kStorable;
  // From here on flags says what the mesh will have and stored what the file contains. They differ
  // for ids before version 3, which take up room in the file but are not kept.
  UInt stored = flags;  // what the file holds
  if (version < 3) flags &= ~kIds;
  // Before anything is allocated: every array must fit in what is left, at its narrowest.
  ULong need = 0;
  for (ULong c : counts)
    if (c > 0x7FFFFFFF) return Damaged(*this, u"an element count out of range");
  // Counts below 2^31 keep this 64-bit sum from overflowing. Raw arrays have a known size; an
  // index array takes at least its width byte and one byte per index, so 100 triangles need 301
  // bytes or more.
  for (const RawArray &a : kRaw)
    if (stored & a.flag) need += counts[a.group] * (version < 3 && (a.flag & kIds) ? 8 : a.size);
  for (const RawArray &a : kInd)
    if (flags & a.flag) need += 1 + counts[a.group] * a.size;
  if (need > ULong(f.left())) return Damaged(*this, u"arrays larger than the file");
  // Every group that counts elements stores an array of them (its always-made arrays are no larger
  // than what it stores several times over).
  for (Byte g = 0; g < 4; ++g) {
    if (!counts[g]) continue;
    Bool any = false;
    for (const RawArray &a : kRaw) any |= a.group == g && (stored & a.flag);
    for (const RawArray &a : kInd) any |= a.group == g && (flags & a.flag);
    if (!any) return Damaged(*this, u"elements without any array");
  }

  create(Int(counts[0]), Int(counts[1]), Int(counts[2]), Int(counts[3]), MeshComponent(flags));
  // The arrays that always exist start zeroed when the file does not hold them.
  for (UInt bit : {UInt(VTX_POS), UInt(EDGE_IND), UInt(TRI_IND), UInt(QUAD_IND)})
    if (!(stored & bit))
      if (void *p = ArrayOf(*this, bit))
        ZeroMem(p, Long(bit == VTX_POS ? vtx.num : bit == EDGE_IND ? edge.num * 2 : bit == TRI_IND ? tri.num * 3 : quad.num * 4) *
                       (bit == VTX_POS ? 12 : 4));
  for (const RawArray &a : kRaw) {
    if (!(stored & a.flag)) continue;
    Long n = GroupCount(counts, a.group);
    // Old ids are eight bytes each, not the four of the table, and must be passed over for the
    // next array to start at the right place.
    if (version < 3 && (a.flag & kIds)) {
      f.getRaw(nullptr, n * 8);
      continue;
    }
    f.getFast(ArrayOf(*this, a.flag), n * a.size);
  }
  Bool inRange = true;
  for (const RawArray &a : kInd) {
    if (!(flags & a.flag)) continue;
    Int *values = static_cast<Int *>(ArrayOf(*this, a.flag));
    Int n = Int(GroupCount(counts, a.group) * a.size);
    // Vertex indices are checked while they are read, so IndicesValid is told to skip them below.
    // The neighbour arrays get their check there.
    if (a.flag == EDGE_IND || a.flag == TRI_IND || a.flag == QUAD_IND) inRange &= GetVertexIndices(f, values, n, UInt(vtx.num));
    else GetIndArray(f, values, n);
  }
  // Tested before inRange, because GetVertexIndices also returns false when the file runs short,
  // and the log should then name that cause.
  if (!f.ok) return Damaged(*this, u"the file ends inside an array");
  // Indices the file does not hold are zeros: they need a vertex.
  if (!vtx.num && ((edge.num && !(stored & EDGE_IND)) || (tri.num && !(stored & TRI_IND)) || (quad.num && !(stored & QUAD_IND))))
    inRange = false;
  if (!inRange || !IndicesValid(*this, false)) return Damaged(*this, u"an index out of range");
  // Values are converted only once the mesh has been accepted. Versions 0 and 1 hold float
  // weights, and version 0 has red and blue exchanged as well.
  if (version <= 1 && vtx.boneWeight)
    for (Int i = 0; i < vtx.num; ++i) ConvertWeight(&vtx.boneWeight[i].x);
  if (version == 0 && vtx.color)
    for (Int i = 0; i < vtx.num; ++i) std::swap(vtx.color[i].r, vtx.color[i].b);
  return true;
}

Bool MeshBase::saveData(File &f) const {
  // The cast only lets ArrayOf serve for reading; nothing is written through it.
  MeshBase &m = const_cast<MeshBase &>(*this);
  UInt flags = UInt(flag()) & kStorable;
  // This number stands for the layout written below, which must stay in step with the version 3
  // path of loadData.
  f.putUInt(3);
  f.put(&flags, 4);
  Int counts[4] = {vtx.num, edge.num, tri.num, quad.num};
  for (Int c : counts) f.putUInt(UInt(c));
  for (const RawArray &a : kRaw)
    if (flags & a.flag) f.put(ArrayOf(m, a.flag), Long(counts[a.group]) * a.size);
  for (const RawArray &a : kInd)
    if (flags & a.flag) {
      Bool vertices = a.flag == EDGE_IND || a.flag == TRI_IND || a.flag == QUAD_IND;
      PutIndArray(f, static_cast<const Int *>(ArrayOf(m, a.flag)), counts[a.group] * a.size, vertices ? vtx.num : 0);
    }
  return f.ok;
}

Bool MeshBase::load(File &f, const Char *folder) {
  UInt magic = 0;
  f.get(&magic, 4);
  if (magic == kMagicMSHB) return loadData(f);
  if (magic == kMagicMESH) {
    // A whole mesh is accepted too, but only its lod0 is kept.
    Mesh mesh;
    if (!mesh.loadData(f, folder)) {
      del();
      return false;
    }
    create(mesh.lod0, MESH_ALL, false);
    return true;
  }
  del();
  return false;
}

Bool MeshBase::save(File &f) const {
  f.put(&kMagicMSHB, 4);
  return saveData(f);
}

// "MSHR" ----------------------------------------------------------------------------------------------
namespace {
// 256 bytes of table, 4 for the vertex count and 8 that are read and dropped. CountFits uses it to
// refuse an excessive count before any entry is added.
constexpr Int kSplitBytes = 268;

Bool ReadSplits(File &f, Memc<BoneSplit> &splits) {
  UInt k = 0;
  f.get(&k, 4);
  if (!f.ok || !CountFits(f, k, kSplitBytes)) return false;
  for (UInt i = 0; i < k; ++i) {
    BoneSplit &s = splits.New();
    Byte skip[8];
    f.get(s.table, 256);
    f.get(&s.vtxs, 4);
    f.get(skip, 8);
  }
  return f.ok;
}

// Old vertex encodings brought to the current ones, in the locked buffer.
void ConvertOld(MeshRender &r, Bool colours, Bool weights) {
  // An offset of -1 marks a component that is not to be converted; if both are, the buffer is not
  // locked at all.
  Int c = colours ? r.vtxOfs(VTX_COLOR) : -1, w = weights ? r.vtxOfs(VTX_BONE_WEIGHT) : -1;
  if ((c < 0 && w < 0) || r.vtxs() <= 0) return;
  Byte *p = r.vb.lock(LOCK_READ_WRITE);
  if (!p) return;
  for (Int i = 0; i < r.vtxs(); ++i) {
    Byte *v = p + size_t(i) * r.vtxSize();
    if (c >= 0) std::swap(v[c], v[c + 2]);
    if (w >= 0) ConvertWeight(v + w);
  }
  r.vb.unlock();
}

Bool Refuse(MeshRender &r, const Char *why) {
  WriteLogLine(String(u"Can't load Mesh buffers: ") + why);
  r.del();
  return false;
}
}  // namespace

// The stored buffers must match what they claim: the vertex size of the format, no component a
// GPU mesh cannot hold, and indices below the vertex count.
Bool MeshRender::finishLoaded(UInt f, Bool compress) {
  // These are set before the checks because compression() and the expected vertex size depend on
  // them. A refusal clears everything again through del.
  flags = f;
  compressed = compress ? 1 : 0;
  tris = ib.indNum / 3;
  if (f & ~MESH_GPU_COMPONENTS) return Refuse(*this, u"components a GPU mesh cannot hold");
  if (vtxs() > 0 && vtxSize() != MeshVtxSize(flags, compression())) return Refuse(*this, u"a vertex size not of its format");
  if (!ib.indicesBelow(vtxs())) return Refuse(*this, u"an index past the vertices");
  layout = MeshLayoutTry(flags, compression());
  if (!layout) return Refuse(*this, u"no input layout for its format");
  return true;
}

Bool MeshRender::loadData(File &f) {
  del();
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || version > 6) return Refuse(*this, u"an unknown version");
  if (version >= 2) {
    if (!vb.load(f) || !ib.load(f)) return Refuse(*this, u"damaged buffers");
    // Empty buffers end the data here: saveData writes no format bytes after them, so reading on
    // would take bytes that belong to whatever follows.
    if (!vtxs() && !ib.indNum) return f.ok ? true : Refuse(*this, u"short file");
    Byte b = 0, d = 0;
    UInt fl = 0;
    Memc<BoneSplit> splits;
    f.get(&b, 1);
    if (version == 3) f.get(&d, 1);
    f.get(&fl, 4);
    if (version <= 5 && !ReadSplits(f, splits)) return Refuse(*this, u"bone splits larger than the file");
    if (!f.ok) return Refuse(*this, u"short file");
    // From version 4 the byte is a set of bits with compression in bit 0; before that any non-zero
    // value means compressed.
    Bool compress = version >= 4 ? (b & 1) != 0 : b != 0;
    if (!finishLoaded(fl, compress)) return false;
    if (version == 4 || version == 5) fixLoaded(b & 1, b & 2, b & 4, splits);
    else if (version == 3) fixLoaded(compress, d != 0, d == 0, splits);
    else if (version == 2) fixLoaded(compress, false, true, splits);
    // Weights changed their encoding after version 4 and colours after version 3. Finding them in
    // a vertex needs the format, so this comes after finishLoaded.
    if (version <= 4) ConvertOld(*this, version <= 3, true);
    return true;
  }
  if (version == 0) {
    Byte skip;
    f.get(&skip, 1);
  }
  UInt v = 0, t = 0;
  f.get(&v, 4);
  f.get(&t, 4);
  if (!f.ok) return Refuse(*this, u"short file");
  // Without vertices or triangles the rest of the header is absent; the mesh stays empty and the
  // load counts as a success.
  if (!v || !t) return true;
  Byte w = 0;
  UInt s = 0, p = 0, k = 0, fl = 0;
  f.get(&w, 1);
  f.get(&s, 4);
  f.get(&p, 4);
  if (version == 1) f.get(&k, 4);
  f.get(&fl, 4);
  if (!f.ok) return Refuse(*this, u"short file");
  Memc<BoneSplit> splits;
  if (!CountFits(f, k, kSplitBytes)) return Refuse(*this, u"bone splits larger than the file");
  for (UInt i = 0; i < k; ++i) {
    BoneSplit &split = splits.New();
    Byte rest[8];
    f.get(split.table, 256);
    f.get(&split.vtxs, 4);
    f.get(rest, 8);
  }
  UInt index = w ? 4 : 2;
  // Three indices take 6 bytes at two bytes each or 12 at four, and any other triangle size is
  // refused. The limit on t keeps t * 3 within an Int when the index buffer is made.
  if (v > 0x7FFFFFFF || t > 0x7FFFFFFF / 3 || p != index * 3) return Refuse(*this, u"counts out of range");
  ULong vertexBytes = ULong(s) * v, indexBytes = ULong(p) * t;
  // Checked before the byte array is sized, so a false count cannot ask for more memory than the
  // file has data.
  if (vertexBytes + indexBytes > ULong(f.left())) return Refuse(*this, u"buffers larger than the file");
  if (s != UInt(MeshVtxSize(fl & MESH_GPU_COMPONENTS, 0))) return Refuse(*this, u"a vertex size not of its format");
  Memc<Byte> bytes;
  bytes.setNum(Int(vertexBytes));
  f.getFast(bytes.data(), Long(vertexBytes));
  if (!f.ok || !vb.create(Int(s), Int(v), false, bytes.data())) return Refuse(*this, u"damaged vertices");
  bytes.setNum(Int(indexBytes));
  f.getFast(bytes.data(), Long(indexBytes));
  if (!f.ok || !ib.create(Int(t) * 3, !w, false, bytes.data())) return Refuse(*this, u"damaged indices");
  if (!finishLoaded(fl, false)) return false;
  fixLoaded(false, false, true, splits);
  ConvertOld(*this, true, true);
  // Going through a software mesh rebuilds the buffers by the current rules. It has to follow the
  // conversion, as the temporary takes its values from these buffers.
  MeshBase temporary(*this, MESH_ALL);
  if (!create(temporary, MESH_ALL, false, false)) return Refuse(*this, u"the buffers cannot be rebuilt");
  return true;
}

Bool MeshRender::saveData(File &f) const {
  MeshRender &r = const_cast<MeshRender &>(*this);
  f.putUInt(6);
  if (!r.vb.save(f) || !r.ib.save(f)) return false;
  // Mirrors the early return in loadData: the format is stored only when at least one buffer has
  // content.
  if (vtxs() || ib.indNum) {
    f.put(&compressed, 1);
    f.put(&flags, 4);
  }
  return f.ok;
}

Bool MeshRender::load(File &f) {
  UInt magic = 0;
  f.get(&magic, 4);
  if (magic == kMagicMSHR) return loadData(f);
  del();
  return false;
}

Bool MeshRender::save(File &f) const {
  f.put(&kMagicMSHR, 4);
  return saveData(f);
}
}  // namespace Ko
