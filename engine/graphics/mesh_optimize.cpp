// Vertex-cache face order: strips grow over the face adjacency while a FIFO cache is simulated;
// at each turn the strip may jump back to a remembered branch face. The render mesh's index
// buffer is then rewritten in that order and its vertices numbered by first use.
#include "engine/graphics/mesh_optimize.h"

#include <cstring>

#include "engine/core/memc.h"
#include "engine/graphics/mesh_data.h"
#include "engine/graphics/mesh_render.h"

namespace Ko {
namespace {
constexpr UInt kNone = 0xFFFFFFFFu;

struct FaceStatus {
  Byte processed = 0;
  Byte count = 0;  // unprocessed physical neighbours
  UInt prev = kNone, next = kNone;
};

struct Strips {
  const UInt *ind;
  UInt faces;
  Mema<UInt> nb;  // physical neighbours, 3 per face
  Mema<FaceStatus> status;
  Mema<Byte> has_status;
  UInt head[4] = {kNone, kNone, kNone, kNone};

  Bool processed(UInt f) const { return status[f].processed; }
  Bool open(UInt f) const { return f != kNone && has_status[f] && !status[f].processed; }

  void unlink(UInt f) {
    FaceStatus &s = status[f];
    if (s.prev != kNone) status[s.prev].next = s.next;
    else head[s.count] = s.next;
    if (s.next != kNone) status[s.next].prev = s.prev;
    s.prev = s.next = kNone;
  }
  void insert(UInt f) {
    FaceStatus &s = status[f];
    s.prev = kNone;
    s.next = head[s.count];
    if (s.next != kNone) status[s.next].prev = f;
    head[s.count] = f;
  }
  // The side of g whose physical neighbour is f, or 3.
  UInt back(UInt g, UInt f) const {
    for (UInt j = 0; j < 3; ++j)
      if (nb[3 * g + j] == f) return j;
    return 3;
  }
};

Bool ValidFace(const UInt *c) { return c[0] != kNone && c[1] != kNone && c[2] != kNone && c[0] != c[1] && c[1] != c[2] && c[2] != c[0]; }
}  // namespace

UInt OptimizeFaces(const UInt *indices, UInt faceNum, const UInt *adjacency, UInt *remap, UInt cacheSize, UInt restart) {
  if (!indices || !adjacency || !remap || faceNum == 0 || cacheSize == 0) return kOptimizeInvalidArg;
  if (faceNum > 0xFFFFFFFEu) return kOptimizeOverflow;
  if (faceNum > 0x7FFFFFFFu / 3) return kOptimizeOutOfMemory;  // beyond what one block can hold
  const UInt T = faceNum;
  for (UInt f = 0; f < T; ++f)
    if (!ValidFace(indices + 3 * f))
      for (UInt k = 0; k < 3; ++k)
        if (adjacency[3 * f + k] != kNone && adjacency[3 * f + k] >= T) return kOptimizeUnexpected;

  Strips s;
  s.ind = indices;
  s.faces = T;
  s.nb.setNum(Int(3 * T));
  for (UInt f = 0; f < T; ++f) {
    const UInt *cf = indices + 3 * f;
    const Bool valid = ValidFace(cf);
    for (UInt k = 0; k < 3; ++k) {
      UInt &n = s.nb[Int(3 * f + k)];
      n = kNone;
      const UInt g = adjacency[3 * f + k];
      if (!valid || g == kNone || g >= T || g == f) continue;
      if (!ValidFace(indices + 3 * g)) continue;
      if (adjacency[3 * f + (k + 1) % 3] == g || adjacency[3 * f + (k + 2) % 3] == g) continue;
      const UInt *cg = indices + 3 * g;
      for (UInt j = 0; j < 3; ++j)
        if (adjacency[3 * g + j] == f && cg[(j + 1) % 3] == cf[k] && cg[j] == cf[(k + 1) % 3]) {
          n = g;
          break;
        }
    }
  }
  // Neighbours count only both ways, so every step across a side has a way back.
  for (UInt f = 0; f < T; ++f)
    for (UInt k = 0; k < 3; ++k) {
      UInt &n = s.nb[Int(3 * f + k)];
      if (n != kNone && s.back(n, f) == 3) n = kNone;
    }

  s.status.setNum(Int(T));
  s.has_status.setNum(Int(T));
  for (UInt f = 0; f < T; ++f) {
    const UInt *cf = indices + 3 * f;
    s.has_status[Int(f)] = cf[0] != kNone && cf[1] != kNone && cf[2] != kNone;
    if (!s.has_status[Int(f)]) continue;
    Byte count = 0;
    for (UInt k = 0; k < 3; ++k) count += s.nb[Int(3 * f + k)] != kNone;
    s.status[Int(f)].count = count;
    s.insert(f);
  }

  Mema<UInt> cache, inverse;
  cache.setNum(Int(cacheSize));
  for (UInt i = 0; i < cacheSize; ++i) cache[Int(i)] = kNone;
  UInt write = 0;
  inverse.setNum(Int(T));
  for (UInt i = 0; i < T; ++i) inverse[Int(i)] = kNone;
  UInt branch = kNone, branch_side = 0, misses = 0, emitted = 0;
  const UInt threshold = cacheSize - restart;

  UInt F = kNone, S = 0;
  enum Step { kStart, kTurn, kEmit } step = kStart;
  for (;;) {
    if (step == kStart) {
      F = kNone;
      for (UInt c = 0; c < 4 && F == kNone; ++c) F = s.head[c];
      if (F == kNone) break;
      const UInt *n = &s.nb[Int(3 * F)];
      S = s.open(n[0]) ? 1 : s.open(n[1]) ? 2 : 0;
      step = kEmit;
    }
    if (step == kTurn) {
      if (branch != kNone) {
        // The unprocessed faces straight ahead; the walk stops once the answer is known.
        UInt K = 0, cur = F, side = S;
        for (UInt guard = 0; guard < T && misses + K <= threshold; ++guard) {
          const UInt n = s.nb[Int(3 * cur + (side + 2) % 3)];
          if (!s.open(n)) break;
          ++K;
          side = s.back(n, cur);
          cur = n;
        }
        if (misses + K > threshold) {
          if (s.open(branch)) F = branch, S = branch_side;
          branch = kNone;
        }
      }
      step = kEmit;
    }
    // Emit F.
    FaceStatus &st = s.status[Int(F)];
    st.processed = 1;
    s.unlink(F);
    for (UInt k = 0; k < 3; ++k) {
      const UInt n = s.nb[Int(3 * F + k)];
      if (!s.open(n)) continue;
      s.unlink(n);
      --s.status[Int(n)].count;
      s.insert(n);
    }
    inverse[Int(F)] = emitted++;
    for (UInt k = 0; k < 3; ++k) {
      const UInt v = indices[3 * F + k];
      Bool hit = false;
      for (UInt c = 0; c < cacheSize && !hit; ++c) hit = cache[Int(c)] == v;
      if (hit) continue;
      cache[Int(write)] = v;
      if (++write == cacheSize) write = 0;
      ++misses;
    }
    const UInt n1 = s.nb[Int(3 * F + (S + 2) % 3)], n2 = s.nb[Int(3 * F + (S + 1) % 3)];
    if (s.open(n1)) {
      if (s.open(n2) && branch == kNone) {
        branch = n2;
        branch_side = s.back(n2, F);
        misses = 0;
      }
      S = s.back(n1, F);
      F = n1;
      step = kEmit;
    } else if (s.open(n2)) {
      S = s.back(n2, F);
      F = n2;
      step = kTurn;
    } else if (s.open(branch)) {
      F = branch;
      S = branch_side;
      branch = kNone;
      step = kEmit;
    } else {
      branch = kNone;
      step = kStart;
    }
  }

  for (UInt i = 0; i < T; ++i) remap[i] = kNone;
  for (UInt i = 0; i < T; ++i)
    if (inverse[Int(i)] < T) remap[inverse[Int(i)]] = i;
  return kOptimizeOk;
}


void MeshRender::optimize(Bool faces, Bool vertices) {
  const Long T = ib.indNum / 3;
  if (T <= 0) return;
  const UInt vtx_num = UInt(Max(vtxs(), 0));
  if (faces && 3 * T < 0xFFFFFFFFll) {
    Mema<UInt> ind, adj, remap;
    const Byte *p = ib.lockRead();
    Bool in_range = p != nullptr;
    if (p) {
      ind.setNum(Int(3 * T));
      for (Long i = 0; i < 3 * T; ++i) in_range &= (ind[Int(i)] = IndexAt(p, ib.bit16, i)) < vtx_num;
      ib.unlock();
    }
    // The adjacency is built over the vertices, so every corner must name one.
    if (in_range) {
      MeshBase t;
      t.vtx.num = Int(vtx_num);
      t.tri.num = Int(T);
      t.include(TRI_IND);
      for (Long i = 0; i < T; ++i) t.tri.ind[i] = VecI(Int(ind[Int(3 * i)]), Int(ind[Int(3 * i + 1)]), Int(ind[Int(3 * i + 2)]));
      t.setAdjacencies(true, false);
      adj.setNum(Int(3 * T));
      for (Long i = 0; i < T; ++i) {
        const VecI &a = t.tri.adjFace[i];
        adj[Int(3 * i)] = UInt(a.x), adj[Int(3 * i + 1)] = UInt(a.y), adj[Int(3 * i + 2)] = UInt(a.z);
      }
      remap.setNum(Int(T));
      Bool ok = OptimizeFaces(ind.data(), UInt(T), adj.data(), remap.data(), 64, 64) == kOptimizeOk;
      for (Long i = 0; ok && i < T; ++i) ok = remap[Int(i)] < UInt(T);
      if (ok)
        if (Byte *w = ib.lock(LOCK_WRITE)) {
          for (Long i = 0; i < T; ++i)
            for (Int k = 0; k < 3; ++k) SetIndex(w, ib.bit16, 3 * i + k, ind[Int(3 * remap[Int(i)] + k)]);
          ib.unlock();
        }
    }
  }
  if (!vertices) return;
  Byte *p = ib.lock(LOCK_READ_WRITE);
  if (!p) return;
  Mema<UInt> remap;
  remap.setNum(Int(vtx_num));
  for (UInt i = 0; i < vtx_num; ++i) remap[Int(i)] = kNone;
  UInt next = 0;
  Bool ok = true;
  for (Long i = 0; i < 3 * T && ok; ++i) {
    const UInt v = IndexAt(p, ib.bit16, i);
    if (v >= vtx_num) ok = false;
    else if (remap[Int(v)] == kNone) remap[Int(v)] = next++;
  }
  Bool moved = false;
  if (ok)
    for (UInt i = 0; i < vtx_num; ++i) {
      if (remap[Int(i)] == kNone) remap[Int(i)] = next++;
      moved |= remap[Int(i)] != i;
    }
  if (ok && moved)
    if (Byte *v = vb.lock(LOCK_READ_WRITE)) {
      const size_t size = size_t(vtxSize());
      Mema<Byte> copy;
      copy.setNum(Int(size * vtx_num));
      std::memcpy(copy.data(), v, size * vtx_num);
      for (UInt i = 0; i < vtx_num; ++i) std::memcpy(v + size * remap[Int(i)], copy.data() + size * i, size);
      vb.unlock();
      for (Long i = 0; i < 3 * T; ++i) SetIndex(p, ib.bit16, i, remap[Int(IndexAt(p, ib.bit16, i))]);
    }
  ib.unlock();
}
}  // namespace Ko
