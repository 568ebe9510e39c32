#pragma once
// The immediate-mode batcher: a batch of one vertex type is opened, vertices are reserved in one
// shared dynamic vertex buffer and written, and the batch is drawn when it ends. Quads go through
// one shared index buffer of quad indexes; frames and nine-cell grids through small fixed ones.
// Used on the drawing thread only, under the display lock the frame holds.
#include "engine/core/types.h"
#include "engine/graphics/vertex_formats.h"
#include "engine/graphics/vtx_buf.h"
#include "engine/math/graphics_link.h"
#include "engine/math/rect.h"

namespace Ko {
class Image;
class Shader;
struct Quad;
struct ShaderImage;

class VtxInd final : public ImmediateBatcher {
 public:
  static constexpr Int BUFFER_BYTES = 32768;
  // Option bits: culling for the 3D types, and the pixel sampler of slot 0 to restore at reset.
  enum : Byte { OPTION_CULL = 1, OPTION_SAMPLER = 8 };

  Bool quadInd = false;
  Byte type = VI_NONE;
  Byte options = 0;
  Int count = 0;       // reserved in the open batch, not drawn yet
  Int start = 0;       // the open batch's first vertex in the buffer
  Int byteOffset = 0;  // just after the last drawn vertex, across batches and frames
  Image *imageValue = nullptr;  // also the main shader image "Img"
  Shader *shaderValue = nullptr;
  Byte *mapped = nullptr;
  Platform::GpuInputLayout *formats[VTX_IND_LAYOUTS] = {};
  VtxBuf vb;  // vtxSize and vtxNum describe the open type
  UInt topology = 0;
  IndBuf quadIndBuf, indFrame, indFrameFill, indFrameSeam, ind9Grid, ind9GridSplit;

  VtxInd() = default;
  VtxInd(const VtxInd &) = delete;
  VtxInd &operator=(const VtxInd &) = delete;
  ~VtxInd();

  // With the display: the layouts, the buffer and the index lists; fatal when a buffer cannot
  // be made. The batcher is then the math layer's ImmediateDraw.
  void init();
  void createFormats();
  void shut();

  void setType(Int type, Int flags) override;
  void setTypeIfNone(Int type, Int flags) override;
  void *addVtx(Int n) override;
  // Draws what is reserved; the batch stays open.
  void flush();
  // The same through an index buffer: nothing is drawn (and the vertices are lost) when n
  // exceeds its indexes.
  void flushIndexed(IndBuf &indexes, Int n);
  void flushShape(BatchShape shape, Int n) override;
  void end() override;
  void reset() override;

  void color(const Color &color) override;
  void color1(const Color &color);
  void image(Image *image);
  // Flushes first when the image changes, then sets it and the given shader image.
  void imageFlush(Image *image, ShaderImage *slot);
  void shader(Shader *shader) { shaderValue = shader; }
  void cull(Bool on);
  // Wrapping samplers for slot 0 of the pixel stage, until the batch resets.
  void wrap();
  void wrapX();

  // Adders: each opens its default batch when none is open.
  void addLine(const Vec2 &a, const Vec2 &b);
  void addTri(const Vec2 &a, const Vec2 &b, const Vec2 &c);
  void addTriCol(const Color &ca, const Color &cb, const Color &cc, const Vec2 &a, const Vec2 &b, const Vec2 &c);
  void drawLine(const Vec &a, const Vec &b);
  void addQuad(const Vec &a, const Vec &b, const Vec &c, const Vec &d);
  void addQuad(const Quad &quad);
  void addQuadTexCol(const Vtx3DTexCol (&v)[4]);
  void addGlyph(const Rect &screen, const Rect &tex);
  void addQuadTex(const Rect &screen, const Rect &tex);
  // A screen square of half size r about the projection of a point in front of the camera.
  void addDot(const Vec &point, Flt r);

  void quad(const Vec &a, const Vec &b, const Vec &c, const Vec &d) override { addQuad(a, b, c, d); }
  void line(const Vec &a, const Vec &b) override { drawLine(a, b); }
  Vec2 halfPixel() const override;

 private:
  void unmap();
  void draw(Bool indexed, Int indexes);
  Vec2 uvScale() const;
  Int mapLow_ = 0, mapHigh_ = 0;  // bytes reserved since the buffer was mapped
};
extern VtxInd Batcher;

}  // namespace Ko
