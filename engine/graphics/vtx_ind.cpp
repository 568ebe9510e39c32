/*
 * Draws small, short-lived geometry by streaming vertices through one dynamic vertex buffer.
 * setType opens a batch and binds its state, addVtx maps the buffer and hands out room in it, and
 * flush, flushIndexed or a full buffer unmaps it and draws. Each draw moves start and byteOffset
 * past what it used, so the next vertices land behind data the GPU may still be reading, until the
 * buffer is full and writing restarts at the front with a discard. end draws the rest and clears
 * the batch state. init has to run before any batch.
 */
#include "engine/graphics/vtx_ind.h"

#include <cstring>

#include "engine/core/exit.h"
#include "engine/core/log.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/math/geometry.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
VtxInd Batcher;

namespace {
using Platform::GpuDevice;

GpuDevice *Dev() { return Display::device; }

// The technique a type draws with unless the caller named one.
Shader *DefaultShader(Int type, Int flags) {
  MainShaderClass &m = MainShaders;
  switch (type) {
    case VI_2D_FLAT: return m.Draw2DFlat;
    case VI_2D_COL: return m.Draw2DCol;
    case VI_2D_TEX: return flags & VI_COLOR_ADD ? m.Draw2DTexC : m.Draw2DTex;
    case VI_2D_TEX_COL: return m.Draw2DTexCol;
    case VI_2D_MASK: return m.DrawMask;
    case VI_2D_FONT: return m.Font[0][D.linearColorsOn ? 1 : 0];
    case VI_2D_DEPTH_TEX: return m.Draw2DDepthTex[0][0];
    case VI_2D_DEPTH_TEX_COL: return m.Draw2DDepthTex[0][1];
    case VI_3D_FLAT: return m.Draw3DFlat;
    case VI_3D_COL: return m.Draw3DCol;
    case VI_3D_TEX: return m.Draw3DTex[0][0][0];
    case VI_3D_TEX_COL: return m.Draw3DTex[0][1][0];
    case VI_PARTICLE: return m.Particle00000;
    case VI_3D_SIMPLE:
    case VI_3D_SIMPLE_TAN: return m.Simple;
    default: return nullptr;  // the caller names one
  }
}

// The line and strip bits combine freely; with neither set, every three vertices form a separate
// triangle.
UInt Topology(Int flags) {
  if (flags & VI_LINE) return flags & VI_STRIP ? Platform::GPU_TOPOLOGY_LINE_STRIP : Platform::GPU_TOPOLOGY_LINES;
  return flags & VI_STRIP ? Platform::GPU_TOPOLOGY_TRIANGLE_STRIP : Platform::GPU_TOPOLOGY_TRIANGLES;
}

// An index list made once at start: created, locked, filled and uploaded; fatal otherwise.
void MakeIndexes(IndBuf &b, const UShort *indexes, Int n) {
  // 16-bit indexes in default usage: the bytes go to the device at the unlock, so the caller may
  // free its array as soon as this returns.
  if (!b.create(n, true, false)) Exit(u"Can't create Index Buffer");
  Byte *p = b.lock(LOCK_WRITE);
  if (!p) Exit(u"Can't create Index Buffer");
  std::memcpy(p, indexes, size_t(n) * 2);
  b.unlock();
}

// Four sides of two triangles each between an outer ring, vertices 0 to 3, and an inner ring, 4 to
// 7. The first side is 0, 1, 4 and 1, 5, 4.
constexpr UShort kFrame[24] = {0, 1, 4, 1, 5, 4, 1, 2, 5, 2, 6, 5, 2, 3, 6, 3, 7, 6, 3, 0, 7, 0, 4, 7};
// The same four sides with the inside 4, 5, 6, 7 added as the last six indexes, so drawing only
// the first 24 gives the bare frame.
constexpr UShort kFrameFill[30] = {0, 1, 4, 1, 5, 4, 1, 2, 5, 2, 6, 5, 2, 3, 6,
                                   3, 7, 6, 3, 0, 7, 0, 4, 7, 4, 5, 6, 6, 7, 4};
// The side between corners 2 and 3 uses vertices 8 and 9 in place of 2 and 6. It can therefore
// carry other vertex values at that corner than the side that ends there. The caller supplies ten
// vertices.
constexpr UShort kFrameSeam[24] = {0, 1, 4, 1, 5, 4, 1, 2, 5, 2, 6, 5, 3, 0, 7, 0, 4, 7, 8, 3, 9, 3, 7, 9};
// A 4 by 4 grid of vertices numbered row by row, 0 to 15. The middle cell 5, 6, 9, 10 comes last,
// so 48 indexes draw the eight border cells and 54 all nine.
constexpr UShort k9Grid[54] = {0,  1,  4,  1,  5,  4,  1,  2,  5,  2,  6, 5,  2, 3, 6, 3, 7, 6,
                               8,  9,  12, 9,  13, 12, 9,  10, 13, 10, 14, 13, 10, 11, 14, 11, 15, 14,
                               4,  5,  8,  5,  9,  8,  6,  7,  10, 7,  11, 10, 5, 6, 9, 6, 10, 9};
// The grid with its inner vertices doubled, 20 in all: the middle row has its own 8, 9, 11 and 12
// where the first row uses 5 and 6 and the last row 14 and 15. The outer columns 4, 7, 10 and 13
// stay shared between rows. The middle cell again comes last.
constexpr UShort k9GridSplit[54] = {0,  1,  4,  1,  5,  4,  1,  2,  5,  2,  6,  5,  2,  3,  6,  3,  7,  6,
                                    10, 14, 16, 14, 17, 16, 14, 15, 17, 15, 18, 17, 15, 13, 18, 13, 19, 18,
                                    4,  8,  10, 8,  11, 10, 9,  7,  12, 7,  13, 12, 8,  9,  11, 9,  12, 11};
}  // namespace

VtxInd::~VtxInd() {
  vb.del();
  for (Platform::GpuInputLayout *&l : formats) ReleaseInputLayout(l);
}

// Life -----------------------------------------------------------------------------------------
void VtxInd::createFormats() {
  for (Int i = 0; i < VTX_IND_LAYOUTS; ++i) {
    ReleaseInputLayout(formats[i]);
    if (!Dev()) continue;
    Platform::GpuInputElement elements[VTX_IND_ELEMENTS];
    VtxIndLayoutElements(i, elements);
    formats[i] = Dev()->createInputLayout(elements, VTX_IND_ELEMENTS);  // stays null on failure
  }
  // This creator leaves vtxSize and vtxNum alone; setType fills them in for each type it opens.
  if (!vb.createRaw(BUFFER_BYTES, true, nullptr)) Exit(u"Can't create Vertex/Index Buffer");
}

void VtxInd::init() {
  if (!D.deviceCreated || !Dev()) return;
  if (LogStartup) WriteLogLine(u"InitVtxInd");
  createFormats();
  type = VI_NONE;
  count = start = byteOffset = 0;
  options = 0;
  mapped = nullptr;
  {
    // 16384 quads of four vertices use up the 16-bit range exactly: the last quad starts at 16383
    // * 4 = 65532 and ends at 65535.
    constexpr Int quads = 16384;
    UShort *q = static_cast<UShort *>(Alloc(Long(quads) * 6 * 2));
    for (Int k = 0; k < quads; ++k) {
      UShort a = UShort(k * 4), *t = q + k * 6;
      t[0] = a, t[1] = UShort(a + 1), t[2] = UShort(a + 3);
      t[3] = UShort(a + 3), t[4] = UShort(a + 1), t[5] = UShort(a + 2);
    }
    MakeIndexes(quadIndBuf, q, quads * 6);
    Free(q);
  }
  MakeIndexes(indFrameSeam, kFrameSeam, 24);
  MakeIndexes(ind9Grid, k9Grid, 54);
  MakeIndexes(ind9GridSplit, k9GridSplit, 54);
  MakeIndexes(indFrame, kFrame, 24);
  MakeIndexes(indFrameFill, kFrameFill, 30);
  ImmediateDraw = this;
}

void VtxInd::shut() {
  // Another batcher may have been installed since, and then it stays.
  if (ImmediateDraw == this) ImmediateDraw = nullptr;
  indFrameFill.del();
  indFrame.del();
  ind9GridSplit.del();
  ind9Grid.del();
  indFrameSeam.del();
  quadIndBuf.del();
  // The unmap needs the buffer, so it comes before the delete.
  unmap();
  vb.del();
  for (Platform::GpuInputLayout *&l : formats) ReleaseInputLayout(l);
  MeshLayoutsFree();
  type = VI_NONE;
  count = start = byteOffset = 0;
  options = 0;
  imageValue = nullptr;
  shaderValue = nullptr;
}

// Batches -----------------------------------------------------------------------------------------
void VtxInd::setType(Int t, Int flags) {
  // Called with no vertices waiting: count is not touched here, and it is measured in vertices of
  // the type being opened.
  if (t <= VI_NONE || t >= VI_TYPE_NUM) return;
  type = Byte(t);
  Int size = VtxIndTypeSize(t);
  // These comparisons rest on the order of the type values: the depth-tested types start at
  // VI_2D_DEPTH_TEX and the 3D ones at VI_3D_FLAT. Culling is read from the options only now, so
  // cull() has to come before the batch opens.
  D.depth(t >= VI_2D_DEPTH_TEX);
  D.cull(t >= VI_3D_FLAT && (options & OPTION_CULL));
  // A shader named before the batch opened is kept.
  if (!shaderValue) shaderValue = DefaultShader(t, flags);
  vb.vtxSize = size;
  vb.vtxNum = Min(BUFFER_BYTES / size, 65535);
  // Rounds the end of the last draw up to a whole vertex of the new size, since draws address the
  // buffer in vertices. With byteOffset 100 and size 12, start is 111 / 12 = 9, which is byte 108.
  start = byteOffset ? (byteOffset + size - 1) / size : 0;
  quadInd = (flags & VI_QUAD_IND) != 0;
  topology = Topology(flags);
  if (!Dev()) return;
  if (quadInd) Dev()->setIndexBuffer(quadIndBuf.buffer, Platform::GPU_INDEX_16, 0);
  Dev()->setVertexBuffer(0, vb.buffer, size, 0);
  D.inputLayout(formats[VtxIndTypeLayout(t)]);
}

void VtxInd::setTypeIfNone(Int t, Int flags) {
  if (type == VI_NONE) setType(t, flags);
}

// Reserves n adjacent vertices and returns where to write them, or null, in which case nothing was
// reserved. The n vertices count as drawn data at once, so the caller has to fill them all, and
// before the next flush or addVtx, which may unmap the memory.
void *VtxInd::addVtx(Int n) {
  if (type == VI_NONE || n < 0) return nullptr;
  Int size = vb.vtxSize;
  if (count + start + n > vb.vtxNum) {
    // The buffer is full: draw what waits and start again from the front.
    flush();
    // flush returns early when nothing waits, and the buffer could then still be mapped.
    unmap();
    start = count = 0;
    if (n > vb.vtxNum) return nullptr;
  }
  if (!mapped) {
    if (!Dev() || !vb.buffer) return nullptr;
    Platform::GpuMapped m;
    // At the front of the buffer a discard gives fresh memory while the GPU finishes with the old.
    // Further on, no-overwrite promises that bytes of earlier draws are left alone, which holds
    // because start only moves forward between discards.
    Bool discard = start == 0;
    if (!Dev()->mapBuffer(vb.buffer, discard ? Platform::GPU_MAP_WRITE_DISCARD : Platform::GPU_MAP_WRITE_NO_OVERWRITE, m))
      return nullptr;
    mapped = static_cast<Byte *>(m.data);
    vb.lockMode = discard ? LOCK_WRITE : LOCK_WRITE_KEEP;
    vb.lockCount = 1;
    vb.data = mapped;
    // An empty range, low above high, so that the first reservation sets both ends.
    mapLow_ = BUFFER_BYTES;
    mapHigh_ = 0;
  }
  Int from = (start + count) * size;
  mapLow_ = Min(mapLow_, from);
  mapHigh_ = Max(mapHigh_, from + n * size);
  count += n;
  return mapped + from;
}

void VtxInd::unmap() {
  if (!mapped) return;
  // Reports only the written bytes. Vertices 10 to 13 of size 12 give offset 120 and length 48.
  if (Dev() && vb.buffer) Dev()->unmapBuffer(vb.buffer, mapLow_, Max(0, mapHigh_ - mapLow_));
  mapped = nullptr;
  vb.data = nullptr;
  vb.lockMode = LOCK_NONE;
  vb.lockCount = 0;
}

void VtxInd::draw(Bool indexed, Int indexes) {
  shaderValue->begin();
  if (quadInd && !indexed) {
    // Six indexes per four vertices, with start added to each index by the device. Ten vertices
    // make two quads, 12 indexes, and the odd two are not drawn.
    Dev()->drawIndexed(count / 4 * 6, 0, start);
  } else {
    D.topology(topology);
    if (indexed)
      Dev()->drawIndexed(indexes, 0, start);
    else
      Dev()->draw(count, start);
  }
  // The next reservation follows directly, and byteOffset lets a later batch of another vertex
  // size find the same place.
  start += count;
  byteOffset = start * vb.vtxSize;
}

void VtxInd::flush() {
  if (count <= 0) return;
  // The vertices have to be unmapped before the device draws from them.
  unmap();
  if (shaderValue && Dev()) draw(false, 0);
  count = 0;  // without a technique the vertices are dropped
}

void VtxInd::flushIndexed(IndBuf &indexes, Int n) {
  if (count <= 0) return;
  unmap();
  if (n <= indexes.indNum && shaderValue && Dev()) {
    Dev()->setIndexBuffer(indexes.buffer, indexes.format(), 0);
    draw(true, n);
  }
  count = 0;
}

void VtxInd::flushShape(BatchShape shape, Int n) {
  // In the order of the BatchShape values, which index this array; the unsigned compare also turns
  // negative values away.
  IndBuf *lists[] = {&indFrame, &indFrameFill, &indFrameSeam, &ind9Grid, &ind9GridSplit};
  if (UInt(shape) < 5) flushIndexed(*lists[shape], n);
}

void VtxInd::end() {
  flush();
  reset();
}

// Closes the batch without drawing, so vertices still waiting are lost. byteOffset stays, because
// earlier draws may still be using the bytes before it.
void VtxInd::reset() {
  type = VI_NONE;
  count = 0;
  shaderValue = nullptr;
  if (options) {
    Bool sampler = options & OPTION_SAMPLER;
    options = 0;
    if (sampler) SetSamplerPS(D.sampler2DOn ? SamplerLinearClamp : SamplerDefault, 0);
  }
}

// Batch state -------------------------------------------------------------------------------------
void VtxInd::color(const Color &c) { MainShaders.Color[0]->set(c); }
// Neither color setter flushes: vertices already waiting are drawn after the change too.
void VtxInd::color1(const Color &c) { MainShaders.Color[1]->set(c); }

// The image slots belong to the shader sets a frame binds under the display lock, so they are
// set under it too (a thread that draws holds it already; the lock is recursive).
void VtxInd::image(Image *img) {
  SyncLocker lock(Display::lock());
  imageValue = img;
  if (MainShaders.Img) MainShaders.Img->image = img;
}

void VtxInd::imageFlush(Image *img, ShaderImage *slot) {
  SyncLocker lock(Display::lock());
  if (img == imageValue) return;
  // The waiting vertices were added for the old image, so they are drawn before it is replaced.
  flush();
  imageValue = img;
  if (slot) slot->image = img;
}

void VtxInd::cull(Bool on) {
  if (on)
    options |= OPTION_CULL;
  else
    options &= Byte(~OPTION_CULL);
}

void VtxInd::wrap() {
  options |= OPTION_SAMPLER;
  SetSamplerPS(SamplerLinearWrap, 0);
}
void VtxInd::wrapX() {
  options |= OPTION_SAMPLER;
  SetSamplerPS(SamplerLinearWrapU, 0);
}

Vec2 VtxInd::halfPixel() const { return D.halfUnitsPerPixel; }

Vec2 VtxInd::uvScale() const {
  // An image may fill only part of its texture. With a partFraction.x of 0.75, a coordinate of 1
  // becomes 0.75. The scale is applied as vertices are added, so the image has to be set first.
  if (imageValue && imageValue->partial) return Vec2(imageValue->partFraction.x, imageValue->partFraction.y);
  return Vec2(1, 1);
}

// Adders ------------------------------------------------------------------------------------------
void VtxInd::addLine(const Vec2 &a, const Vec2 &b) {
  // An open batch keeps its type, so it must be one whose vertices have the layout written here.
  // The same holds for the other adders.
  setTypeIfNone(VI_2D_FLAT, VI_LINE);
  if (Vec2 *v = static_cast<Vec2 *>(addVtx(2))) v[0] = a, v[1] = b;
}

void VtxInd::addTri(const Vec2 &a, const Vec2 &b, const Vec2 &c) {
  setTypeIfNone(VI_2D_FLAT, 0);
  if (Vec2 *v = static_cast<Vec2 *>(addVtx(3))) v[0] = a, v[1] = b, v[2] = c;
}

void VtxInd::addTriCol(const Color &ca, const Color &cb, const Color &cc, const Vec2 &a, const Vec2 &b, const Vec2 &c) {
  setTypeIfNone(VI_2D_COL, 0);
  if (Vtx2DCol *v = static_cast<Vtx2DCol *>(addVtx(3))) {
    v[0] = {a, ca};
    v[1] = {b, cb};
    v[2] = {c, cc};
  }
}

void VtxInd::drawLine(const Vec &a, const Vec &b) {
  setTypeIfNone(VI_3D_FLAT, VI_LINE);
  if (Vec *v = static_cast<Vec *>(addVtx(2))) v[0] = a, v[1] = b;
}

void VtxInd::addQuad(const Vec &a, const Vec &b, const Vec &c, const Vec &d) {
  setTypeIfNone(VI_3D_FLAT, VI_QUAD_IND);
  if (Vec *v = static_cast<Vec *>(addVtx(4))) v[0] = a, v[1] = b, v[2] = c, v[3] = d;
}

void VtxInd::addQuad(const Quad &q) { addQuad(q.p0, q.p1, q.p2, q.p3); }

void VtxInd::addQuadTexCol(const Vtx3DTexCol (&src)[4]) {
  setTypeIfNone(VI_3D_TEX_COL, VI_QUAD_IND);
  Vtx3DTexCol *v = static_cast<Vtx3DTexCol *>(addVtx(4));
  if (!v) return;
  Vec2 s = uvScale();
  for (Int i = 0; i < 4; ++i) {
    v[i] = src[i];
    v[i].tex = Vec2(src[i].tex.x * s.x, src[i].tex.y * s.y);
  }
}

void VtxInd::addGlyph(const Rect &r, const Rect &t) {
  setTypeIfNone(VI_2D_FONT, VI_QUAD_IND);
  Vtx2DFont *v = static_cast<Vtx2DFont *>(addVtx(4));
  if (!v) return;
  Vec2 s = uvScale();
  Flt u0 = t.min.x * s.x, u1 = t.max.x * s.x, v0 = t.min.y * s.y, v1 = t.max.y * s.y;
  // Screen y runs up and texture v runs down, so the top edge, max.y, takes the smaller v. Corners
  // go top left, top right, bottom right, bottom left, as the quad indexes expect.
  v[0] = {Vec2(r.min.x, r.max.y), Vec2(u0, v0), 3.5f};
  v[1] = {Vec2(r.max.x, r.max.y), Vec2(u1, v0), 3.5f};
  v[2] = {Vec2(r.max.x, r.min.y), Vec2(u1, v1), -1.5f};
  v[3] = {Vec2(r.min.x, r.min.y), Vec2(u0, v1), -1.5f};
}

void VtxInd::addQuadTex(const Rect &r, const Rect &t) {
  setTypeIfNone(VI_2D_TEX, VI_QUAD_IND | VI_COLOR_ADD);
  Vtx2DTex *v = static_cast<Vtx2DTex *>(addVtx(4));
  if (!v) return;
  Vec2 s = uvScale();
  Flt u0 = t.min.x * s.x, u1 = t.max.x * s.x, v0 = t.min.y * s.y, v1 = t.max.y * s.y;
  v[0] = {Vec2(r.min.x, r.max.y), Vec2(u0, v0)};
  v[1] = {Vec2(r.max.x, r.max.y), Vec2(u1, v0)};
  v[2] = {Vec2(r.max.x, r.min.y), Vec2(u1, v1)};
  v[3] = {Vec2(r.min.x, r.min.y), Vec2(u0, v1)};
}

void VtxInd::addDot(const Vec &point, Flt r) {
  Vec2 p;
  // A point that does not project adds nothing and opens no batch.
  if (!PosToScreenM(point, p)) return;
  setTypeIfNone(VI_2D_FLAT, VI_QUAD_IND);
  if (Vec2 *v = static_cast<Vec2 *>(addVtx(4))) {
    v[0] = Vec2(p.x - r, p.y + r);
    v[1] = Vec2(p.x + r, p.y + r);
    v[2] = Vec2(p.x + r, p.y - r);
    v[3] = Vec2(p.x - r, p.y - r);
  }
}
}  // namespace Ko
