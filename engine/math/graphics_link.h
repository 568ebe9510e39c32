#pragma once
// What the math layer needs of the graphics device: the immediate-mode batcher and the shader
// constants it writes. The device installs the batcher and the parameter pointers once it
// exists; until then draws do nothing and the shader setters skip their work.
#include <cstring>
#include <type_traits>

#include "engine/core/memc.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"

namespace Ko {
struct Color;
struct GpuMatrix;

// Vertex types of the immediate-mode batcher (their records are the graphics layer's); the 2D
// types carry screen positions, the others world positions.
enum VtxIndType : Byte {
  VI_NONE = 0,
  VI_2D_FLAT = 1,           // Vec2
  VI_2D_COL = 2,            // Vec2, Color
  VI_2D_TEX = 3,            // Vec2, Vec2 uv
  VI_2D_TEX_COL = 4,        // Vec2, Vec2 uv, Color
  VI_2D_MASK = 5,           // Vec2, two Vec2 uv
  VI_2D_FONT = 6,           // Vec2, Vec2 uv, Flt shade
  VI_2D_DEPTH_TEX = 7,      // Vec, Vec2 uv
  VI_2D_DEPTH_TEX_COL = 8,  // Vec, Vec2 uv, Color
  VI_3D_FLAT = 9,           // Vec
  VI_3D_COL = 10,           // Vec, Color
  VI_3D_TEX = 11,           // Vec, Vec2 uv
  VI_3D_TEX_COL = 12,       // Vec, Vec2 uv, Color
  VI_PARTICLE = 13,
  VI_PARTICLE_FRAME = 14,
  VI_3D_NRM = 15,           // Vec, Vec normal
  VI_3D_SIMPLE = 16,        // Vec, Vec normal, Vec2 uv, Color
  VI_3D_SIMPLE_TAN = 17,    // Vec, Vec normal, Vec4 tangent, Vec2 uv, Color
  VI_3D_STANDARD = 18,
  VI_TYPE_NUM = 19,
};
// Batch flags: lines, strips (both: a line strip), quads through the shared quad indexes, and
// the multiply-and-add colour technique of VI_2D_TEX.
enum : Int { VI_LINE = 1, VI_STRIP = 2, VI_QUAD_IND = 4, VI_COLOR_ADD = 8 };
// The batcher's fixed index lists: a rect frame of 8 vertices (24 indexes), the frame with its
// inside (30), the frame with a seam at the bottom right (10 vertices, 24), a 4 x 4 grid of nine
// cells (54; 48 without the centre cell), and the grid with a split centre (20 vertices, 54).
enum BatchShape : Byte { SHAPE_FRAME, SHAPE_FRAME_FILL, SHAPE_FRAME_SEAM, SHAPE_9GRID, SHAPE_9GRID_SPLIT };

// The immediate-mode batcher. It collects vertices of one type in one dynamic buffer until the
// batch is drawn.
class ImmediateBatcher {
 public:
  // "Color[0]", what the flat and textured types are drawn with.
  virtual void color(const Color &color) = 0;
  // Opens a batch of a type with batch flags; the previous one must be ended first.
  virtual void setType(Int vtxType, Int flags) = 0;
  virtual void setTypeIfNone(Int vtxType, Int flags) = 0;
  // Room for n vertices of the open type, to be written at once; null when n exceeds the whole
  // buffer, and then nothing must be written.
  virtual void *addVtx(Int n) = 0;
  // Draws what is pending through one of the fixed index lists; the batch stays open.
  virtual void flushShape(BatchShape shape, Int indexes) = 0;
  // Draws the pending batch and resets the batch state.
  virtual void end() = 0;
  // Closes the batch without drawing what is pending.
  virtual void reset() = 0;
  // A 3D quad and a 3D line, opening a batch of type 9 when none is open.
  virtual void quad(const Vec &a, const Vec &b, const Vec &c, const Vec &d) = 0;
  virtual void line(const Vec &a, const Vec &b) = 0;
  // Half a pixel of the screen, in screen units.
  virtual Vec2 halfPixel() const = 0;

 protected:
  ~ImmediateBatcher() = default;
};
// The batcher while the display has one.
inline ImmediateBatcher *ImmediateDraw = nullptr;
// The four bytes r, g, b, a of a colour into a vertex.
inline void PutColor(void *dest, const Color &color) { std::memcpy(dest, &color, 4); }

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
  // Element i at byte 48*i; needs the whole element.
  void set(const GpuMatrix &m, Int i);
  // Transposed (column i as row i); needs 64 bytes.
  void set(const Matrix4 &m);
  // A CPU record through the optimized translation. The record must hold the parameter's whole
  // CPU record: a smaller one is the caller's fault and ends the program rather than being read
  // past its end.
  template <typename T> void set(const T *record) {
    static_assert(!std::is_void_v<T>, "a record of a known size: setRecord takes untyped bytes with their count");
    setRecord(record, UInt(sizeof(T)));
  }
  void setRecord(const void *record, UInt bytes);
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
