/*
 * Builds, converts, merges and measures the vertex and index buffers that draw one mesh part.
 * Vertices pass between formats through AnyVertex: Read unpacks one from the source format, Write
 * lays it out in the target one, and both walk the components in the same fixed order. The flags
 * and the packing bit decide every offset and the input layout, so they must change together with
 * the buffers. Code that touches vertex bytes locks the buffer, works through the mapped pointer
 * and unlocks before it returns. Most of the builders empty the mesh when a step fails, so a
 * half-built part is not left behind.
 */
#include "engine/graphics/mesh_render.h"

#include <cstring>
#include <utility>

#include "engine/core/log.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/mesh_index.h"
#include "engine/graphics/vertex_formats.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
namespace {
// One vertex of any GPU format, with what the format it came from carried.
struct AnyVertex {
  // Bits of the components that hold real data; Write puts defaults for those asked for but not
  // set here.
  UInt have = 0;
  Vec pos, nrm, tan, bin, pos2;
  Vec2 tex[3];
  VecB4 boneIndex, boneWeight = VecB4(255, 0, 0, 0), color0 = VecB4(255, 0, 0, 0);
  Color color1 = Color(255, 255, 255, 255);
  Flt size = 0;
  Bool packedTan = false;  // came packed: kept bit for bit into a packed format
  VecSB4 tanBytes;
};

// Copies through memcpy, since a component can start at any byte of a vertex, and moves the
// caller's pointer on. The size of T is thus part of the vertex format.
template <typename T> void Get(const Byte *&p, T &v) {
  std::memcpy(&v, p, sizeof(T));
  p += sizeof(T);
}
template <typename T> void Put(Byte *&p, const T &v) {
  std::memcpy(p, &v, sizeof(T));
  p += sizeof(T);
}

// The order of the tests is the byte order within a vertex, so it must stay in step with Write:
// one swapped line would shift each component after it.
void Read(const Byte *p, UInt f, Bool packed, AnyVertex &v) {
  v.have = f;
  if (f & VTX_POS) Get(p, v.pos);
  if (f & VTX_NRM) {
    if (packed) {
      VecSB4 b;
      Get(p, b);
      v.nrm = UnpackNormal(b);
    } else {
      Get(p, v.nrm);
    }
  }
  if (packed) {
    // A packed vertex stores one four-byte value for tangent and binormal together, even when the
    // format names just one of them. Both are therefore marked as present after unpacking. The
    // normal has to be decoded before this, because UnpackTangent is given it.
    if (f & (VTX_TAN | VTX_BIN)) {
      Get(p, v.tanBytes);
      v.packedTan = true;
      UnpackTangent(v.tanBytes, &v.tan, &v.bin, f & VTX_NRM ? &v.nrm : nullptr);
      v.have |= VTX_TAN | VTX_BIN;
    }
  } else {
    if (f & VTX_TAN) Get(p, v.tan);
    if (f & VTX_BIN) Get(p, v.bin);
  }
  if (f & VTX_POS2) Get(p, v.pos2);
  if (f & VTX_TEX0) Get(p, v.tex[0]);
  if (f & VTX_TEX1) Get(p, v.tex[1]);
  if (f & VTX_TEX2) Get(p, v.tex[2]);
  if (f & VTX_BONE_INDEX) Get(p, v.boneIndex);
  if (f & VTX_BONE_WEIGHT) Get(p, v.boneWeight);
  if (f & VTX_SIZE) Get(p, v.size);
  if (f & VTX_MATERIAL) Get(p, v.color0);
  if (f & VTX_COLOR) Get(p, v.color1);
}

// Components the vertex lacks take their defaults: zeros, the first weight and colour byte 255,
// the second colour white.
void Write(Byte *p, UInt f, Bool packed, const AnyVertex &v) {
  Vec zero;
  // Returns a reference, which is why the zero vector is a local that outlives each Put.
  auto vec = [&](UInt bit, const Vec &value) -> const Vec & { return v.have & bit ? value : zero; };
  if (f & VTX_POS) Put(p, vec(VTX_POS, v.pos));
  if (f & VTX_NRM) {
    if (packed)
      Put(p, v.have & VTX_NRM ? PackNormal(v.nrm) : VecSB4());
    else
      Put(p, vec(VTX_NRM, v.nrm));
  }
  if (packed) {
    if (f & (VTX_TAN | VTX_BIN)) {
      // Bytes that came packed go out untouched, so merging packed meshes does not round their
      // tangents a second time. Otherwise they are packed from whichever of the two vectors the
      // vertex has.
      if (v.packedTan)
        Put(p, v.tanBytes);
      else if (v.have & (VTX_TAN | VTX_BIN))
        Put(p, PackTangent(v.have & VTX_TAN ? &v.tan : nullptr, v.have & VTX_BIN ? &v.bin : nullptr,
                           v.have & VTX_NRM ? &v.nrm : nullptr));
      else
        Put(p, VecSB4());
    }
  } else {
    if (f & VTX_TAN) Put(p, vec(VTX_TAN, v.tan));
    if (f & VTX_BIN) Put(p, vec(VTX_BIN, v.bin));
  }
  if (f & VTX_POS2) Put(p, vec(VTX_POS2, v.pos2));
  for (Int i = 0; i < 3; ++i) {
    UInt bit = i == 0 ? VTX_TEX0 : i == 1 ? VTX_TEX1 : VTX_TEX2;
    if (f & bit) Put(p, v.have & bit ? v.tex[i] : Vec2());
  }
  if (f & VTX_BONE_INDEX) Put(p, v.have & VTX_BONE_INDEX ? v.boneIndex : VecB4());
  if (f & VTX_BONE_WEIGHT) Put(p, v.have & VTX_BONE_WEIGHT ? v.boneWeight : VecB4(255, 0, 0, 0));
  if (f & VTX_SIZE) Put(p, v.have & VTX_SIZE ? v.size : 0.0f);
  if (f & VTX_MATERIAL) Put(p, v.have & VTX_MATERIAL ? v.color0 : VecB4(255, 0, 0, 0));
  if (f & VTX_COLOR) Put(p, v.have & VTX_COLOR ? v.color1 : Color(255, 255, 255, 255));
}

// Widens the index before multiplying, so a large buffer does not overflow Int: 100 million
// vertices of 32 bytes already need an offset of 3.2 billion.
Vec PosAt(const Byte *vertices, Int stride, UInt i) {
  Vec p;
  std::memcpy(&p, vertices + size_t(i) * stride, sizeof(Vec));
  return p;
}
}  // namespace

// The layout pointer is just dropped, as it belongs to the shared cache; the two buffers are owned
// and released.
MeshRender &MeshRender::del() {
  vb.del();
  ib.del();
  compressed = 0;
  tris = 0;
  flags = 0;
  layout = nullptr;
  return *this;
}

// Exchanges ownership field by field without copying buffer contents. Lock counts and mapped
// pointers travel with their buffer, so a new field in either buffer type has to be added here
// too.
void MeshRender::swap(MeshRender &o) {
  auto swapVb = [](VtxBuf &a, VtxBuf &b) {
    std::swap(a.dynamic, b.dynamic), std::swap(a.lockMode, b.lockMode), std::swap(a.vtxSize, b.vtxSize);
    std::swap(a.vtxNum, b.vtxNum), std::swap(a.lockCount, b.lockCount), std::swap(a.data, b.data);
    std::swap(a.buffer, b.buffer);
  };
  auto swapIb = [](IndBuf &a, IndBuf &b) {
    std::swap(a.dynamic, b.dynamic), std::swap(a.bit16, b.bit16), std::swap(a.lockMode, b.lockMode);
    std::swap(a.indNum, b.indNum), std::swap(a.lockCount, b.lockCount), std::swap(a.data, b.data);
    std::swap(a.buffer, b.buffer);
  };
  swapVb(vb, o.vb);
  swapIb(ib, o.ib);
  std::swap(compressed, o.compressed);
  std::swap(tris, o.tris);
  std::swap(flags, o.flags);
  std::swap(layout, o.layout);
}

Bool MeshRender::create(MeshRender &src) {
  // Tested before del(), which would otherwise empty the very mesh that is to be copied.
  if (&src == this) return true;
  del();
  if (!vb.create(src.vb) || !ib.create(src.ib)) {
    del();
    return false;
  }
  compressed = src.compressed;
  tris = src.tris;
  flags = src.flags;
  layout = src.layout;
  return true;
}

Bool MeshRender::create(Int v, Int t, UInt f, Bool compress) {
  // Compares with the format held so far, so it has to be worked out before flags and compressed
  // are overwritten below.
  Bool same_format = f == flags && Bool(compressed & 1) == compress;
  // The old vertex buffer is kept when format and count match, it exists and nobody has it locked.
  // Its contents then stay as they were until the caller writes new ones.
  if (!(same_format && v == vb.vtxNum && vb.buffer && vb.lockCount == 0)) {
    if (!vb.create(v, MeshComponent(f), compress ? 3u : 0u, false)) {
      del();
      return false;
    }
  }
  // 65536 vertices still fit 16-bit indexes, because the highest index is 65535; one vertex more
  // switches to 32 bits.
  if (t < 0 || !ib.create(t * 3, v <= 65536, false)) {
    del();
    return false;
  }
  compressed = compress ? 1 : 0;
  tris = t;
  flags = f;
  // setLayout reads flags and compressed, so it runs after both are stored.
  return same_format ? true : setLayout();
}

Bool MeshRender::create(const MeshBase &base, UInt mask, Bool optimise, Bool compress) {
  // A component survives if the caller's mask, the base mesh and the GPU formats all have it.
  UInt f = mask & UInt(base.flag()) & MESH_GPU_COMPONENTS;
  Int v = base.vtx.num;
  // 10 triangles and 5 quads make 20 triangles, that is 60 indexes.
  if (!create(v, base.tri.num + 2 * base.quad.num, f, compress)) return false;
  if (v > 0) {
    Byte *p = vb.lock(LOCK_WRITE);
    if (!p) {
      del();
      return false;
    }
    const MeshBase::Vtxs &s = base.vtx;
    AnyVertex x;
    // One scratch vertex serves the whole loop. Its presence bits can be set once because f holds
    // no component that the base lacks.
    x.have = f;
    for (Int i = 0; i < v; ++i) {
      if (s.pos) x.pos = s.pos[i];
      if (s.nrm) x.nrm = s.nrm[i];
      if (s.tan) x.tan = s.tan[i];
      if (s.bin) x.bin = s.bin[i];
      if (s.pos2) x.pos2 = s.pos2[i];
      if (s.tex0) x.tex[0] = s.tex0[i];
      if (s.tex1) x.tex[1] = s.tex1[i];
      if (s.tex2) x.tex[2] = s.tex2[i];
      if (s.boneIndex) x.boneIndex = s.boneIndex[i];
      if (s.boneWeight) x.boneWeight = s.boneWeight[i];
      if (s.size) x.size = s.size[i];
      if (s.material) x.color0 = s.material[i];
      if (s.color) x.color1 = s.color[i];
      Write(p + size_t(i) * vb.vtxSize, f, compress, x);
    }
    vb.unlock();
  }
  if (ib.indNum > 0) {
    Byte *p = ib.lock(LOCK_WRITE);
    if (!p) {
      del();
      return false;
    }
    SetFaceIndex(p, base.tri.ind, base.tri.num, base.quad.ind, base.quad.num, ib.bit16);
    ib.unlock();
  }
  if (optimise) optimize(true, true);
  return true;
}

Bool MeshRender::create(MeshRender *const *sources, Int count, UInt mask, Bool optimise, Bool compress) {
  Long total_v = 0, total_t = 0;
  UInt all = 0;
  for (Int i = 0; i < count; ++i)
    if (const MeshRender *s = sources[i]) total_v += s->vtxs(), total_t += s->tris, all |= s->flags;
  // Totals are summed as Long and checked before narrowing. The triangle limit is a third of the
  // Int range because three indexes per triangle must also fit.
  if (total_v > 0x7FFFFFFF || total_t > 0x7FFFFFFF / 3) return false;
  // The result is built aside and swapped in at the end, so this mesh may itself be one of the
  // sources.
  MeshRender tmp;
  if (!tmp.create(Int(total_v), Int(total_t), mask & all, compress)) return false;
  Bool ok = true;
  Byte *dst = tmp.vtxs() > 0 ? tmp.vb.lock(LOCK_WRITE) : nullptr;
  if (tmp.vtxs() > 0 && !dst) ok = false;
  Int at = 0;
  for (Int i = 0; i < count && dst; ++i) {
    MeshRender *s = sources[i];
    if (!s || s->vtxs() <= 0) continue;
    const Byte *src = s->vb.lockRead();
    if (!src) {
      ok = false;
      // The position moves on even when a source cannot be locked, which keeps later sources at
      // the places their indexes expect; the whole merge still fails at the end.
      at += s->vtxs();
      continue;
    }
    // With equal components, stride and packing the vertices are copied as one block; otherwise
    // each is converted through AnyVertex.
    if (s->flags == tmp.flags && s->vtxSize() == tmp.vtxSize() && (s->compressed & 1) == (tmp.compressed & 1)) {
      std::memcpy(dst + size_t(at) * tmp.vtxSize(), src, size_t(s->vb.bytes()));
    } else {
      for (Int k = 0; k < s->vtxs(); ++k) {
        AnyVertex x;
        Read(src + size_t(k) * s->vtxSize(), s->flags, s->compressed & 1, x);
        Write(dst + size_t(at + k) * tmp.vtxSize(), tmp.flags, tmp.compressed & 1, x);
      }
    }
    s->vb.unlock();
    at += s->vtxs();
  }
  if (dst) tmp.vb.unlock();
  Byte *ind = tmp.ib.indNum > 0 ? tmp.ib.lock(LOCK_WRITE) : nullptr;
  if (tmp.ib.indNum > 0 && !ind) ok = false;
  Int base = 0, out = 0;
  for (Int i = 0; i < count && ind; ++i) {
    MeshRender *s = sources[i];
    if (!s) continue;
    Int n = s->ib.indNum;
    if (n > 0) {
      const Byte *src = s->ib.lockRead();
      if (src) {
        // Indexes are shifted by the vertices of the sources before: after a source of 100
        // vertices, index 7 of the next becomes 107. Source and target widths are passed
        // separately, as 16-bit sources can merge into a 32-bit mesh.
        for (Int k = 0; k < n; ++k) SetIndex(ind, tmp.ib.bit16, out + k, IndexAt(src, s->ib.bit16, k) + UInt(base));
        s->ib.unlock();
      } else {
        ok = false;
      }
      out += n;
    }
    // Advances for sources without indexes too, since their vertices were also copied.
    base += s->vtxs();
  }
  if (ind) tmp.ib.unlock();
  if (ok) {
    if (optimise) tmp.optimize(true, true);
    // The previous buffers end up in tmp and are released when it goes out of scope.
    swap(tmp);
  } else {
    del();
  }
  return ok;
}

void MeshRender::set() const {
  Platform::GpuDevice *d = Display::device;
  if (!d) return;
  d->setVertexBuffer(0, vb.buffer, vb.vtxSize, 0);
  d->setIndexBuffer(ib.buffer, ib.format(), 0);
  D.inputLayout(layout);
}

Bool MeshRender::setLayout() {
  layout = MeshLayout(flags, compression());
  return layout != nullptr;
}

Int MeshRender::vtxOfs(UInt asked) const { return MeshVtxOfs(flags, compression(), asked); }

// Stored buffers bring their own vertex size: the component offsets hold only when it is the
// format's.
Bool MeshRender::formatFits() const { return vb.vtxSize == MeshVtxSize(flags, compression()); }

Bool MeshRender::getBox(Box &box) {
  box = Box();
  Int pos = vtxOfs(VTX_POS);
  if (pos < 0 || vtxs() <= 0 || !formatFits()) return false;
  const Byte *p = vb.lockRead();
  if (!p) return false;
  // Starts from the first vertex and not from the zero box, which would pull the origin in:
  // positions from 5 to 7 would give 0 to 7.
  Vec first = PosAt(p + pos, vtxSize(), 0);
  box = Box(first, first);
  for (Int i = 1; i < vtxs(); ++i) box.validInclude(PosAt(p + pos, vtxSize(), UInt(i)));
  vb.unlock();
  return true;
}

Flt MeshRender::area(Vec *centre) {
  if (centre) *centre = Vec();
  Int pos = vtxOfs(VTX_POS);
  // The index count is compared as Long, so a large triangle count cannot wrap and pass the test.
  if (pos < 0 || tris <= 0 || Long(ib.indNum) < Long(tris) * 3 || !formatFits()) return 0;
  const Byte *p = vb.lockRead();
  if (!p) return 0;
  const Byte *ind = ib.lockRead();
  Flt total = 0;
  if (ind) {
    UInt n = UInt(vtxs());
    for (Int t = 0; t < tris; ++t) {
      UInt a = IndexAt(ind, ib.bit16, t * 3), b = IndexAt(ind, ib.bit16, t * 3 + 1), c = IndexAt(ind, ib.bit16, t * 3 + 2);
      if (a >= n || b >= n || c >= n) continue;  // stored indexes past the vertices
      Vec p0 = PosAt(p + pos, vtxSize(), a), p1 = PosAt(p + pos, vtxSize(), b), p2 = PosAt(p + pos, vtxSize(), c);
      Flt s = Cross(p1 - p0, p2 - p0).length() * 0.5f;
      total += s;
      // Each triangle's middle is weighted by its area. Areas 1 and 3 with middles at x = 0 and x
      // = 4 sum to 12, and dividing by the total of 4 gives x = 3. With a total of zero the
      // division is skipped and the centre stays at zero.
      if (centre) *centre += (p0 + p1 + p2) * 0.333333f * s;
    }
    ib.unlock();
  }
  vb.unlock();
  if (centre && total != 0) *centre /= total;
  return total;
}

void MeshRender::scaleMove(const Vec &scale, const Vec &move) {
  Int pos = vtxOfs(VTX_POS), pos2 = vtxOfs(VTX_POS2);
  if ((pos < 0 && pos2 < 0) || !formatFits()) return;
  Byte *p = vb.lock(LOCK_READ_WRITE);
  if (!p) return;
  // The second position gets the same change as the first, so the two stay in one space; a missing
  // one has offset -1 and is skipped.
  for (Int i = 0; i < vtxs(); ++i)
    for (Int o : {pos, pos2}) {
      if (o < 0) continue;
      Byte *at = p + size_t(i) * vtxSize() + o;
      Vec v;
      std::memcpy(&v, at, sizeof v);
      v = Vec(v.x * scale.x + move.x, v.y * scale.y + move.y, v.z * scale.z + move.z);
      std::memcpy(at, &v, sizeof v);
    }
  vb.unlock();
}

void MeshRender::fixLoaded(Bool flip, Bool flipDone, Bool remap, const MemPtr<BoneSplit> &splits) {
  // Only packed components are bytes that can move to the other signed form.
  Int nrm = compressed & 1 ? vtxOfs(VTX_NRM) : -1, tan = compressed & 1 ? vtxOfs(VTX_TAN | VTX_BIN) : -1;
  // Moving the bytes twice would restore the old form, so flipDone has to suppress a second pass.
  Bool flipping = flip && !flipDone && (nrm >= 0 || tan >= 0);
  Int bones = vtxOfs(VTX_BONE_INDEX);
  Bool remapping = remap && splits.count() > 0 && bones >= 0;
  // Leaves before the size check, so a mismatched vertex size is logged just for meshes that need
  // a change.
  if (!flipping && !remapping) return;
  if (!formatFits()) {
    WriteLogLine(EmptyString + u"Mesh vertices of " + vtxSize() + u" bytes do not hold their components (" +
                 MeshVtxSize(flags, compression()) + u" bytes); left as loaded");
    return;
  }
  Byte *p = vb.lock(LOCK_READ_WRITE);
  if (!p) return;
  Int n = vtxs(), size = vtxSize();
  if (flipping)
    for (Int i = 0; i < n; ++i)
      for (Int o : {nrm, tan})
        if (o >= 0)
          for (Int k = 0; k < 4; ++k) p[size_t(i) * size + o + k] = Byte(p[size_t(i) * size + o + k] - 128);
  if (remapping) {
    Int v = 0;
    // Splits cover consecutive runs of vertices from the first on. With 100 vertices and splits of
    // 60 and 50, the second is cut to 40. A negative count is taken as zero, and vertices after
    // the last split keep their indexes.
    for (Int s = 0; s < splits.count() && v < n; ++s) {
      const BoneSplit &split = splits[s];
      Int run = split.vtxs < 0 ? 0 : split.vtxs;
      if (run > n - v) {
        WriteLogLine(EmptyString + u"Mesh bone splits name " + run + u" vertices where " + (n - v) +
                     u" are left; the rest is ignored");
        run = n - v;
      }
      for (Int i = v; i < v + run; ++i)
        for (Int k = 0; k < 4; ++k) {
          Byte &b = p[size_t(i) * size + bones + k];
          // The table has 256 entries, so every byte value is a valid index into it.
          b = split.table[b];
        }
      v += run;
    }
  }
  vb.unlock();
}
}  // namespace Ko
