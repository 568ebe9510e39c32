/*
 * Stores values in the memory of a shader parameter, converted to the layout the shaders read. The
 * plain setters mark the parameter changed on every write, while the setConditional forms compare
 * with the stored bytes first and leave an equal value unmarked. Whole records go through
 * setRecord, which copies by the merged list that optimize builds from the full translation.
 */
#include <cstring>

#include "engine/core/exit.h"
#include "engine/core/string.h"
#include "engine/math/graphics_link.h"
#include "engine/math/shader_matrix.h"
#include "engine/math/vec_int.h"

namespace Ko {
namespace {
constexpr Int VecSlot = 16;     // a Vec takes a 16-byte slot in a constant buffer
constexpr Int VelElement = 32;  // two slots
}  // namespace

// Joins neighbouring entries that are contiguous on both sides, to save copies. Entries (cpu, gpu,
// size) of (0, 0, 4), (4, 4, 4), (8, 16, 4) become (0, 0, 8), (8, 16, 4). Walking from the end
// lets a grown entry merge into its predecessor next, and a removal shifts only entries already
// handled.
void ShaderParam::optimize() {
  optimizedTranslation.clear();
  for (const Translation &t : fullTranslation) optimizedTranslation.add(t);
  for (Int i = optimizedTranslation.count() - 1; i >= 1; --i) {
    Translation &prev = optimizedTranslation[i - 1];
    const Translation &cur = optimizedTranslation[i];
    if (prev.cpuOffset + prev.size == cur.cpuOffset && prev.gpuOffset + prev.size == cur.gpuOffset) {
      prev.size += cur.size;
      optimizedTranslation.remove(i, true);
    }
  }
}

void ShaderParam::write(Long offset, const void *src, Int bytes) { std::memcpy(data + offset, src, size_t(bytes)); }

// Takes at most four floats, the size of the local copy. Returns whether anything was written.
Bool ShaderParam::writeIfDiffers(Long offset, const Flt *v, Int floats) {
  Flt old[4];
  std::memcpy(old, data + offset, size_t(floats) * sizeof(Flt));
  Bool differ = false;
  for (Int i = 0; i < floats; ++i) differ |= Differ(old[i], v[i]);
  if (!differ) return false;
  markChanged();
  write(offset, v, floats * Int(sizeof(Flt)));
  return true;
}

void ShaderParam::set(const Vec4 &v) {
  markChanged();
  write(0, &v, sizeof(Vec4));
}
void ShaderParam::set(const Vec2 &v) {
  markChanged();
  write(0, &v, sizeof(Vec2));
}
void ShaderParam::set(const Vec &v) {
  if (!fits(0, sizeof(Vec))) return;
  markChanged();
  write(0, &v, sizeof(Vec));
}
void ShaderParam::set(const VecD &v) {
  const Flt f[3] = {Flt(v.x), Flt(v.y), Flt(v.z)};
  markChanged();
  write(0, f, sizeof(f));
}
void ShaderParam::set(const VecI2 &v) {
  const Flt f[2] = {Flt(v.x), Flt(v.y)};
  markChanged();
  write(0, f, sizeof(f));
}
void ShaderParam::set(Int v) { set(Flt(v)); }
void ShaderParam::set(Flt v) {
  markChanged();
  write(0, &v, sizeof(Flt));
}
void ShaderParam::set(Dbl v) { set(Flt(v)); }
// Stored as a 32-bit unsigned integer, unlike the Int form above, which stores a float.
void ShaderParam::set(Byte v) {
  UInt u = v;
  markChanged();
  write(0, &u, sizeof(UInt));
}

void ShaderParam::set(const Vec &v, Int i) {
  Long at = Long(i) * VecSlot;
  if (!fits(at, sizeof(Vec))) return;
  markChanged();
  write(at, &v, sizeof(Vec));
}

void ShaderParam::set(const Matrix3 &m) {
  // Two full 16-byte slots plus the 12 bytes of the last row make 44; the fourth float of each
  // slot is left as it was.
  if (!fits(0, 44)) return;
  const Flt rows[3][3] = {{m.x.x, m.y.x, m.z.x}, {m.x.y, m.y.y, m.z.y}, {m.x.z, m.y.z, m.z.z}};
  markChanged();
  for (Int r = 0; r < 3; ++r) write(r * VecSlot, rows[r], sizeof(rows[r]));
}
void ShaderParam::set(const Matrix &m) { set(GpuMatrix(m)); }
// The double position is narrowed to float as it is, with no view applied; the two-matrix forms
// add the view's position in double before narrowing.
void ShaderParam::set(const MatrixM &m) { set(GpuMatrix(Matrix(m, Vec(m.pos)))); }
void ShaderParam::set(const Matrix &a, const MatrixM &b) { set(GpuMatrix().set(a, b)); }
void ShaderParam::set(const MatrixM &a, const MatrixM &b) { set(GpuMatrix().set(a, b)); }

void ShaderParam::set(const GpuMatrix &m) {
  if (!fits(0, sizeof(GpuMatrix))) return;
  markChanged();
  write(0, &m, sizeof(GpuMatrix));
}

void ShaderParam::set(const GpuMatrix &m, Int i) {
  Long offset = Long(i) * Long(sizeof(GpuMatrix));
  if (i < 0 || !fits(offset, sizeof(GpuMatrix))) return;
  markChanged();
  write(offset, &m, sizeof(GpuMatrix));
}

// Writes the transpose: the first four floats are the x components of all four rows.
void ShaderParam::set(const Matrix4 &m) {
  if (!fits(0, sizeof(Matrix4))) return;
  const Flt t[16] = {m.x.x, m.y.x, m.z.x, m.w.x, m.x.y, m.y.y, m.z.y, m.w.y,
                     m.x.z, m.y.z, m.z.z, m.w.z, m.x.w, m.y.w, m.z.w, m.w.w};
  markChanged();
  write(0, t, sizeof(t));
}

// A record longer than cpuSize is accepted and its tail ignored; a shorter one would be read past
// its end, so it is refused before anything is copied.
void ShaderParam::setRecord(const void *record, UInt bytes) {
  if (bytes < cpuSize)
    Exit(EmptyString + u"Shader parameter of " + Int(cpuSize) + u" bytes set from a record of " + Int(bytes));
  markChanged();
  const Byte *src = static_cast<const Byte *>(record);
  for (Int i = optimizedTranslation.count() - 1; i >= 0; --i) {
    const Translation &t = optimizedTranslation[i];
    write(t.gpuOffset, src + t.cpuOffset, t.size);
  }
}

// The source must hold as many bytes as are copied: 12 for a parameter of size 12, but 16 for one
// of size 64.
void ShaderParam::setUpTo16(const void *src) {
  markChanged();
  write(0, src, Int(size < 16 ? size : 16));
}

Bool ShaderParam::setConditional(UInt v) {
  UInt old;
  std::memcpy(&old, data, sizeof(UInt));
  if (old == v) return false;
  markChanged();
  write(0, &v, sizeof(UInt));
  return true;
}
Bool ShaderParam::setConditional(Byte v) { return setConditional(UInt(v)); }
Bool ShaderParam::setConditional(const Vec2 &v) { return writeIfDiffers(0, &v.x, 2); }
Bool ShaderParam::setConditional(const Vec &v) { return writeIfDiffers(0, &v.x, 3); }
Bool ShaderParam::setConditional(const Vec4 &v) { return writeIfDiffers(0, &v.x, 4); }
Bool ShaderParam::setConditional(const Rect &r) {
  const Flt f[4] = {r.min.x, r.min.y, r.max.x, r.max.y};
  return writeIfDiffers(0, f, 4);
}

// False means either refused or unchanged. With an element count known, the unsigned comparison
// also rejects negative indices. The fit test asks for 28 bytes, not 32, because the padding after
// the second vector is never touched.
Bool ShaderParam::setConditional(const Vec &a, const Vec &b, Int i) {
  if (elements && UInt(i) >= elements) return false;
  Long at = Long(i) * VelElement;
  if (!fits(at, VecSlot + sizeof(Vec))) return false;
  Vec oldA, oldB;
  std::memcpy(&oldA, data + at, sizeof(Vec));
  std::memcpy(&oldB, data + at + VecSlot, sizeof(Vec));
  if (!(a != oldA) && !(b != oldB)) return false;
  markChanged();
  write(at, &a, sizeof(Vec));
  write(at + VecSlot, &b, sizeof(Vec));
  return true;
}
}  // namespace Ko
