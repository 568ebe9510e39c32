#pragma once
// What the math layer needs of the graphics device: the immediate-mode batcher and the shader
// constants it writes. The device installs the batcher and the parameter pointers once it
// exists; until then draws do nothing and the shader setters skip their work.
#include "engine/math/matrix.h"

namespace Ko {
struct Color;
struct GpuMatrix;

// The immediate-mode batcher. It collects vertices of one type and primitive mode until the
// batch ends. Vertex type 1 is a 2D position (two Flt), 9 a 3D position; mode 1 is a line list,
// 2 a filled primitive of four vertices.
class ImmediateBatcher {
 public:
  // The draw colour of the following vertices.
  virtual void color(const Color &color) = 0;
  virtual void setType(Int vtxType, Int mode) = 0;
  // Room for n vertices of the open type, to be written at once; null when n exceeds the whole
  // buffer, and then nothing must be written.
  virtual void *addVtx(Int n) = 0;
  // Draws the pending batch and resets the batch state.
  virtual void end() = 0;
  // A 3D quad and a 3D line, opening a batch of type 9 when none is open.
  virtual void quad(const Vec &a, const Vec &b, const Vec &c, const Vec &d) = 0;
  virtual void line(const Vec &a, const Vec &b) = 0;

 protected:
  ~ImmediateBatcher() = default;
};
inline ImmediateBatcher *VtxInd = nullptr;

// One named shader constant: its bytes inside the CPU copy of a constant buffer, its size and
// the buffer's changed flag. Every write stays inside the size.
struct ShaderParam {
  Byte *data = nullptr;
  Int size = 0;
  Bool *changed = nullptr;

  // Element 0 as the GpuMatrix of a.mul(b); needs 48 bytes.
  void set(const Matrix &a, const MatrixM &b);
  void set(const MatrixM &a, const MatrixM &b);
  void set(const GpuMatrix &m);
  // Transposed (column i as row i); needs 64 bytes.
  void set(const Matrix4 &m);
  // At the start.
  void set(const Vec &v);
  // At byte 16*i.
  void set(const Vec &v, Int i);
  // a at byte 32*i and b 16 bytes later, written only when either differs from what is there.
  // True when it wrote.
  Bool setConditional(const Vec &a, const Vec &b, Int i = 0);

 private:
  Bool fits(Long offset, Long bytes) const { return offset >= 0 && offset + bytes <= size; }
  void write(Long offset, const void *src, Int bytes);
  void markChanged() {
    if (changed) *changed = true;
  }
};

// The device's shader constants and buffer sizing.
struct ShaderLink {
  ShaderParam *viewMatrix = nullptr;  // 256 GpuMatrix
  ShaderParam *objVel = nullptr;      // 192 elements of two Vec in 16-byte slots
  ShaderParam *furVel = nullptr;      // 192 Vec in 16-byte slots
  ShaderParam *camMatrix = nullptr;
  ShaderParam *projMatrix = nullptr;  // one Matrix4
  // Sizes the "ObjMatrix" and "ObjVel" buffers for n elements (nothing for the last count).
  void (*setMatrixCount)(Int n) = nullptr;
  // Sizes the "FurVel" buffer for n elements.
  void (*setFurVelCount)(Int n) = nullptr;
};
inline ShaderLink ShaderServices;

inline void SetMatrixCount(Int n) {
  if (ShaderServices.setMatrixCount) ShaderServices.setMatrixCount(n);
}
inline void SetFurVelCount(Int n) {
  if (ShaderServices.setFurVelCount) ShaderServices.setFurVelCount(n);
}
}  // namespace Ko
