#pragma once
// What the math layer needs of the graphics device: the immediate-mode batcher and the shader
// constants it writes. The device installs the batcher and the parameter pointers once it
// exists; until then draws do nothing and the shader setters skip their work.
#include "engine/core/memc.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"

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

// A named range of a constant buffer: the parameter the shader files declare and drawing code
// sets. Its bytes lie in the owning buffer's CPU copy (from `data` on, `size` bytes in the GPU
// layout) and every write raises the buffer's changed flag, so the buffer is uploaded when a
// technique that lists it is bound. The translation maps the CPU record the structure setter
// takes onto the GPU layout.
//
// Setters of fixed-size values that the GPU size must hold (matrices, indexed values) skip a
// too-small parameter, changed flag included; the others write at most 16 bytes, which the 32
// spare bytes behind every parameter absorb (the buffer's tail, or the placeholder's scratch).
struct ShaderParam {
  struct Translation {
    Int cpuOffset = 0;  // from the start of the CPU record
    Int gpuOffset = 0;  // from data
    Int size = 0;
  };

  Byte *data = nullptr;
  Bool *changed = nullptr;
  UInt cpuSize = 0;  // of the CPU record; 0 while undeclared
  UInt size = 0;     // bytes in the buffer
  UInt elements = 0; // array length; 1 for a plain value, 0 for one element of an array
  Memc<Translation> fullTranslation;
  Memc<Translation> optimizedTranslation;  // runs adjacent on both sides merged

  // The optimized table from the full one.
  void optimize();

  void set(const Color &color);  // linear Vec4 through the current colour table
  void set(const Vec4 &v);
  void set(const Vec2 &v);
  void set(const Vec &v);  // skipped below 12 bytes
  void set(const VecD &v);
  void set(const VecI2 &v);
  void set(Int v);  // as a float
  void set(Flt v);
  void set(Dbl v);  // as a float
  void set(Byte v);  // as a 32-bit unsigned integer
  // At byte 16*i.
  void set(const Vec &v, Int i);
  // Transposed rows of three floats, 16 bytes apart (44 bytes).
  void set(const Matrix3 &m);
  // Transposed rows of four floats (48 bytes), positions converted to float.
  void set(const Matrix &m);
  void set(const MatrixM &m);
  // Element 0 as the GpuMatrix of a.mul(b); needs 48 bytes.
  void set(const Matrix &a, const MatrixM &b);
  void set(const MatrixM &a, const MatrixM &b);
  void set(const GpuMatrix &m);
  // Transposed (column i as row i); needs 64 bytes.
  void set(const Matrix4 &m);
  // A CPU record through the optimized translation.
  void set(const void *record);
  // The first min(size, 16) bytes.
  void setUpTo16(const void *src);

  // Written only when a component differs from what is there; true when it wrote.
  Bool setConditional(UInt v);
  Bool setConditional(Byte v);
  Bool setConditional(const Vec2 &v);
  Bool setConditional(const Vec &v);
  Bool setConditional(const Vec4 &v);
  Bool setConditional(const Rect &r);
  // a at byte 32*i and b 16 bytes later; i below the element count (when there are elements).
  Bool setConditional(const Vec &a, const Vec &b, Int i = 0);

 private:
  Bool fits(Long offset, Long bytes) const { return offset >= 0 && offset + bytes <= Long(size); }
  void write(Long offset, const void *src, Int bytes);
  Bool writeIfDiffers(Long offset, const Flt *v, Int floats);
  void markChanged() {
    if (changed) *changed = true;
  }
};

// The device's shader constants and buffer sizing.
struct ShaderLink {
  ShaderParam *viewMatrix = nullptr;  // 256 GpuMatrix
  ShaderParam *objVel = nullptr;      // 256 elements of two Vec in 16-byte slots
  ShaderParam *furVel = nullptr;      // 256 Vec in 16-byte slots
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
